// Replaying a computed turn: seeks held to the turn, a seek to the current
// time that applies nothing yet restarts the frame clock, equal times in log
// order and the cursor's own time applied once, windows before the turn
// start applying nothing, the first window applying events of 0 ms, the
// live playback of a joined machine, the playback target that presentation
// events read, the end of the replay keeping or clearing the turn, putting
// the units' memberships right and turning pending end requests into effect, the replay copies, the spent
// casings stepped from their ejection and taken back by their pool once on
// the ground, and the soldiers' figures at rest after a seek back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/DebrisBurst.h"
#include "battle/IdRegistry.h"
#include "battle/ObjectPool.h"
#include "combat/SpentCasing.h"
#include "hud/CommandPanel.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/TestEvents.h"
#include "support/TurnTestWorld.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/ReplayCopies.h"
#include "unit/Team.h"

namespace {

using namespace turn_test;

// What the playback target was when each note was applied.
std::vector<std::uint32_t> gTargets;

// A note that also records the playback target and the game time it was
// applied at.
class TargetNoteEvent final : public GameEvent {
public:
    static constexpr int kType = 3;
    TargetNoteEvent(std::uint32_t time, std::uint16_t value) : GameEvent(time), value(value) {}
    explicit TargetNoteEvent(EventSource& source) : GameEvent(source) { ReadEventField(source, value); }
    void Write(Stream& stream) override {
        stream.WriteU8(kType);
        GameEvent::Write(stream);
        stream.WriteU16(value);
    }
    void Apply() override {
        gTargets.push_back(gPlaybackTargetTime);
        gAppliedTestEvents.push_back({kType, gEnvironment->GameTime(), value});
    }
    std::uint16_t value;
};

// A debris burst that counts what it was advanced by.
struct CountingBurst : DebrisBurst {
    CountingBurst() : DebrisBurst(0, 0.0f, Vector3{}) { endTime = static_cast<std::uint32_t>(createdTime) + 1000000; }
    void Step(std::uint32_t ms) override {
        advanced += ms;
        DebrisBurst::Step(ms);
    }
    std::uint32_t advanced = 0;
};

std::int32_t FindRow(std::int32_t replayKind, std::int32_t worldMode) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].replayKind == replayKind && (worldMode < 0 || kBattlePhases[i].worldMode == worldMode)) {
            return i;
        }
    }
    return -1;
}

struct BattleReplayTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<SnapshotWorld> world;

    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        ClearEventLog();
        RegisterTestEventKinds();
        RegisterEventKind<TargetNoteEvent>();
        UseEmptyRecordDoubles();
        InstallStateHooks();
        gTargets.clear();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        world = std::make_unique<SnapshotWorld>(*battle);
        battle->SetPhaseRow(FindRow(1, -1));
        // A turn from 60,000 to 120,000 ms, its snapshot taken at the start.
        environment.SetGameTime(60000);
        battle->turnStart = 60000;
        battle->turnEnd = 120000;
        battle->WriteSnapshot();
    }
    void TearDown() override {
        world.reset();
        battle.reset();
        ClearEventLog();
        ForgetTestEventKinds();
        UseProgramRecords();
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }
    void Log(std::uint32_t time, std::uint16_t value) { PostEvent(new TargetNoteEvent(time, value)); }
    std::vector<std::uint32_t> AppliedValues() const {
        std::vector<std::uint32_t> values;
        for (const AppliedTestEvent& e : gAppliedTestEvents) values.push_back(e.value);
        return values;
    }
};

