// A team's status machine on a flat map under an injected clock: the step's
// leaderless reset and handler loop, a walk planned in the scheduler's
// slices, the cuts of found routes, the orders a team starts, the timers'
// events by play mode and the spot penalty.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/FlatMap.h"
#include "support/PhaseRows.h"
#include "turns/EventPosting.h"
#include "unit/Squad.h"
#include "unit/SpotPenalty.h"
#include "unit/Team.h"
#include "unit/TeamStatus.h"
#include "vehicle/Vehicle.h"

namespace {

// Kinds shared by waypoints and orders. A kind of 0 in an order means that there is none.
constexpr std::int32_t kFastKind = 1;
constexpr std::int32_t kNormalKind = 5;

// Records the type of each posted event while it lives. The constructor installs it as the one
// probe and the destructor clears that place, so two must not overlap; a test that wants fresh
// counts makes a new one for each pass.
struct PostedTypes final : EventPostingProbe {
    PostedTypes() { SetEventPostingProbe(this); }
    ~PostedTypes() override { SetEventPostingProbe(nullptr); }
    void Posted(std::int32_t type, std::int32_t, std::uint32_t) override { types.push_back(type); }
    std::int32_t Count(std::int32_t type) const {
        std::int32_t n = 0;
        for (std::int32_t t : types) n += t == type ? 1 : 0;
        return n;
    }
    std::vector<std::int32_t> types;
};

class TeamStatusMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ids and random numbers are global state. They are reset at both ends of a test, so no
        // result depends on which test ran before.
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        PrepareFlatMap(map);
        map.FinishLocations({}, false);  // the location graph's links
        battle->map = &map;  // the fixture's
        // The clock starts well above 0, so a timer with a due time such as 1 is already long past
        // due.
        environment.SetGameTime(5000);
        team = AddActiveTeam(0);
        team->SetState(Team::kReadyStatus);
        // The men stand at (6, 6) and (8, 6), and the list keeps them in the order they joined, so
        // a test can still reach them after it empties the team's members.
        for (int i = 0; i < 2; ++i) {
            Soldier* s = AddActiveSoldier(0, {6.0f + 2.0f * static_cast<float>(i), 6.0f, 0.0f}, team);
            s->SetActionQuietly(kIdleAction);
            men.push_back(s);
        }
    }
    void TearDown() override {
        // The map is a member of the fixture and not the battle's to release, so the link is cut
        // before the battle is destroyed.
        battle->map = nullptr;
        battle.reset();
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }
    // Gives -1 for a point where the map has no location.
    std::int32_t LocationIndexAt(float x, float y) {
        const MapLocation* l = map.LocationAt({x, y, 0.0f});
        return l != nullptr ? static_cast<std::int32_t>(l->index) : -1;
    }
    Waypoint MoveTo(float x, float y, std::int32_t kind = kNormalKind) {
        Waypoint w;
        w.kind = kind;
        w.userSet = true;
        w.SetLocationDestination(LocationIndexAt(x, y));
        return w;
    }
    // Runs the scheduler until the team's route job is out of it.
    std::int32_t RunRouteSlices() {
        // The cap of 1000 turns a search that never ends into a failed check instead of a hung
        // test. The result is 0 when the job was not queued at all.
        std::int32_t slices = 0;
        while (battle->jobScheduler.Contains(&team->routeJob) && slices < 1000) {
            battle->jobScheduler.Run(10);
            ++slices;
        }
        return slices;
    }
    // Moves the game time and nothing else. A step needs the matching Tick after it, and the route
    // search needs the scheduler to run.
    void Advance(std::uint32_t ms) { environment.SetGameTime(environment.GameTime() + ms); }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    BattleMap map{8, 8, nullptr};
    Team* team = nullptr;
    std::vector<Soldier*> men;
};

