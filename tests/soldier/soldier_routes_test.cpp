// A soldier's route planning: the detailed path leg by leg over searches
// that run out of time, find or fail; starting a team move and following a
// found location route; a real spot route planned in the scheduler's
// slices on a flat map under an injected clock; and a spot on his storey
// that its cells lead to straight, walked to without a search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <numeric>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "map/MapPosition.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/FlatMap.h"
#include "support/HouseOnSmallMap.h"
#include "support/PhaseRows.h"
#include "support/SoldierFigureDouble.h"
#include "unit/Team.h"

namespace {

// A soldier whose leg searches answer as scripted: each answer with the
// cell keys a found leg gives.
struct ScriptedSearchSoldier : SoldierFigureDouble {
    // Result 1 means out of time, 2 found and 0 failed; the keys count only with a 2, since Next
    // copies them in that case alone.
    struct Answer {
        std::int32_t result;
        std::vector<std::int32_t> keys;
    };
    std::deque<Answer> answers;
    std::int32_t starts = 0;
    std::int32_t continues = 0;
    std::vector<Vector3> legEnds;

    // Takes the next answer off the front of the queue, whether a leg is being started or
    // continued, so the script is one list in call order. An empty queue answers 0, which makes an
    // unscripted search fail instead of reading from an empty deque.
    std::int32_t Next(std::vector<std::int32_t>& keys, std::int32_t& budgetMs) {
        if (answers.empty()) return 0;
        const Answer a = answers.front();
        answers.pop_front();
        if (a.result == 2) keys = a.keys;
        if (a.result == 1) budgetMs = 0;
        return a.result;
    }
    std::int32_t StartRouteSearch(const MapPoint& /*from*/, const MapPoint& to, const CellKeySet* /*avoid*/,
                                  std::vector<std::int32_t>& keys, std::int32_t& budgetMs) override {
        ++starts;
        legEnds.push_back(to.point);
        return Next(keys, budgetMs);
    }
    // A resumed leg adds nothing to legEnds; that list has one entry for each start, however many
    // slices the leg takes.
    std::int32_t ContinueRouteSearch(std::vector<std::int32_t>& keys, std::int32_t& budgetMs) override {
        ++continues;
        return Next(keys, budgetMs);
    }
};

// Packs a cell with x from bit 15 up and y below it: Key(12, 4) is 12 * 32768 + 4 = 393220. y must
// stay within 0 .. 32767, or it would run into x.
constexpr std::int32_t Key(std::int32_t x, std::int32_t y) { return (x << 15) | y; }

class SoldierRoutesTest : public ::testing::Test {
protected:
    // The registries and the generator are put back before the battle, the team and the soldier
    // are made, so one test's ids and draws do not carry over into the next. The soldier ends idle
    // at (4, 4) with game time at 5000, the figures the tests count from.
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        PrepareFlatMap(map);
        battle->map = &map;  // the fixture's
        environment.SetGameTime(5000);
        team = AddActiveTeam(0);
        soldier = new ScriptedSearchSoldier;
        soldier->position = {4.0f, 4.0f, 0.0f};
        soldier->SetActive(true);
        team->AddSoldier(soldier);
        soldier->SetActionQuietly(kIdleAction);
    }
    // The map is a member of the fixture, so the battle lets go of it before being destroyed; the
    // global pointers are cleared after that, so that they refer to neither.
    void TearDown() override {
        battle->map = nullptr;
        battle.reset();
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }
    std::int32_t LocationIndexAt(float x, float y) {
        const MapLocation* l = map.LocationAt({x, y, 0.0f});
        return l != nullptr ? static_cast<std::int32_t>(l->index) : -1;
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    BattleMap map{8, 8, nullptr};
    Team* team = nullptr;
    ScriptedSearchSoldier* soldier = nullptr;
};

// Trace of the three answers: the first Run starts leg one and gets a 1; the second continues it,
// gets a 2 with two cells, starts leg two and gets a 0. That makes two starts and one continue
// over two calls of Run.
TEST_F(SoldierRoutesTest, ADetailedPathResumesALegOutOfTimeAndDropsTheRouteWhenALegFails) {
    const std::int32_t a = LocationIndexAt(20.0f, 4.0f);
    const std::int32_t b = LocationIndexAt(36.0f, 4.0f);
    ASSERT_GE(a, 0);
    ASSERT_NE(a, b);
    soldier->planningListA = {a, b};
    // Action 5 plans planningListA leg by leg; routeSearchState 1 says that planning is still to
    // be done, 2 that it succeeded and 0 that there is no route.
    soldier->SetActionQuietly(5);
    soldier->routeSearchState = 1;
    soldier->answers = {{1, {}}, {2, {Key(12, 4), Key(20, 4)}}, {0, {}}};

    EXPECT_FALSE(soldier->Run(10, false)) << "out of time: the scheduler resumes it";
    EXPECT_EQ(soldier->routeSearchState, 1);
    // The planning time is stamped when planning ends, even in failure: still 0 here, 5000 after
    // the second call.
    EXPECT_EQ(soldier->lastPlanningTime, 0u);
    EXPECT_TRUE(soldier->Run(10, true));
    EXPECT_EQ(soldier->starts, 2);
    EXPECT_EQ(soldier->continues, 1) << "the same leg's search went on";
    EXPECT_EQ(soldier->routeSearchState, 0);
    EXPECT_TRUE(soldier->planningListA.empty()) << "no route without the second leg";
    EXPECT_EQ(soldier->lastPlanningTime, 5000u);
    ASSERT_EQ(soldier->pathPoints.size(), 2u) << "the first leg's points stay";
    EXPECT_FLOAT_EQ(soldier->pathPoints[1].point.x, 20.0f);
}

// The last leg is aimed differently from the one before it: leg one ends at the location's stored
// point, the last at the ground point of its location. One cell from the first leg and two from
// the second make the three path points.
TEST_F(SoldierRoutesTest, ADetailedPathEndsAtHisSpotInTheLastLocation) {
    const std::int32_t a = LocationIndexAt(20.0f, 4.0f);
    const std::int32_t b = LocationIndexAt(36.0f, 20.0f);
    soldier->planningListA = {a, b};
    soldier->SetActionQuietly(5);
    soldier->answers = {{2, {Key(20, 4)}}, {2, {Key(30, 12), Key(36, 20)}}};
    EXPECT_TRUE(soldier->Run(10, false));
    EXPECT_EQ(soldier->routeSearchState, 2);
    EXPECT_TRUE(soldier->planningListA.empty());
    ASSERT_EQ(soldier->pathPoints.size(), 3u);
    ASSERT_EQ(soldier->legEnds.size(), 2u);
    const MapLocation& last = map.locationGrid.locations[static_cast<std::size_t>(b)];
    Vector3 spot;
    last.GroundPoint(spot, nullptr);
    EXPECT_FLOAT_EQ(soldier->legEnds[1].x, spot.x) << "without a team spot, the location's point";
    EXPECT_FLOAT_EQ(soldier->legEnds[1].y, spot.y);
    EXPECT_FLOAT_EQ(soldier->legEnds[0].x, static_cast<float>(map.locationGrid.locations[a].pointX));
}

// An order of kind 21 makes him take over the team's route if its issuer is his own team's id.
// What happens next depends on where he stands: outside the first location he needs a way to it
// (action 8), inside it he goes straight on to the legs (action 5).
TEST_F(SoldierRoutesTest, ATeamMoveCopiesTheTeamsRouteAndPlansItsWayToTheFirstLocation) {
    team->route = {LocationIndexAt(36.0f, 4.0f), LocationIndexAt(52.0f, 4.0f)};
    soldier->currentOrder.kind = 21;
    soldier->currentOrder.issuer = team->Id() + 1;
    soldier->OnOrderStarted();
    EXPECT_EQ(soldier->routeSearchState, 0) << "not his team's order";
    EXPECT_TRUE(soldier->planningListA.empty());

    soldier->currentOrder.issuer = team->Id();
    soldier->OnOrderStarted();
    EXPECT_EQ(soldier->planningListA, team->route);
    EXPECT_EQ(soldier->state, 8) << "he stands elsewhere: a location route first";
    EXPECT_EQ(soldier->routeSearchState, 1);
    EXPECT_TRUE(battle->jobScheduler.Contains(soldier));

    // Standing in the first location already, it is dropped.
    team->route = {LocationIndexAt(4.0f, 4.0f), LocationIndexAt(36.0f, 4.0f)};
    soldier->OnOrderStarted();
    EXPECT_EQ(soldier->state, 5);
    EXPECT_EQ(soldier->planningListA, std::vector<std::int32_t>{LocationIndexAt(36.0f, 4.0f)});
}

// planningListB holds the way found to the first location of planningListA, and the location where
// they meet is in both. {3, 4, 7} before {7, 9} gives {3, 4, 7, 9}, with the 7 once; kept twice,
// it would make a leg from a location to itself.
TEST_F(SoldierRoutesTest, AFoundLocationRouteGoesInFrontOfHisRoute) {
    soldier->planningListA = {7, 9};
    soldier->planningListB = {3, 4, 7};
    soldier->FollowLocationRoute();
    EXPECT_EQ(soldier->planningListA, (std::vector<std::int32_t>{3, 4, 7, 9}));
    EXPECT_TRUE(soldier->planningListB.empty());
    EXPECT_EQ(soldier->state, 5);
    EXPECT_EQ(soldier->routeSearchState, 1);
    EXPECT_TRUE(battle->jobScheduler.Contains(soldier));

    soldier->planningListA.clear();
    soldier->SetActionQuietly(8);
    soldier->FollowLocationRoute();
    EXPECT_NE(soldier->state, 5) << "nothing found and no route: he goes idle";
}

// The soldier with the map's own searches.
struct MapSearchSoldier : SoldierFigureDouble {};

// From (6, 6) to (30, 36) is 24 m by 30 m, about 38.4 m in a straight line and so just under the
// 40 m limit.
TEST_F(SoldierRoutesTest, ASpotRouteIsPlannedInSlicesOfTheScheduler) {
    auto* walker = new MapSearchSoldier;
    walker->position = {6.0f, 6.0f, 0.0f};
    walker->SetActive(true);
    walker->SetActionQuietly(kIdleAction);
    // Each reading of the counter moves the clock on by 1 ms, so a slice of 10 ms ends after a set
    // number of readings, and the count of slices does not depend on the speed of the machine.
    clock.msPerCounterRead = 1;
    walker->WalkToPoint({30.0f, 36.0f, 0.0f}, 0);
    EXPECT_EQ(walker->state, 6) << "within 40 m: a spot route avoiding others";
    ASSERT_TRUE(battle->jobScheduler.Contains(walker));
    std::int32_t slices = 0;
    while (battle->jobScheduler.Contains(walker) && slices < 1000) {
        battle->jobScheduler.Run(10);
        ++slices;
    }
    EXPECT_GT(slices, 1) << "the search ran over several slices";
    EXPECT_EQ(walker->routeSearchState, 2);
    ASSERT_GE(walker->pathPoints.size(), 2u);
    EXPECT_FLOAT_EQ(walker->pathPoints.back().point.x, 30.0f) << "the path still ends at the spot";
    EXPECT_FLOAT_EQ(walker->pathPoints.back().point.y, 36.0f);
}

// A soldier whose leg searches are the map's own, counted.
struct CountedSearchSoldier : SoldierFigureDouble {
    std::int32_t starts = 0;
    std::int32_t StartRouteSearch(const MapPoint& from, const MapPoint& to, const CellKeySet* avoid,
                                  std::vector<std::int32_t>& keys, std::int32_t& budgetMs) override {
        ++starts;
        return Soldier::StartRouteSearch(from, to, avoid, keys, budgetMs);
    }
};

// A soldier on the ground floor of a house, x and y 39.5 .. 47.5 (its
// walls' cells included), sent to a spot across the room.
class SoldierIndoorSpotRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        environment.SetGameTime(5000);
        const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
        house = made.house;
        ASSERT_NE(house, nullptr);
        floor = house->Base();
        soldier = new CountedSearchSoldier;
        soldier->position = {40.5f, 41.5f, floor};
        soldier->SetActive(true);
        soldier->SetActionQuietly(kIdleAction);
        spot.point = {45.5f, 41.5f, floor};
        spot.building = house;
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }
    std::uint32_t Cell(float x, float y) const { return house->PackedInteriorPosition(x, y, 0); }
    // The cells his path crosses from where he stands: its points joined by
    // the single steps of the search's straight runs.
    std::vector<std::uint32_t> WalkedCells() const {
        std::vector<std::uint32_t> out;
        std::int32_t x = InteriorColumn(Cell(soldier->position.x, soldier->position.y));
        std::int32_t y = InteriorRow(Cell(soldier->position.x, soldier->position.y));
        for (const MapPoint& p : soldier->pathPoints) {
            const std::uint32_t to = Cell(p.point.x, p.point.y);
            const std::int32_t dx = InteriorColumn(to) - x, dy = InteriorRow(to) - y;
            // The greatest common divisor splits the stretch into equal whole steps: 4 columns and
            // 2 rows give two steps of (2, 1), 3 columns and no rows give three of (1, 0). Two
            // points in one cell give 0, so the loop and its divisions are skipped.
            const std::int32_t n = std::gcd(std::abs(dx), std::abs(dy));
            for (std::int32_t i = 0; i < n; ++i) {
                x += dx / n;
                y += dy / n;
                out.push_back(PackInteriorPosition(house->index, x, y, 0));
            }
        }
        return out;
    }
    // Plans his spot route (avoiding or not) within one slice.
    void PlanToSpot(bool avoiding) {
        // The path starts as the spot alone; planning then puts what it finds in front of it.
        soldier->pathPoints = {spot};
        soldier->SetActionQuietly(avoiding ? 6 : 7);
        soldier->routeSearchState = 1;
        ASSERT_TRUE(soldier->Run(10, false));
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    Building* house = nullptr;
    float floor = 0.0f;
    CountedSearchSoldier* soldier = nullptr;
    MapPoint spot;
};

