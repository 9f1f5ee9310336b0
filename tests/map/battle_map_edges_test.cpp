// Obstacle distances and edge codes: the distance profile around a source,
// flavor marks and their loss on a recompute, crests and steps of the
// ground, and the spreading of terrain codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "map/BattleMap.h"
#include "map/ConcealmentClasses.h"
#include "map/DirectionOctants.h"
#include "platform/Random.h"

namespace {

constexpr std::uint8_t kWater = 54;  // no vehicle enters it
constexpr std::uint8_t kMarsh = 3;   // takes no edge codes

class BattleMapEdgesTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
    static std::int32_t Distance(const BattleMap& map, std::int32_t x, std::int32_t y) {
        return map.CellAt(x, y)->ObstacleDistance();
    }
};

TEST_F(BattleMapEdgesTest, OneBlockedCellGivesTheDistanceProfile) {
    BattleMap map(2, 2, nullptr);
    map.CellAt(16, 16)->terrain = kWater;
    ASSERT_TRUE(map.IsObstacleSource(16, 16));
    ASSERT_FALSE(map.IsObstacleSource(15, 16));
    map.ComputeObstacleDistances();
    const std::int32_t along[] = {1, 1, 2, 3, 4, 5, 6, 7, 0};
    for (std::int32_t d = 0; d <= 8; ++d) {
        EXPECT_EQ(Distance(map, 16 + d, 16), along[d]) << d;
        EXPECT_EQ(Distance(map, 16, 16 - d), along[d]) << d;
    }
    EXPECT_EQ(Distance(map, 17, 17), 1);  // 1.41 rounds to 1
    EXPECT_EQ(Distance(map, 22, 19), 7);  // sqrt 45 = 6.7
    EXPECT_EQ(Distance(map, 23, 19), 0);  // sqrt 58 = 7.6 rounds to 8
    // A second source nearer wins; the farther one does not overwrite.
    map.CellAt(20, 16)->terrain = kWater;
    map.ComputeObstacleDistances();
    EXPECT_EQ(Distance(map, 19, 16), 1);
    EXPECT_EQ(Distance(map, 18, 16), 2);
    EXPECT_EQ(Distance(map, 14, 16), 2);
}

TEST_F(BattleMapEdgesTest, SourcesAtTheEdgeWriteOnlyInsideTheMap) {
    BattleMap map(1, 1, nullptr);
    map.CellAt(0, 0)->terrain = kWater;
    map.CellAt(16, 16)->terrain = kWater;
    map.ComputeObstacleDistances();
    EXPECT_EQ(Distance(map, 0, 0), 1);
    EXPECT_EQ(Distance(map, 7, 0), 7);
    EXPECT_EQ(Distance(map, 16, 9), 7);
    EXPECT_EQ(Distance(map, 8, 8), 0);
}

TEST_F(BattleMapEdgesTest, FlavorCellsCountFromThreeUnlessTheirCoverBlocks) {
    BattleMap map(2, 2, nullptr);
    map.CellAt(14, 10)->SetObstacleDistance(2);
    // Cover class 2 does not block: its own cell 3, neighbours 4, up to 7
    // at four cells; a cell already at 2 keeps 2.
    map.MarkFlavorCells({{10, 10}}, 2, 0);
    EXPECT_EQ(map.CellAt(10, 10)->CoverClass(), 2);
    EXPECT_EQ(Distance(map, 10, 10), 3);
    EXPECT_EQ(Distance(map, 11, 10), 4);
    EXPECT_EQ(Distance(map, 11, 11), 4);
    EXPECT_EQ(Distance(map, 13, 10), 6);
    EXPECT_EQ(Distance(map, 14, 10), 2);
    EXPECT_EQ(Distance(map, 15, 10), 0);
    // Cover class 3 is the blocking kind: from 1.
    map.MarkFlavorCells({{20, 20}, {21, 20}}, 3, 0);
    EXPECT_EQ(Distance(map, 20, 20), 1);
    EXPECT_EQ(Distance(map, 22, 20), 1);
    EXPECT_EQ(Distance(map, 27, 20), 6);
    // Cells off the map are skipped.
    map.MarkFlavorCells({{-1, 5}, {40, 5}}, 3, 0);
}

