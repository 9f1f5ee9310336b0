// What the map's walls and hedges do to sight lines, as the battle answers
// the sight cache: stone stops sight, each hedge lets part of it through
// until too little is left, and a fallen piece or a line above the wall
// changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "battle/Battle.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "map/MapTile.h"
#include "map/WallDrawing.h"
#include "map/WallSegment.h"

namespace {

constexpr std::int32_t kStoneWall = 4, kHedge = 5;

// A 64 m map (8 x 8 tiles) whose tiles of row 0 carry the given wall
// pieces, each running south to north through its tile's middle.
struct WalledMap {
    BattleMap map{4, 4, nullptr};
    Battle battle{1};
    explicit WalledMap(const std::vector<std::int32_t>& row0) {
        BuildTerrainMoveCosts();
        std::vector<MapTile> tiles(64);
        for (std::size_t i = 0; i < row0.size(); ++i) tiles[i].featurePiece = row0[i];
        map.AssignTileCoordinates(tiles);
        map.BuildTileLocations(tiles);
        map.BuildWallsFromTiles(tiles);
        map.LinkWalls();
        gBattleMap = &map;
        battle.map = &map;
        battle.ResetLosCache();
    }
    ~WalledMap() {
        battle.map = nullptr;
        gBattleMap = nullptr;
        ResetWallBatches();
    }
};

TEST(BattleWallSight, WallsAndHedgesShareOutTheSightAcrossThem) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> row0;
        float factor;
    };
    const Case cases[] = {
        {"open ground", {0, 0, 0, 0}, 1.0f},
        {"a stone wall", {kStoneWall}, 0.0f},
        {"one hedge", {kHedge}, 0.45f},
        {"two hedges", {kHedge, kHedge}, 0.2025f},
        {"three hedges: too little left", {kHedge, kHedge, kHedge}, 0.0f},
    };
    // West to east along y = 4 at 1 m, through the row's tiles.
    const Segment across({-1.0f, 4.0f, 1.0f}, {40.0f, 0.0f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WalledMap m(c.row0);
        EXPECT_NEAR(m.battle.WallSightFactor(across), c.factor, 1e-5f);
    }
}

TEST(BattleWallSight, FallenPiecesAndLinesAboveTheWallSeeThrough) {
    WalledMap m({kStoneWall});
    const Segment across({-1.0f, 4.0f, 1.0f}, {40.0f, 0.0f, 0.0f});
    const Segment above({-1.0f, 4.0f, 3.0f}, {40.0f, 0.0f, 0.0f});
    EXPECT_EQ(m.battle.WallSightFactor(above), 1.0f);
    ASSERT_EQ(m.battle.WallSightFactor(across), 0.0f);
    for (WallSegment* w : m.map.walls) w->destroyed = true;
    EXPECT_EQ(m.battle.WallSightFactor(across), 1.0f);
}

TEST(BattleWallSight, TheSightCacheAsksTheWalls) {
    WalledMap m({kStoneWall});
    // Standing eyes on either side of the 1 m wall see over it; prone ones
    // do not.
    const Vector3 west{-0.5f + 1.0f, 4.0f, 0.0f}, east{8.0f, 4.0f, 0.0f};
    EXPECT_EQ(m.battle.losCache->VisibleFraction(west, 0, east, 0, false, 0), 0.0f);
    EXPECT_GT(m.battle.losCache->VisibleFraction(west, 2, east, 2, false, 0), 0.0f);
}

}  // namespace
