// The map's everyday queries and route wrappers: locations of points,
// zones, the terrain factor and cover, the grid search's window and
// heading word, the straight route, and routes through the wrappers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/ConcealmentClasses.h"
#include "map/CoarseGrid.h"
#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "support/FakeClock.h"
#include "support/FlatMap.h"

namespace {

// The tests set up a flat map by hand, writing cells, edge codes and zones straight into it, then
// compare each query's answer with a value worked out beforehand. Route functions name a cell by
// one packed number, x shifted up 15 bits with y in the low bits, so expected routes are written
// with the same packing. The route wrappers also report into a Battle that the tests never hand to
// the map, so one has to be alive when its fields are checked. Random numbers and the current map
// are shared state, which the fixture puts back after each test.
constexpr std::int32_t Key(std::int32_t x, std::int32_t y) { return (x << 15) | y; }
constexpr std::uint8_t kWater = 54;

// A flat 128 x 128 m map of dirt with its tile locations and coarse grid.
class BattleMapQueries : public ::testing::Test {
protected:
    // Eight blocks of 16 m a side give 129 cell samples and 16 tiles of 8 m in each direction.
    BattleMapQueries() : map(8, 8, nullptr) {
        PrepareFlatMap(map);
    }
    ~BattleMapQueries() override {
        // The destructor body runs before the map member is destroyed, so the global pointer never
        // outlives the map.
        gBattleMap = nullptr;
        ResetRandom();
    }
    // CellAt gives null outside the grid and this dereferences it, so use it only for cells 0 to
    // 128.
    MapCell& Cell(std::int32_t x, std::int32_t y) { return *map.CellAt(x, y); }

    BattleMap map;
};

TEST_F(BattleMapQueries, LocationsOfPointsOffTheMapAndOnAStorey) {
    Battle battle(0);
    auto* house = new Building;
    ASSERT_TRUE(house->LayOutFootprint(1, 12, 8));  // 47.5 .. 55.5 x 31.5 .. 39.5
    ASSERT_TRUE(house->MakeLevels(3, 7, false));
    house->RefreshBounds();
    ASSERT_TRUE(battle.AddBuilding(house));
    // The storeys are built from the battle's building list, so the house has to be laid out and
    // added before this call.
    map.BuildStoreyLocations(battle.lists.buildings, true);

    // A point off the map takes the nearest tile: x -10 becomes column 0, and 500 below becomes
    // 127, since the last sample column, 128, belongs to no tile.
    EXPECT_EQ(map.LocationAt({-10.0f, 20.0f, 0.0f}), map.locationGrid.At(0, 20));
    EXPECT_EQ(map.LocationAt({-10.0f, 20.0f, 0.0f})->blockX, 0);
    EXPECT_EQ(map.LocationAt({500.0f, 500.0f, 0.0f}), map.locationGrid.At(127, 127));
    // A height of 3.5 m above the base falls in the second storey, index 1 counted from zero. The
    // storeys' locations follow one another from firstLocation, hence the + 1 below.
    MapLocation* second = map.LocationAt({51.5f, 35.5f, house->Base() + 2.5f + 1.0f});
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsStorey());
    EXPECT_EQ(second->StoreyIndex(), 1);
    EXPECT_EQ(second->index, static_cast<std::uint32_t>(house->firstLocation + 1));
    EXPECT_EQ(map.LocationAt({60.0f, 35.5f, 3.5f}), map.locationGrid.At(60, 36));  // beside it

    float x = -3.0f, y = 200.0f;
    // The interior leaves a 4 m margin on each side and the arguments are changed in place: -3
    // becomes 4 and 200 becomes 128 - 4 = 124.
    map.ClampToInterior(x, y);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 124.0f);
}

