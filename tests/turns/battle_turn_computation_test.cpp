// Computing a turn's minute: the steps and their game times from a turn
// start at 1 ms and at a whole minute, the final states at the turn end, the
// clock stopped and the camera calm afterwards; a turn-file move computed
// under the action row 40 and then hidden; and the same seed with the same
// injected clocks computing the same event log byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "battle/ScheduledJob.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/TestEvents.h"
#include "support/TurnTestWorld.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"

namespace {

using namespace turn_test;

// Where each step found the clock and the row.
struct Step {
    std::uint32_t time;
    std::int32_t row;
    std::uint32_t ms;
};
std::vector<Step> gSteps;

// A team whose tick is the step double: it records the step, and while the
// gate is open it draws from the generator and logs what it drew.
struct SteppedTeam : StateTeam {
    void Tick(std::uint32_t ms) override {
        gSteps.push_back({GameTimeNow(), gBattle->Phase(), ms});
        if (!Battle::RecordsEvents()) return;
        PostEvent(new NoteEvent(GameTimeNow(), static_cast<std::uint16_t>(RandomDraw())));
    }
};

// A sliced job that logs the time each slice leaves it and never finishes.
struct SlicedJob : ScheduledJob {
    SlicedJob() : ScheduledJob(1) {}
    bool Run(std::int32_t msLeft, bool /*resuming*/) override {
        PostEvent(new LevelEvent(GameTimeNow(), static_cast<std::uint8_t>(msLeft & 3)));
        return false;
    }
    void Abort() override {}
};

struct Probe : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t time) override {
        posted.push_back(std::to_string(type) + " " + std::to_string(objectId) + "@" + std::to_string(time));
    }
    std::vector<std::string> posted;
};

// The row a turn is computed in when it is not a turn file: the first
// action row of the table.
std::int32_t FirstActionRow() {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].isActionPhase != 0) return i;
    }
    return -1;
}

std::vector<std::uint8_t> Bytes(MemoryStream& stream) {
    const std::uint8_t* data = stream.Data();
    return std::vector<std::uint8_t>(data, data + stream.Size());
}

struct TurnComputationTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    Probe probe;
    std::unique_ptr<Battle> battle;
    SteppedTeam* team = nullptr;

    void SetUp() override {
        gSteps.clear();
        ClearIdRegistries();
        ResetRandom();
        ClearEventLog();
        RegisterTestEventKinds();
        UseEmptyRecordDoubles();
        InstallStateHooks();
        SetEventPostingProbe(&probe);
        host.playMode = PhasePlayMode::kHotSeat;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        battle->SetPhaseRow(FirstActionRow());
        team = new SteppedTeam;
        team->SetActive(true);
        // Its coming into play is logged (an action row): no part of a minute.
        ClearEventLog();
    }
    void TearDown() override {
        battle.reset();
        ClearEventLog();
        ForgetTestEventKinds();
        SetEventPostingProbe(nullptr);
        UseProgramRecords();
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }
};

TEST_F(TurnComputationTest, StepsRunAtTheTurnStartEvery50MsAndAtTheTurnEnd) {
    const struct {
        std::uint32_t start, end;
        std::uint32_t last;  // the last step before the end
    } cases[] = {{1, 60000, 59951}, {60000, 120000, 119950}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        gSteps.clear();
        environment.SetGameTime(c.start);
        environment.SetClockRunning(true);
        battle->ComputeActionPhase();
        ASSERT_EQ(gSteps.size(), 1201u);
        EXPECT_EQ(gSteps.front().time, c.start);
        EXPECT_EQ(gSteps[1].time, c.start + 50);
        EXPECT_EQ(gSteps[1199].time, c.last);
        EXPECT_EQ(gSteps.back().time, c.end);
        for (const Step& step : gSteps) EXPECT_EQ(step.ms, 50u) << "every step moves the world by 50 ms";
        EXPECT_EQ(battle->turnStart, c.start);
        EXPECT_EQ(battle->turnEnd, c.end);
        EXPECT_EQ(environment.GameTime(), c.end);
        EXPECT_FALSE(environment.ClockRunning());
        battle->snapshotStream.Seek(0, 0);
        battle->snapshotStream.Truncate();
    }
}

