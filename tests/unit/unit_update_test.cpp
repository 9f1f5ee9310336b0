// A unit's update: its timers, the pause, the movement-mode fallback, the
// reached waypoint, the queries over its soldiers and the throttled posting
// of its changed state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "unit/FormationNode.h"
#include "unit/UnitEvents.h"
#include "unit/MovementModes.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kPiF = 3.14159265f;
constexpr float kTwoPiF = 2.0f * kPiF;
// Exertion that gives each fatigue level.
constexpr std::int32_t kExertionForLevel[6] = {0, 200000, 2000000, 3000000, 5000000, 6000000};
// Soldier kinds by command level and rank: 1 leader (4, rank 16), 89 leader
// (4, 14), 158 commander (2, 5), 15 soldier (0, 9), 53 observer (0, 14),
// 562 driver (0, 1).

struct PostedPart {
    std::int32_t type;
    std::uint32_t time;
};

struct PartProbe : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t /*id*/, std::uint32_t time) override { posted.push_back({type, time}); }
    std::vector<std::int32_t> TypesAt(std::uint32_t time) const {
        std::vector<std::int32_t> out;
        for (const PostedPart& p : posted) {
            if (p.time == time) out.push_back(p.type);
        }
        return out;
    }
    std::vector<PostedPart> posted;
};

struct UnitUpdateTest : BattleTest {
    Team* team = nullptr;
    std::vector<Soldier*> men;

    void SetUp() override {
        BattleTest::SetUp();
        environment.SetGameTime(10000);
        team = new Team;
        team->SetActive(true);
    }
    Soldier* AddMan(std::int32_t kind = 15) {
        auto* soldier = new Soldier;
        soldier->kind = kind;
        soldier->SetActive(true);
        soldier->JoinTeam(team, true);
        men.push_back(soldier);
        return soldier;
    }
    static Waypoint ToLocation(std::int32_t location, std::int32_t mode) {
        Waypoint w;
        w.kind = FindOrderKind(mode, false);
        w.userSet = true;
        w.SetLocationDestination(location);
        return w;
    }
    static std::int32_t ModeOf(const Waypoint& w) { return GetOrderKindRow(w.kind).movementMode; }
};

TEST_F(UnitUpdateTest, SeniorSoldierGoesByCommandLevelThenRank) {
    const struct {
        std::vector<std::int32_t> kinds;
        bool support;
        bool fallback;
        std::int32_t expected;  // index into the kinds, -1 none
    } cases[] = {
        {{15, 158}, false, false, 0},   // the first man without a level counts as 2
        {{158, 89}, false, false, 1},   // higher level and rank
        {{89, 1}, false, false, 0},     // the same level never replaces
        {{53, 89}, false, false, 0},    // a higher level with no higher rank is passed over
        {{562, 53}, false, false, 0},   // only the first man is raised
        {{562, 158}, true, false, 0},   // with support the first man counts as 4
        {{158, 15}, true, false, -1},   // nobody above level 2 with support
        {{158, 15}, true, true, 0},     // ... but the leader with the fallback
    };
    for (const auto& c : cases) {
        team = new Team;
        team->SetActive(true);
        men.clear();
        for (const std::int32_t kind : c.kinds) AddMan(kind);
        Soldier* senior = team->GetSeniorSoldier(c.support, c.fallback);
        EXPECT_EQ(senior, c.expected < 0 ? nullptr : men[static_cast<std::size_t>(c.expected)])
            << c.kinds[0] << "," << c.kinds[1] << " support " << c.support;
    }
}

TEST_F(UnitUpdateTest, TheFallbackLeaderMustBeAlive) {
    AddMan(158)->casualty = true;
    AddMan(15)->casualty = true;
    EXPECT_EQ(team->GetSeniorSoldier(true, true), nullptr);
}

TEST_F(UnitUpdateTest, FatigueLevelIsTheMostTiredLivingMansBand) {
    Soldier* a = AddMan();
    Soldier* b = AddMan();
    const struct {
        std::int32_t a, b;
        bool bFallen;
        std::int32_t level;
    } cases[] = {
        {0, 199999, false, 0},       {200000, 0, false, 1},   {0, 2999999, false, 2}, {3000000, 0, false, 3},
        {5999999, 0, false, 4},      {0, 6000000, false, 5},  {0, 9000000, true, 0},
    };
    for (const auto& c : cases) {
        a->exertion = c.a;
        b->exertion = c.b;
        b->casualty = c.bFallen;
        EXPECT_EQ(team->GetFatigueLevel(), c.level) << c.a << " " << c.b;
    }
}

