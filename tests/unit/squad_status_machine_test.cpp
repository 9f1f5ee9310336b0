// A squad's status machine on a flat map: the status table and the records
// that name a status past it, the orders a waypoint gives the teams, the
// bounds ordered longest route first, the squad that disbands at its first
// update, the pause order by pause class, the soldiers sent home after a
// team rejoined, and a squad put down from its vehicle outside battle.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/Minefield.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/FlatMap.h"
#include "support/PhaseRows.h"
#include "support/RecordBytes.h"
#include "platform/NumericHelpers.h"
#include "unit/Squad.h"
#include "unit/SquadStatus.h"
#include "unit/SquadTypes.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"

namespace {

// Kinds shared by waypoints and team orders: a squad waypoint of kind 5 turns up as
// pendingOrder.kind 5 on its teams, while some other kinds are translated on the way.
constexpr std::int32_t kFastKind = 1;
constexpr std::int32_t kMoveKind = 3;
constexpr std::int32_t kNormalKind = 5;
constexpr std::int32_t kBoundKind = 10;
constexpr std::int32_t kBackwardsKind = 11;
constexpr std::int32_t kBreachKind = 13;
// Used here only as an order to a team. It is what a bound waypoint turns into until every route
// length is known.
constexpr std::int32_t kMeasureKind = 15;
// The order a team receives when a pause reaches it by order and does not clear its waypoints at
// once.
constexpr std::int32_t kStopKind = 22;
// A squad type, not an order kind: it goes to SquadTypeTeamCount and to the Squad constructor.
constexpr std::int32_t kMortarSection = 4;

// Gives each test a battle on a flat map and a clock moved by hand. A test puts a squad in some
// status, calls Advance and then Tick, and reads the new status and the orders left pending on the
// teams. Nothing runs between ticks, so a test can play a team's part by editing its fields.
class SquadStatusMachineTest : public ::testing::Test {
protected:
    // The registries and the random state are global, so they are reset before anything is
    // created. The map is finished before the battle gets it.
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        PrepareFlatMap(map);
        map.FinishLocations({}, false);
        battle->map = &map;
        environment.SetGameTime(5000);
    }
    // The map belongs to the fixture, so the battle lets go of it before being destroyed. The
    // registries are cleared once the battle is gone, and the global pointers are nulled so that
    // the next test does not find the old objects through them.
    void TearDown() override {
        battle->map = nullptr;
        battle.reset();
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }
    // A squad in play of teams of the given sizes, each team's men in a row
    // starting at its x.
    Squad* MakeSquad(const std::vector<int>& sizes) {
        auto* squad = new Squad;
        squad->SetActive(true);
        squad->SetState(Squad::kReady);
        for (std::size_t t = 0; t < sizes.size(); ++t) {
            Team* team = AddActiveTeam(0);
            // Team numbers start at 1, while the index in squad->teams starts at 0.
            team->number = static_cast<std::int32_t>(t) + 1;
            team->JoinSquad(squad, true);
            for (int i = 0; i < sizes[t]; ++i) {
                // Man i of team t stands at x = 6 + 2i, y = 6 + 8t, so the third man of the second
                // team is at (10, 14).
                Soldier* s = AddActiveSoldier(
                    0, {6.0f + 2.0f * static_cast<float>(i), 6.0f + 8.0f * static_cast<float>(t), 0.0f}, team);
                // RestoreMembers sends a man back to this team, so it is set here, before a test
                // moves him elsewhere.
                s->firstTeam = team;
                s->SetActionQuietly(kIdleAction);
            }
        }
        return squad;
    }
    // Answers -1 where the map has no location, so a point off the map gives a waypoint without a
    // valid destination and no crash.
    std::int32_t LocationIndexAt(float x, float y) {
        const MapLocation* l = map.LocationAt({x, y, 0.0f});
        return l != nullptr ? static_cast<std::int32_t>(l->index) : -1;
    }
    // The waypoint stores the index of the location that holds the point, not the point itself, so
    // two points in one location give the same destination.
    Waypoint MoveTo(float x, float y, std::int32_t kind) {
        Waypoint w;
        w.kind = kind;
        w.userSet = true;
        w.SetLocationDestination(LocationIndexAt(x, y));
        return w;
    }
    // Moves only the game clock. The squad does nothing until Tick is called, which the tests do
    // with the same number of milliseconds.
    void Advance(std::uint32_t ms) { environment.SetGameTime(environment.GameTime() + ms); }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    // Declared after the battle and so destroyed before it, which is why TearDown ends the battle
    // explicitly while the map still exists.
    BattleMap map{8, 8, nullptr};
};