TEST_F(BattleMapQueries, ASidesZonesAreItsOwnThreeCodes) {
    // Zones hold tile coordinates, not cells; tile (3, 4) is location 3 + 4 * 16 = 67.
    const MapCellKey tile{3, 4};
    // One tile lies in three zones at once, and each code belongs to a different side: 2 to side
    // 0, 4 to side 1 and 9 to side 2.
    for (const std::int32_t code : {2, 4, 9}) {
        map.zones[code].code = code;
        map.zones[code].tiles.insert(tile);
    }
    const MapLocation& l = map.locationGrid.locations[std::size_t(3 + 4 * map.locationGrid.tilesPerRow)];
    EXPECT_EQ(map.SideZoneAt(l, 0), 2);
    EXPECT_EQ(map.SideZoneAt(l, 1), 4);  // zone 2 is side 0's
    EXPECT_EQ(map.SideZoneAt(l, 2), 9);
    map.zones[4].tiles.clear();
    // Zone 4 still exists but no longer holds the tile, and 0 is the answer for no zone of that
    // side.
    EXPECT_EQ(map.SideZoneAt(l, 1), 0);
    // Both look-ups see the zone of a code.
    ASSERT_NE(map.FindZone(9), nullptr);
    EXPECT_EQ(map.FindZone(9)->code, 9);
    EXPECT_EQ(map.FindZone(9)->tiles.count(tile), 1u);
    EXPECT_EQ(map.FindZone(7), nullptr);
}

// Swapping the set-up zones moves their tiles, never their codes: the zone
// found by code and the zone found at a location stay the same zone.
TEST_F(BattleMapQueries, SwappedSetUpZonesAreSeenAlikeByCodeAndByLocation) {
    map.zones[1].code = 1;
    map.zones[1].tiles.insert({1, 1});
    map.zones[4].code = 4;
    map.zones[4].tiles.insert({10, 10});
    // Afterwards zone 4 holds (1, 1) and zone 1 holds (10, 10), so the west tile is now seen by
    // side 1 and no longer by side 0.
    map.SwapZoneTiles(1, 4);
    const MapLocation& west = map.locationGrid.locations[std::size_t(1 + 1 * map.locationGrid.tilesPerRow)];
    const MapLocation& east = map.locationGrid.locations[std::size_t(10 + 10 * map.locationGrid.tilesPerRow)];
    EXPECT_EQ(map.SideZoneAt(west, 1), 4);
    EXPECT_EQ(map.SideZoneAt(east, 0), 1);
    EXPECT_EQ(map.SideZoneAt(west, 0), 0);
    for (const std::int32_t code : {1, 4}) {
        ASSERT_NE(map.FindZone(code), nullptr);
        EXPECT_EQ(map.FindZone(code)->code, code);
    }
    EXPECT_EQ(map.FindZone(4)->tiles.count({1, 1}), 1u);
    EXPECT_EQ(map.FindZone(1)->tiles.count({10, 10}), 1u);
}

TEST_F(BattleMapQueries, TheTerrainFactorTakesTheStrongerOfGroundAndEdge) {
    // Dirt is class 14; edge code 13 toward octant 2.
    map.SetEdgeCode(10, 10, 2, 13);
    struct Case {
        float x, y;
        std::int32_t octant, unitClass;
        float factor;
        bool groundWon;
        std::int32_t groundClass, edge;
    };
    // The point rounds to cell (10, 10). Toward octant 2 the edge of class 13 beats the dirt;
    // octant 3 has no edge, so the ground's 0.05 is left and the edge code reads 0. Off the map
    // the ground counts as class 0.
    const Case cases[] = {
        {10.2f, 9.8f, 2, 0, 0.35f, false, 14, 13},
        {10.2f, 9.8f, 2, 2, 0.85f, false, 14, 13},
        {10.2f, 9.8f, 3, 1, 0.05f, true, 14, 0},
        {-5.0f, 10.0f, 2, 1, kConcealmentClasses[0].perUnitClass[1], true, 0, 0},  // off the map
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the output unwritten
        // fails the check.
        bool won = !c.groundWon;
        std::int32_t g = -1, e = -1;
        EXPECT_FLOAT_EQ(map.TerrainFactorAt(c.x, c.y, c.octant, c.unitClass, &won, &g, &e), c.factor) << c.x;
        EXPECT_EQ(won, c.groundWon) << c.x;
        EXPECT_EQ(g, c.groundClass) << c.x;
        EXPECT_EQ(e, c.edge) << c.x;
    }
}

