// The soldier's replication step: the first step records everything, each
// quantity is recorded again only when it changed and its interval for the
// soldier's audience has passed, a resting soldier is confirmed once, a
// rider's moves come from his vehicle, the local side's actions stay home in
// network play, the weapons are stamped a millisecond early off the minute,
// the minute's snapshot keeps its phase; and the safe forms around the
// applies: values out of range change nothing, and a host takes a joiner's
// soldier events only for the joiner's own soldiers.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "soldier/SoldierReplication.h"
#include "support/EventRecords.h"
#include "support/FakeBattleHost.h"
#include "support/PhaseRows.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/GameEvent.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

using event_records::Bytes;
using event_records::RecordOf;

std::int32_t TypeOf(GameEvent& event) { return RecordOf(event)[0]; }

// The log's events of one kind, by their time stamps.
std::vector<std::uint32_t> TimesOf(std::int32_t type) {
    std::vector<std::uint32_t> times;
    for (GameEvent* e : gEventLog) {
        if (TypeOf(*e) == type) times.push_back(e->time);
    }
    return times;
}

// How many events of each kind the log holds.
std::map<std::int32_t, int> KindsLogged() {
    std::map<std::int32_t, int> kinds;
    for (GameEvent* e : gEventLog) ++kinds[TypeOf(*e)];
    return kinds;
}

bool gKnown = false;
bool KnownByTest(const Soldier&) { return gKnown; }

// A battle in a phase that records at 70,000 ms and a soldier of side 0
// standing at (10, 10, 0) with a rifle; the local side is 0.
class SoldierReplicationTest : public ::testing::Test {
protected:
    SoldierReplicationTest() {
        environment = std::make_unique<Environment>(nullptr);
        ClearIdRegistries();
        RegisterSoldierEventKinds();
        RegisterSoldierItemEventKinds();
        InitEventPools();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        battle->SetPhaseRow(FindActionRow());
        At(70000);
        soldier = new Soldier;
        soldier->SetActive(true);
        soldier->position = Vector3{10.0f, 10.0f, 0.0f};
        rifle = new Weapon;
        soldier->weapons[0] = rifle;
        gKnown = false;
        Soldier::SetOpponentKnowledgeQuery(&KnownByTest);
    }
    ~SoldierReplicationTest() override {
        Soldier::SetOpponentKnowledgeQuery(nullptr);
        ClearEventLog();
        battle.reset();
        gBattle = nullptr;
        ResetEventPools();
        ForgetEventReaders();
        ClearIdRegistries();
        environment.reset();
    }
    void At(std::uint32_t t) { environment->SetGameTime(t); }
    void Network(std::int32_t side, bool known) {
        host.playMode = PhasePlayMode::kNetwork;
        soldier->side = side;
        gKnown = known;
    }
    // Steps of 50 ms from the time given to the end, each changing him first.
    template <class Change>
    void StepEvery50(std::uint32_t from, std::uint32_t to, Change change) {
        for (std::uint32_t t = from; t <= to; t += 50) {
            At(t);
            change(t);
            soldier->RecordState();
        }
    }

    OsFakeBackend fake;
    FakeBattleHost host;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    Soldier* soldier = nullptr;
    Weapon* rifle = nullptr;
};