TEST_F(BattleReplayTest, SeeksAreHeldToTheTurnAndBackwardOnesRestoreTheSnapshot) {
    const struct {
        const char* name;
        std::uint32_t from;
        std::int32_t delta;
        std::uint32_t to;
        bool restored;
        bool clockRuns;
    } cases[] = {
        {"back past the start", 62000, -5000, 60000, true, true},
        {"forward past the end", 110000, 20000, 120000, false, false},
        {"back by 5 s", 90000, -5000, 85000, true, true},
        {"forward by 10 s", 90000, 10000, 100000, false, true},
        {"back from before the start", 30000, -5000, 60000, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        environment.SetGameTime(c.from);
        environment.SetClockRunning(true);
        battle->replayCursor = c.from;
        world->soldiers[0]->value = 99;
        battle->SeekBy(c.delta);
        EXPECT_EQ(environment.GameTime(), c.to);
        EXPECT_EQ(world->soldiers[0]->value, c.restored ? 11 : 99);
        EXPECT_EQ(environment.ClockRunning(), c.clockRuns);
        EXPECT_EQ(environment.FrameStep(), 0u);
    }
}

TEST_F(BattleReplayTest, ASeekToTheCurrentTimeAppliesNothingButRestartsTheFrameClock) {
    Log(60000, 1);
    environment.SetGameTime(70000);
    battle->replayCursor = 70000;
    environment.RestartFrameClock(50);
    world->soldiers[0]->value = 99;
    battle->SeekTo(70000);
    EXPECT_TRUE(gAppliedTestEvents.empty());
    EXPECT_EQ(world->soldiers[0]->value, 99);
    EXPECT_EQ(environment.FrameStep(), 0u);
}

TEST_F(BattleReplayTest, EqualTimesApplyInLogOrderAndTheCursorsOwnTimeOnlyOnce) {
    Log(60000, 1);
    Log(60500, 2);
    Log(60500, 3);
    Log(61000, 4);
    Log(61000, 5);
    Log(61200, 6);
    battle->replayCursor = 60000;  // the turn start's events are applied
    battle->PlayBackEventsTo(61000, false);
    EXPECT_EQ(AppliedValues(), (std::vector<std::uint32_t>{2, 3, 4, 5}));
    battle->PlayBackEventsTo(61200, false);
    EXPECT_EQ(AppliedValues(), (std::vector<std::uint32_t>{2, 3, 4, 5, 6}));
    // Each event was applied at its own game time.
    EXPECT_EQ(gAppliedTestEvents[0].time, 60500u);
    EXPECT_EQ(gAppliedTestEvents[2].time, 61000u);
    EXPECT_EQ(environment.GameTime(), 61200u);
}

TEST_F(BattleReplayTest, AfterARewindWindowsBeforeTheTurnStartApplyAndAdvanceNothing) {
    auto* burst = new CountingBurst;  // made at the turn start
    battle->lists.explosionEffects.Append(burst, &DestroyListed<DebrisBurst>);
    Log(60000, 1);
    Log(60400, 2);
    Log(61300, 3);
    // As a rewind leaves it: nothing applied, the clock at the turn start.
    battle->replayCursor = 0;
    battle->PlayBackEventsTo(61000, true);
    EXPECT_EQ(AppliedValues(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(burst->advanced, 1000u) << "the windows before the turn start move it by nothing";
    EXPECT_FALSE(burst->IsFinished());
    EXPECT_EQ(battle->replayCursor, 61000u);
    EXPECT_EQ(gTargets, (std::vector<std::uint32_t>{61000, 61000})) << "presentation reads the seek's target";
    EXPECT_FALSE(battle->quiet) << "quiet only during the seek";
    battle->PlayBackEventsTo(61400, false);
    EXPECT_EQ(burst->advanced, 1400u);
    EXPECT_EQ(AppliedValues(), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(BattleReplayTest, WaitingSoundCuesGoWithASeekOrAQuietBattleButStayAtTheClocksPace) {
    const struct {
        const char* name;
        bool seeking;
        bool quietBefore;
        bool cueKept;
    } cases[] = {
        {"a seek", true, false, false},
        {"playback at the clock's pace", false, false, true},
        {"playback of a battle kept quiet", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        environment.SetGameTime(70000);
        battle->replayCursor = 70000;
        battle->soundCueQueue.Clear();
        battle->soundCueQueue.Push(3, Vector3{}, 75000);
        battle->quiet = c.quietBefore;
        battle->PlayBackEventsTo(70500, c.seeking);
        EXPECT_EQ(battle->soundCueQueue.Size(), c.cueKept ? 1u : 0u);
        EXPECT_FALSE(battle->quiet);
    }
}

TEST_F(BattleReplayTest, TheFirstWindowAlsoAppliesEventsOfZeroMilliseconds) {
    // The first turn starts at 1 ms: its back-dated weapon slots carry 0 ms.
    battle->turnStart = 1;
    battle->turnEnd = 60000;
    Log(0, 7);
    Log(1, 8);
    environment.SetGameTime(1);
    battle->replayCursor = 0;
    battle->PlayBackEventsTo(400, false);
    EXPECT_EQ(AppliedValues(), (std::vector<std::uint32_t>{7, 8}));
    battle->PlayBackEventsTo(900, false);
    EXPECT_EQ(AppliedValues(), (std::vector<std::uint32_t>{7, 8})) << "and never again";
}

TEST_F(BattleReplayTest, LivePlaybackAppliesWhatArrivedAndTakesItOutOfTheLog) {
    const std::int32_t liveRow = FindRow(2, 2);
    ASSERT_GE(liveRow, 0);
    battle->SetPhaseRow(liveRow);
    battle->replayCursor = 70000;
    environment.SetGameTime(70000);
    Log(69000, 1);  // arrived late, before the cursor
    Log(70500, 2);
    Log(72000, 3);
    battle->PlayBackEventsTo(71000, false);
    EXPECT_EQ(AppliedValues(), (std::vector<std::uint32_t>{1, 2}));
    ASSERT_EQ(gEventLog.Size(), 1u);
    EXPECT_EQ(gEventLog[0]->time, 72000u);
    EXPECT_EQ(battle->replayCursor, 71000u);

    const std::int32_t setUpLiveRow = FindRow(2, 1);
    if (setUpLiveRow >= 0) {
        battle->SetPhaseRow(setUpLiveRow);
        battle->PlayBackEventsTo(73000, false);
        EXPECT_EQ(gEventLog.Size(), 1u) << "nothing while the world is not under way";
    }
}

TEST_F(BattleReplayTest, EndingTheReplayKeepsOrClearsTheTurnAndPendingRequestsTakeEffect) {
    Log(60000, 1);
    Log(119000, 2);
    battle->replayCursor = 60000;
    battle->endRequests[0] = 4;
    battle->endRequests[1] = 3;
    battle->EndReplay(false);
    EXPECT_EQ(environment.GameTime(), 120000u);
    EXPECT_EQ(AppliedValues(), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(battle->endRequests[0], 2);
    EXPECT_EQ(battle->endRequests[1], 1);
    EXPECT_TRUE(battle->ReplayFinished());
    // Kept: the same minute plays again from its start.
    battle->SeekToTurnStart();
    EXPECT_EQ(AppliedValues(), (std::vector<std::uint32_t>{2, 1}));
    battle->EndReplay(true);
    EXPECT_EQ(gEventLog.Size(), 0u);
    EXPECT_EQ(battle->snapshotStream.Size(), 0u);
}

// The replayed events may have moved soldiers between teams: at the end of
// the replay every team lists who names it, and the replay controls hide.
TEST_F(BattleReplayTest, EndingTheReplayRefreshesTheUnitsAndHidesTheReplayControls) {
    CommandPanel panel(nullptr, 0, 0, 10, 10);
    battle->commandPanel = &panel;
    panel.SetReplayControlsShown(true);
    auto* team = new Team;
    team->SetActive(true);
    auto* soldier = new Soldier;
    soldier->SetActive(true);
    soldier->team = team;
    ASSERT_FALSE(team->HasSoldier(soldier));
    battle->EndReplay(false);
    EXPECT_TRUE(team->HasSoldier(soldier));
    EXPECT_FALSE(panel.ReplayControlsShown());
    battle->commandPanel = nullptr;
}

TEST_F(BattleReplayTest, ReplayCommandsSeekByTheirStepsAndPause) {
    const struct {
        bool shift, ctrl;
        std::int32_t command;
        std::uint32_t to;
    } cases[] = {{false, false, 52, 85000}, {false, true, 52, 80000}, {true, true, 52, 70000},
                 {false, false, 53, 95000}, {true, false, 53, 110000}, {false, false, 51, 60000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        environment.SetGameTime(90000);
        battle->replayCursor = 90000;
        environment.SetModifierKeys(c.shift, c.ctrl, false);
        EXPECT_TRUE(battle->HandleReplayCommand(c.command));
        EXPECT_EQ(environment.GameTime(), c.to);
    }
    environment.SetClockRunning(true);
    EXPECT_TRUE(battle->HandleReplayCommand(54));
    EXPECT_FALSE(environment.ClockRunning());
    EXPECT_FALSE(battle->HandleReplayCommand(55));
}

TEST_F(BattleReplayTest, ReplayCopiesFlyFromTheirStampAndGoByIdOrWithARewind) {
    ReplayCopyStart start;
    start.id = 40;
    start.position = Vector3(0.0f, 0.0f, 10.0f);
    start.velocity = Vector3(100.0f, 0.0f, 0.0f);
    start.time = 60000;
    ReplayProjectile* copy = battle->SpawnReplayProjectile(start);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(FindReplayProjectileById(40), copy);
    EXPECT_EQ(battle->SpawnReplayProjectile(start), nullptr) << "an id already taken";
    battle->replayCursor = 60000;
    battle->PlayBackEventsTo(60250, false);
    // Its streak starts 1 mm ahead of the launch point, as a live round's.
    EXPECT_NEAR(copy->position.x, 25.001f, 1e-4f);
    battle->RemoveReplayProjectile(41);
    EXPECT_EQ(battle->replayProjectiles.Size(), 1u);
    battle->RemoveReplayProjectile(40);
    EXPECT_TRUE(battle->replayProjectiles.Empty());
    EXPECT_EQ(FindReplayProjectileById(40), nullptr);

    start.id = 7;
    ASSERT_NE(battle->SpawnReplayCharge(start), nullptr);
    battle->SeekTo(60000);
    EXPECT_TRUE(battle->replayCharges.Empty()) << "a rewind destroys the copies";
    EXPECT_EQ(FindReplayChargeById(7), nullptr);
}

TEST_F(BattleReplayTest, CasingsFallFromTheirEjectionInTheWindowsAndGoBackToTheirPoolOnTheGround) {
    battle->replayCursor = 60000;
    environment.SetGameTime(60200);
    battle->EjectCasing(0, 5, Vector3{0.0f, 0.0f, 1.0f}, Vector3{1.0f, 0.0f, 0.0f}, Vector3{1.0f, 0.0f, 0.0f}, 2);
    ASSERT_EQ(battle->casings.Size(), 1u);
    SpentCasing* casing = battle->casings[0];
    ASSERT_EQ(casing->createdTime, 60200);

    battle->PlayBackEventsTo(60500, false);
    // Ejected at 2.5 m/s, it moved for the 300 ms since it was made.
    EXPECT_NEAR(casing->position.x, 0.75f, 1e-5f);
    EXPECT_LT(casing->position.z, 1.0f);
    EXPECT_GT(casing->position.z, 0.0f);
    EXPECT_EQ(casing->bounds.centre, casing->position) << "its bounds follow";

    battle->PlayBackEventsTo(61500, false);
    EXPECT_TRUE(battle->casings.Empty()) << "on the ground it is finished and recycled";
    EXPECT_EQ(battle->casingPool->FreeHead(), static_cast<void*>(casing));
}

TEST_F(BattleReplayTest, ASeekBackPutsEveryFigureAtRest) {
    for (Soldier* soldier : battle->lists.soldiers) soldier->motion.mode = FigureMotion::kMoveTo;
    environment.SetGameTime(90000);
    battle->replayCursor = 90000;
    battle->SeekTo(80000);
    for (Soldier* soldier : battle->lists.soldiers) EXPECT_EQ(soldier->motion.mode, FigureMotion::kIdle);
}

}  // namespace
