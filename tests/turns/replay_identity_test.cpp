// Replay identity: a minute computed on the fakes, whose objects log every
// change they make (a soldier's value, a soldier put out of play, an IED
// spent, a team's value), replays to exactly the states the computation had.
// States are compared as bytes: every object's state record, in the lists
// it stands in. Checked at the turn start, after every step while playing at
// the clock's pace, at every 5 s and at every step that changed something by
// one forward seek from the turn start and by one seek back from the end,
// and at the end of random seeks back and forth.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/TestEvents.h"
#include "support/TurnTestWorld.h"
#include "support/TurnWorldEvents.h"
#include "turns/EventLog.h"

namespace {

using namespace turn_test;

using Bytes = std::vector<std::uint8_t>;

// Every object's state record, in the lists it stands in.
Bytes WorldState(Battle& battle) {
    const BattleRecordHooks& h = gBattleRecordHooks;
    MemoryStream out(4096);
    BattleLists& l = battle.lists;
    for (const BattleList<Soldier>* list : {&l.soldiers, &l.removedSoldiers}) {
        out.WriteU32(static_cast<std::uint32_t>(list->Size()));
        for (Soldier* o : *list) h.soldiers.writeState(out, *o);
    }
    for (const BattleList<Ied>* list : {&l.armedIeds, &l.spentIeds}) {
        out.WriteU32(static_cast<std::uint32_t>(list->Size()));
        for (Ied* o : *list) h.ieds.writeState(out, *o);
    }
    for (Team* o : l.teams) h.teams.writeState(out, *o);
    for (Squad* o : l.squads) h.squads.writeState(out, *o);
    for (WeaponMount* o : l.activeMounts) h.mounts.writeState(out, *o);
    return Bytes(out.Data(), out.Data() + out.Position());
}

// The states after each step, by the step's game time, and the steps that
// changed something.
std::map<std::uint32_t, Bytes> gComputed;
std::vector<std::uint32_t> gChangeSteps;

// The changer: each step it may change the world, and it logs what it did.
struct ChangingTeam : StateTeam {
    SnapshotWorld* world = nullptr;
    int steps = 0;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents()) return;
        const std::uint32_t now = GameTimeNow();
        const int step = steps++;
        bool changed = false;
        if (step % 7 == 3) {
            StateSoldier* soldier = world->soldiers[step % 2];
            soldier->value += RandomDraw() % 5 + 1;
            PostEvent(new SetValueEvent(now, kSoldierObject, soldier->Id(), soldier->value));
            changed = true;
        }
        if (step == 400) {
            world->soldiers[1]->SetActive(false);
            PostEvent(new SetActiveEvent(now, kSoldierObject, world->soldiers[1]->Id(), false));
            changed = true;
        }
        if (step == 800) {
            world->ied->SetArmed(false);
            PostEvent(new SetActiveEvent(now, kIedObject, world->ied->Id(), false));
            changed = true;
        }
        if (step == 1000) {
            world->team->value = 777;
            PostEvent(new SetValueEvent(now, kTeamObject, world->team->Id(), 777));
            changed = true;
        }
        if (changed) gChangeSteps.push_back(now);
    }
};

// Steps after the units: it takes the state the step left.
struct RecordingVehicle : StateVehicle {
    void Update(std::uint32_t /*ms*/) override {
        if (Battle::RecordsEvents()) gComputed[GameTimeNow()] = WorldState(*gBattle);
    }
};

std::int32_t FirstRow(bool action, std::int32_t replayKind) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if ((kBattlePhases[i].isActionPhase != 0) == action && kBattlePhases[i].replayKind == replayKind) return i;
    }
    return -1;
}

class ReplayIdentityTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kStart = 60000;
    static constexpr std::uint32_t kEnd = 120000;

    void SetUp() override {
        gComputed.clear();
        gChangeSteps.clear();
        ClearIdRegistries();
        ClearEventLog();
        RegisterTestEventKinds();
        RegisterEventKind<SetValueEvent>();
        RegisterEventKind<SetActiveEvent>();
        ResetBattleRecordHooks();
        InstallStateHooks();
        host.playMode = PhasePlayMode::kHotSeat;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        world = std::make_unique<SnapshotWorld>(*battle);
        auto* changer = new ChangingTeam;
        changer->world = world.get();
        changer->SetActive(true);
        battle->AddVehicle(new RecordingVehicle);
        SeedRandom(5150);
        battle->EnterPhase(FirstRow(true, 0));
        environment.SetGameTime(kStart);
        battle->ComputeActionPhase();
        computedEnd = WorldState(*battle);
        battle->EnterPhase(FirstRow(false, 1));
    }
    void TearDown() override {
        world.reset();
        battle.reset();
        ClearEventLog();
        ForgetTestEventKinds();
        ResetBattleRecordHooks();
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }
    // The checkpoints: every 5 s and every step that changed something.
    std::vector<std::uint32_t> Checkpoints() const {
        std::vector<std::uint32_t> times;
        for (std::uint32_t t = kStart; t <= kEnd; t += 5000) times.push_back(t);
        times.insert(times.end(), gChangeSteps.begin(), gChangeSteps.end());
        return times;
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<SnapshotWorld> world;
    Bytes computedEnd;
};

TEST_F(ReplayIdentityTest, TheSnapshotReadBackWritesItsStoredBytes) {
    const Bytes stored(battle->snapshotStream.Data(), battle->snapshotStream.Data() + battle->snapshotStream.Size());
    ASSERT_TRUE(battle->RestoreSnapshot());
    MemoryStream& stream = battle->snapshotStream;
    stream.Seek(0, 0);
    battle->WriteSnapshot();
    EXPECT_EQ(Bytes(stream.Data(), stream.Data() + stream.Size()), stored);
}

TEST_F(ReplayIdentityTest, PlayingAtTheClocksPaceGivesEveryStepsState) {
    ASSERT_EQ(gComputed.size(), 1201u);
    ASSERT_GE(gChangeSteps.size(), 100u);
    battle->SeekToTurnStart();
    EXPECT_EQ(WorldState(*battle), gComputed.at(kStart)) << "the turn start";
    for (std::uint32_t t = kStart + 50; t <= kEnd; t += 50) {
        environment.SetGameTime(t);
        battle->PlayBackEventsTo(t, false);
        ASSERT_EQ(WorldState(*battle), gComputed.at(t)) << "at " << t;
    }
    EXPECT_EQ(WorldState(*battle), computedEnd);
}

TEST_F(ReplayIdentityTest, OneForwardSeekAndOneSeekBackFromTheEndGiveTheComputedState) {
    for (std::uint32_t t : Checkpoints()) {
        SCOPED_TRACE(t);
        battle->SeekToTurnStart();
        battle->SeekTo(t);
        EXPECT_EQ(WorldState(*battle), gComputed.at(t)) << "forward from the turn start";
        battle->SeekTo(kEnd);
        EXPECT_EQ(WorldState(*battle), computedEnd);
        battle->SeekTo(t);
        EXPECT_EQ(WorldState(*battle), gComputed.at(t)) << "back from the end";
    }
}

TEST_F(ReplayIdentityTest, RandomSeeksBackAndForthThenPlayToTheEndGiveTheEndState) {
    std::uint32_t state = 12345;
    for (int i = 0; i < 60; ++i) {
        state = state * 1103515245u + 12345u;
        const std::uint32_t t = kStart + (state >> 8) % (kEnd - kStart + 1);
        battle->SeekTo(t);
        const std::uint32_t step = kStart + (t - kStart) / 50 * 50;
        ASSERT_EQ(WorldState(*battle), gComputed.at(step)) << "at " << t;
    }
    battle->SeekTo(kEnd);
    EXPECT_EQ(WorldState(*battle), computedEnd);
}

}  // namespace