TEST_F(SoldierReplicationTest, TheFirstStepRecordsEveryValueForItsAudience) {
    const struct {
        const char* name;
        bool network;
        std::int32_t side;
        std::map<std::int32_t, int> kinds;
    } cases[] = {
        {"outside network play", false, 0, {{14, 1}, {15, 1}, {21, 1}, {22, 1}, {24, 1}, {25, 1}, {86, 1}}},
        {"the local side in network play", true, 0, {{14, 1}, {15, 1}, {21, 1}, {23, 1}, {24, 1}, {25, 1}, {86, 1}}},
        {"the other side in network play", true, 1,
         {{14, 1}, {15, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {86, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEventLog();
        soldier->sent = SoldierSentState{};
        host.playMode = c.network ? PhasePlayMode::kNetwork : PhasePlayMode::kHotSeat;
        soldier->side = c.side;
        // (The snapshot's minute has not come.)
        soldier->minuteTimer.Start(60000);
        soldier->RecordState();
        EXPECT_EQ(KindsLogged(), c.kinds);
        ClearEventLog();
        At(GameTimeNow() + 5000);
        soldier->RecordState();
        EXPECT_EQ(KindsLogged(), (std::map<std::int32_t, int>{{14, 1}})) << "only his place confirmed at rest";
        ClearEventLog();
        At(GameTimeNow() + 5000);
        soldier->RecordState();
        EXPECT_TRUE(gEventLog.Empty()) << "nothing changed since";
        At(70000);
    }
}

TEST_F(SoldierReplicationTest, AWalkerIsRecordedByTheIntervalAndOnceMoreWhereHeComesToRest) {
    // He walks 0.1 m a step until 71,000 ms, then stands.
    StepEvery50(70000, 74000, [&](std::uint32_t t) {
        if (t > 70000 && t <= 71000) soldier->position.x += 0.1f;
    });
    std::vector<std::uint32_t> expected;
    for (std::uint32_t t = 70000; t <= 71000; t += 100) expected.push_back(t);
    expected.push_back(71100);
    EXPECT_EQ(TimesOf(14), expected) << "every 100 ms while he walks, once where he stopped, then never";
    EXPECT_EQ(soldier->sent.restPosition, soldier->position);
}

TEST_F(SoldierReplicationTest, PositionsAndHeadingsKeepToTheIntervalsOfTheirAudience) {
    const struct {
        const char* name;
        bool network;
        std::int32_t side;
        bool known;
        std::uint32_t position, heading;
    } cases[] = {
        {"outside network play", false, 0, false, 100, 50},
        {"the other side", true, 1, false, 400, 100},
        {"the local side, known to the opponent", true, 0, true, 800, 300},
        {"the local side, unknown to the opponent", true, 0, false, 3000, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEventLog();
        soldier->sent = SoldierSentState{};
        host.playMode = c.network ? PhasePlayMode::kNetwork : PhasePlayMode::kHotSeat;
        soldier->side = c.side;
        gKnown = c.known;
        float heading = 0.0f;
        StepEvery50(70000, 79000, [&](std::uint32_t) {
            soldier->position.y += 0.05f;
            heading += 0.01f;
            soldier->SetHeading(heading);
        });
        for (const auto& [type, interval] : {std::pair{14, c.position}, std::pair{15, c.heading}}) {
            const std::vector<std::uint32_t> times = TimesOf(type);
            ASSERT_GE(times.size(), 2u) << type;
            for (std::size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], interval) << type;
        }
        At(70000);
    }
}

TEST_F(SoldierReplicationTest, OutsideNetworkPlayATurningSoldierPostsAtMostOneHeadingEvery40Ms) {
    float heading = 0.0f;
    for (std::uint32_t t = 70000; t <= 70400; t += 10) {
        At(t);
        heading += 0.02f;
        soldier->SetHeading(heading);
        soldier->RecordState();
    }
    const std::vector<std::uint32_t> times = TimesOf(15);
    EXPECT_EQ(times, (std::vector<std::uint32_t>{70000, 70040, 70080, 70120, 70160, 70200, 70240, 70280, 70320,
                                                 70360, 70400}));
    // He keeps the facing the record gives, exactly as a replay sets it.
    EXPECT_EQ(soldier->orientation, SoldierHeadingFacing(soldier->Heading(true)));
}

TEST_F(SoldierReplicationTest, InNetworkPlayTheLocalSidesActionChangesStayHome) {
    for (const std::int32_t side : {0, 1}) {
        SCOPED_TRACE(side);
        ClearEventLog();
        soldier->sent = SoldierSentState{};
        Network(side, true);
        soldier->RecordState();
        soldier->SetActionQuietly(13);
        At(GameTimeNow() + 50);
        soldier->RecordState();
        EXPECT_EQ(TimesOf(22).size(), side == 0 ? 0u : 2u);
        EXPECT_EQ(soldier->sent.action, 13) << "recorded either way";
        soldier->SetActionQuietly(0);
    }
}

TEST_F(SoldierReplicationTest, AWeaponChangeOnTheMinuteKeepsItsStampAndOffItComesAMillisecondEarly) {
    soldier->RecordState();
    Weapon* pistol = new Weapon;
    for (const auto& [now, stamp] : {std::pair{120000u, 120000u}, std::pair{120001u, 120000u}}) {
        SCOPED_TRACE(now);
        ClearEventLog();
        soldier->weapons[0] = soldier->weapons[0] == rifle ? pistol : rifle;
        At(now);
        soldier->RecordState();
        EXPECT_EQ(TimesOf(86), std::vector<std::uint32_t>{stamp});
    }
}

TEST_F(SoldierReplicationTest, ARiderPostsNoMovesOfHisOwnAndHisVehicleCarriesHisRecords) {
    auto* carrierVehicle = new Vehicle;
    battle->AddVehicle(carrierVehicle);
    soldier->vehicle = carrierVehicle;
    soldier->carrier = carrierVehicle;
    // Crew: his figure shows in his position (it has a pose).
    carrierVehicle->positions.emplace_back();
    VehiclePosition& seat = carrierVehicle->positions.back();
    seat.occupant = soldier;
    seat.lastPose = 14;
    soldier->RecordState();
    EXPECT_TRUE(TimesOf(14).empty()) << "a rider's own step records no position";
    EXPECT_EQ(TimesOf(25).size(), 1u);
    // As crew outside network play every move of the vehicle is recorded.
    ClearEventLog();
    for (std::uint32_t t = 70000; t <= 70200; t += 50) {
        At(t);
        carrierVehicle->position.x += 1.0f;
        soldier->FollowCarrier();
        soldier->RecordState();
    }
    EXPECT_EQ(TimesOf(14).size(), 5u);
    EXPECT_EQ(soldier->position, carrierVehicle->position);
    // A passenger (hidden inside) keeps the passengers' interval.
    ClearEventLog();
    carrierVehicle->positions.back().lastPose = 0;
    for (std::uint32_t t = 70250; t <= 70450; t += 50) {
        At(t);
        carrierVehicle->position.x += 1.0f;
        soldier->FollowCarrier();
    }
    EXPECT_EQ(TimesOf(14), (std::vector<std::uint32_t>{70300, 70400}));
    soldier->vehicle = nullptr;
    soldier->carrier = nullptr;
}

TEST_F(SoldierReplicationTest, PostureGoesToThePeerOnlyWithinItsInterval) {
    // Outside network play the motion events carry it.
    soldier->RecordState();
    soldier->posture = 2;
    At(70050);
    soldier->RecordState();
    EXPECT_TRUE(TimesOf(23).empty());
    for (const auto& [side, least] : {std::pair{0, 3000u}, std::pair{1, 50u}}) {
        SCOPED_TRACE(side);
        ClearEventLog();
        soldier->sent = SoldierSentState{};
        Network(side, true);
        StepEvery50(80000, 84000, [&](std::uint32_t t) { soldier->posture = (t / 50) % 3; });
        const std::vector<std::uint32_t> times = TimesOf(23);
        ASSERT_GE(times.size(), 2u);
        for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], least);
    }
}

TEST_F(SoldierReplicationTest, InNetworkPlayTheMinutesSnapshotKeepsItsPhase) {
    Network(0, true);
    At(70000);
    soldier->minuteTimer.Start(60000);
    soldier->minuteTimer.due = 70120;
    StepEvery50(70000, 200200, [](std::uint32_t) {});
    EXPECT_EQ(TimesOf(28), (std::vector<std::uint32_t>{70150, 130150, 190150}));
    // The record is his snapshot, which reads back onto him.
    for (GameEvent* e : gEventLog) {
        if (auto* snapshot = dynamic_cast<SoldierSnapshotEvent*>(e)) {
            std::int16_t id = 0;
            ASSERT_TRUE(snapshot->state->ReadI16(id));
            EXPECT_EQ(id, soldier->Id());
            snapshot->state->Seek(0, 0);
            EXPECT_TRUE(Soldier::ReadSnapshotMessage(*snapshot->state, Soldier::kRecordVersion, false));
        }
    }
    // Outside network play there is none.
    ClearEventLog();
    host.playMode = PhasePlayMode::kHotSeat;
    StepEvery50(200250, 270000, [](std::uint32_t) {});
    EXPECT_TRUE(TimesOf(28).empty());
}

TEST_F(SoldierReplicationTest, APhaseThatDoesNotRecordPostsNothingButKeepsTheCopies) {
    battle->SetPhaseRow(FindReplayRow());
    ASSERT_FALSE(Battle::RecordsEvents());
    for (std::uint32_t t : {70000u, 70500u}) {
        At(t);
        soldier->RecordState();
    }
    EXPECT_TRUE(gEventLog.Empty());
    EXPECT_EQ(soldier->sent.primary, rifle);
    battle->SetPhaseRow(FindActionRow());
    At(75000);
    soldier->RecordState();
    EXPECT_TRUE(gEventLog.Empty()) << "what was recorded unlogged is not logged later";
}

// ---- the applies ----

TEST_F(SoldierReplicationTest, AnEventWithAValueOutOfRangeChangesNothing) {
    Weapon* pistol = new Weapon;
    soldier->posture = 1;
    soldier->woundLevel = 1;
    soldier->exertion = 7;
    const std::int32_t id = soldier->Id();
    const std::int32_t twice[3] = {pistol->Id(), pistol->Id(), 0};
    SoldierMotionCommand command;
    std::vector<std::unique_ptr<GameEvent>> events;
    events.emplace_back(new SoldierPostureEvent(70000, id, 9));
    events.emplace_back(new SoldierPostureEvent(70000, id, -1));
    events.emplace_back(new SoldierMotionEvent(70000, id, 7, command));
    events.emplace_back(new SoldierWoundEvent(70000, id, 4, 70000));
    events.emplace_back(new SoldierWoundEvent(70000, id, -2, 70000));
    events.emplace_back(new SoldierActionEvent(70000, id, 100000));
    events.emplace_back(new SoldierExertionEvent(70000, id, -5));
    events.emplace_back(new SoldierWeaponsEvent(70000, id, twice));
    for (auto& event : events) {
        SCOPED_TRACE(TypeOf(*event));
        event->Apply();
        EXPECT_EQ(soldier->posture, 1);
        EXPECT_EQ(soldier->woundLevel, 1);
        EXPECT_EQ(soldier->casualtyTime, 0u);
        EXPECT_EQ(soldier->exertion, 7);
        EXPECT_EQ(soldier->weapons[0], rifle);
        EXPECT_EQ(soldier->weapons[1], nullptr);
        EXPECT_EQ(pistol->holder, nullptr);
    }
}

// A joiner's batch as the host takes it: the events for his soldiers join
// the log, those for the host's soldiers (their own events, a state record
// naming one inside, a status icon) are dropped.
TEST_F(SoldierReplicationTest, AJoinersEventForAHostSideSoldierChangesNothing) {
    auto* joinerSoldier = new Soldier;
    joinerSoldier->SetActive(true);
    joinerSoldier->side = 1;
    soldier->side = 0;
    host.playMode = PhasePlayMode::kNetwork;
    host.networkHost = true;
    // A state record whose header names the joiner's soldier and whose own
    // id names the host's.
    auto disguised = std::make_unique<MemoryStream>(64);
    soldier->WriteSnapshot(*disguised);
    disguised->CutAndRewind();
    std::vector<std::unique_ptr<GameEvent>> sent;
    sent.emplace_back(new SoldierPostureEvent(0, soldier->Id(), 2));
    sent.emplace_back(new SoldierPostureEvent(0, joinerSoldier->Id(), 2));
    sent.emplace_back(new SoldierWoundEvent(0, soldier->Id(), 3, 1));
    sent.emplace_back(new SoldierSnapshotEvent(0, joinerSoldier->Id(), std::move(disguised)));
    sent.emplace_back(new SoldierExertionEvent(0, 999, 4));
    MemoryStream batch(1024);
    batch.WriteU8(0x01);
    batch.WriteU16(0x2000);
    {
        CommonEventTimeScope common(0x12000);
        batch.WriteU32(static_cast<std::uint32_t>(sent.size()));
        for (auto& e : sent) e->Write(batch);
    }
    batch.CutAndRewind();
    ClearEventLog();
    ASSERT_TRUE(battle->OnEventBatch(batch, false, 1));
    ASSERT_EQ(gEventLog.Size(), 1u) << "only the joiner's own soldier's posture";
    auto* kept = dynamic_cast<SoldierPostureEvent*>(gEventLog[0]);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->soldier, joinerSoldier->Id());
    for (GameEvent* e : gEventLog) e->Apply();
    EXPECT_EQ(soldier->posture, 0);
    EXPECT_EQ(soldier->woundLevel, 0);
    EXPECT_EQ(joinerSoldier->posture, 2);
    // A joiner takes his host's word for every soldier.
    ClearEventLog();
    host.networkHost = false;
    batch.Seek(0, 0);
    ASSERT_TRUE(battle->OnEventBatch(batch, false, 0));
    EXPECT_EQ(gEventLog.Size(), sent.size());
}

}  // namespace
