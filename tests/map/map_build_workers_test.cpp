// Per-row and per-patch work of a map build on several threads: the ranges
// cover every index once, and a terrain's normals and its patches' level
// errors worked on eight threads are those of one, byte for byte, over a
// whole build and over a large rebuilt rectangle, and a map's tile heights
// and obstacle distances likewise.
#include "map/MapBuildWorkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "map/BattleMap.h"
#include "map/PricedLinks.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/Random.h"

namespace {

TEST(ForEachRangeTest, EveryIndexIsWorkedExactlyOnce) {
    struct Case {
        std::size_t count;
        std::int32_t threads;
    };
    const Case cases[] = {{0, 4}, {1, 8}, {5, 1}, {7, 3}, {31, 8}, {1000, 8}, {100, -2}, {3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " on " << c.threads);
        std::vector<int> hits(c.count, 0);
        std::mutex guard;
        int calls = 0;
        ForEachRange(c.count, c.threads, [&](std::size_t begin, std::size_t end) {
            ASSERT_LT(begin, end);
            ASSERT_LE(end, c.count);
            std::lock_guard<std::mutex> lock(guard);
            ++calls;
            for (std::size_t i = begin; i < end; ++i) ++hits[i];
        });
        for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(hits[i], 1) << i;
        if (c.count == 0) {
            EXPECT_EQ(calls, 0);
        } else if (c.threads <= 1) {
            EXPECT_EQ(calls, 1);
        }
    }
}

class ThreadedTerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
    void TearDown() override {
        SetLinkPricingThreads(0);
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }

    // Rough ground: hills with steps and spikes, so that normals and errors
    // differ from sample to sample and patch to patch.
    static void Roughen(Terrain& t) {
        for (int j = 0; j < t.grid.height; ++j) {
            for (int i = 0; i < t.grid.width; ++i) {
                const std::uint32_t h = static_cast<std::uint32_t>(i * 7919 + j * 104729) * 2654435761u;
                const float spike = static_cast<float>(h >> 24) / 32.0f;
                t.grid.Set(i, j, 12.0f * std::sin(i * 0.031f) * std::cos(j * 0.017f) + ((i / 9 + j / 13) % 3) + spike);
            }
        }
    }

    static void ExpectSameBytes(const Terrain& a, const Terrain& b) {
        ASSERT_EQ(a.normals.size(), b.normals.size());
        EXPECT_EQ(a.normals, b.normals);
        ASSERT_EQ(a.patches.size(), b.patches.size());
        for (std::size_t i = 0; i < a.patches.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(a.patches[i], nullptr);
            ASSERT_NE(b.patches[i], nullptr);
            EXPECT_EQ(std::memcmp(a.patches[i]->errors, b.patches[i]->errors, sizeof a.patches[i]->errors), 0);
            EXPECT_EQ(a.patches[i]->box.zmax, b.patches[i]->box.zmax);
        }
    }
};