TEST_F(TeamStatusMachineTest, TheStatusTableHasSeventeenRowsInOrder) {
    // A status serves as the index of its own row, so an id out of place would give a team the
    // rules of another status.
    for (std::int32_t i = 0; i < kTeamStatusCount; ++i) EXPECT_EQ(kTeamStatus[i].id, i);
    EXPECT_TRUE(kTeamStatus[7].spotsTaken && kTeamStatus[15].hiding && kTeamStatus[16].hiding);
    EXPECT_TRUE(kTeamStatus[13].routeOnHold && kTeamStatus[13].moving && kTeamStatus[13].haltStatus);
    EXPECT_FALSE(kTeamStatus[10].clearsHide || kTeamStatus[1].clearsHide);
    EXPECT_EQ(kTeamStatus[4].routeKind, 2);
    EXPECT_EQ(kTeamStatus[5].routeKind, 3);
    EXPECT_EQ(kTeamStatus[5].entryClass, 2);
    // Valid statuses run from 0 to 16, so 17 and -1 are the nearest values outside on either side.
    EXPECT_FALSE(team->AcceptsState(17));
    EXPECT_FALSE(team->AcceptsState(-1));
    team->SetState(17);
    EXPECT_EQ(team->state, Team::kReadyStatus) << "a status past the table changes nothing";
}

TEST_F(TeamStatusMachineTest, AReadyTeamIsDoneWithItsOrder) {
    // A squad's measure order: once measured the team is ready and no
    // longer under way, so its squad can go on.
    auto* squad = new Squad;
    squad->SetActive(true);
    team->JoinSquad(squad, true);
    team->SetPendingOrder(Order(15, LocationIndexAt(40.0f, 40.0f), -1.0f));
    Advance(50);
    // The step takes up the pending order and queues the search, but does not search itself. The
    // scheduler does that between steps, and the next step reads the result.
    team->Tick(50);
    ASSERT_EQ(team->state, Team::kMeasuringRoute);
    EXPECT_TRUE(team->IsMoving());
    RunRouteSlices();
    Advance(50);
    team->Tick(50);
    EXPECT_EQ(team->state, Team::kReadyStatus);
    EXPECT_GT(team->routeLength, 0.0f);
    // The order has to be cleared as well as the status, because the team must no longer count as
    // moving when its squad looks at it.
    EXPECT_EQ(team->currentOrder.kind, 0);
    EXPECT_FALSE(team->IsMoving());
}

TEST_F(TeamStatusMachineTest, AStepOfNoTimeChangesNothing) {
    team->AppendWaypoint(MoveTo(40.0f, 40.0f));
    // Everything that could make a step act is in place: a waypoint, a pending order and a team
    // without a man standing. Whatever stays the same below does so because no time passed.
    team->pendingOrder.kind = kFastKind;
    men[0]->casualty = true;
    men[1]->casualty = true;
    const std::uint32_t stamped = team->stateTime;
    team->Tick(0);
    EXPECT_EQ(team->state, Team::kReadyStatus);
    EXPECT_EQ(team->stateTime, stamped);
    EXPECT_EQ(team->WaypointCount(), 1);
    EXPECT_EQ(team->pendingOrder.kind, kFastKind);
    EXPECT_FALSE(battle->jobScheduler.Contains(&team->routeJob));
}