TEST_F(SoldierIndoorSpotRouteTest, ASpotAcrossOpenFloorIsWalkedToStraightWithoutASearch) {
    ASSERT_TRUE(IsInteriorPosition(soldier->PackedPosition()));
    // What the search makes of it: the spot alone, so nothing would go in
    // front of it.
    std::vector<std::int32_t> keys;
    std::int32_t budget = 10;
    MapPoint from;
    from.point = soldier->position;
    // Naming the class calls the map's own search past the counting override, so starts is left
    // alone.
    ASSERT_EQ(soldier->Soldier::StartRouteSearch(from, spot, nullptr, keys, budget), 2);
    EXPECT_EQ(keys, std::vector<std::int32_t>{std::int32_t(Cell(45.5f, 41.5f))});
    // The search just run may have left its marks on these two; they are set back so that the
    // checks in the loop show whether Run touches them.
    battle->pathSearchMode = 0;
    battle->buildingRouteActive = false;

    for (const bool avoiding : {false, true}) {
        SCOPED_TRACE(avoiding);
        soldier->starts = 0;
        const std::uint32_t drawsBefore = RandomState();
        PlanToSpot(avoiding);
        EXPECT_EQ(soldier->routeSearchState, 2);
        EXPECT_EQ(soldier->starts, 0) << "no search started";
        EXPECT_EQ(RandomState(), drawsBefore) << "nor any step of one drawn";
        EXPECT_EQ(battle->pathSearchMode, 0);
        EXPECT_FALSE(battle->buildingRouteActive);
        ASSERT_EQ(soldier->pathPoints.size(), 1u) << "the same path the search gives";
        EXPECT_EQ(soldier->pathPoints[0].point, spot.point);
    }
}