TEST_F(TurnComputationTest, TheMinuteEndsWithItsFinalStatesAndACalmCamera) {
    battle->cameraShake.RaiseAmplitude(2.0f);
    battle->cameraShake.active = 1;
    environment.SetGameTime(60000);
    battle->ComputeActionPhase();
    EXPECT_EQ(battle->cameraShake.active, 0);
    EXPECT_EQ(battle->cameraShake.amplitude, 0.0f);
    // The team's final states, at the end and after every step's events.
    const std::string id = std::to_string(team->Id());
    EXPECT_EQ(probe.posted, (std::vector<std::string>{"11 " + id + "@120000", "12 " + id + "@120000",
                                                     "93 " + id + "@120000"}));
    ASSERT_FALSE(gEventLog.Empty());
    EXPECT_EQ(gEventLog.Back()->time, 120000u);
    EXPECT_EQ(environment.FrameStep(), 50u) << "the next frame counts one step";
}

TEST_F(TurnComputationTest, ATurnFileMoveIsComputedUnderRow40AndThenHidden) {
    const std::int32_t ordersRow = Battle::kTurnFileSide0Phase;
    battle->SetPhaseRow(ordersRow);
    environment.SetGameTime(60000);
    battle->ComputeTurnForFile();
    ASSERT_EQ(gSteps.size(), 1201u);
    for (const Step& step : gSteps) EXPECT_EQ(step.row, Battle::kTurnFileComputePhase);
    EXPECT_EQ(battle->Phase(), ordersRow);
    EXPECT_TRUE(battle->quiet);
    EXPECT_EQ(gEventLog.Size(), 1201u) << "row 40 records every step";
}

// One computed minute of a battle made from the seed: the event log, the
// snapshot and the reported kinds, as bytes and text.
struct ComputedMinute {
    std::vector<std::uint8_t> log;
    std::vector<std::uint8_t> snapshot;
    std::vector<std::string> posted;
};

ComputedMinute ComputeMinute(std::uint32_t seed) {
    OsFakeBackend fake;
    // The scheduler's slices read this clock, which runs on by itself.
    FakeClock clock;
    clock.msPerCounterRead = 3;
    Environment environment{nullptr};
    FakeBattleHost host;
    host.playMode = PhasePlayMode::kHotSeat;
    Probe probe;
    SetEventPostingProbe(&probe);
    ClearIdRegistries();
    ClearEventLog();
    ComputedMinute minute;
    {
        Battle battle(Battle::kLoadedPhase);
        battle.SetPhaseRow(FirstActionRow());
        SeedRandom(seed);
        for (int i = 0; i < 3; ++i) (new SteppedTeam)->SetActive(true);
        SlicedJob job;
        battle.jobScheduler.Add(&job);
        environment.SetGameTime(1);
        environment.SetClockRunning(true);
        battle.ComputeActionPhase();
        battle.jobScheduler.Remove(&job);
        MemoryStream out(65536);
        WriteEventLog(out);
        minute.log = Bytes(out);
        minute.snapshot = Bytes(battle.snapshotStream);
        ClearEventLog();
    }
    minute.posted = probe.posted;
    SetEventPostingProbe(nullptr);
    ClearIdRegistries();
    return minute;
}

TEST(TurnComputationRuns, TheSameSeedAndClocksComputeTheSameMinuteByteForByte) {
    RegisterTestEventKinds();
    UseEmptyRecordDoubles();
    InstallStateHooks();
    const ComputedMinute first = ComputeMinute(9001);
    const ComputedMinute second = ComputeMinute(9001);
    EXPECT_GT(first.log.size(), 3u * 1201u * 5u);
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.snapshot, second.snapshot);
    EXPECT_EQ(first.posted, second.posted);
    EXPECT_NE(ComputeMinute(9002).log, first.log) << "the log depends on the draws";
    ForgetTestEventKinds();
    UseProgramRecords();
    ResetRandom();
    gBattle = nullptr;
}

}  // namespace