TEST_F(UnitUpdateTest, ATeamOfASquadAnswersForItsSquad) {
    auto* squad = new Squad;
    squad->SetActive(true);
    team->JoinSquad(squad, false);
    AddMan()->woundLevel = 1;
    AddMan();
    squad->pause = 4000;
    team->pause = 0;
    EXPECT_EQ(team->GetPause(), 4000);
    EXPECT_EQ(team->GetCommandingUnit(), squad);
    EXPECT_EQ(squad->GetCommandingUnit(), squad);
    EXPECT_EQ(squad->GetFirstTeam(), team);
    EXPECT_EQ(squad->GetTeamCount(), 1);
    EXPECT_EQ(team->CountFitSoldiers(), 1);
    squad->waypoints = {ToLocation(3, 3)};
    EXPECT_TRUE(team->MovesInContactMode());
    // Suppression: the squad's teams weighted by their living men.
    team->suppressionWindow.Add(40.0f, 10000);
    EXPECT_FLOAT_EQ(team->GetSuppression(), 40.0f);
}

TEST(UnitTimers, StartInTheirDrawOrderWithTheFacingTimerLast) {
    ResetRandom();
    SeedRandom(77);
    Team team;
    // The same draws by hand: the command-link timer, then 500, 5000, 500,
    // 6000, 1000, 4000 and the 3000 ms facing timer last, then the snapshot.
    SeedRandom(77);
    const std::int32_t periods[] = {4000, 500, 5000, 500, 6000, 1000, 4000, 3000, 60000};
    const GameTimer* timers[] = {&team.commandLinkTimer, &team.boardingTimer,       &team.leaderLocationTimer,
                                 &team.movementTimer,    &team.evadeTimer,          &team.hatchTimer,
                                 &team.fireOrderTimer,   &team.facingTimer,         &team.snapshotTimer};
    for (std::size_t i = 0; i < 9; ++i) {
        GameTimer expected;
        expected.StartRandomPhase(periods[i]);
        EXPECT_EQ(timers[i]->period, periods[i]) << i;
        EXPECT_EQ(timers[i]->due, expected.due) << i;
    }
    ResetRandom();
}

TEST_F(UnitUpdateTest, PauseCountsDownOnlyWhileTheWorldRuns) {
    const struct {
        std::int32_t worldMode, pause, elapsed, left;
    } cases[] = {
        {2, 1200, 50, 1150}, {1, 1200, 50, 1200}, {0, 1200, 50, 1200}, {2, 30, 50, 0}, {2, -1, 50, -1}, {2, 0, 50, 0},
    };
    for (const auto& c : cases) {
        battle->SetWorldMode(c.worldMode);
        team->pause = c.pause;
        team->Tick(static_cast<std::uint32_t>(c.elapsed));
        EXPECT_EQ(team->pause, c.left) << c.worldMode << " " << c.pause;
    }
}

TEST_F(UnitUpdateTest, MovementModeFallsBackWhenTiredOrSuppressed) {
    Soldier* man = AddMan();
    const struct {
        std::int32_t mode, fatigue;
        float suppression;
        std::int32_t expectedMode, expectedPause;
    } cases[] = {
        {3, 4, 0.0f, 3, Unit::kTiredRestMs},  // contact mode rests instead
        {3, 3, 0.0f, 3, 0},
        {4, 4, 3.0f, 5, 0},                   // suppressed: quick, which allows fatigue 4
        {4, 5, 3.0f, 2, 0},                   // too tired for quick: slow down
        {4, 4, 2.0f, 4, 0},                   // at the limit it goes on
        {6, 3, 0.0f, 5, 0},                   // fast allows fatigue 2
        {5, 0, 30.0f, 6, 0},                  // suppressed quick runs
        {5, 5, 30.0f, 4, 0},                  // tired quick walks on; fast too tiring, no slow-down
    };
    for (const auto& c : cases) {
        team->pause = 0;
        team->waypoints = {ToLocation(3, c.mode), ToLocation(4, c.mode)};
        man->exertion = kExertionForLevel[c.fatigue];
        team->suppressionWindow.Reset(c.suppression, 10000);
        team->FallBackMovementMode();
        EXPECT_EQ(ModeOf(team->waypoints[0]), c.expectedMode) << c.mode << " fatigue " << c.fatigue;
        EXPECT_EQ(ModeOf(team->waypoints[1]), c.mode) << "only the waypoint in progress";
        EXPECT_EQ(team->pause, c.expectedPause) << c.mode << " fatigue " << c.fatigue;
    }
}