TEST_F(ThreadedTerrainTest, NormalsAndErrorsBuiltOnEightThreadsAreTheSingleThreadedOnes) {
    struct Case {
        const char* what;
        std::int32_t blocksX, blocksY, border;
    };
    // 20 x 18 blocks are 321 x 289 samples, past the threshold for threaded
    // normals; one block stays on one thread.
    const Case cases[] = {{"no border", 20, 18, 0}, {"with a border ring", 20, 18, 2}, {"one block", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLinkPricingThreads(1);
        Terrain alone(c.blocksX, c.blocksY, c.border, 1.0f, nullptr);
        Roughen(alone);
        alone.BuildPatches();
        SetLinkPricingThreads(8);
        Terrain shared(c.blocksX, c.blocksY, c.border, 1.0f, nullptr);
        Roughen(shared);
        shared.BuildPatches();
        ExpectSameBytes(alone, shared);
        // The errors are really there, not left at zero by the later pass.
        float largest = 0.0f;
        for (const TerrainPatch* p : shared.patches) largest = std::max(largest, p->errors[0]);
        EXPECT_GT(largest, 0.0f);
    }
}

TEST_F(ThreadedTerrainTest, ALargeRebuiltRectangleOnEightThreadsMatchesAFreshSingleThreadedBuild) {
    SetLinkPricingThreads(8);
    Terrain t(20, 18, 0, 1.0f, nullptr);
    Roughen(t);
    t.BuildPatches();
    for (std::int32_t y = 10; y <= 270; ++y) {
        for (std::int32_t x = 5; x <= 300; ++x) t.grid.Set(x, y, t.grid.At(x, y) * 0.5f - 0.01f * x);
    }
    t.RebuildArea(5, 10, 300, 270, true, false, false);
    SetLinkPricingThreads(1);
    Terrain fresh(20, 18, 0, 1.0f, &t.grid);
    ExpectSameBytes(t, fresh);
}

TEST_F(ThreadedTerrainTest, TileHeightsFoundOnEightThreadsAreTheSingleThreadedOnes) {
    // 32 x 32 blocks are 64 x 64 tiles, enough to be worked on several threads.
    BattleMap map(32, 32, nullptr);
    Roughen(map);
    ASSERT_GE(map.locationGrid.tileHeights.size(), 4096u);
    SetLinkPricingThreads(1);
    map.ComputeTileHeights();
    const std::vector<float> alone = map.locationGrid.tileHeights;
    std::fill(map.locationGrid.tileHeights.begin(), map.locationGrid.tileHeights.end(), -1.0f);
    SetLinkPricingThreads(8);
    map.ComputeTileHeights();
    ASSERT_EQ(map.locationGrid.tileHeights.size(), alone.size());
    EXPECT_EQ(std::memcmp(map.locationGrid.tileHeights.data(), alone.data(), alone.size() * sizeof(float)), 0);
    // The tiles' heights differ, so a tile given another's would show.
    EXPECT_GT(*std::max_element(alone.begin(), alone.end()), *std::min_element(alone.begin(), alone.end()));
}

TEST_F(ThreadedTerrainTest, ObstacleDistancesFoundOnEightThreadsAreTheSingleThreadedOnes) {
    constexpr std::uint8_t kWater = 54;  // no vehicle enters it
    // 20 x 18 blocks are 321 x 289 cells, enough to be worked on several
    // threads; scattered water cells and ponds, some on the bands' borders
    // and the map's edges, and flavor marks already on some cells, which a
    // nearer source lowers and a farther one leaves.
    BattleMap map(20, 18, nullptr);
    const std::int32_t w = map.cellGrid.width;
    const std::int32_t h = map.cellGrid.height;
    ASSERT_GE(static_cast<std::size_t>(w) * h, 65536u);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t r = static_cast<std::uint32_t>(x * 7919 + y * 104729) * 2654435761u;
            const bool pond = (x / 23 + y / 17) % 7 == 0 && (x % 23) < 5;
            if ((r >> 24) < 6 || pond || (x == 0 && y % 40 == 0) || y == h - 1) map.CellAt(x, y)->terrain = kWater;
            if ((r >> 20) % 97 == 0) map.CellAt(x, y)->SetObstacleDistance(static_cast<std::int32_t>(r % 7) + 1);
        }
    }
    std::vector<std::uint8_t> before(map.cells.size());
    for (std::size_t i = 0; i < map.cells.size(); ++i) before[i] = map.cells[i].classBits;
    auto distances = [&map] {
        std::vector<std::uint8_t> out(map.cells.size());
        for (std::size_t i = 0; i < map.cells.size(); ++i) out[i] = map.cells[i].classBits;
        return out;
    };
    auto restore = [&map, &before] {
        for (std::size_t i = 0; i < map.cells.size(); ++i) map.cells[i].classBits = before[i];
    };
    SetLinkPricingThreads(1);
    map.ComputeObstacleDistances();
    const std::vector<std::uint8_t> alone = distances();
    for (const std::int32_t threads : {8, 3}) {
        SCOPED_TRACE(threads);
        restore();
        SetLinkPricingThreads(threads);
        map.ComputeObstacleDistances();
        EXPECT_TRUE(distances() == alone);
    }
    // Without earlier marks they are the distances worked out cell by cell
    // from the sources around it.
    for (MapCell& cell : map.cells) cell.SetObstacleDistance(0);
    map.RecomputeObstacleDistances(0, w - 1, 0, h - 1);
    const std::vector<std::uint8_t> gathered = distances();
    for (MapCell& cell : map.cells) cell.SetObstacleDistance(0);
    SetLinkPricingThreads(8);
    map.ComputeObstacleDistances();
    EXPECT_TRUE(distances() == gathered);
    std::int32_t counts[8] = {};
    for (const MapCell& cell : map.cells) ++counts[cell.ObstacleDistance()];
    for (std::int32_t d = 0; d < 8; ++d) EXPECT_GT(counts[d], 0) << d;
}

}  // namespace