TEST_F(BattleMapEdgesTest, ARecomputeCountsTerrainSourcesOnly) {
    BattleMap map(2, 2, nullptr);
    map.CellAt(5, 5)->terrain = kWater;
    map.ComputeObstacleDistances();
    map.MarkFlavorCells({{12, 5}}, 3, 0);
    EXPECT_EQ(Distance(map, 12, 5), 1);
    const std::vector<MapCell> before = map.cells;
    map.RecomputeObstacleDistances(12, 12, 5, 5);
    EXPECT_EQ(Distance(map, 12, 5), 7);  // the water 7 m away
    EXPECT_EQ(Distance(map, 13, 5), 0);
    EXPECT_EQ(Distance(map, 6, 5), 1);
    // Outside the grown rectangle nothing changed.
    for (std::int32_t y = 13; y <= 32; ++y) {
        for (std::int32_t x = 20; x <= 32; ++x) {
            EXPECT_EQ(map.CellAt(x, y)->classBits, before[x + y * 33].classBits);
        }
    }
    // A recompute of the whole map equals the first computation.
    BattleMap fresh(2, 2, nullptr);
    fresh.CellAt(5, 5)->terrain = kWater;
    fresh.CellAt(30, 2)->terrain = kWater;
    fresh.ComputeObstacleDistances();
    const std::vector<MapCell> computed = fresh.cells;
    for (MapCell& c : fresh.cells) c.SetObstacleDistance(5);
    fresh.RecomputeObstacleDistances(0, 32, 32, 0);
    for (std::size_t i = 0; i < computed.size(); ++i) ASSERT_EQ(fresh.cells[i].classBits, computed[i].classBits) << i;
}

TEST_F(BattleMapEdgesTest, AFlatMapHasNoCrestsOrSteps) {
    BattleMap map(2, 2, nullptr);
    map.BuildEdgeCodes();
    for (std::uint32_t word : map.edges) ASSERT_EQ(word, 0u);
}

TEST_F(BattleMapEdgesTest, AStepMarksTheCellsBelowAndAboveIt) {
    // 0.3 m up to x = 16, the ground below from x = 17.
    HeightGrid g;
    g.Allocate(33, 33, true);
    for (std::int32_t y = 0; y < 33; ++y) {
        for (std::int32_t x = 0; x <= 16; ++x) g.Set(x, y, 0.3f);
    }
    BattleMap map(2, 2, &g);
    map.BuildEdgeCodes();
    const std::int32_t y = 16;
    // East (octant 0), down the step: 11, 12, 12.
    EXPECT_EQ(map.EdgeCode(17, y, 0), 11);
    EXPECT_EQ(map.EdgeCode(18, y, 0), 12);
    EXPECT_EQ(map.EdgeCode(19, y, 0), 12);
    EXPECT_EQ(map.EdgeCode(20, y, 0), 0);
    // West (octant 4), behind the edge cell: 10, 12, 12.
    EXPECT_EQ(map.EdgeCode(15, y, 4), 10);
    EXPECT_EQ(map.EdgeCode(14, y, 4), 12);
    EXPECT_EQ(map.EdgeCode(13, y, 4), 12);
    EXPECT_EQ(map.EdgeCode(12, y, 4), 0);
    // The edge cell itself and the far octants stay clear.
    EXPECT_EQ(map.EdgeCode(16, y, 0), 0);
    EXPECT_EQ(map.EdgeCode(17, y, 4), 0);
    EXPECT_EQ(map.EdgeCode(17, y, 2), 0);
    // Diagonal axes through the edge cell mark the diagonal octants.
    EXPECT_EQ(map.EdgeCode(17, y, 1), 11);
    EXPECT_EQ(map.EdgeCode(17, y, 7), 11);
    // A low step (below 0.245 m) gives 10 on its lower side too.
    HeightGrid low = g;
    for (float& h : low.samples) h = h > 0.0f ? 0.2f : 0.0f;
    BattleMap lowMap(2, 2, &low);
    lowMap.BuildEdgeCodes();
    EXPECT_EQ(lowMap.EdgeCode(17, y, 0), 10);
}

TEST_F(BattleMapEdgesTest, StrongerCodesWinAndCellsWithoutEdgesRefuseThem) {
    BattleMap map(1, 1, nullptr);
    map.SetEdgeCodeIfStronger(5, 5, 2, 12);
    EXPECT_EQ(map.EdgeCode(5, 5, 2), 12);
    map.SetEdgeCodeIfStronger(5, 5, 2, 11);  // 0.64 beats 0.55
    EXPECT_EQ(map.EdgeCode(5, 5, 2), 11);
    map.SetEdgeCodeIfStronger(5, 5, 2, 12);  // 0.55 does not beat 0.64
    EXPECT_EQ(map.EdgeCode(5, 5, 2), 11);
    map.SetEdgeCodeIfStronger(5, 5, 2, 11);  // equal is not stronger
    map.SetEdgeCodeIfStronger(5, 5, 2, 10);
    EXPECT_EQ(map.EdgeCode(5, 5, 2), 10);
    map.CellAt(6, 6)->terrain = kMarsh;
    map.SetEdgeCodeIfStronger(6, 6, 0, 10);
    EXPECT_EQ(map.EdgeWord(6, 6), 0u);
    map.SetEdgeCodeIfStronger(-1, 6, 0, 10);
    map.SetEdgeCodeIfStronger(6, 17, 0, 10);
}

