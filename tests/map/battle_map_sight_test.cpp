// The map's part of a sight line: the ground walk with the vegetation of the
// tiles it crosses, and the trees standing in those tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "platform/Random.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"

namespace {

// Type 1 ("grass tall" cells): vegetation 1.2 m high letting 0.4 through.
constexpr std::uint8_t kTallGrass = 1;

// A flat 128 x 128 m map of new tiles with their locations.
class BattleMapSight : public ::testing::Test {
protected:
    BattleMapSight() : map(8, 8, nullptr) {
        ResetRandom();
        BuildTerrainMoveCosts();
        map.BuildTileLocations({});
        gBattleMap = &map;
    }
    ~BattleMapSight() override {
        gBattleMap = nullptr;
        ResetRandom();
    }

    static SightRequest Between(const Vector3& a, const Vector3& b) {
        SightRequest r;
        r.segment = Segment(a, b - a);
        return r;
    }
    MapLocation& TileAt(std::int32_t bx, std::int32_t by) {
        return map.locationGrid.locations[std::size_t(bx + by * map.locationGrid.tilesPerRow)];
    }
    // A tree of 12 m standing at (x, y), entered into its location.
    Tree& Plant(float x, float y, float sightFactor, float fall) {
        Tree& tree = *trees.emplace_back(std::make_unique<Tree>(x, y, 0, &map, kTreeSpecies[0]));
        tree.ShapeForHeight(12.0f);
        tree.sightFactor = sightFactor;
        tree.fallProgress = fall;
        MapLocation* l = map.locationGrid.At(CellOf(x), CellOf(y));
        l->trees[l->treeCount++] = &tree;
        return tree;
    }