TEST_F(SquadStatusMachineTest, TheStatusTableHasTwelveRowsInOrder) {
    // A status is used directly as an index into the table, so each row's id has to equal its
    // position.
    for (std::int32_t i = 0; i < kSquadStatusCount; ++i) EXPECT_EQ(kSquadStatus[i].id, i);
    // Handler numbers are not status numbers: rows 4, 8 and 11 name handlers 3, 5 and 10, so the
    // handler has to be looked up in the row.
    EXPECT_EQ(kSquadStatus[4].handler, 3);
    EXPECT_EQ(kSquadStatus[8].handler, 5);
    EXPECT_EQ(kSquadStatus[11].handler, 10);
    EXPECT_TRUE(kSquadStatus[6].vehicleAssigned && kSquadStatus[6].haltStatus && !kSquadStatus[6].canMove);
    EXPECT_TRUE(kSquadStatus[7].routeOnHold && kSquadStatus[9].hiding && kSquadStatus[10].hiding);
    Squad* squad = MakeSquad({2, 2});
    // The rows run from 0 to 11, so 12 is the first number past the table. SetState ignores it and
    // keeps the old status.
    EXPECT_FALSE(squad->AcceptsState(12));
    squad->SetState(12);
    EXPECT_EQ(squad->state, Squad::kReady);
    // Written straight to the field, so the queries below are tested on the status row alone,
    // without whatever SetState does besides.
    squad->state = 6;
    EXPECT_TRUE(squad->InHaltStatus());
    EXPECT_FALSE(squad->CanMove(true));
    // MakeSquad gives the squad no vehicle, so the yes comes from the vehicleAssigned flag of row
    // 6.
    EXPECT_TRUE(squad->GetAssignedVehicle(false, nullptr));
    squad->state = 9;
    EXPECT_TRUE(squad->IsHiding(false)) << "placing a charge hides";
}

TEST_F(SquadStatusMachineTest, ARecordOrSnapshotWithAStatusPastTheTableIsRefused) {
    // The saved record: its status is the i16 after the order-taking bits.
    auto* model = new Squad;
    model->SetActive(true);
    model->state = 11;
    const RecordBytes good = WrittenBytes(*model);
    const std::int32_t modelId = model->Id();
    // The model is taken out of play, removed from both lists of removed objects and deleted. This
    // leaves the battle without a dangling pointer and the id free for the record that is read
    // next.
    model->SetActive(false);
    battle->lists.removedSquads.Remove(model);
    battle->lists.removedOrderTakers.Remove(model);
    delete model;
    RecordBytes bad = good;
    // Byte 0 holds the order-taking bits and bytes 1 and 2 the status, low byte first. Changing
    // this one byte turns status 11 into 12 and leaves the rest of the record as it was.
    bad[1] = 12;
    EXPECT_EQ(Squad::ReadSaved(*ExactStream(bad), 52), nullptr);
    EXPECT_EQ(FindUnitById(modelId), nullptr) << "nothing registered";
    // The unchanged record is accepted, which shows that the status byte alone caused the refusal
    // above.
    Squad* read = Squad::ReadSaved(*ExactStream(good), 52);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->state, 11);

    // The state snapshot carries the status in network play.
    host.playMode = PhasePlayMode::kNetwork;
    Squad* squad = MakeSquad({2, 2});
    // One value on each side of the valid range 0 to 11. The negative one matters because the
    // status is signed and is used as an index.
    for (const std::int32_t status : {12, -1}) {
        SCOPED_TRACE(status);
        // SetState would refuse these values, so the field is written directly to get them into
        // the snapshot.
        squad->state = status;
        MemoryStream state(256);
        squad->WriteState(state);
        state.CutAndRewind();
        // Put back to a known status before reading, so a refused snapshot that had still changed
        // the squad would show.
        squad->state = Squad::kReady;
        EXPECT_FALSE(Squad::ReadState(state, true));
        EXPECT_EQ(squad->state, Squad::kReady);
    }
    squad->state = 11;
    MemoryStream state(256);
    squad->WriteState(state);
    state.CutAndRewind();
    squad->state = Squad::kReady;
    EXPECT_TRUE(Squad::ReadState(state, true));
    EXPECT_EQ(squad->state, 11);
    host.playMode = PhasePlayMode::kRealTime;
}