TEST_F(SoldierIndoorSpotRouteTest, AWallOrAComradeOnTheLineIsPlannedAroundBySearching) {
    // An inner wall across the room at x 43.5 with a gap at its north end
    // (the room's cells run from 40.5 to 45.5).
    BuildingCellGrid& cells = *house->storeys[0].cells;
    const std::int32_t wallColumn = InteriorColumn(Cell(43.5f, 41.5f));
    // y runs over 40.5, 41.5, 42.5, 43.5 and 44.5, five cells, which leaves 45.5 as the gap.
    for (float y = 40.5f; y < 45.0f; y += 1.0f) {
        cells.Set(wallColumn, InteriorRow(Cell(43.5f, y)), BuildingCellGrid::kBlocked);
    }
    PlanToSpot(false);
    EXPECT_EQ(soldier->starts, 1);
    EXPECT_EQ(soldier->routeSearchState, 2);
    ASSERT_GE(soldier->pathPoints.size(), 2u) << "the way round goes in front of the spot";
    EXPECT_EQ(soldier->pathPoints.back().point, spot.point);
    bool throughGap = false;
    for (const std::uint32_t cell : WalkedCells()) {
        EXPECT_EQ(cells.At(InteriorColumn(cell), InteriorRow(cell)), BuildingCellGrid::kFloor);
        throughGap = throughGap || cell == Cell(43.5f, 45.5f);
    }
    EXPECT_TRUE(throughGap) << "round the wall's end";
    for (float y = 40.5f; y < 45.0f; y += 1.0f) {
        cells.Set(wallColumn, InteriorRow(Cell(43.5f, y)), BuildingCellGrid::kFloor);
    }

    // A comrade standing on the line: only the search that avoids him runs.
    Soldier* comrade = AddActiveSoldier(0, {43.5f, 41.5f, floor});
    comrade->SetActionQuietly(kIdleAction);
    soldier->starts = 0;
    PlanToSpot(false);
    EXPECT_EQ(soldier->starts, 0) << "not avoiding, the line is open";
    PlanToSpot(true);
    EXPECT_EQ(soldier->starts, 1);
    EXPECT_EQ(soldier->routeSearchState, 2);
    ASSERT_GE(soldier->pathPoints.size(), 2u);
    EXPECT_EQ(soldier->pathPoints.back().point, spot.point);
    for (const std::uint32_t cell : WalkedCells()) EXPECT_NE(cell, Cell(43.5f, 41.5f));
}

}  // namespace