TEST_F(UnitUpdateTest, FallbackWaitsForTheWaitTimer) {
    AddMan()->exertion = kExertionForLevel[5];
    team->waypoints = {ToLocation(3, 6)};
    team->waitTimer.Start(5000);  // due at 15000
    team->FallBackMovementMode();
    EXPECT_EQ(ModeOf(team->waypoints[0]), 6);
    environment.SetGameTime(15000);
    team->FallBackMovementMode();
    EXPECT_EQ(ModeOf(team->waypoints[0]), 5);
}

TEST_F(UnitUpdateTest, ReachingAWaypointHandsOverItsOrders) {
    const struct {
        const char* name;
        std::size_t count;  // waypoints on the route
        std::int32_t mode;
        float facing;
        std::int32_t fireOrderType;  // the reached waypoint's, 0 no change
        std::int32_t expectedType;
        float expectedHeading;
        bool expectedHide;
    } cases[] = {
        {"last, facing 0", 1, 5, 0.0f, 0, FireOrder::kFace, 0.0f, true},
        {"last, backwards", 1, 8, 1.0f, 0, FireOrder::kFace, 1.0f + kPiF, true},
        {"last, backwards wraps", 1, 8, 4.0f, 0, FireOrder::kFace, 4.0f + kPiF - 2.0f * kPiF, true},
        {"last, no facing", 1, 5, -1.0f, 0, FireOrder::kNone, 0.0f, true},
        {"last, a cover arc keeps", 1, 5, 2.0f, FireOrder::kCoverArc, FireOrder::kCoverArc, 0.0f, true},
        {"not last", 2, 5, 2.0f, FireOrder::kCoverArc, FireOrder::kCoverArc, 0.0f, false},
    };
    for (const auto& c : cases) {
        team->fireOrder = FireOrder{};
        team->hideToggle = false;
        team->deployToggle = false;
        team->pause = 0;
        Waypoint reached = ToLocation(3, c.mode);
        reached.facing = c.facing;
        reached.pause = 15000;
        reached.hide = true;
        reached.deploy = true;
        reached.fireOrder.type = c.fireOrderType;
        team->waypoints.assign(c.count, reached);
        // The unit's own handover (the team's arrival step adds its own).
        team->Unit::AdvanceWaypoint();
        EXPECT_EQ(team->WaypointCount(), static_cast<std::int32_t>(c.count) - 1) << c.name;
        EXPECT_EQ(team->pause, 15000) << c.name;
        EXPECT_EQ(team->fireOrder.type, c.expectedType) << c.name;
        if (c.expectedType == FireOrder::kFace) EXPECT_NEAR(team->fireOrder.heading, c.expectedHeading, 1e-5f) << c.name;
        EXPECT_EQ(team->hideToggle, c.expectedHide) << c.name;
        EXPECT_EQ(team->deployToggle, c.expectedHide) << c.name;
    }
}

TEST_F(UnitUpdateTest, AWaypointToAVehicleIsNotAdvancedAndACancelEndsTheOrder) {
    Waypoint aboard;
    aboard.kind = FindOrderKind(6, true);
    aboard.destinationIsLocation = false;
    aboard.pause = 5000;
    team->waypoints = {aboard};
    team->AdvanceWaypoint();
    EXPECT_EQ(team->WaypointCount(), 1);
    EXPECT_EQ(team->pause, 0);

    team->fireOrder.type = FireOrder::kTargetLocation;
    Waypoint cancel = ToLocation(3, 5);
    cancel.fireOrder.type = FireOrder::kNone;
    team->waypoints = {cancel, cancel};
    team->AdvanceWaypoint();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
}