TEST_F(SquadStatusMachineTest, AWaypointGivesEveryTeamTheSameOrder) {
    struct Case {
        const char* what;
        std::vector<int> teams;
        std::int32_t kind;
        std::int32_t status;
        std::int32_t teamOrder;  // 0: none
    };
    const Case cases[] = {
        {"a normal move", {2, 2}, kNormalKind, Squad::kMoving, kNormalKind},
        {"a fast move", {2, 2}, kFastKind, Squad::kMoving, kFastKind},
        {"a move backwards is an ordinary move", {2, 2}, kBackwardsKind, Squad::kMoving, kMoveKind},
        {"a bound: every team measures first", {2, 2}, kBoundKind, Squad::kMeasuringRoutes, kMeasureKind},
        {"a bound with one team is an ordinary move", {3}, kBoundKind, Squad::kMoving, kMoveKind},
        {"a breach into a minefield", {2, 2}, kBreachKind, Squad::kBreaching, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The squads of earlier cases stay in the battle, but only the new one is ticked.
        Squad* squad = MakeSquad(c.teams);
        // A positive length left from an earlier route. For a bound it must turn negative, or the
        // squad would take it for a fresh measurement.
        for (Team* team : squad->teams) team->routeLength = 30.0f;
        squad->AppendWaypoint(MoveTo(50.0f, 50.0f, c.kind));
        // A breach needs a minefield at its destination, so one is placed in the location the
        // waypoint names before the squad is ticked.
        if (c.kind == kBreachKind) (new Minefield(1, 1, 0, 0, -1))->MoveTo(50.0f, 50.0f);
        Advance(50);
        squad->Tick(50);
        EXPECT_EQ(squad->state, c.status);
        for (Team* team : squad->teams) {
            EXPECT_EQ(team->pendingOrder.kind, c.teamOrder);
            // A breaching squad gives its teams no order at this point, so there is no destination
            // to compare.
            if (c.teamOrder == 0) continue;
            EXPECT_EQ(team->pendingOrder.parameters.destination, LocationIndexAt(50.0f, 50.0f));
            if (c.teamOrder == kMeasureKind) EXPECT_LT(team->routeLength, 0.0f) << "its old length is no answer";
        }
        EXPECT_EQ(squad->WaypointCount(), 1) << "the waypoint stays until the teams stopped";
    }
}

TEST_F(SquadStatusMachineTest, TheLongestRouteBoundsFirstTowardTheLastTeam) {
    Squad* squad = MakeSquad({2, 2, 2});
    squad->AppendWaypoint(MoveTo(50.0f, 50.0f, kBoundKind));
    squad->state = Squad::kMeasuringRoutes;
    Team* a = squad->teams[0];
    Team* b = squad->teams[1];
    Team* c = squad->teams[2];
    a->routeLength = 20.0f;
    // A negative length means not yet measured. With the team's measuring status it holds the
    // whole squad back, although the other two lengths are known.
    b->routeLength = -1.0f;
    b->state = Team::kMeasuringRoute;
    c->routeLength = 35.0f;
    Advance(50);
    squad->Tick(50);
    EXPECT_EQ(squad->state, Squad::kMeasuringRoutes) << "a team still measures";
    b->routeLength = 35.0f;
    b->state = Team::kReadyStatus;
    Advance(50);
    squad->Tick(50);
    ASSERT_EQ(squad->state, Squad::kBounding);
    // b and c are equally long: b, first in team order, goes first, toward
    // a, the shortest, which is last.
    EXPECT_EQ(b->pendingOrder.kind, kBoundKind);
    // The argument of a bound order is the index of the location where most of the team to bound
    // toward stands.
    EXPECT_EQ(b->pendingOrder.argument, static_cast<std::int32_t>(a->GetMajorityLocation()->index));
    EXPECT_EQ(c->pendingOrder.kind, 0);
    // Sorted by length, longest first, the list is b, c, a. The team at the front gets its order
    // and moves to the end, which gives c, a, b.
    EXPECT_EQ(squad->boundList, (std::vector<Team*>{c, a, b}));

    // While b has its bound to make, nobody else goes.
    Advance(50);
    squad->Tick(50);
    EXPECT_EQ(c->pendingOrder.kind, 0);
    // The test plays the team's part: a cleared pending order tells the squad that the bound is
    // over and the next team may go.
    b->pendingOrder.kind = 0;  // b has made its bound
    Advance(50);
    squad->Tick(50);
    EXPECT_EQ(c->pendingOrder.kind, kBoundKind);
    // The list was c, a, b, so c bounds toward b, the team at its end, and no longer toward a.
    EXPECT_EQ(c->pendingOrder.argument, static_cast<std::int32_t>(b->GetMajorityLocation()->index));

    // Two teams reached the goal on their bounds: the one left makes the
    // final move, an ordinary one.
    c->pendingOrder.kind = 0;
    // Cut down by hand to the state in which b and c have arrived and dropped out of the list.
    squad->boundList = {a};
    Advance(50);
    squad->Tick(50);
    EXPECT_EQ(a->pendingOrder.kind, kMoveKind);
    EXPECT_TRUE(squad->boundList.empty());
    EXPECT_EQ(squad->state, Squad::kMoving);
    a->pendingOrder.kind = 0;  // it arrived
    Advance(50);
    squad->Tick(50);
    EXPECT_EQ(squad->WaypointCount(), 0) << "the waypoint was reached";
    EXPECT_EQ(squad->state, Squad::kReady);
}

TEST_F(SquadStatusMachineTest, BoundsSkipTeamsThatLeftOrFell) {
    Squad* squad = MakeSquad({2, 2, 2});
    squad->AppendWaypoint(MoveTo(50.0f, 50.0f, kBoundKind));
    Team* a = squad->teams[0];
    Team* b = squad->teams[1];
    Team* c = squad->teams[2];
    // Filled by hand with all three teams before two of them become unfit, so the list still names
    // them when the next bound is ordered.
    squad->boundList = {a, b, c};
    // Casualties stay in the member list, so the team is not empty, yet it has nobody left who can
    // move.
    for (Soldier* s : a->members) s->casualty = true;
    b->LeaveSquad(3, true);
    squad->OrderNextBound();
    EXPECT_EQ(c->pendingOrder.kind, kMoveKind) << "the only one left moves on its own";
    EXPECT_EQ(squad->state, Squad::kMoving);
    // With nobody left in the list the bound is complete: the waypoint is dropped and the squad
    // becomes ready again.
    squad->boundList.clear();
    squad->OrderNextBound();
    EXPECT_EQ(squad->WaypointCount(), 0);
    EXPECT_EQ(squad->state, Squad::kReady);
}

TEST_F(SquadStatusMachineTest, TwoMortarTeamsDisbandAtTheFirstUpdate) {
    ASSERT_EQ(SquadTypeTeamCount(kMortarSection), 2);
    UnitSpawnParams params;
    auto* squad = new Squad(kMortarSection, 1, 1.0f, params);
    ASSERT_EQ(squad->teams.size(), 2u);
    EXPECT_EQ(squad->state, Squad::kDisbandAtFirstUpdate);
    // A copy, because the tick empties squad->teams and the teams are still examined afterwards.
    const std::vector<Team*> teams = squad->teams;
    Advance(50);
    squad->Tick(50);
    EXPECT_TRUE(squad->teams.empty());
    EXPECT_EQ(squad->state, Squad::kReady);
    EXPECT_EQ(teams[0]->squad, nullptr);
    EXPECT_EQ(teams[1]->leaveReason, 2);
}

TEST_F(SquadStatusMachineTest, APauseOrderActsByThePauseClass) {
    struct Case {
        const char* what;
        std::int32_t status;
        std::int32_t playMode;
        std::int32_t after;
        // True where each team is left with a stop order pending. The next flag is true where its
        // waypoints are gone as soon as the call returns.
        bool teamsByOrder;
        bool teamsAtOnce;
    };
    const Case cases[] = {
        {"halted: nothing more", Squad::kHalted, PhasePlayMode::kRealTime, Squad::kHalted, false, false},
        {"breaching: ready", Squad::kBreaching, PhasePlayMode::kRealTime, Squad::kReady, false, false},
        {"moving in real time: the teams by order", Squad::kMoving, PhasePlayMode::kRealTime, Squad::kReady, true,
         false},
        {"bounding in network play: by order", Squad::kBounding, PhasePlayMode::kNetwork, Squad::kReady, true, false},
        {"moving in hot seat: at once", Squad::kMoving, PhasePlayMode::kHotSeat, Squad::kReady, false, true},
    };
    // The row is changed for the whole loop. Play mode and status then vary by case, because a
    // moving squad hands the pause on differently in real time and in hot seat.
    battle->SetPhaseRow(FindPhaseRow(false, 2, 0));  // a row that records nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.playMode = c.playMode;
        Squad* squad = MakeSquad({2, 2});
        // The teams get waypoints of their own, so that clearing them at once can be told from
        // sending them an order.
        for (Team* team : squad->teams) team->AddWaypoint(MoveTo(30.0f, 30.0f, kNormalKind));
        squad->AppendWaypoint(MoveTo(50.0f, 50.0f, kNormalKind));
        squad->state = c.status;
        // A rest time of zero clears the squad's waypoints in every status listed, halted
        // included; what differs is the status afterwards and what the teams get.
        squad->SetRestTime(0);
        EXPECT_EQ(squad->WaypointCount(), 0);
        EXPECT_EQ(squad->pause, 0);
        EXPECT_EQ(squad->state, c.after);
        for (Team* team : squad->teams) {
            EXPECT_EQ(team->pendingOrder.kind == kStopKind, c.teamsByOrder);
            EXPECT_EQ(team->WaypointCount() == 0, c.teamsAtOnce);
        }
        squad->AppendWaypoint(MoveTo(50.0f, 50.0f, kNormalKind));
        // A rest time above zero is merely stored: the waypoint stays and the squad can go on to
        // it later.
        squad->SetRestTime(15000);
        EXPECT_EQ(squad->pause, 15000);
        EXPECT_EQ(squad->WaypointCount(), 1);
    }
    host.playMode = PhasePlayMode::kRealTime;
}