    BattleMap map;
    std::vector<std::unique_ptr<Tree>> trees;
};

TEST_F(BattleMapSight, TheGroundBlocksWhereItsSampleReachesTheLine) {
    // A level line 1 m up from cell 10 to cell 30 along y = 20.
    const SightRequest r = Between({10.0f, 20.0f, 1.0f}, {30.0f, 20.0f, 1.0f});
    float fraction = 0.0f;
    EXPECT_TRUE(map.GroundClearsSegment(r, fraction));
    EXPECT_FLOAT_EQ(fraction, 1.0f);
    map.grid.Set(20, 20, 0.99f);
    EXPECT_TRUE(map.GroundClearsSegment(r, fraction));
    map.grid.Set(20, 20, 1.0f);  // exactly at the line's height
    EXPECT_FALSE(map.GroundClearsSegment(r, fraction));
    // The ends' own cells are not walked.
    map.grid.Set(20, 20, 0.0f);
    map.grid.Set(10, 20, 5.0f);
    map.grid.Set(30, 20, 5.0f);
    EXPECT_TRUE(map.GroundClearsSegment(r, fraction));
}

TEST_F(BattleMapSight, TheLineRisesCellByCellOverTheWalkLength) {
    // From 0 m at cell 0 to 21 m at cell 20: the walk has 21 cells, so at
    // cell k the line stands k m up.
    const SightRequest r = Between({0.0f, 40.0f, 0.0f}, {20.0f, 40.0f, 21.0f});
    float fraction = 0.0f;
    map.grid.Set(10, 40, 9.99f);
    EXPECT_TRUE(map.GroundClearsSegment(r, fraction));
    map.grid.Set(10, 40, 10.0f);
    EXPECT_FALSE(map.GroundClearsSegment(r, fraction));
}

TEST_F(BattleMapSight, TwoPointsInOneCellLeaveTheDecisionToTheVegetation) {
    map.grid.Set(5, 5, 50.0f);
    TileAt(0, 0).type = kTallGrass;
    const SightRequest r = Between({5.1f, 5.2f, 0.3f}, {5.3f, 4.9f, 0.3f});
    float fraction = 0.0f;
    EXPECT_TRUE(map.GroundClearsSegment(r, fraction));
    EXPECT_FLOAT_EQ(fraction, 1.0f);  // and its walk has no tiles either
}

TEST_F(BattleMapSight, VegetationThinsTheViewTileByTile) {
    for (std::int32_t bx = 0; bx < 16; ++bx) TileAt(bx, 2).type = kTallGrass;
    struct Case {
        Vector3 from, to;
        bool clear;
        float fraction;
    };
    const float y = 2 * 8 + 4;
    const Case cases[] = {
        // Tiles 1 and 2 lie between: 0.4 x 0.4.
        {{4, y, 1.0f}, {28, y, 1.0f}, true, 0.16f},
        // Tiles 1 to 3: 0.064 is 0.1 or less.
        {{4, y, 1.0f}, {36, y, 1.0f}, false, 0.064f},
        // Above the grass nothing is lost.
        {{4, y, 1.3f}, {36, y, 1.3f}, true, 1.0f},
    };
    for (const Case& c : cases) {
        float fraction = 0.0f;
        EXPECT_EQ(map.GroundClearsSegment(Between(c.from, c.to), fraction), c.clear) << c.to.x << " " << c.to.z;
        EXPECT_NEAR(fraction, c.fraction, 1e-5f) << c.to.x << " " << c.to.z;
    }
    // A walk of two tiles across and one up crosses one tile: 0.4 / sqrt(1.25).
    TileAt(1, 3).type = kTallGrass;
    float fraction = 0.0f;
    EXPECT_TRUE(map.GroundClearsSegment(Between({4, y, 1.0f}, {20, y + 8, 1.0f}), fraction));
    EXPECT_NEAR(fraction, 0.4f / std::sqrt(1.25f), 1e-5f);
}

TEST_F(BattleMapSight, TreesLetThroughTheirSightFactorAndMoreAsTheyFall) {
    const float y = 44.0f;
    const SightRequest r = Between({4.0f, y, 1.6f}, {60.0f, y, 1.6f});
    float fraction = 0.0f;
    EXPECT_TRUE(map.TreesAlongSegment(r, fraction));
    EXPECT_FLOAT_EQ(fraction, 1.0f);

    Tree& half = Plant(20.0f, y, 0.2f, 0.5f);
    EXPECT_TRUE(map.TreesAlongSegment(r, fraction));
    EXPECT_NEAR(fraction, 0.2f + 0.8f * 0.375f, 1e-6f);  // 0.5
    half.fallProgress = 1.0f;  // lying down: passed
    EXPECT_TRUE(map.TreesAlongSegment(r, fraction));
    EXPECT_FLOAT_EQ(fraction, 1.0f);
    half.fallProgress = 0.0f;
    EXPECT_TRUE(map.TreesAlongSegment(r, fraction));
    EXPECT_FLOAT_EQ(fraction, 0.2f);

    // A line 3 m beside the trunk passes through the bounds but misses the
    // trunk capsule; a line over the top misses both.
    EXPECT_TRUE(map.TreesAlongSegment(Between({4.0f, y + 3.0f, 1.6f}, {60.0f, y + 3.0f, 1.6f}), fraction));
    EXPECT_FLOAT_EQ(fraction, 1.0f);
    EXPECT_TRUE(map.TreesAlongSegment(Between({4.0f, y, 30.0f}, {60.0f, y, 30.0f}), fraction));
    EXPECT_FLOAT_EQ(fraction, 1.0f);
}

TEST_F(BattleMapSight, TreesBlockAtATenthOrLessAndNotInTheEndsOwnTiles) {
    const float y = 44.0f;
    const SightRequest r = Between({4.0f, y, 1.6f}, {60.0f, y, 1.6f});
    Tree& thick = Plant(28.0f, y, 0.1f, 0.0f);
    float fraction = 0.0f;
    EXPECT_FALSE(map.TreesAlongSegment(r, fraction));  // exactly 0.1 blocks
    thick.sightFactor = 0.11f;
    EXPECT_TRUE(map.TreesAlongSegment(r, fraction));
    // A tree in the first end's own tile does not count.
    Plant(5.0f, y, 0.05f, 0.0f);
    EXPECT_TRUE(map.TreesAlongSegment(r, fraction));
    EXPECT_NEAR(fraction, 0.11f, 1e-6f);
    // Two trees in one tile multiply.
    Plant(30.0f, y, 0.5f, 0.0f);
    EXPECT_FALSE(map.TreesAlongSegment(r, fraction));
    EXPECT_NEAR(fraction, 0.055f, 1e-6f);
}

TEST_F(BattleMapSight, WithoutLocationsNeitherWalkSeesAnyTile) {
    BattleMap bare(2, 2, nullptr);
    gBattleMap = &bare;
    float fraction = 0.0f;
    EXPECT_TRUE(bare.TreesAlongSegment(Between({1, 1, 1}, {30, 30, 1}), fraction));
    EXPECT_TRUE(bare.GroundClearsSegment(Between({1, 1, 1}, {30, 30, 1}), fraction));
    EXPECT_FLOAT_EQ(fraction, 1.0f);
    gBattleMap = &map;
}

}  // namespace