TEST_F(UnitUpdateTest, RemovedLocationsStopOrShortenTheRoute) {
    AddMan();  // a team without men ignores a stop
    team->fireOrder.type = FireOrder::kTargetLocation;
    team->fireOrder.location = 12;
    team->waypoints = {ToLocation(3, 5), ToLocation(11, 5), ToLocation(12, 5)};
    const Vector3 at(0.0f, 0.0f, 0.0f);
    team->OnLocationsRemoved(at, 10, 12, false, false);
    // One later waypoint goes; without the flag the fire order stays.
    ASSERT_EQ(team->WaypointCount(), 2);
    EXPECT_EQ(team->waypoints[1].destination, 12);
    EXPECT_EQ(team->fireOrder.type, FireOrder::kTargetLocation);
    team->OnLocationsRemoved(at, 3, 3, false, true);
    EXPECT_EQ(team->WaypointCount(), 0) << "the waypoint in progress led there: the unit stops";
    team->OnLocationsRemoved(at, 12, 12, false, true);
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
}

TEST_F(UnitUpdateTest, RouteLengthRunsFromTheCentreThroughEveryWaypoint) {
    AddMan()->position = Vector3(0.0f, 0.0f, 0.0f);
    AddMan()->position = Vector3(2.0f, 0.0f, 0.0f);
    Vehicle first, second;
    first.position = Vector3(1.0f, 4.0f, 0.0f);
    second.position = Vector3(1.0f, 4.0f, 12.0f);
    EXPECT_FLOAT_EQ(team->RouteLength(), 0.0f);
    Waypoint a, b;
    a.destinationIsLocation = false;
    a.vehicle = &first;
    b.destinationIsLocation = false;
    b.vehicle = &second;
    team->waypoints = {a, b};
    // From the centre (1, 0, 0): 4 m, then 12 m up.
    EXPECT_FLOAT_EQ(team->RouteLength(), 16.0f);
}

// The parts posted while the battle records events, and their throttles.
struct UnitReplicationTest : UnitUpdateTest {
    PartProbe probe;
    void SetUp() override {
        UnitUpdateTest::SetUp();
        battle->SetPhaseRow(FindActionRow());
        ASSERT_TRUE(Battle::RecordsEvents());
        SetEventPostingProbe(&probe);
        team->identity.side = 0;
        host.localSide = 0;
        // The tests change the links by hand: their own upkeep stays off.
        team->commandLinkTimer.enabled = false;
        // The turn's start posted every part.
        team->NoteAllPartsPosted();
    }
    void TearDown() override {
        SetEventPostingProbe(nullptr);
        UnitUpdateTest::TearDown();
    }
    void TickAt(std::uint32_t time) {
        environment.SetGameTime(time);
        // The unit's share of the step (a team's own step does nothing for
        // no time).
        team->Unit::Tick(0);
    }
};

TEST_F(UnitReplicationTest, MoraleIsPostedAtOnceThenThrottled) {
    const struct {
        std::int32_t playMode;
        std::int32_t localSide;
        std::uint32_t interval;
    } cases[] = {
        {PhasePlayMode::kTurns, 0, Unit::kMoraleInterval},
        {PhasePlayMode::kNetwork, 1, Unit::kMoraleInterval},
        {PhasePlayMode::kNetwork, 0, Unit::kLocalMoraleInterval},
    };
    std::uint32_t t = 20000;
    for (const auto& c : cases) {
        host.playMode = c.playMode;
        host.localSide = c.localSide;
        team->morale = team->morale == 1 ? 2 : 1;
        TickAt(t);
        EXPECT_EQ(probe.TypesAt(t), std::vector<std::int32_t>{2}) << c.playMode << " " << c.localSide;
        team->morale = 3;
        TickAt(t + c.interval - 1);
        EXPECT_TRUE(probe.TypesAt(t + c.interval - 1).empty());
        TickAt(t + c.interval);
        EXPECT_EQ(probe.TypesAt(t + c.interval), std::vector<std::int32_t>{2});
        t += 100000;
    }
}

