// A vehicle's route planning in the scheduler's slices and the decisions of
// route following: straight lines, location routes thinned into grid legs,
// resumption, passing points, arrival, giving way, speed limits, reversing,
// and the braking and turning laws they use.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "battle/OrderKinds.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/GridPathfinder.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FlatMap.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleRouteJob.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Puts one vehicle and its team on a flat map and checks how a route is planned and then followed.
// Planning tests queue a request and let the scheduler run it in slices, or call Run directly;
// following tests fill in route points, velocity and heading by hand and call a single decision
// method. Waypoints belong to the team and are reached through the vehicle's commandingUnit, while
// routePoints and locationRoute belong to the vehicle. Planning turns a waypoint into route
// points, and passing the last point uses the waypoint up. Game time is set to 100000 ms, so a
// blockedTime of 95000 means five seconds ago.
constexpr float kPi = std::numbers::pi_v<float>;
// Serves both as a cell's terrain and as a location's type, since the two levels of the search
// each read their own map data.
constexpr std::uint8_t kImpassable = 3;
// The two modes are handed to FindOrderKind; this one is also the index into kMovementModes from
// which the expected speed limit is read.
constexpr std::int32_t kQuickMode = 5;
constexpr std::int32_t kReverseMode = 8;

struct VehicleRouteTest : BattleTest {
    BattleMap map{8, 8, nullptr};
    Vehicle* vehicle = nullptr;
    Team* team = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        PrepareFlatMap(map);
        LinkFlatMapTiles(map);
        battle->map = &map;
        // At 8 m a tile the vehicle stands in tile (2, 7), x 16 to 23 and y 56 to 63; the tests
        // choose their goals relative to that.
        vehicle = AddBattleVehicle(*battle, 0, Vector3(20.0f, 60.0f, 0.0f));
        vehicle->UpdateBounds();
        team = AddActiveTeam(0);
        vehicle->commandingUnit = team;
        // Far enough from zero that a blockedTime of 0 lies 100 s back and counts as never
        // blocked.
        environment.SetGameTime(100000);
    }
    void TearDown() override {
        // The map is a member of the fixture, not something the battle owns, so both pointers to
        // it are dropped before the base class tears the battle down.
        battle->map = nullptr;
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // A waypoint to the location at the point, with the point itself.
    void AddWaypoint(float x, float y, std::int32_t mode = kQuickMode) {
        Waypoint waypoint;
        waypoint.kind = FindOrderKind(mode, false);
        // The destination is stored as the index of a location, which alone would only say which
        // tile is meant; the explicit point set next keeps the exact spot.
        waypoint.SetLocationDestination(static_cast<std::int32_t>(map.LocationAt(Vector3(x, y, 0.0f))->index));
        waypoint.hasExplicitPoint = true;
        waypoint.explicitX = x;
        waypoint.explicitY = y;
        team->waypoints.push_back(waypoint);
    }
    // The 8 m tiles from (tx0, ty0) to (tx1, ty1) become ground nothing
    // enters, cells and locations, and the graph is linked again.
    void Block(std::int32_t tx0, std::int32_t ty0, std::int32_t tx1, std::int32_t ty1) {
        // Both tile corners are inclusive: tiles 5 to 10 give y from 40 up to, but not including,
        // 88.
        for (std::int32_t y = ty0 * 8; y < ty1 * 8 + 8; ++y) {
            for (std::int32_t x = tx0 * 8; x < tx1 * 8 + 8; ++x) {
                map.CellAt(x, y)->terrain = kImpassable;
                map.locationGrid.At(x, y)->type = kImpassable;
            }
        }
        // Has to come after the types are changed, because the links made in SetUp still lead
        // through these tiles.
        LinkFlatMapTiles(map);
    }
    // A wall across the way east, x 32 to 39, y 40 to 87.
    void Wall() { Block(4, 5, 4, 10); }
    // The real part comes first, and the z part is negated, so a positive heading is stored as a
    // negative turn about z. Heading 0 gives the identity and faces along +x.
    void SetHeading(float h) { vehicle->orientation = Quaternion(std::cos(h * 0.5f), 0.0f, 0.0f, -std::sin(h * 0.5f)); }
    // The search stands at the job status wanted (0 no route, 1 out of
    // time, 2 found), and the vehicle's own status, its damage state, is
    // still in action.
    ::testing::AssertionResult Search(std::int32_t wanted) const {
        // The vehicle has a status of its own that hides the job's, so the job's must be named
        // through its base class.
        const std::int32_t job = vehicle->ScheduledJob::status;
        if (job == wanted && vehicle->status == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "job status " << job << ", vehicle status " << vehicle->status;
    }
    // Runs the scheduler's slices until the job is done (at most slices).
    std::int32_t RunSlices(std::int32_t slices) {
        std::int32_t n = 0;
        // A result below the limit proves that the job left the queue by itself; a result equal to
        // the limit usually means it was still running.
        while (vehicle->IsQueued() && n < slices) {
            battle->jobScheduler.Run(10);
            ++n;
        }
        return n;
    }
};

TEST_F(VehicleRouteTest, AStraightOpenLineIsFoundInOneCallWithoutASearch) {
    AddWaypoint(52.0f, 60.0f);
    vehicle->RequestRoute();
    ASSERT_TRUE(vehicle->IsQueued());
    EXPECT_TRUE(Search(1));
    // Run is called directly, not through the scheduler, so the vehicle stays queued afterwards
    // and has to be removed by hand before the next request.
    EXPECT_TRUE(vehicle->Run(10, false));
    EXPECT_TRUE(Search(2));
    // An open line needs no turning points: the goal itself is the only route point, with its
    // exact coordinates and not merely its cell.
    ASSERT_EQ(vehicle->routePoints.size(), 1u);
    EXPECT_FLOAT_EQ(vehicle->routePoints.back().x, 52.0f);
    EXPECT_FLOAT_EQ(vehicle->routePoints.back().y, 60.0f);
    EXPECT_TRUE(vehicle->locationRoute.empty());
    // While it is queued or has route points nothing new starts.
    battle->jobScheduler.Remove(vehicle);
    // Off the queue, the one remaining route point is all that holds this request back.
    vehicle->RequestRoute();
    EXPECT_FALSE(vehicle->IsQueued());
}

TEST_F(VehicleRouteTest, ABlockedLineIsSearchedOverLocationsAndGridLegs) {
    Wall();
    // The straight line along y 60 runs into the wall at x 32, so the attempt that needs no search
    // fails and the location search takes over.
    AddWaypoint(60.0f, 60.0f);
    vehicle->RequestRoute();
    EXPECT_LT(RunSlices(50), 50);
    EXPECT_TRUE(Search(2));
    EXPECT_TRUE(vehicle->locationRoute.empty());
    // Passing a rectangular wall takes at least two turning points, and the goal makes three.
    ASSERT_GE(vehicle->routePoints.size(), 3u);
    // It goes round the wall (its turning points) and ends on the
    // waypoint's own cell.
    const Vector3& last = vehicle->routePoints.back();
    EXPECT_EQ(CellOf(last.x), 60);
    EXPECT_EQ(CellOf(last.y), 60);
    bool round = false;
    for (const Vector3& point : vehicle->routePoints) {
        // Only the points themselves are checked against the ground, not the lines between them.
        ASSERT_NE(map.CellAt(CellOf(point.x), CellOf(point.y))->terrain, kImpassable);
        // One point outside the wall's y range shows which way the route went; either end of the
        // wall will do.
        if (point.y < 40.0f || point.y > 87.0f) round = true;
    }
    EXPECT_TRUE(round);
}

TEST_F(VehicleRouteTest, ALegsSearchIsResumedInTheNextSlice) {
    Wall();
    AddWaypoint(60.0f, 60.0f);
    // Every read of the clock takes a millisecond: each slice runs out.
    clock.msPerCounterRead = 1;
    vehicle->RequestRoute();
    // With a 10 ms slice and 1 ms per clock read, a slice ends after about ten reads. A search
    // that began afresh in each slice would never get further and would run into the limit of
    // 2000.
    const std::int32_t slices = RunSlices(2000);
    EXPECT_GT(slices, 1);
    EXPECT_LT(slices, 2000);
    EXPECT_TRUE(Search(2));
    ASSERT_FALSE(vehicle->routePoints.empty());
    EXPECT_EQ(CellOf(vehicle->routePoints.back().x), 60);
    EXPECT_EQ(CellOf(vehicle->routePoints.back().y), 60);
}

TEST_F(VehicleRouteTest, NoTimeLeftAfterTheLocationSearchStillTriesTheFirstLeg) {
    Wall();
    AddWaypoint(60.0f, 60.0f);
    // RequestRoute is not called here, so the goal location is filled in by hand before Run is
    // used.
    vehicle->targetLocation = static_cast<std::int32_t>(map.LocationAt(Vector3(60.0f, 60.0f, 0.0f))->index);
    clock.msPerCounterRead = 1;
    // A call with no time left runs the location search to its end; the
    // first leg then gets a millisecond, not an unlimited search.
    EXPECT_FALSE(vehicle->Run(0, false));
    EXPECT_TRUE(Search(1));
    // A filled location route together with a pending grid search shows where the call stopped:
    // the coarse search is complete and the first leg has begun but is not finished.
    EXPECT_FALSE(vehicle->locationRoute.empty());
    ASSERT_NE(map.gridSearch, nullptr);
    EXPECT_TRUE(map.gridSearch->IsPending());
}

TEST_F(VehicleRouteTest, ATargetInItsOwnLocationNeedsOnlyTheLastLeg) {
    // The goal (22, 62) and the vehicle at (20, 60) share tile (2, 7), so there are no locations
    // to travel through and the location route stays empty.
    AddWaypoint(22.0f, 62.0f);
    vehicle->targetLocation = static_cast<std::int32_t>(map.LocationAt(vehicle->position)->index);
    // It gave up a route a moment ago: no straight attempt for 10 s.
    vehicle->blockedTime = 95000;
    // The block was 5 s ago, inside the 10 s, so the route has to come from the grid search even
    // though the line is open.
    EXPECT_TRUE(vehicle->Run(10, false));
    EXPECT_TRUE(Search(2));
    EXPECT_TRUE(vehicle->locationRoute.empty());
    ASSERT_FALSE(vehicle->routePoints.empty());
    EXPECT_EQ(CellOf(vehicle->routePoints.back().x), 22);
    EXPECT_EQ(CellOf(vehicle->routePoints.back().y), 62);
}

TEST_F(VehicleRouteTest, NoRouteDropsTheOrder) {
    // Its goal lies in a location nothing can enter, linked to no other.
    Block(12, 7, 12, 7);
    // Blocking changes the ground, and unlinking also takes the location out of the graph, so the
    // location search cannot arrive there from a neighbour.
    map.LocationAt(Vector3(100.0f, 60.0f, 0.0f))->Unlink(map.locationGrid);
    AddWaypoint(100.0f, 60.0f);
    vehicle->RequestRoute();
    // The count is not needed here, because the next line checks directly that the job has left
    // the queue.
    RunSlices(50);
    EXPECT_FALSE(vehicle->IsQueued());
    EXPECT_TRUE(Search(0));
    EXPECT_TRUE(vehicle->routePoints.empty());
    // The waypoint is removed from the team as well; left in place, it would still stand as an
    // order that cannot be carried out.
    EXPECT_TRUE(team->waypoints.empty());
}

TEST(ThinLocationRoute, KeepsEveryStrideThLocationAndTheLast) {
    struct Case {
        std::int32_t stride;
        std::int32_t count;
        std::vector<std::int32_t> kept;
    };
    // After each kept entry, stride entries are skipped, so the step is stride + 1: with stride 5
    // the indices 5, 11 and 17 stay, and 19 is added as the last. With 6 entries index 5 is both a
    // stride hit and the last, and is kept once. A route shorter than the stride shrinks to its
    // last entry, and stride 0 keeps everything.
    const std::vector<Case> cases = {
        {5, 20, {5, 11, 17, 19}}, {5, 1, {0}}, {5, 2, {1}}, {5, 6, {5}},
        {5, 7, {5, 6}},           {1, 5, {1, 3, 4}}, {0, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stride) + " of " + std::to_string(c.count));
        std::vector<std::int32_t> route;
        // Each entry holds its own index, so what is left after thinning reads directly as the
        // positions that were kept.
        for (std::int32_t i = 0; i < c.count; ++i) route.push_back(i);
        ThinLocationRoute(c.stride, route);
        EXPECT_EQ(route, c.kept);
    }
}