TEST_F(BattleMapQueries, ASteepDescentCancelsTheDirectionalFactor) {
    map.SetEdgeCode(20, 20, 0, 13);  // toward the east
    map.SetEdgeCode(20, 20, 6, 1);   // toward the south (class 1: 0 for every unit class)
    const Vector3 at{20.0f, 20.0f, 0.0f};
    const float level = map.DirectionalTerrainFactor({10.0f, 0.0f, 0.0f}, at, 2, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(level, 0.85f);
    // A drop of 10 x tan 30 degrees over 10 m slopes down by 30 degrees and halves the factor. At
    // 45 degrees nothing is left, and steeper lines stay at zero instead of turning negative.
    const float thirty = map.DirectionalTerrainFactor({10.0f, 0.0f, -10.0f * std::tan(kPi / 6.0f)}, at, 2, nullptr,
                                                      nullptr, nullptr);
    EXPECT_NEAR(thirty, 0.85f * 0.5f, 1e-5f);
    EXPECT_NEAR(map.DirectionalTerrainFactor({10.0f, 0.0f, -10.0f}, at, 2, nullptr, nullptr, nullptr), 0.0f, 1e-6f);
    EXPECT_NEAR(map.DirectionalTerrainFactor({1.0f, 0.0f, -30.0f}, at, 2, nullptr, nullptr, nullptr), 0.0f, 1e-6f);
    // A unit vector truncates to (0, 0): south.
    std::int32_t edge = -1;
    // Callers have to pass a vector in metres, not a normalised one: this one points east, yet it
    // reads the south edge's code 1 instead of the east edge's 13.
    map.DirectionalTerrainFactor({0.99f, 0.1f, 0.0f}, at, 2, nullptr, nullptr, &edge);
    EXPECT_EQ(edge, 1);
}

TEST_F(BattleMapQueries, CoverNamesTheWinnerAsItsTypeAndCellsTheTypeTheySpread) {
    // Woods (class 5 on the ground, 0.3 prone) against an edge of class 13
    // (0.85 prone) toward the east.
    Cell(20, 20).terrain = 32;
    map.SetEdgeCode(20, 20, 0, 13);
    const Vector3 at{20.0f, 20.0f, 0.0f};
    std::int32_t type = -1;
    // Preset to true so that the false expected below must have been written by the call.
    bool inside = true;
    EXPECT_FLOAT_EQ(map.CoverFrom({1000.0f, 0.0f, 0.0f}, at, 2, &inside, &type), 0.85f);
    EXPECT_EQ(type, 13);
    EXPECT_FALSE(inside) << "no battle, no building";
    // Seen from the north there is no edge code, so the woods' own 0.3 counts.
    EXPECT_FLOAT_EQ(map.CoverFrom({0.0f, 1000.0f, 0.0f}, at, 2, nullptr, &type), 0.3f);
    EXPECT_EQ(type, 5) << "the ground's class where it wins";
    // The descent cancels the ground's part as well as the edge's; otherwise the woods' 0.3 would
    // remain.
    EXPECT_NEAR(map.CoverFrom({1000.0f, 0.0f, -1000.0f}, at, 2, nullptr, &type), 0.0f, 1e-6f) << "45 degrees down";
    EXPECT_FLOAT_EQ(map.CoverFrom({1000.0f, 0.0f, 0.0f}, at, 7, nullptr, nullptr), 0.85f) << "posture held to 2";

    struct Case {
        std::uint8_t terrain;
        std::int32_t type;
    };
    // Wall ground spreads class 1, woods class 5 both ways, open dirt only
    // has its ground class 14, bare ground none.
    for (const Case c : {Case{11, 1}, Case{32, 5}, Case{20, 14}, Case{4, 0}, Case{17, 8}}) {
        Cell(30, 30).terrain = c.terrain;
        EXPECT_EQ(map.CellCoverType(30, 30), c.type) << int{c.terrain};
    }
    // Off the grid the answer is -1, which stays distinct from 0, the answer for bare ground.
    EXPECT_EQ(map.CellCoverType(-1, 30), -1);
    EXPECT_EQ(map.CellCoverType(30, 100000), -1);
}

TEST_F(BattleMapQueries, TheGridSearchWindowHeadingsAndNoise) {
    // The window is the box round start and goal widened by 12 cells on foot: x from 60 - 12 = 48
    // to 63 + 12 = 75, y from 48 to 72. A negative goal heading means none is wanted and is passed
    // on as -1.
    const GridSearchParams foot = map.GridRouteParams(Key(60, 60), Key(63, 60), -1.0f, 0, 2);
    EXPECT_EQ(foot.x0, 48);
    EXPECT_EQ(foot.x1, 75);
    EXPECT_EQ(foot.y0, 48);
    EXPECT_EQ(foot.y1, 72);
    EXPECT_GE(foot.x1 - foot.x0, 27);
    EXPECT_EQ(foot.noise, 11);
    EXPECT_EQ(foot.goalHeading, -1);
    EXPECT_EQ(foot.goalKey, Key(63, 60));
    EXPECT_EQ(foot.neighbourhood, kMovementClasses[0].neighbourhood);
    EXPECT_EQ(foot.clearance, 2);
    EXPECT_EQ(foot.heuristicWeight, 10);
    // Cut at the map's edges; a vehicle's margin is 52 cells.
    const GridSearchParams truck = map.GridRouteParams(Key(1, 100), Key(4, 110), kPi, 1, 0);
    EXPECT_EQ(truck.x0, 0);
    EXPECT_EQ(truck.x1, 56);
    EXPECT_EQ(truck.y0, 48);
    EXPECT_EQ(truck.y1, map.cellGrid.height - 1);
    EXPECT_EQ(truck.noise, 0);
    // Headings are counted in 32 steps a turn, so half a turn is 16. Just short of a full turn
    // rounds to 32, which has to wrap to 0, as the next check shows.
    EXPECT_EQ(truck.goalHeading, 16);
    EXPECT_EQ(map.GridRouteParams(0, 0, kTwoPi - 0.01f, 0, 0).goalHeading, 0);
}

TEST_F(BattleMapQueries, TheStartHeadingWord) {
    struct Case {
        float heading;
        std::int32_t neighbourhood;
        std::uint16_t word;
    };
    // A quarter turn is step 8 of 32. A negative heading means none is given and yields the free
    // word with 255 in either neighbourhood tried. A given heading, 0 included, is marked known
    // only in neighbourhoods 2 and 3.
    const Case cases[] = {
        {-1.0f, 0, HeadingWordOf(0, kHeadingFree, 255)},
        {-1.0f, 3, HeadingWordOf(0, kHeadingFree, 255)},
        {kHalfPi, 0, HeadingWordOf(8, kHeadingFree, 0)},
        {kHalfPi, 1, HeadingWordOf(8, kHeadingFree, 0)},
        {kHalfPi, 2, HeadingWordOf(8, kHeadingKnown, 0)},
        {kHalfPi, 3, HeadingWordOf(8, kHeadingKnown, 0)},
        {0.0f, 2, HeadingWordOf(0, kHeadingKnown, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleMap::GridRouteHeadingWord(c.heading, c.neighbourhood), c.word)
            << c.heading << " " << c.neighbourhood;
    }
}

TEST_F(BattleMapQueries, TheStraightRouteStopsAtEachBlockingCell) {
    std::vector<std::int32_t> out;
    const Vector3 from{10.0f, 30.0f, 0.0f}, to{30.0f, 30.0f, 0.0f};
    ASSERT_EQ(map.StraightGridRoute(from, to, 0, 3, out), kRouteFound);
    // A clear straight route holds just the goal's key, not the cells passed on the way.
    EXPECT_EQ(out, (std::vector<std::int32_t>{Key(30, 30)}));
    struct Case {
        const char* what;
        void (*block)(MapCell&);
    };
    const Case cases[] = {
        {"impassable ground", [](MapCell& c) { c.terrain = kWater; }},
        {"too near an obstacle", [](MapCell& c) { c.SetObstacleDistance(2); }},
        {"a prohibitive cover class", [](MapCell& c) { c.SetCoverClass(3); }},
        {"a blocking cover class", [](MapCell& c) { c.SetCoverClass(2); }},
    };
    for (const Case& c : cases) {
        // Each case spoils the same cell on the line, so it is restored afterwards; otherwise a
        // later case could be blocked by an earlier one's change.
        const MapCell kept = Cell(20, 30);
        c.block(Cell(20, 30));
        // Old contents show that a failed search empties the vector instead of leaving a stale
        // route.
        out = {1, 2};
        EXPECT_EQ(map.StraightGridRoute(from, to, 0, 3, out), kRouteNone) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
        Cell(20, 30) = kept;
    }
    Cell(20, 30).SetObstacleDistance(3);  // as far as the limit: passes
    EXPECT_EQ(map.StraightGridRoute(from, to, 0, 3, out), kRouteFound);
    EXPECT_EQ(map.StraightGridRoute(from, {200.0f, 30.0f, 0.0f}, 0, 3, out), kRouteNone) << "off the map";
}


TEST_F(BattleMapQueries, AGridRouteContinuedOverSeveralSlicesArrives) {
    Battle battle(0);
    // Both flags are raised first so that the checks after the search can see it lower them.
    battle.buildingRouteActive = true;
    battle.pathSearchFlag2 = true;
    // A wall of water with a gap at its north end.
    for (std::int32_t y = 0; y < 100; ++y) Cell(40, y).terrain = kWater;
    // On foot every move draws its noise: both searches start from one seed.
    std::vector<std::int32_t> whole;
    std::int32_t wholeCost = 0;
    SeedRandom(99);
    // With a null budget the search runs to its end in this one call.
    ASSERT_EQ(map.StartGridRoute(Key(20, 20), Key(60, 20), nullptr, false, -1.0f, -1.0f, &whole, 0.0f, false,
                                 &wholeCost, nullptr, nullptr, 0, 0, nullptr),
              kRouteFound);
    EXPECT_EQ(battle.pathSearchMode, 2);
    EXPECT_FALSE(battle.buildingRouteActive);
    EXPECT_FALSE(battle.pathSearchFlag2);

    FakeClock clock;
    clock.msPerCounterRead = 1;  // a time budget lasts a few expansions
    std::vector<std::int32_t> path;
    std::int32_t cost = 0;
    std::int32_t budget = 5;
    SeedRandom(99);
    std::int32_t result = map.StartGridRoute(Key(20, 20), Key(60, 20), nullptr, false, -1.0f, -1.0f, &path, 0.0f,
                                             false, &cost, nullptr, nullptr, 0, 0, &budget);
    EXPECT_EQ(result, kRouteOutOfTime);
    int slices = 1;
    // The bound on slices turns a search that makes no progress into a failed test instead of an
    // endless loop.
    while (result == kRouteOutOfTime && slices < 100000) {
        // The budget goes in by pointer and may be used up by the call, so it is filled again for
        // each slice.
        budget = 5;
        result = map.ContinueGridRoute(&path, &cost, &budget);
        ++slices;
    }
    EXPECT_EQ(result, kRouteFound);
    EXPECT_GT(slices, 3);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), Key(60, 20));
    // Equal cost under an equal seed shows that pausing changes neither the search nor its
    // sequence of noise draws.
    EXPECT_EQ(cost, wholeCost);
    EXPECT_FALSE(map.RestartGridRoute()) << "nothing pending";
}