TEST_F(UnitReplicationTest, TheLocalSideInNetworkPlayPostsNoFireOrdersOrPauses) {
    const struct {
        std::int32_t playMode;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {PhasePlayMode::kTurns, {3, 4, 6}},
        {PhasePlayMode::kNetwork, {4}},
    };
    std::uint32_t t = 40000;
    for (const auto& c : cases) {
        host.playMode = c.playMode;
        // A cover arc: the facing check would drop a face order its men
        // already face.
        team->fireOrder.type = team->fireOrder.type == FireOrder::kCoverArc ? FireOrder::kNone : FireOrder::kCoverArc;
        team->commandLink.sight = team->commandLink.sight == 1 ? 2 : 1;
        team->pause += 1000;
        TickAt(t);
        EXPECT_EQ(probe.TypesAt(t), c.expected) << c.playMode;
        // Nothing changed since: nothing more, not even later.
        TickAt(t + 30000);
        EXPECT_TRUE(probe.TypesAt(t + 30000).empty()) << c.playMode;
        t += 100000;
    }
}

TEST_F(UnitReplicationTest, ThrottlesHoldBackQuickChanges) {
    const struct {
        const char* part;
        std::int32_t type;
        std::uint32_t interval;
    } cases[] = {
        {"fire order", 3, Unit::kFireOrderInterval},
        {"command links", 4, Unit::kCommandLinkInterval},
        {"pause", 6, Unit::kPauseInterval},
    };
    host.playMode = PhasePlayMode::kTurns;
    std::uint32_t t = 50000;
    for (const auto& c : cases) {
        const auto change = [&] {
            if (c.type == 3) team->fireOrder.arc.centre += 0.5f, team->fireOrder.type = FireOrder::kCoverArc;
            if (c.type == 4) team->commandLink.voice += 1;
            if (c.type == 6) team->pause += 5000;
        };
        change();
        TickAt(t);
        EXPECT_EQ(probe.TypesAt(t), std::vector<std::int32_t>{c.type}) << c.part;
        change();
        TickAt(t + c.interval - 1);
        EXPECT_TRUE(probe.TypesAt(t + c.interval - 1).empty()) << c.part;
        TickAt(t + c.interval);
        EXPECT_EQ(probe.TypesAt(t + c.interval), std::vector<std::int32_t>{c.type}) << c.part;
        t += 100000;
    }
}

TEST_F(UnitReplicationTest, NothingIsPostedWhileEventsAreNotRecorded) {
    battle->SetPhaseRow(FindPhaseRow(false, 1, 0));
    ASSERT_FALSE(Battle::RecordsEvents());
    team->morale = 4;
    TickAt(70000);
    EXPECT_TRUE(probe.posted.empty());
}

}  // namespace