TEST_F(BattleMapEdgesTest, ADirectionalSpreadWritesOnlyTheOutwardOctant) {
    // Code 5 (radius 1, directional) and code 8 (radius 2, all sides).
    ASSERT_EQ(kConcealmentClasses[5].spreadRadius, 1);
    ASSERT_NE(kConcealmentClasses[5].directional, 0);
    ASSERT_EQ(kConcealmentClasses[8].directional, 0);
    BattleMap map(1, 1, nullptr);
    map.SpreadEdgeCode(8, 8, 5, BattleMap::EdgeCodeStrength(5));
    const std::int32_t outward[3][3] = {{5, 6, 7}, {4, -1, 0}, {3, 2, 1}};  // [2 - (dy + 1)][dx + 1] from the top
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::int32_t k = outward[dy + 1][dx + 1];
            for (std::int32_t o = 0; o < 8; ++o) {
                EXPECT_EQ(map.EdgeCode(8 + dx, 8 + dy, o), o == k ? 5 : 0) << dx << ", " << dy << " octant " << o;
            }
        }
    }
    EXPECT_EQ(map.EdgeWord(10, 8), 0u);
    BattleMap all(1, 1, nullptr);
    all.SpreadEdgeCode(8, 8, 8, BattleMap::EdgeCodeStrength(8));
    for (std::int32_t o = 0; o < 8; ++o) {
        EXPECT_EQ(all.EdgeCode(10, 10, o), 8);
        EXPECT_EQ(all.EdgeCode(7, 8, o), 8);
    }
    EXPECT_EQ(all.EdgeWord(8, 8), 0u);
    EXPECT_EQ(all.EdgeWord(11, 8), 0u);
    // A weaker spread leaves the stronger code.
    all.SpreadEdgeCode(8, 8, 5, BattleMap::EdgeCodeStrength(5));
    EXPECT_EQ(all.EdgeCode(9, 8, 0), 8);
}

TEST_F(BattleMapEdgesTest, EqualSpreadsReplaceOnlyNearerThanEarlierReplacements) {
    // Codes 2 (radius 2, directional) and 6 are equally strong (0.6).
    ASSERT_EQ(BattleMap::EdgeCodeStrength(2), BattleMap::EdgeCodeStrength(6));
    BattleMap map(1, 1, nullptr);
    for (std::int32_t y = 6; y <= 10; ++y) {
        for (std::int32_t x = 6; x <= 10; ++x) {
            for (std::int32_t o = 0; o < 8; ++o) map.SetEdgeCode(x, y, o, 6);
        }
    }
    map.SpreadEdgeCode(8, 8, 2, BattleMap::EdgeCodeStrength(2));
    // Rows from the south, west to east: a cell takes the equal code only
    // when nearer than every cell that took it before.
    const std::vector<MapCellKey> replaced = {{6, 6}, {7, 6}, {8, 6}, {7, 7}, {8, 7}};
    for (std::int32_t y = 6; y <= 10; ++y) {
        for (std::int32_t x = 6; x <= 10; ++x) {
            if (x == 8 && y == 8) continue;
            const bool expected = std::find(replaced.begin(), replaced.end(), MapCellKey{x, y}) != replaced.end();
            EXPECT_EQ(map.EdgeCode(x, y, OctantOfDelta(x - 8, y - 8)), expected ? 2 : 6) << x << ", " << y;
        }
    }
}

TEST_F(BattleMapEdgesTest, TerrainSpreadsRunBeforeTheGround) {
    // Type 32 spreads code 5 around it (radius 1, directional).
    BattleMap map(2, 2, nullptr);
    map.CellAt(10, 10)->terrain = 32;
    map.BuildEdgeCodes();
    EXPECT_EQ(map.EdgeCode(11, 10, 0), 5);
    EXPECT_EQ(map.EdgeCode(10, 11, 2), 5);
    EXPECT_EQ(map.EdgeCode(11, 10, 4), 0);
}

}  // namespace