TEST_F(BattleMapQueries, LocationRoutesCheckTheirIndices) {
    Battle battle(0);
    // The size is the first index past the end, so it must be refused both as start and as goal.
    const auto count = static_cast<std::int32_t>(map.locationGrid.locations.size());
    std::vector<std::int32_t> path{7};
    for (const auto& [from, to] : std::vector<std::pair<std::int32_t, std::int32_t>>{{count, 0}, {0, count}, {-1, 3}}) {
        EXPECT_EQ(map.StartLocationRoute(from, to, &path, true, nullptr, 0, 0, 0, nullptr), kRouteNone);
    }
    // Refused indices leave the caller's path untouched, unlike a failed straight route, which
    // empties it. The mode is still 0, so no search was recorded either.
    EXPECT_EQ(path, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(battle.pathSearchMode, 0);
    // Two linked locations.
    const std::int32_t costs[3] = {100, 100, 100};
    MapLocation::SetLink(map.locationGrid, 0, 1, costs);
    EXPECT_EQ(map.StartLocationRoute(0, 1, &path, true, nullptr, 0, 0, 0, nullptr), kRouteFound);
    // A location route lists the start as well as the goal. It records mode 1, where the grid
    // search records 2.
    EXPECT_EQ(path, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(battle.pathSearchMode, 1);
    // The route was finished in one call, so there is nothing to continue.
    EXPECT_EQ(map.ContinueLocationRoute(&path, nullptr, nullptr), kRouteNone);
}

}  // namespace
