// The map's walls and hedges as the battle sees them: what they do to sight
// lines (stone stops sight, each hedge lets part of it through until too
// little is left, and a fallen piece or a line above the wall changes
// nothing), which wall stands on a location, and who hears of a location
// whose last wall came down.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/Battle.h"
#include "battle/WallSightGrid.h"
#include "gfx/Segment.h"
#include "gfx/OrientedBox.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "map/MapTile.h"
#include "map/WallDrawing.h"
#include "map/WallSegment.h"
#include "support/NoticeRecorders.h"
#include "support/WalledMap.h"

namespace {

constexpr std::int32_t kStoneWall = 4, kHedge = 5;
// A ground type that is no row of the terrain table: no rubble is laid.
constexpr std::int32_t kNoTerrainType = 60;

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

// A 384 m map (48 x 48 tiles) with a stone wall or a hedge in most tiles,
// so that the step's grid of 32 m squares leaves most walls out of a line.
struct WideWalledMap {
    BattleMap map{24, 24, nullptr};
    Battle battle{1};
    WideWalledMap() {
        BuildTerrainMoveCosts();
        std::vector<MapTile> tiles(48 * 48);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            tiles[i].featurePiece = i % 5 == 0 ? 0 : (i % 3 == 0 ? kStoneWall : kHedge);
        }
        map.AssignTileCoordinates(tiles);
        map.BuildTileLocations(tiles);
        map.BuildWallsFromTiles(tiles);
        map.LinkWalls();
        gBattleMap = &map;
        battle.map = &map;
        battle.ResetLosCache();
    }
    ~WideWalledMap() {
        battle.map = nullptr;
        gBattleMap = nullptr;
        ResetWallBatches();
    }
};