TEST_F(TeamStatusMachineTest, ALeaderlessTeamDropsItsOrdersAndIsReadyAtOnce) {
    const struct {
        const char* name;
        std::int32_t from;
        bool noMembers;
    } cases[] = {{"moving, every man down", Team::kMoving, false},
                 {"planning, every man down", Team::kPlanningRoute, false},
                 {"mounted, no members", Team::kMounted, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing the status directly skips the work of entering it, so a team can be put in the
        // middle of a move or a plan without a route.
        team->state = c.from;
        team->AppendWaypoint(MoveTo(40.0f, 40.0f));
        team->pendingOrder = Order(kNormalKind, LocationIndexAt(30.0f, 30.0f), -1.0f);
        team->routeLength = 12.0f;
        for (Soldier* s : men) s->casualty = true;
        // The members are saved because one case empties the list. They are put back, and the men
        // are made fit again, before the next case uses the same team.
        std::vector<Soldier*> kept = team->members;
        if (c.noMembers) team->members.clear();
        Advance(50);
        team->Tick(50);
        EXPECT_EQ(team->state, Team::kReadyStatus);
        // The reset must come before the ready handler within the step. In the other order the
        // handler would start the move to (30, 30), and the team would be planning instead of
        // ready.
        EXPECT_EQ(team->pendingOrder.kind, 0) << "the pending order is not started by the ready handler";
        EXPECT_EQ(team->WaypointCount(), 0);
        EXPECT_EQ(team->routeLength, 0.0f);
        EXPECT_FALSE(battle->jobScheduler.Contains(&team->routeJob));
        team->members = kept;
        for (Soldier* s : men) s->casualty = false;
    }
}

TEST_F(TeamStatusMachineTest, AWaypointIsPlannedInSlicesWalkedAndAdvanced) {
    team->AppendWaypoint(MoveTo(50.0f, 44.0f));
    team->hideToggle = true;
    Advance(50);
    team->Tick(50);
    ASSERT_EQ(team->state, Team::kPlanningRoute);
    EXPECT_FALSE(team->hideToggle) << "planning clears hide";
    // The job's status is 1 while it searches, 2 once a route is found and 0 when there is none.
    EXPECT_EQ(team->routeJob.status, 1);
    ASSERT_TRUE(battle->jobScheduler.Contains(&team->routeJob));
    // From here each reading of the counter moves the fake clock on by 1 ms, so the search uses up
    // its slice after a few readings instead of running in no time at all.
    clock.msPerCounterRead = 1;
    battle->jobScheduler.Run(10);
    // The search may or may not fit in the first slice. Both outcomes are accepted, and the checks
    // that follow depend on which one it was.
    const bool slicedAcross = battle->jobScheduler.Contains(&team->routeJob);
    EXPECT_EQ(team->routeJob.status, slicedAcross ? 1 : 2);
    Advance(50);
    team->Tick(50);
    if (slicedAcross) EXPECT_EQ(team->state, Team::kPlanningRoute) << "it waits while the search runs";
    const std::int32_t slices = RunRouteSlices();
    EXPECT_EQ(team->routeJob.status, 2);
    // The slice run by hand counts when the search outlived it; otherwise RunRouteSlices finds
    // nothing queued and returns 0. The bound is thus meant for the sliced case, where the two add
    // up.
    EXPECT_GE(slices + (slicedAcross ? 1 : 0), 1);
    ASSERT_FALSE(team->route.empty());
    EXPECT_EQ(team->route.back(), LocationIndexAt(50.0f, 44.0f));
    Advance(50);
    team->Tick(50);
    EXPECT_EQ(team->state, Team::kMoving);
    ASSERT_EQ(team->memberSpots.size(), men.size());
    for (Soldier* s : men) {
        // The step that finds the route finished picks the spots and gives the men their orders.
        // The issuer is the team's id, which tells whose order a man is following.
        EXPECT_EQ(s->pendingOrder.kind, Team::kTeamMoveOrder);
        EXPECT_EQ(s->pendingOrder.issuer, team->Id());
    }
    EXPECT_TRUE(team->IsMoving());
    // While a man still has his move to make the team stays under way.
    Advance(50);
    team->Tick(50);
    EXPECT_EQ(team->state, Team::kMoving);
    EXPECT_EQ(team->WaypointCount(), 1);
    // The soldiers are not ticked in this test, so clearing their orders stands in for the walk.
    // The next step sees no man under way, drops the waypoint and the route, and is ready.
    for (Soldier* s : men) s->pendingOrder.kind = 0;  // both arrived
    Advance(50);
    team->Tick(50);
    EXPECT_EQ(team->state, Team::kReadyStatus);
    EXPECT_EQ(team->WaypointCount(), 0);
    EXPECT_TRUE(team->route.empty());
}

TEST_F(TeamStatusMachineTest, AFoundRouteToAVehicleLosesItsLastStepFromThreeOn) {
    const struct {
        std::size_t found;
        std::size_t kept;
        // With status 6 a route of 3 becomes 2 and one of 4 becomes 3, while one of 2 stays whole.
        // With status 2 nothing is cut, whatever the length.
        std::int32_t status;
    } cases[] = {{3, 2, 6}, {2, 2, 6}, {4, 3, 6}, {3, 3, 2}, {2, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.found << " in status " << c.status);
        team->state = c.status;
        team->route.assign(c.found, LocationIndexAt(20.0f, 20.0f));
        // A job marked as found takes the place of a real search. The route may repeat one
        // location, since its length is what the cut looks at.
        team->routeJob.status = 2;
        Advance(50);
        team->Tick(50);
        EXPECT_EQ(team->state, Team::kMoving);
        EXPECT_EQ(team->route.size(), c.kept);
        team->state = Team::kReadyStatus;
    }
}

TEST_F(TeamStatusMachineTest, ARouteNotFoundOrEmptyEndsReady) {
    const struct {
        const char* name;
        std::int32_t jobStatus;
        bool queued;
        bool empty;
        std::int32_t after;
        // An empty route that was found leaves the waypoint in place, while a failed search drops
        // it. A job that says it is searching but is in no queue can never finish, so it is
        // treated as failed.
        std::int32_t waypointsAfter;
    } cases[] = {{"found but empty", 2, false, true, Team::kReadyStatus, 1},
                 {"not found", 0, false, false, Team::kReadyStatus, 0},
                 {"still searching", 1, true, false, Team::kPlanningRoute, 1},
                 {"searching but no longer queued", 1, false, false, Team::kReadyStatus, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        team->ClearWaypoints();
        team->AppendWaypoint(MoveTo(40.0f, 40.0f));
        team->state = Team::kPlanningRoute;
        team->route.clear();
        // The route is filled in every case but the first, so the other outcomes come from the
        // state of the job and not from an empty route.
        if (!c.empty) team->route.push_back(LocationIndexAt(20.0f, 20.0f));
        team->routeJob.status = c.jobStatus;
        if (c.queued) battle->jobScheduler.Add(&team->routeJob);
        // In the first case the waypoint is still there, and a ready team free to act could start
        // planning it again, which would hide the status under test.
        team->pause = 1000;  // the ready handler's route step waits
        Advance(50);
        team->Tick(50);
        EXPECT_EQ(team->state, c.after);
        EXPECT_EQ(team->WaypointCount(), c.waypointsAfter);
        // The case that is still searching leaves its job queued. It is taken out so that the next
        // case starts with an idle scheduler.
        battle->jobScheduler.Remove(&team->routeJob);
        team->pause = 0;
    }
}

TEST_F(TeamStatusMachineTest, ABoundExtensionIsCutToSevenOrDropsTheLastBoundTeam) {
    auto* squad = new Squad;
    squad->SetActive(true);
    team->JoinSquad(squad, true);
    Team* other = AddActiveTeam(0);
    squad->boundList = {team, other};
    const struct {
        float toX;
        bool longWay;
    } cases[] = {{map.width - 4.0f, true}, {14.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toX);
        const std::int32_t from = LocationIndexAt(6.0f, 6.0f);
        const std::int32_t to = LocationIndexAt(c.toX, 6.0f);
        std::vector<std::int32_t> whole;
        // The same way is searched in one go, without a job, to learn its full length. The
        // extension is then measured against that.
        ASSERT_EQ(map.StartLocationRoute(from, to, &whole, false, nullptr, 0, 0, 2, nullptr), 2);
        // Checks the ground rather than the team: the far goal must need at least 8 locations and
        // the near one fewer, or the cases would not test what they claim.
        ASSERT_EQ(whole.size() >= 8, c.longWay) << whole.size();
        const std::size_t boundTeams = squad->boundList.size();
        team->ClearWaypoints();
        team->AddWaypoint(MoveTo(c.toX, 6.0f));
        team->route = {from};
        // Entering the status starts the search. No Tick follows, so the cut and the change to the
        // bound list are finished by the time the scheduler has run the job to its end.
        team->SetState(Team::kExtendingBound);
        EXPECT_EQ(team->route.size(), 1u) << "extending keeps the route so far";
        RunRouteSlices();
        EXPECT_EQ(team->routeJob.status, 2);
        // The one location already in the route stays in front. The long way adds 7 for a total of
        // 8, and the short way adds all it found.
        EXPECT_EQ(team->route.size(), 1 + (c.longWay ? 7 : whole.size()));
        // A way too short to need the cut costs the squad's bound list one team; the long way
        // leaves the list alone. The size is read anew for each case because the list shrinks.
        EXPECT_EQ(squad->boundList.size(), c.longWay ? boundTeams : boundTeams - 1);
        EXPECT_EQ(team->WaypointCount(), 0) << "in a squad the waypoints go with the search";
    }
}

TEST_F(TeamStatusMachineTest, APlaceChargeWaypointWithoutAChargeBecomesAPlainMove) {
    Waypoint charge = MoveTo(40.0f, 40.0f, 12);
    team->AppendWaypoint(charge);
    Advance(50);
    team->Tick(50);
    // The waypoint is rewritten in place, so its destination remains and the count does not
    // change. That uses up the step, and the next one plans it like any other move.
    EXPECT_EQ(team->GetWaypoint(0).kind, kFastKind);
    EXPECT_EQ(team->state, Team::kReadyStatus) << "nothing more in that step";
    Advance(50);
    team->Tick(50);
    EXPECT_EQ(team->state, Team::kPlanningRoute) << "started on the next pass";
}

TEST_F(TeamStatusMachineTest, OnlyTheStatusesThatClearHideEndIt) {
    Vehicle* ride = AddTypedVehicle(0, 2, {30.0f, 30.0f, 0.0f});
    ASSERT_NE(ride, nullptr);
    const struct {
        const char* name;
        std::int32_t from;
        bool riding;
        std::int32_t to;
        // Hide survives a change to halted or to ready and ends with the change to moving, so it
        // depends on the status entered and not on the change itself.
        bool hideAfter;
    } cases[] = {{"mounted alone halts", Team::kMounted, true, Team::kHalted, true},
                 {"mounted without a vehicle is ready", Team::kMounted, false, Team::kReadyStatus, true},
                 {"a found route moves", Team::kPlanningRoute, false, Team::kMoving, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        team->hideToggle = true;
        team->state = c.from;
        for (Soldier* s : men) s->vehicle = c.riding ? ride : nullptr;
        team->route = {LocationIndexAt(20.0f, 20.0f)};
        // With a finished job and a route in hand, the planning case can go on to move in a single
        // step.
        team->routeJob.status = 2;
        Advance(50);
        team->Tick(50);
        EXPECT_EQ(team->state, c.to);
        EXPECT_EQ(team->hideToggle, c.hideAfter);
        for (Soldier* s : men) s->pendingOrder.kind = 0;
    }
    // The men were put on the vehicle by writing this pointer, without taking a seat, so it is
    // undone in the same way.
    for (Soldier* s : men) s->vehicle = nullptr;
}

TEST_F(TeamStatusMachineTest, BoardMeasureAndStopOrders) {
    Vehicle* ride = AddTypedVehicle(0, 2, {12.0f, 6.0f, 0.0f});
    ASSERT_NE(ride, nullptr);
    ASSERT_TRUE(ride->CanBoardNow());
    Order board;
    board.kind = 14;
    board.parameters.SetVehicleDestination(ride, ride->Id());
    // The waypoint is there to be dropped: a boarding order replaces whatever the team still had
    // to do.
    team->AppendWaypoint(MoveTo(40.0f, 40.0f));
    team->SetPendingOrder(board);
    Advance(50);
    team->Tick(50);
    EXPECT_EQ(team->WaypointCount(), 0);
    EXPECT_EQ(ride->loadState, 1);
    EXPECT_EQ(team->vehicle, ride);
    EXPECT_EQ(team->state, Team::kBoarding);
    // Each man sets off for the hatch of his seat; none is aboard yet.
    for (Soldier* s : men) {
        EXPECT_EQ(s->vehicle, nullptr);
        // The seat is reserved as the man sets off, before he is aboard, so two men cannot head
        // for the same one. His vehicle stays null until he gets in.
        EXPECT_GE(s->seatIndex, 0);
        EXPECT_TRUE(s->IsSeated(true)) << "on his way to the seat he counts as seated";
    }

    // Gives up the reserved seats, so the measuring part starts with men who are on foot and free.
    for (Soldier* s : men) s->LeaveVehicle();
    team->state = Team::kReadyStatus;
    // A squad has its teams measure their way (and keeps their waypoints
    // with it).
    auto* squad = new Squad;
    squad->SetActive(true);
    team->JoinSquad(squad, true);
    Order measure(15, LocationIndexAt(40.0f, 40.0f), -1.0f);
    team->SetPendingOrder(measure);
    Advance(50);
    team->Tick(50);
    EXPECT_EQ(team->state, Team::kMeasuringRoute);
    // The length reads -1 until the search ends, which keeps "not measured yet" apart from any
    // real length.
    EXPECT_EQ(team->routeLength, -1.0f);
    RunRouteSlices();
    Advance(50);
    team->Tick(50);
    EXPECT_EQ(team->state, Team::kReadyStatus);
    // The straight line from (6, 6) to (40, 40) is about 48 m, so 30 is a loose lower bound.
    // Measuring leaves the length behind and no route.
    EXPECT_GT(team->routeLength, 30.0f);
    EXPECT_TRUE(team->route.empty());

    // The team must be out of the squad first, because a team in a squad does not hold on to
    // waypoints of its own.
    team->LeaveSquad(0, true);
    team->AppendWaypoint(MoveTo(40.0f, 40.0f));
    team->state = Team::kMoving;
    Order stop;
    stop.kind = Team::kStopOrder;
    team->SetPendingOrder(stop);
    Advance(50);
    team->Tick(50);
    EXPECT_EQ(team->WaypointCount(), 0);
    EXPECT_EQ(team->state, Team::kReadyStatus);
    // The stop goes on to each man as well: the team is ready within the same step, and the men
    // have to be told to halt.
    for (Soldier* s : men) EXPECT_EQ(s->pendingOrder.kind, Team::kStopOrder);
}

TEST_F(TeamStatusMachineTest, AVehicleThatCannotBeBoardedNowIsNotBoarded) {
    Vehicle* ride = AddTypedVehicle(0, 2, {12.0f, 6.0f, 0.0f});
    ASSERT_NE(ride, nullptr);
    struct Case {
        const char* name;
        // Each case breaks one condition and leaves the others met, so a refusal can be traced to
        // it. Even 0.01 along one axis counts as moving.
        Vector3 velocity;
        std::int32_t status;
        std::int32_t loadState;
    };
    const Case cases[] = {
        {"still moving", {0.0f, 0.0f, 0.01f}, 0, 0},
        {"damaged", {0.0f, 0.0f, 0.0f}, 1, 0},
        {"unloading", {0.0f, 0.0f, 0.0f}, 0, 2},
    };
    for (const Case& c : cases) {
        ride->velocity = c.velocity;
        ride->status = c.status;
        ride->loadState = c.loadState;
        team->state = Team::kMoving;
        team->BoardNow(ride);
        EXPECT_EQ(team->state, Team::kReadyStatus) << c.name;
        // A boarding that began would have set the load state to 1, so an unchanged value shows
        // that the vehicle was left alone.
        EXPECT_EQ(ride->loadState, c.loadState) << c.name;
    }
}

TEST_F(TeamStatusMachineTest, TheSuppressionEventIsNotPostedInNetworkPlayButTheSnapshotIs) {
    for (const std::int32_t mode : {0, 4}) {
        SCOPED_TRACE(mode);
        host.playMode = mode;
        PostedTypes posted;
        const auto now = static_cast<std::int32_t>(environment.GameTime());
        // Start sets the period, and the due time is then pulled back to now. The timer fires in
        // the next ServeTimers without moving the clock.
        team->suppressionEventTimer.Start(5000);
        team->suppressionEventTimer.due = now;
        team->snapshotTimer.Start(1000);
        team->snapshotTimer.due = now;
        team->ServeTimers();
        // Type 93 is the suppression event and 13 the snapshot. Mode 4 is network play, so the two
        // counts swap between the modes.
        EXPECT_EQ(posted.Count(93), mode == 4 ? 0 : 1);
        EXPECT_EQ(posted.Count(13), mode == 4 ? 1 : 0);
        // The timer restarts in both modes, even where no event is posted, so it does not stay due
        // and fire on every call.
        EXPECT_GT(team->suppressionEventTimer.due, now) << "restarted from its due time";
    }
}

TEST_F(TeamStatusMachineTest, TheSuppressionTimerSetsTheWindowFromExperienceAndLeadership) {
    men[0]->experience = 0;
    men[1]->experience = 5;
    men[0]->leadership = 2;
    const auto now = static_cast<std::int32_t>(environment.GameTime());
    // One entry is 100 s old and the other 10 ms. The window can be at most 92000 * 1.3 / 2 =
    // 59800 ms long, so the first always falls outside it and the second inside.
    team->suppressionWindow.entries.push_back({5.0f, now - 100000});
    team->suppressionWindow.entries.push_back({5.0f, now - 10});
    team->AppendWaypoint(MoveTo(40.0f, 40.0f, 7));  // an alert mode
    team->suppressionTimer.Start(3000);
    team->suppressionTimer.due = now;
    team->ServeTimers();
    // The team decides who is senior, so the expected factor is looked up from that man instead of
    // being fixed to one of the two.
    const Soldier* senior = team->GetSeniorSoldier(false, true);
    ASSERT_NE(senior, nullptr);
    const float factors[5] = {1.3f, 1.15f, 1.0f, 0.85f, 0.7f};
    // Leadership runs from -2 to 2, and adding 2 makes it an index. A value of 2 picks 0.7, which
    // gives 92000 * 0.7 / 2 = 32200 ms; a value of 0 picks 1.0 and gives 46000 ms.
    const float factor = factors[senior->leadership + 2];
    EXPECT_EQ(team->suppressionWindow.lengthMs, static_cast<std::int32_t>((80000.0f + 12000.0f) * factor) / 2);
    ASSERT_EQ(team->suppressionWindow.entries.size(), 2u) << "the old entry went, the alert touch came";
    // The touch is tiny but above 0: it puts a fresh entry in the window and adds next to nothing
    // to its sum.
    EXPECT_FLOAT_EQ(team->suppressionWindow.entries.back().value, 0.0001f);
}

TEST_F(TeamStatusMachineTest, TheRejoinTimerBringsASplitPairBackIntoItsFirstSquad) {
    auto* squad = new Squad;
    squad->SetActive(true);
    team->JoinSquad(squad, true);
    team->LeaveSquad(3, true);
    squad->SetActive(false);
    // The first squad is set by hand on both teams. It is what the timer uses to find the mate and
    // the squad to return to, as neither team is in a squad now.
    team->originSquad = squad;
    Team* mate = AddActiveTeam(0);
    AddActiveSoldier(0, {7.0f, 7.0f, 0.0f}, mate)->SetActionQuietly(kIdleAction);
    mate->originSquad = squad;
    mate->state = Team::kReadyStatus;
    const auto now = static_cast<std::int32_t>(environment.GameTime());
    team->rejoinTimer.Start(12000);
    team->rejoinTimer.due = now;
    team->ServeTimers();
    EXPECT_EQ(team->squad, squad);
    EXPECT_EQ(mate->squad, squad);
    // Counting from the due time keeps the period even when the timer is served late.
    EXPECT_EQ(team->rejoinTimer.due, now + 12000) << "restarted from its due time";

    Advance(1000);
    team->LeaveSquad(3, true);
    // The clock is 1000 ms further on, so a restart from the present gives 1000 + 12000. The
    // earlier due time, now + 12000, is thrown away.
    EXPECT_EQ(team->rejoinTimer.due, now + 13000) << "leaving restarts the timer from now";
    team->state = Team::kMoving;
    team->rejoinTimer.due = static_cast<std::int32_t>(environment.GameTime());
    team->ServeTimers();
    EXPECT_EQ(team->squad, nullptr) << "not while it moves";
    team->state = Team::kReadyStatus;
    team->rejoinTimer.start = 0;  // as made
    team->rejoinTimer.period = 1;
    // The due time of 1 is long past with the clock at 6000, and the team is ready again, so the
    // start of 0 is all that holds the timer back.
    team->rejoinTimer.due = 1;
    team->ServeTimers();
    EXPECT_EQ(team->squad, nullptr) << "a timer never started does not run";
}

TEST(SpotPenaltyTest, SpotsWithinThreeMetresLoseUpToSixPoints) {
    // Each entry is x, y and score. The loss is 6 less twice the distance: 6 at 0 m, 4 at 1 m, 2
    // at 2 m and none from 3 m on. The last entry shows that a score may go further below 0.
    std::vector<CandidateSpot> spots = {{10, 10, 20}, {11, 10, 20}, {12, 10, 20}, {13, 10, 20}, {10, 10, -3}};
    PenaliseNearbySpots(10.0f, 10.0f, spots);
    EXPECT_EQ(spots[0].score, 14);
    EXPECT_EQ(spots[1].score, 16) << "20 - 4 exactly";
    EXPECT_EQ(spots[2].score, 18) << "20 - 2 exactly";
    EXPECT_EQ(spots[3].score, 20) << "3 m away: untouched";
    EXPECT_EQ(spots[4].score, -9);
    // The diagonal is 1.41 m away, so the loss is 6 - 2.83 = 3.17. A start from 0 makes the result
    // negative, where cutting toward zero gives -3 and rounding down would give -4.
    std::vector<CandidateSpot> off = {{11, 11, 0}};
    PenaliseNearbySpots(10.0f, 10.0f, off);
    EXPECT_EQ(off[0].score, -3) << "-3.17 toward zero";
}

}  // namespace