TEST_F(SquadStatusMachineTest, RestoreMembersSendsSoldiersHomeAndDefersLoneOnes) {
    Squad* squad = MakeSquad({3, 3});
    Team* a = squad->teams[0];
    Team* b = squad->teams[1];
    Soldier* visitor = a->members[2];
    visitor->JoinTeam(b, true);  // an a man with b (b has four)
    Team* alone = AddActiveTeam(0);
    Soldier* loner = b->members[0];
    loner->JoinTeam(alone, true);  // a b man alone in a team outside
    // The squad now has teams of two, three and one man. RestoreMembers can exchange men only
    // between teams of the squad, so the lone man's team has to join first.
    alone->JoinSquad(squad, true);
    ASSERT_EQ(squad->teams.size(), 3u);
    squad->RestoreMembers();
    EXPECT_EQ(visitor->team, a) << "back to his first team";
    EXPECT_EQ(loner->team, alone) << "he would leave his team empty: he waits";
    // Someone joins him: at the next exchange he goes home.
    Soldier* stranger = AddActiveSoldier(0, {20.0f, 20.0f, 0.0f}, alone);
    Team* elsewhere = AddActiveTeam(0);
    // His first team is not in this squad, so there is nowhere here to send him home to. His
    // presence lets the other man leave without emptying the team.
    stranger->firstTeam = elsewhere;
    squad->RestoreMembers();
    EXPECT_EQ(loner->team, b);
    EXPECT_EQ(stranger->team, alone) << "a stranger stays where the teams are even";
}