TEST(BattleWallSight, TheStepsFiledWallsGiveTheFactorOfTestingEveryWall) {
    // Lines of every length and direction, some level along x or y, some
    // nearly points, some reaching off the map: with the step's grid open
    // the factor is the walk's to the bit, and again after pieces fell and
    // after a wall moved between steps; a wall made within a step ends the
    // grid's use.
    WideWalledMap m;
    ASSERT_GT(m.map.walls.size(), 1000u);
    std::uint32_t state = 99u;
    const auto uniform = [&state](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
    };
    std::vector<Segment> lines;
    for (int i = 0; i < 3000; ++i) {
        const Vector3 from(uniform(-20.0f, 404.0f), uniform(-20.0f, 404.0f), uniform(0.0f, 2.5f));
        const float reach = i % 3 == 0 ? 20.0f : 150.0f;
        Vector3 to(from.x + uniform(-reach, reach), from.y + uniform(-reach, reach), uniform(0.0f, 2.5f));
        if (i % 7 == 0) to.y = from.y;                           // level along x
        if (i % 11 == 0) to.x = from.x;                          // along y
        if (i % 13 == 0) to = from + Vector3(0.0f, 0.0f, 0.5f);  // a point, nearly
        lines.emplace_back(from, to - from);
    }
    // The wall that moves onto another's place (box and all) 100 m or more
    // away, and lines through that place.
    WallSegment* moved = m.map.walls[m.map.walls.size() / 2];
    WallSegment* target = nullptr;
    for (WallSegment* wall : m.map.walls) {
        if (wall->blocksSight && (wall->position - moved->position).Length() > 100.0f) target = wall;
    }
    ASSERT_NE(target, nullptr);
    const Vector3 there = target->position;
    for (float d : {-0.3f, 0.0f, 0.3f}) {
        lines.emplace_back(there + Vector3(-6.0f, d, 0.5f), Vector3(12.0f, 0.0f, 0.0f));
        lines.emplace_back(there + Vector3(d, -6.0f, 0.5f), Vector3(0.0f, 12.0f, 0.0f));
    }
    const auto factors = [&] {
        std::vector<float> out;
        for (const Segment& line : lines) out.push_back(m.battle.WallSightFactor(line));
        return out;
    };
    const auto compare = [&](const char* when) {
        const std::vector<float> everyWall = factors();
        std::vector<float> filed;
        {
            const WallSightGrid::StepScope scope(m.battle);
            ASSERT_NE(m.battle.wallSightGrid, nullptr);
            ASSERT_TRUE(m.battle.wallSightGrid->Serves(m.map.walls));
            filed = factors();
        }
        ASSERT_EQ(filed.size(), everyWall.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < filed.size(); ++i) {
            if (std::memcmp(&filed[i], &everyWall[i], sizeof(float)) != 0) ++differing;
        }
        EXPECT_EQ(differing, 0u) << when;
        std::size_t blocked = 0, partial = 0;
        for (float f : everyWall) {
            blocked += f == 0.0f ? 1 : 0;
            partial += f > 0.0f && f < 1.0f ? 1 : 0;
        }
        EXPECT_GT(blocked, 100u) << when;
        EXPECT_GT(partial, 100u) << when;
    };
    compare("as made");
    for (std::size_t i = 0; i < m.map.walls.size(); i += 4) {
        if (m.map.walls[i] != moved && m.map.walls[i] != target) m.map.walls[i]->destroyed = true;
    }
    compare("after pieces fell");
    const std::vector<float> before = factors();
    moved->destroyed = false;
    moved->blocksSight = true;
    moved->wallType = target->wallType;
    moved->position = target->position;
    moved->collisionBox = target->collisionBox;
    moved->UpdateBounds();
    EXPECT_NE(factors(), before) << "the moved wall stands in some lines";
    compare("after a wall moved");
    {
        const WallSightGrid::StepScope scope(m.battle);
        ASSERT_TRUE(m.battle.wallSightGrid->Serves(m.map.walls));
        const WallSegment made(0, 0, kStoneWall, 1, false, 0, Vector3(4.0f, 4.0f, 0.0f), nullptr);
        EXPECT_FALSE(m.battle.wallSightGrid->Serves(m.map.walls)) << "a wall made within the step";
    }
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

namespace {

TEST(BattleWalls, WallIndicesAnswerZeroForTheFirstWallAndForAStranger) {
    WalledMap m({kStoneWall, kHedge});
    ASSERT_GE(m.map.walls.size(), 2u);
    WallSegment stranger(0, 0, kStoneWall, 1, false, 0, Vector3(4.0f, 4.0f, 0.0f), nullptr);
    const WallSegment* second = m.map.walls[1];
    struct Case {
        const char* what;
        const WallSegment* wall;
        std::int32_t index;
    };
    const Case cases[] = {
        {"the first wall", m.map.walls[0], 0},
        {"the second", second, 1},
        {"a wall of no map", &stranger, 0},
        {"none", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m.battle.WallIndexOf(c.wall), c.index);
    }
    const auto size = static_cast<std::int32_t>(m.map.walls.size());
    EXPECT_EQ(m.battle.WallByIndex(1), second);
    EXPECT_EQ(m.battle.WallByIndex(-1), nullptr);
    EXPECT_EQ(m.battle.WallByIndex(size), nullptr);
}

// Tile 0 carries a stone wall; its pieces stand on tile 0's alternate
// location, whose partner is the tile location.
struct WallLocations : WalledMap {
    WallLocations() : WalledMap({kStoneWall}) {
        const std::int32_t at = map.walls.at(0)->location;
        for (WallSegment* w : map.walls) EXPECT_EQ(w->location, at);
        own = &map.locationGrid.locations.at(static_cast<std::size_t>(at));
        other = &map.locationGrid.locations.at(static_cast<std::size_t>(own->partner));
        EXPECT_EQ(other->partner, at);
    }
    void KnockDownAll() {
        for (WallSegment* w : map.walls) w->destroyed = true;
    }
    MapLocation* own;
    MapLocation* other;
};

TEST(BattleWalls, TheWallOfALocationIsItsOwnOrItsAlternatesButNotAStoreys) {
    WallLocations m;
    EXPECT_EQ(m.battle.WallAtLocation(*m.own), m.map.walls[0]);
    EXPECT_EQ(m.battle.WallAtLocation(*m.other), m.map.walls[0]) << "through the alternate";
    m.map.walls[0]->destroyed = true;
    EXPECT_EQ(m.battle.WallAtLocation(*m.own), m.map.walls.size() > 1 ? m.map.walls[1] : nullptr);
    m.other->type = kStoreyTerrainType;
    EXPECT_EQ(m.battle.WallAtLocation(*m.other), nullptr) << "a storey has no alternate";
    m.KnockDownAll();
    EXPECT_EQ(m.battle.WallAtLocation(*m.own), nullptr);
}

TEST(BattleWalls, ALocationLosingItsLastWallIsRemovedWithItsAlternate) {
    WallLocations m;
    std::vector<LocationNotice> log;
    auto* unit = new NoticeRecorder(log, false);
    const auto own = static_cast<std::int32_t>(m.own->index);
    const auto other = static_cast<std::int32_t>(m.other->index);
    ASSERT_GE(m.map.walls.size(), 2u);

    // The pieces come down one by one, as blasts or a vehicle knock them
    // over; the location goes only with the last.
    for (std::size_t i = 0; i + 1 < m.map.walls.size(); ++i) m.map.walls[i]->Destroy();
    EXPECT_TRUE(log.empty()) << "a piece still stands";
    m.map.walls.back()->Destroy();
    EXPECT_EQ(log, (std::vector<LocationNotice>{{unit, own, own, true, false}, {unit, other, other, true, false}}));
    log.clear();
    const OrientedBox box = m.map.walls[0]->collisionBox;
    m.battle.CrushWalls(kNoTerrainType, box, -1);
    m.battle.CrushWalls(kNoTerrainType, box, 1 << 30);
    EXPECT_TRUE(log.empty()) << "an index that names no location";
}

}  // namespace