namespace {

TEST_F(UnitUpdateTest, FacingIsTheMeanOfTheLivingSoldiersHeadings) {
    const struct {
        std::vector<float> headings;
        std::vector<bool> fallen;
        float expected;
    } cases[] = {
        {{1.0f, 1.0f}, {false, false}, 1.0f},
        {{0.5f, 1.5f}, {false, false}, 1.0f},
        {{kTwoPiF - 0.2f, 0.6f}, {false, false}, 0.2f},  // across 0: the short way
        {{0.0f, kPiF}, {false, false}, 0.0f},           // they cancel out
        {{2.0f, 4.0f}, {false, true}, 2.0f},            // the fallen do not count
    };
    for (const auto& c : cases) {
        team = new Team;
        team->SetActive(true);
        for (std::size_t i = 0; i < c.headings.size(); ++i) {
            Soldier* man = AddMan();
            man->SetHeading(c.headings[i]);
            man->casualty = c.fallen[i];
        }
        EXPECT_NEAR(team->GetFacing(), c.expected, 1e-4f) << c.headings[0] << " " << c.headings[1];
    }
}

TEST_F(UnitUpdateTest, FacingTowardsAPointTurnsAtOnceOnlyOutsideTheBattle) {
    Soldier* man = AddMan();
    man->position = Vector3(0.0f, 0.0f, 0.0f);
    // Set-up: the soldiers turn at once.
    std::int32_t setUpRow = -1;
    for (std::int32_t i = 0; i < kBattlePhaseCount && setUpRow < 0; ++i) {
        if (kBattlePhases[i].stage == 1) setUpRow = i;
    }
    ASSERT_GE(setUpRow, 0);
    battle->SetPhaseRow(setUpRow);
    team->FaceTowards(Vector3(0.0f, 10.0f, 0.0f));
    EXPECT_NEAR(team->GetFacing(), kPiF / 2.0f, 1e-4f);
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
    // In battle it is a face order.
    battle->SetPhaseRow(FindActionRow());
    team->FaceTowards(Vector3(-10.0f, 0.0f, 0.0f));
    EXPECT_EQ(team->fireOrder.type, FireOrder::kFace);
    EXPECT_NEAR(team->fireOrder.heading, kPiF, 1e-4f);
}

TEST_F(UnitUpdateTest, PositionIsTheCrewedVehiclesOrTheCentre) {
    Soldier* a = AddMan();
    Soldier* b = AddMan();
    a->position = Vector3(0.0f, 0.0f, 0.0f);
    b->position = Vector3(4.0f, 2.0f, 0.0f);
    Vector3 out;
    ASSERT_TRUE(team->GetPosition(out, true));
    EXPECT_FLOAT_EQ(out.x, 2.0f);
    EXPECT_FLOAT_EQ(out.y, 1.0f);
    Vehicle ride;
    ride.position = Vector3(50.0f, 60.0f, 1.0f);
    a->vehicle = &ride;
    b->vehicle = &ride;
    // Riding as passengers: still their centre.
    ASSERT_TRUE(team->GetPosition(out, true));
    EXPECT_FLOAT_EQ(out.x, 2.0f);
    ride.commandingUnit = team;
    ASSERT_TRUE(team->GetPosition(out, false));
    EXPECT_FLOAT_EQ(out.x, 50.0f);
    a->vehicle = nullptr;
    b->vehicle = nullptr;
    ride.commandingUnit = nullptr;
}

}  // namespace

namespace {

// A battle that computes a minute: the team ticks with the battle's step,
// and its parts reach the event log the replay is made from.
struct UnitBattleTest : UnitUpdateTest {
    void SetUp() override {
        UnitUpdateTest::SetUp();
        ForgetEventReaders();
        ClearEventLog();
        RegisterUnitEventKinds();
        host.playMode = PhasePlayMode::kTurns;
        const std::int32_t row = FindPhaseRow(true, 2, 0);
        ASSERT_GE(row, 0);
        battle->SetPhaseRow(row);
        ASSERT_TRUE(Battle::RecordsEvents());
        ASSERT_EQ(battle->WorldMode(), 2);
        // The links change by hand here: their own upkeep stays off.
        team->commandLinkTimer.enabled = false;
    }
    void TearDown() override {
        ClearEventLog();
        ForgetEventReaders();
        UnitUpdateTest::TearDown();
    }
    // Steps of 50 ms from the current game time to the time given.
    void RunTo(std::uint32_t end) {
        for (std::uint32_t t = GameTimeNow() + 50; t <= end; t += 50) {
            environment.SetGameTime(t);
            battle->SimulationStep(50);
        }
    }
    // The types of the unit events in the log, with their times.
    std::vector<std::pair<std::int32_t, std::uint32_t>> Logged() const {
        std::vector<std::pair<std::int32_t, std::uint32_t>> out;
        for (GameEvent* event : gEventLog) {
            std::int32_t type = 0;
            if (dynamic_cast<UnitMoraleEvent*>(event) != nullptr) type = 2;
            if (dynamic_cast<UnitFireOrderEvent*>(event) != nullptr) type = 3;
            if (dynamic_cast<UnitCommandLinkEvent*>(event) != nullptr) type = 4;
            if (dynamic_cast<UnitFormationEvent*>(event) != nullptr) type = 5;
            if (dynamic_cast<UnitPauseEvent*>(event) != nullptr) type = 6;
            if (type != 0) out.emplace_back(type, event->time);
        }
        return out;
    }
    bool LoggedBetween(std::int32_t type, std::uint32_t from, std::uint32_t to) const {
        for (const auto& [t, time] : Logged()) {
            if (t == type && time > from && time <= to) return true;
        }
        return false;
    }
};

TEST_F(UnitBattleTest, AUnitCountsDownAdvancesFallsBackAndIsReplayed) {
    Soldier* man = AddMan();
    man->exertion = kExertionForLevel[3];
    Waypoint first = ToLocation(3, 6);
    Waypoint second = ToLocation(4, 6);
    second.fireOrder.type = FireOrder::kCoverArc;
    second.fireOrder.arc = {1.0f, 0.5f, 10.0f, 100.0f};
    first.fireOrder = second.fireOrder;
    team->waypoints = {first, second};
    team->pause = 1200;
    team->NoteAllPartsPosted();
    ClearEventLog();

    // The pause runs out in the running world, and the tired unit drops
    // from fast to quick on its next movement check.
    RunTo(10600);
    EXPECT_EQ(team->pause, 600);
    EXPECT_EQ(ModeOf(team->waypoints[0]), 5);
    RunTo(11200);
    EXPECT_EQ(team->pause, 0);
    EXPECT_TRUE(LoggedBetween(6, 10000, 11200)) << "the pause is replayed as it runs down";

    // The order execution reaches the first waypoint: the unit takes its
    // fire order; morale, links and node change too.
    team->AdvanceWaypoint();
    ASSERT_EQ(team->WaypointCount(), 1);
    EXPECT_EQ(team->fireOrder.type, FireOrder::kCoverArc);
    team->morale = 2;
    team->commandLink.sight = 1;
    auto* node = new FormationNode();  // the battle's lists own it
    team->SetFormationNode(node);
    RunTo(11300);
    // The fire order and the node at once; morale and links wait out their
    // throttles from the turn's start (2 s and 10 s).
    for (const std::int32_t type : {3, 5}) EXPECT_TRUE(LoggedBetween(type, 11200, 11300)) << type;
    for (const std::int32_t type : {2, 4}) EXPECT_FALSE(LoggedBetween(type, 11200, 11300)) << type;
    RunTo(12000);
    EXPECT_TRUE(LoggedBetween(2, 11300, 12000));
    EXPECT_FALSE(LoggedBetween(4, 11300, 12000));
    RunTo(20000);
    EXPECT_TRUE(LoggedBetween(4, 12000, 20000));
    // The second waypoint's fall-back is the unit's too.
    EXPECT_EQ(ModeOf(team->waypoints[0]), 5);
}

}  // namespace

