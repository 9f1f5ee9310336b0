// Where units stand: cell standing values, the saved standing position,
// location points, scored positions in a location (cover, flanks,
// occupants, a reference point, storeys) and the search for a location
// toward a heading.
#include "map/StandingPosition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/DirectionOctants.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "map/MapCell.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"

namespace {

constexpr std::uint8_t kWater = 54;  // not standable
// Direction octants. Opposite directions are 4 apart.
constexpr std::int32_t kEast = 0, kWest = 4;

MapCell CellOf(std::uint8_t terrain, std::int32_t obstacle, std::int32_t cover) {
    MapCell c;
    c.terrain = terrain;
    c.SetObstacleDistance(obstacle);
    c.SetCoverClass(cover);
    return c;
}

TEST(StandingPositionValues, ByObstacleDistanceUnlessNoOneStandsThere) {
    struct Case {
        MapCell cell;
        std::int32_t value;
    };
    // The value does not simply grow with the distance: 0 gives the best value, 26, ahead of 24 at
    // distance 7. Distances 1 and 2 give only 2 and 4, while the cases from 3 up follow 2 *
    // distance + 10, so 4 gives 18. Cover class 1 leaves the value alone; classes 2 and 7 give
    // -100, as does terrain no one can stand on.
    const Case cases[] = {
        {CellOf(20, 0, 0), 26}, {CellOf(20, 1, 0), 2},    {CellOf(20, 2, 0), 4},
        {CellOf(20, 3, 0), 16}, {CellOf(20, 7, 0), 24},   {CellOf(kWater, 0, 0), -100},
        {CellOf(20, 0, 2), -100}, {CellOf(20, 4, 1), 18}, {CellOf(20, 0, 7), -100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellStandingValue(c.cell), c.value) << int(c.cell.terrain) << " " << c.cell.ObstacleDistance()
                                                      << " " << c.cell.CoverClass();
    }
}

TEST(StandingPositionRecord, TenBytesFreeElevenHeldAndACutRecordChangesNothing) {
    StandingPosition free;
    free.x = -3;
    free.y = 2999;
    free.score = -1000;
    StandingPosition held = free;
    // Occupant 0 is a real holder; a free position has -1. Tests for a holder must therefore use
    // >= 0.
    held.occupant = 0;
    // 200 does not fit a signed byte, so a slot read back through one would show as -56.
    held.slot = 200;
    for (const StandingPosition* p : {&free, &held}) {
        MemoryStream s;
        p->Write(s);
        s.CutAndRewind();
        EXPECT_EQ(s.Size(), p->occupant >= 0 ? 11u : 10u);
        StandingPosition back;
        // The reference is not part of the record. Read has to reset it to -1 rather than keep a
        // stale value from earlier use.
        back.occupantReference = 5;
        ASSERT_TRUE(back.Read(s));
        EXPECT_EQ(back.x, p->x);
        EXPECT_EQ(back.y, p->y);
        EXPECT_EQ(back.score, p->score);
        EXPECT_EQ(back.occupant, p->occupant);
        EXPECT_EQ(back.slot, p->slot);
        EXPECT_EQ(back.occupantReference, -1);

        // Every shorter length must fail without touching the target. For the held record a cut at
        // 10 bytes is the telling one: that is the full length of a free record, and it must still
        // be refused because the occupant calls for one byte more.
        for (std::uint32_t cut = 0; cut < s.Size(); ++cut) {
            MemoryStream shortStream;
            shortStream.Write(s.Data(), cut);
            shortStream.Seek(0, 0);
            StandingPosition untouched;
            untouched.x = 77;
            EXPECT_FALSE(untouched.Read(shortStream)) << cut;
            EXPECT_EQ(untouched.x, 77) << cut;
        }
    }
}

// A flat 128 x 128 m map of dirt with its tile locations.
class StandingPositions : public ::testing::Test {
protected:
    // Tile locations are 8 x 8 cells, so the 128 m side holds 16 of them. The random state is
    // reset here and in the destructor, so that tests neither depend on nor change each other's
    // draws.
    StandingPositions() : map(8, 8, nullptr) {
        ResetRandom();
        BuildTerrainMoveCosts();
        map.BuildTileLocations({});
        gBattleMap = &map;
    }
    ~StandingPositions() override {
        // Cleared in the body, before the member map is destroyed, so the global never points to a
        // dead map.
        gBattleMap = nullptr;
        ResetRandom();
    }
    MapCell& Cell(std::int32_t x, std::int32_t y) { return *map.CellAt(x, y); }
    MapLocation& Tile(std::int32_t bx, std::int32_t by) {
        return map.locationGrid.locations[std::size_t(bx + by * map.locationGrid.tilesPerRow)];
    }
    // Answers null for a cell that is not in the list. The pointer leads into the list itself, so
    // it must not be kept across a call that fills the list again.
    static const StandingPosition* Find(const std::vector<StandingPosition>& list, std::int32_t x, std::int32_t y) {
        for (const StandingPosition& p : list) {
            if (p.x == x && p.y == y) return &p;
        }
        return nullptr;
    }