TEST_F(SquadStatusMachineTest, OutsideTheBattleStageASquadLeavesItsVehicleBeforeItIsPutDown) {
    std::int32_t setUpRow = -1;
    // Finds the first phase row of stage 1. The bound on setUpRow ends the search at the first
    // hit, and -1 remains if there is none, which the assertion below catches.
    for (std::int32_t i = 0; i < kBattlePhaseCount && setUpRow < 0; ++i) {
        if (kBattlePhases[i].stage == 1) setUpRow = i;
    }
    ASSERT_GE(setUpRow, 0);
    struct Case {
        const char* what;
        std::int32_t row;
        bool onFoot;
    };
    // battle->Phase() is read while the array is built, before the loop changes the row, so the
    // first case keeps the row chosen in SetUp.
    const Case cases[] = {
        {"in battle the squad stays aboard", battle->Phase(), false},
        {"in set-up it rallies on foot first", setUpRow, true},
    };
    for (const Case& c : cases) {
        battle->SetPhaseRow(c.row);
        Squad* squad = MakeSquad({2, 2});
        Vehicle* carrier = AddBattleVehicle(*battle, 0, {20.0f, 20.0f, 0.0f});
        std::vector<Soldier*> men;
        squad->GetSoldiers(men, true);
        for (Soldier* s : men) s->SeatInVehicle(carrier, 0);
        ASSERT_EQ(squad->GetVehicleOf(nullptr), carrier);
        // Starts from halted so that the final status tells the cases apart: rallying on foot
        // turns it to ready, staying aboard leaves it.
        squad->SetState(Squad::kHalted);
        const Vector3 point{30.0f, 30.0f, 0.0f};
        squad->ExecuteMove(point, -1.0f, false);
        for (const Soldier* s : men) {
            EXPECT_EQ(s->vehicle == nullptr, c.onFoot) << c.what;
            // Aboard, the men have no spots of their own, so position and distance are checked
            // just for the case on foot.
            if (c.onFoot) {
                // Put down on a spot of its own in the location at the point
                // or, for a later team, in one beside it.
                EXPECT_LT(HorizontalDistanceSquared(s->position, point), 24.0f * 24.0f) << c.what;
                for (const Soldier* other : men) {
                    if (other != s) EXPECT_NE(s->PackedPosition(), other->PackedPosition()) << c.what;
                }
            }
        }
        // The status changes together with the dismounting, so both checks have to agree for each
        // case.
        EXPECT_EQ(squad->state, c.onFoot ? Squad::kReady : Squad::kHalted) << c.what;
    }
}

}  // namespace