namespace {

TEST_F(UnitUpdateTest, AHaltedUnitBoardsItsVehicleAgainOnlyWhenNothingHoldsItBack) {
    const struct {
        const char* name;
        bool waypoints;
        std::int32_t status;
        std::int32_t pause;
        bool ownerMoves, ownerHolds, ownVehicle, aboard;
        std::int32_t expectedStatus;
    } cases[] = {
        {"boards", true, Team::kHalted, 0, false, false, false, true, Team::kDismounting},
        {"no route", false, Team::kHalted, 0, false, false, false, true, Team::kHalted},
        {"not halted", true, 5, 0, false, false, false, true, 5},
        {"pausing", true, Team::kHalted, 3000, false, false, false, true, Team::kHalted},
        {"the vehicle's unit moves", true, Team::kHalted, 0, true, false, false, true, Team::kHalted},
        {"the vehicle's unit holds", true, Team::kHalted, 0, true, true, false, true, Team::kDismounting},
        {"its own vehicle", true, Team::kHalted, 0, false, false, true, true, Team::kHalted},
        {"on foot", true, Team::kHalted, 0, false, false, false, false, Team::kHalted},
    };
    for (const auto& c : cases) {
        team = new Team;
        team->SetActive(true);
        auto* owner = new Team;
        owner->SetActive(true);
        Vehicle ride;
        ride.commandingUnit = c.ownVehicle ? static_cast<Unit*>(team) : owner;
        Soldier* man = AddMan();
        man->vehicle = c.aboard ? &ride : nullptr;
        if (c.waypoints) team->waypoints = {ToLocation(3, 5)};
        team->state = c.status;
        team->pause = c.pause;
        if (c.ownerMoves) owner->waypoints = {ToLocation(4, 5)};
        // A dismounting team's route waits.
        if (c.ownerHolds) owner->state = Team::kDismounting;
        team->CheckBoarding();
        EXPECT_EQ(team->state, c.expectedStatus) << c.name;
        man->vehicle = nullptr;
        ride.commandingUnit = nullptr;
    }
}

}  // namespace