// The cases bracket the limits: ahead the radius lies between 0.4 and 0.5 m, abeam between 4.9 and
// 5.1 m. Speed times step length widens it, so 10 m/s over 1 s reaches a point 5 m ahead, while a
// step of 0 ms adds nothing. At 100 m/s the step would cover 100 m, yet a point at 21 m is still
// not passed.
TEST_F(VehicleRouteTest, RoutePointsArePassedWithinARadiusThatGrowsOffTheBowAndWithSpeed) {
    struct Case {
        std::string name;
        float angle;
        float distance;
        float speed;
        std::uint32_t stepMs;
        bool passed;
    };
    const std::vector<Case> cases = {
        {"0.4 m dead ahead", 0.0f, 0.4f, 0.0f, 16, true},
        {"0.5 m dead ahead", 0.0f, 0.5f, 0.0f, 16, false},
        {"4.9 m abeam", kPi / 2.0f, 4.9f, 0.0f, 16, true},
        {"5.1 m abeam", kPi / 2.0f, 5.1f, 0.0f, 16, false},
        {"behind counts as abeam", kPi, 4.9f, 0.0f, 16, true},
        {"5 m ahead at 10 m/s over a 1 s step", 0.0f, 5.0f, 10.0f, 1000, true},
        {"5 m ahead at 10 m/s, paused", 0.0f, 5.0f, 10.0f, 0, false},
        {"the widening stops at 20 m", 0.0f, 21.0f, 100.0f, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second point is about 76 m away, beyond even the widest radius. It keeps the passed
        // point from being the last one, so one point left means passed and two means not.
        vehicle->routePoints = {vehicle->position + Vector3(std::cos(c.angle), std::sin(c.angle), 0.0f) * c.distance,
                                Vector3(90.0f, 90.0f, 0.0f)};
        vehicle->velocity = Vector3(c.speed, 0.0f, 0.0f);
        vehicle->PassRoutePoints(0.0f, c.stepMs);
        EXPECT_EQ(vehicle->routePoints.size(), c.passed ? 1u : 2u);
    }
}

TEST_F(VehicleRouteTest, PassingTheLastPointReachesTheWaypointUnlessMoreIsSearched) {
    // The goal is 0.3 m dead ahead, inside the radius even at rest.
    AddWaypoint(20.3f, 60.0f);
    AddWaypoint(40.0f, 60.0f);
    vehicle->routePoints = {Vector3(20.3f, 60.0f, 0.0f)};
    // While the vehicle is queued its route points may be only the first part of the way, so
    // running out of them must not count as arriving.
    battle->jobScheduler.Add(vehicle);
    vehicle->PassRoutePoints(0.0f, 16);
    EXPECT_TRUE(vehicle->routePoints.empty());
    EXPECT_EQ(team->waypoints.size(), 2u) << "its search goes on";
    battle->jobScheduler.Remove(vehicle);
    vehicle->routePoints = {Vector3(20.3f, 60.0f, 0.0f)};
    vehicle->PassRoutePoints(0.0f, 16);
    EXPECT_EQ(team->waypoints.size(), 1u);
}

TEST_F(VehicleRouteTest, TheLastPointIsApproachedAtASpeedItCanStopFrom) {
    AddWaypoint(30.0f, 60.0f);
    vehicle->routePoints = {Vector3(30.0f, 60.0f, 0.0f)};
    float desired = -1.0f;
    vehicle->ApproachFinalPoint(10.0f, desired);
    // The speed from which the remaining distance is just enough to stop, v = sqrt(2 a d). With a
    // deceleration of 6.5 and 10 m to go that is sqrt(130), about 11.4 m/s.
    EXPECT_NEAR(desired, std::sqrt(2.0f * vehicle->BrakingDeceleration() * 10.0f), 1e-5f);
    EXPECT_EQ(vehicle->routePoints.size(), 1u);
    // At 0.9 m the vehicle has arrived: the point and the waypoint are both used up and the wanted
    // speed drops to zero.
    vehicle->ApproachFinalPoint(0.9f, desired);
    EXPECT_TRUE(vehicle->routePoints.empty());
    EXPECT_TRUE(team->waypoints.empty());
    EXPECT_EQ(desired, 0.0f);
}

TEST_F(VehicleRouteTest, AReverseWaypointAfterAForwardOneAsksForANewPlan) {
    AddWaypoint(40.0f, 60.0f);
    AddWaypoint(20.0f, 60.0f, kReverseMode);
    SetHeading(0.0f);
    // Standing still it drives the way its first waypoint says.
    EXPECT_FALSE(vehicle->IsReversing(0.0f));
    EXPECT_FALSE(vehicle->ReverseChangePending(false));
    vehicle->velocity = Vector3(3.0f, 0.0f, 0.0f);
    EXPECT_FALSE(vehicle->IsReversing(0.0f));
    // The forward waypoint is reached; the reverse one is next.
    team->waypoints.erase(team->waypoints.begin());
    // While it moves, the motion along the heading decides and not the waypoint. Rolling forward
    // at 3 m/s under a reverse waypoint is the disagreement that ReverseChangePending reports.
    const bool reversing = vehicle->IsReversing(0.0f);
    EXPECT_FALSE(reversing) << "it still rolls forward";
    EXPECT_TRUE(vehicle->ReverseChangePending(reversing));
    vehicle->velocity = Vector3(-1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(vehicle->IsReversing(0.0f));
    EXPECT_FALSE(vehicle->ReverseChangePending(true));
    // At rest the waypoint decides again, as at the start of the test, but the first waypoint is
    // now the reverse one.
    vehicle->velocity = Vector3(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(vehicle->IsReversing(0.0f));
}

// The look-ahead is time multiplied by speed plus a small margin. At 4 m/s, 2.5 s is 10 m: 10.8 m
// is due and 11.0 m is not. With a change of direction 0.5 s is 2 m: 2.8 m is due and 3.0 m is
// not. A pause at the first waypoint holds planning back even at 1 m.
TEST_F(VehicleRouteTest, TheNextLegIsPlannedAheadOfTheFirstWaypoint) {
    struct Case {
        std::string name;
        float distance;  // from the first waypoint
        float speed;
        std::int32_t secondMode;
        std::int32_t pause;
        bool due;
    };
    const std::vector<Case> cases = {
        {"2.5 s ahead at 4 m/s", 10.8f, 4.0f, kQuickMode, 0, true},
        {"more than 2.5 s ahead", 11.0f, 4.0f, kQuickMode, 0, false},
        {"a change of direction: 0.5 s", 2.8f, 4.0f, kReverseMode, 0, true},
        {"a change of direction, further", 3.0f, 4.0f, kReverseMode, 0, false},
        {"a pause at the first waypoint", 1.0f, 4.0f, kQuickMode, 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        team->waypoints.clear();
        AddWaypoint(20.0f + c.distance, 60.0f);
        // Set before the second waypoint is added, while back() is still the first one.
        team->waypoints.back().pause = c.pause;
        AddWaypoint(80.0f, 60.0f, c.secondMode);
        vehicle->velocity = Vector3(c.speed, 0.0f, 0.0f);
        EXPECT_EQ(vehicle->NextLegDue(), c.due);
    }
    team->waypoints.resize(1);
    EXPECT_FALSE(vehicle->NextLegDue()) << "nothing beyond the only waypoint";
}

TEST_F(VehicleRouteTest, TheOrderedSpeedFollowsTheMovementModeAndTheSearch) {
    // 9999 is the answer when no order limits the speed, whether there are no waypoints or no
    // commanding unit.
    EXPECT_EQ(vehicle->OrderedSpeedLimit(), 9999.0f) << "no waypoints";
    AddWaypoint(40.0f, 60.0f);
    EXPECT_FLOAT_EQ(vehicle->OrderedSpeedLimit(), kMovementModes[kQuickMode].vehicleSpeedLimit);
    battle->jobScheduler.Add(vehicle);
    // Being queued is enough to replace the mode's limit with this lower one, so the vehicle does
    // not run far ahead on a route that is still growing.
    EXPECT_FLOAT_EQ(vehicle->OrderedSpeedLimit(), 2.6821668f) << "the way ahead is still searched";
    battle->jobScheduler.Remove(vehicle);
    // The waypoint still exists in the team, but without a commanding unit the vehicle has no way
    // to it.
    vehicle->commandingUnit = nullptr;
    EXPECT_EQ(vehicle->OrderedSpeedLimit(), 9999.0f);
}

// One situation and what giving way should do about it: the first fields set the scene and the
// later ones state the result for the route, the team and the wanted speed.
struct YieldCase {
    std::string name;
    float speed;
    bool otherMoving;
    float gap;               // between the two hulls
    // A game time in ms, set against the current 100000: 97000 is 3 s ago, within the 4 s of
    // patience, and 95000 is 5 s ago, past it.
    std::uint32_t blockedAt;  // 0 never
    // Puts the waypoint 4 m ahead instead of 70 m, so stopping here is close enough to count as
    // the end of the order.
    bool nearEnd;
    // Outcomes.
    bool cancelled;
    bool pauses;
    bool waypointsCleared;
    // Re-planning stamps the current time. The planner then makes no straight attempt for 10 s,
    // which would lead it into the same vehicle again.
    bool newBlockedTime;
    float desiredCap;  // -1: desired untouched
};

TEST_F(VehicleRouteTest, ItGivesWayToTheVehicleInItsPath) {
    const float b = vehicle->BrakingDeceleration();
    Vehicle* other = AddBattleVehicle(*battle, 1, Vector3(100.0f, 100.0f, 0.0f));
    // The caps are again sqrt(2 b d) over the gap. For a gap of 0.01 m that is between 0.23 and
    // 0.36 m/s for decelerations of 2.7 to 6.5, below the floor, so 1 m/s is expected.
    const std::vector<YieldCase> cases = {
        {"a moving other: it waits 3 to 4 s", 8.0f, true, 3.0f, 0, false, true, true, false, false, -1.0f},
        {"a stopped other at speed: it slows to stop short", 8.0f, false, 3.0f, 0, false, false, false, false, false,
         std::sqrt(2.0f * b * 3.0f)},
        {"never slower than 1 m/s", 8.0f, false, 0.01f, 0, false, false, false, false, false, 1.0f},
        {"crawling behind a stopped one: re-planned", 1.0f, false, 1.0f, 0, false, true, false, false, true, -1.0f},
        {"crawling for less than 4 s: it crawls on", 1.0f, false, 1.0f, 97000, false, false, false, false, false,
         std::sqrt(2.0f * b * 1.0f)},
        {"crawling for more than 4 s: re-planned", 1.0f, false, 1.0f, 95000, false, true, false, false, true, -1.0f},
        {"near its end: it stops short", 8.0f, true, 3.0f, 0, true, true, false, true, false, -1.0f},
    };
    for (const YieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The team carries over from case to case, and an earlier case may have set its pause or
        // cleared its waypoints, so both are reset.
        team->waypoints.clear();
        team->pause = 0;
        AddWaypoint(c.nearEnd ? 24.0f : 90.0f, 60.0f);
        SetHeading(0.0f);
        vehicle->velocity = Vector3(c.speed, 0.0f, 0.0f);
        vehicle->routePoints = {Vector3(90.0f, 60.0f, 0.0f)};
        vehicle->blockedTime = c.blockedAt;
        // The centres are 6 m plus the gap apart; the 6 m are what the two hulls take up between
        // them.
        other->position = vehicle->position + Vector3(6.0f + c.gap, 0.0f, 0.0f);
        other->UpdateBounds();
        // Set after UpdateBounds so that this radius stands, whatever the update worked out.
        other->bounds.radius = 4.0f;
        other->routePoints.clear();
        // The other counts as moving because it has route points; no velocity is given to it.
        if (c.otherMoving) other->routePoints = {Vector3(10.0f, 60.0f, 0.0f)};
        // Higher than any cap in the table, so a cap shows as a lower value and 50 means the speed
        // was left alone.
        float desired = 50.0f;
        vehicle->YieldToVehicles(desired, false);
        EXPECT_EQ(vehicle->routePoints.empty(), c.cancelled);
        EXPECT_EQ(team->waypoints.empty(), c.waypointsCleared);
        if (c.pauses) {
            // The wait varies within a second, so a range is checked: 3000 to 3999 ms.
            EXPECT_GE(team->pause, 3000);
            EXPECT_LE(team->pause, 3999);
        } else {
            EXPECT_EQ(team->pause, 0);
        }
        EXPECT_EQ(vehicle->blockedTime, c.newBlockedTime ? 100000u : c.blockedAt);
        if (c.desiredCap < 0.0f) {
            EXPECT_EQ(desired, 50.0f);
        } else {
            EXPECT_NEAR(desired, c.desiredCap, 1e-4f);
        }
    }
    // Nobody in its path: nothing changes.
    other->position = Vector3(100.0f, 100.0f, 0.0f);
    other->UpdateBounds();
    float desired = 50.0f;
    // The last case cancelled the route, so it is put back; that it is still there afterwards
    // shows that nothing gave way.
    vehicle->routePoints = {Vector3(90.0f, 60.0f, 0.0f)};
    vehicle->YieldToVehicles(desired, false);
    EXPECT_EQ(desired, 50.0f);
    EXPECT_FALSE(vehicle->routePoints.empty());
}

TEST_F(VehicleRouteTest, BrakingFollowsTheWeight) {
    struct Case {
        float weight;
        float deceleration;
    };
    // Constant at 6.5 up to weight 2 and at 2.7 from weight 55, with a straight line between. 28.5
    // is halfway between the weights and 4.6 halfway between the decelerations.
    for (const Case& c : std::vector<Case>{{1.0f, 6.5f}, {2.0f, 6.5f}, {28.5f, 4.6f}, {55.0f, 2.7f}, {70.0f, 2.7f}}) {
        SCOPED_TRACE(c.weight);
        vehicle->weight = c.weight;
        EXPECT_NEAR(vehicle->BrakingDeceleration(), c.deceleration, 1e-5f);
    }
}

TEST_F(VehicleRouteTest, TheTurnRateRadiusAndSpeedLawsAgree) {
    // The test owns this row and the vehicle only points at it, so the pointer is cleared at the
    // end, before the row is destroyed.
    auto row = std::make_unique<VehicleType>();
    row->topSpeed = 15.0f;
    row->fullTurnSpeed = 5.0f;
    row->turningRadius = 10.0f;
    row->lowSpeedTurnFactor = 0.3f;
    row->components[0].ref = VehicleComponentRef{kEngineComponentCode, 0};
    row->componentCount = 1;
    vehicle->type = row.get();
    // One entry to match the type's single component, the engine, whose damage each case sets.
    vehicle->components.resize(1);
    struct Case {
        std::string name;
        float engineDamage;
        float speed;
        float rateFactor;
        float radius;
    };
    // With the engine at half damage, 0.1 + 0.9 x 0.5 = 0.55 of it is left.
    const std::vector<Case> cases = {
        {"at the full-turn speed", 0.0f, 5.0f, 1.0f, 10.0f},
        {"faster", 0.0f, 10.0f, 1.0f, 20.0f},
        {"half the full-turn speed", 0.0f, 2.5f, 0.65f, 2.5f * 10.0f / 5.0f / 0.65f},
        {"at rest it still turns", 0.0f, 0.0f, 0.3f, 0.0f},
        {"half the speed, damaged engine", 0.5f, 2.5f, 0.165f + 0.5f * 0.835f, 5.0f / (0.165f + 0.5f * 0.835f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vehicle->components[0].damage = c.engineDamage;
        EXPECT_NEAR(vehicle->TurnRateFactor(c.speed), c.rateFactor, 1e-5f);
        EXPECT_NEAR(vehicle->TurnRadiusAtSpeed(c.speed), c.radius, 1e-4f);
        // The speed is worked back from the radius. At rest the radius is 0, so that case is left
        // out of the way back.
        if (c.speed > 0.0f) {
            EXPECT_NEAR(vehicle->SpeedForTurnRadius(c.radius), c.speed, 1e-4f);
        }
    }
    vehicle->type = nullptr;
}

}  // namespace