    BattleMap map;
};

TEST_F(StandingPositions, ALocationPointMovesOnlyOffPoorCells) {
    MapLocation& l = Tile(2, 2);  // cells 16 .. 23
    l.pointX = 20;
    l.pointY = 20;
    map.ChooseLocationPoint(l);  // value 26 at obstacle distance 0: kept
    EXPECT_EQ(l.pointX, 20);
    EXPECT_EQ(l.pointY, 20);

    // Obstacles everywhere (value 2) except one cell of value 24.
    for (std::int32_t y = 16; y < 24; ++y) {
        for (std::int32_t x = 16; x < 24; ++x) Cell(x, y).SetObstacleDistance(1);
    }
    // Distance 7 is worth 24, less than the 26 of open ground but far above the 2 around it, so
    // the point moves here from (20, 20).
    Cell(17, 22).SetObstacleDistance(7);
    map.ChooseLocationPoint(l);
    EXPECT_EQ(l.pointX, 17);
    EXPECT_EQ(l.pointY, 22);

    // Nothing usable: the point stays.
    for (std::int32_t y = 16; y < 24; ++y) {
        for (std::int32_t x = 16; x < 24; ++x) Cell(x, y).terrain = kWater;
    }
    // A new place, different from the last answer, so that a point left alone can be told from one
    // put back at (17, 22).
    l.pointX = 19;
    l.pointY = 18;
    map.ChooseLocationPoint(l);
    EXPECT_EQ(l.pointX, 19);
    EXPECT_EQ(l.pointY, 18);
}

TEST_F(StandingPositions, OpenGroundGivesSixtyFourCellsBestFirstAndUnusableLast) {
    MapLocation& l = Tile(3, 3);  // cells 24 .. 31
    // One row of the tile, eight cells. Unusable cells are not dropped from the list but marked,
    // so it still has 64 entries, with these in places 56 to 63.
    for (std::int32_t x = 24; x < 32; ++x) Cell(x, 27).terrain = kWater;
    std::vector<StandingPosition> list;
    map.PositionsInLocation(nullptr, l, nullptr, kWest, false, 0, nullptr, list);
    ASSERT_EQ(list.size(), 64u);
    // The strict comparison lets equal scores stand next to each other in either order.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const StandingPosition& a, const StandingPosition& b) { return a.score > b.score; }));
    for (std::size_t i = 56; i < 64; ++i) {
        EXPECT_EQ(list[i].score, StandingPosition::kUnusable);
        EXPECT_EQ(list[i].y, 27);
    }
    for (const StandingPosition& p : list) {
        EXPECT_EQ(p.occupant, -1);
        EXPECT_GE(p.x, 24);
        EXPECT_LT(p.x, 32);
    }
}

TEST_F(StandingPositions, BehindAWallScoresAboveOpenGroundTowardAThreat) {
    MapLocation& l = Tile(5, 5);  // cells 40 .. 47
    // A stone wall (edge class 1) on the east side of column 46; the threat
    // lies east, so fire arrives heading west.
    for (std::int32_t y = 40; y < 48; ++y) map.SetEdgeCode(46, y, kEast, 1);
    // Far east of the tile and level with its middle rows, so every cell of column 46 has the wall
    // between itself and the threat.
    const Vector3 threat{120.0f, 44.0f, 0.0f};
    std::vector<StandingPosition> list;
    map.PositionsInLocation(&threat, l, nullptr, kWest, false, 0, nullptr, list);
    ASSERT_EQ(list.size(), 64u);
    // The eight cells behind the wall, rows 40 to 47, take the first eight places.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(list[i].x, 46) << i;
    EXPECT_GT(Find(list, 46, 44)->score, Find(list, 42, 44)->score + 25);
    // Facing the other way the wall gives nothing.
    map.PositionsInLocation(&threat, l, nullptr, kEast, false, 0, nullptr, list);
    // Only the heading of the fire has changed. Heading east it comes from the west, where column
    // 46 has no wall, so the lead of more than 25 must shrink to less than 5.
    EXPECT_LT(std::abs(Find(list, 46, 44)->score - Find(list, 42, 44)->score), 5);
}

// The line k cells out has 2k + 1 cells, and the result is the closed share of them. For k = 2
// from (20, 20) it is column 22, rows 18 to 22.
TEST_F(StandingPositions, FlankCoverCountsTheClosedCellsAcrossTheFacing) {
    // Facing east, the line k cells out runs from north-east to south-east.
    EXPECT_FLOAT_EQ(map.FlankCover(20, 20, 2, kEast), 0.0f);
    const std::uint8_t kProtected = 17;  // building pieces keep their type: closed
    Cell(22, 22).terrain = kProtected;
    Cell(22, 21).terrain = kProtected;
    // Two of the five cells are closed. The next check, with k = 1, looks at column 21, rows 19 to
    // 21, and must not see them.
    EXPECT_FLOAT_EQ(map.FlankCover(20, 20, 2, kEast), 2.0f / 5.0f);
    EXPECT_FLOAT_EQ(map.FlankCover(20, 20, 1, kEast), 0.0f);
    // Off the map nothing is open.
    EXPECT_FLOAT_EQ(map.FlankCover(0, 0, 3, kWest), 1.0f);
}

TEST_F(StandingPositions, OccupiedCellsAreRefusedOrShared) {
    MapLocation& l = Tile(3, 3);
    std::vector<StandingPosition> free, taken;
    ResetRandom();
    map.PositionsInLocation(nullptr, l, nullptr, kWest, false, 0, nullptr, free);
    // Occupied cells use the same packing as route keys, x above bit 15 and y below it. This is
    // cell (25, 26).
    const std::set<std::uint32_t> occupied{(25u << 15) | 26u};
    for (const bool exclusive : {true, false}) {
        // Scoring draws random numbers. Starting each run from the same state is what allows the
        // exact comparison with the free list.
        ResetRandom();
        map.PositionsInLocation(nullptr, l, &occupied, kWest, exclusive, 0, nullptr, taken);
        const std::int32_t was = Find(free, 25, 26)->score;
        // An exclusive search refuses the cell outright, while a shared one keeps a third of its
        // score in whole numbers, so 20 would become 6.
        EXPECT_EQ(Find(taken, 25, 26)->score, exclusive ? StandingPosition::kUnusable : was / 3) << exclusive;
        EXPECT_EQ(Find(taken, 26, 26)->score, Find(free, 26, 26)->score) << exclusive;
    }
}

TEST_F(StandingPositions, AReferencePointDrawsPositionsToIt) {
    MapLocation& l = Tile(3, 3);
    const Vector3 reference{28.0f, 28.0f, 0.0f};
    std::vector<StandingPosition> list;
    map.PositionsInLocation(nullptr, l, nullptr, kWest, false, 0, &reference, list);
    EXPECT_EQ(list.front().x, 28);
    EXPECT_EQ(list.front().y, 28);
    // (24, 24) is the tile's corner, four cells from the reference point on both axes.
    EXPECT_GT(Find(list, 28, 28)->score, Find(list, 24, 24)->score + 15);
}

TEST_F(StandingPositions, AStoreysPositionsComeFromItsBuilding) {
    Battle battle(0);
    auto* house = new Building;
    ASSERT_TRUE(house->LayOutFootprint(1, 12, 8));
    ASSERT_TRUE(house->MakeLevels(1, 7, false));
    house->RefreshBounds();
    for (BuildingSide& side : house->storeys[0].sides) side.layout = 18;
    ASSERT_TRUE(battle.AddBuilding(house));
    map.BuildStoreyLocations(battle.lists.buildings, true);
    // Collects the openings of all four sides before any positions are asked for.
    for (std::int32_t s = 0; s < 4; ++s) house->CollectOpeningCells(*house->storeys[0].cells, 0, s, false);
    MapLocation& storey = map.locationGrid.locations[std::size_t(house->firstLocation)];

    // The building's own candidates give the number of positions to expect. The list must not be
    // empty, or the sizes could agree with nothing in them and front() below would be undefined.
    std::vector<StandingCandidate> direct;
    house->StandingPositions(0, kEast, 0, direct);
    ASSERT_FALSE(direct.empty());
    std::vector<StandingPosition> list;
    map.PositionsInLocation(nullptr, storey, nullptr, kEast, false, 0, nullptr, list);
    ASSERT_EQ(list.size(), direct.size());
    // A copy, because the list is filled again below.
    const StandingPosition best = list.front();
    // Inside a building the key comes from the house itself, not from the shift of x and y used
    // for open ground.
    const std::set<std::uint32_t> occupied{house->PackedCell(best.x, best.y, 0)};
    map.PositionsInLocation(nullptr, storey, &occupied, kEast, true, 0, nullptr, list);
    // Occupying the best position marks it unusable and so moves it from the front of the list to
    // the back.
    EXPECT_EQ(list.back().score, StandingPosition::kUnusable);
    EXPECT_EQ(list.back().x, best.x);
    EXPECT_EQ(list.back().y, best.y);
}

// A row of linked tile locations along y = 4 .. 5 plus one to the north.
class LocationToward : public StandingPositions {
protected:
    // Joins (0, 4) to (6, 4) in a row, and (2, 4) to (2, 5). Tiles that touch without a link, such
    // as (3, 4) and (3, 5), are not neighbours for the search.
    LocationToward() {
        const std::int32_t foot[3] = {100, 100, 100};
        for (std::int32_t bx = 0; bx < 6; ++bx) MapLocation::SetLink(map.locationGrid, Index(bx, 4), Index(bx + 1, 4), foot);
        MapLocation::SetLink(map.locationGrid, Index(2, 4), Index(2, 5), foot);
    }
    std::uint32_t Index(std::int32_t bx, std::int32_t by) const {
        return static_cast<std::uint32_t>(bx + by * map.locationGrid.tilesPerRow);
    }
};

TEST_F(LocationToward, ZeroRingsAnswerTheStart) {
    // Starts as true so that the false written by the call shows. Without an observer nothing
    // counts as hidden.
    bool hidden = true;
    EXPECT_EQ(map.FindLocationToward(Tile(2, 4), 0.0f, 0.5f, 1.0f, 4.0f, 0, 2, nullptr, 0, &hidden),
              static_cast<std::int32_t>(Index(2, 4)));
    EXPECT_FALSE(hidden);
}

// The answer comes from the last ring, so two rings east give (4, 4) and not (3, 4), which is only
// passed through. In the third search, heading 0.2, east is 0.2 off, north about 1.37 and west
// about 2.94. East wins although 0.2 is more than the limit of 0.1.
TEST_F(LocationToward, RingsFollowLinksWithinTheWindowsAndPreferTheLeastDeviation) {
    // East two rings: the second ring is (4, 4); north is outside the front
    // window and the rear window.
    EXPECT_EQ(map.FindLocationToward(Tile(2, 4), 0.0f, 0.3f, 0.5f, 4.0f, 0, 2, nullptr, 2, nullptr),
              static_cast<std::int32_t>(Index(4, 4)));
    // Heading north: only (2, 5) lies within the window.
    EXPECT_EQ(map.FindLocationToward(Tile(2, 4), kHalfPi, 0.3f, 0.5f, 4.0f, 0, 2, nullptr, 1, nullptr),
              static_cast<std::int32_t>(Index(2, 5)));
    // A rear window of pi / 2 takes west too; outside the deviation limit the
    // least deviating one is chosen.
    EXPECT_EQ(map.FindLocationToward(Tile(2, 4), 0.2f, 0.1f, 0.3f, 2.5f, 0, 2, nullptr, 1, nullptr),
              static_cast<std::int32_t>(Index(3, 4)));
}

// Links are bytes with 255 for no passage.
TEST_F(LocationToward, AnImpassableLinkIsNotFollowed) {
    // A link is stored at both of its ends, so both are closed. Only cost[1] changes; the other
    // two costs stay at 100.
    for (LocationLink& link : Tile(2, 4).links) {
        if (link.target == Index(3, 4)) link.cost[1] = MapLocation::kNotPassable;
    }
    for (LocationLink& link : Tile(3, 4).links) {
        if (link.target == Index(2, 4)) link.cost[1] = MapLocation::kNotPassable;
    }
    // The argument after the angles picks the cost to test. With 1 the way east is closed, and the
    // links west and north lie outside the windows, so the start is the answer. With 0 the same
    // link is still open.
    EXPECT_EQ(map.FindLocationToward(Tile(2, 4), 0.0f, 0.3f, 0.5f, 4.0f, 1, 2, nullptr, 1, nullptr),
              static_cast<std::int32_t>(Index(2, 4)));
    EXPECT_EQ(map.FindLocationToward(Tile(2, 4), 0.0f, 0.3f, 0.5f, 4.0f, 0, 2, nullptr, 1, nullptr),
              static_cast<std::int32_t>(Index(3, 4)));
}

TEST_F(LocationToward, HiddenLocationsComeFirst) {
    // The fake backend is declared before the environment and so outlives it.
    OsFakeBackend fake;
    fake.desktop = {1024, 768, 32, 60};
    Environment environment(nullptr);
    Battle battle(0);
    environment.SetGameTime(1000);
    battle.map = &map;
    // Runs once the battle has its map, so that no earlier line of sight result is used.
    battle.ResetLosCache();
    // A ridge between the observer and (4, 4); (3, 4) in full view.
    for (std::int32_t y = 0; y < map.samplesY; ++y) map.grid.Set(33, y, 6.0f);
    const Vector3 observer{12.0f, 100.0f, 0.0f};
    bool hidden = false;
    const std::int32_t found =
        map.FindLocationToward(Tile(2, 4), 0.0f, 1.0f, 1.0f, 4.0f, 0, 2, &observer, 2, &hidden);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(found, static_cast<std::int32_t>(Index(4, 4)));
    // The map belongs to the fixture, so the battle lets go of it before it is destroyed.
    battle.map = nullptr;
}

}  // namespace
