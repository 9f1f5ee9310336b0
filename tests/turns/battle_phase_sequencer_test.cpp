// The phase sequencer walking the cycles of the phase table: entry and exit
// actions, hand-overs between two players at one machine, the compulsory
// saves of turn-file play, the network row jumps, a file resumed in its row,
// the end of the battle and the end screen's continuation; the swap of the
// players' views and the timers' restart at the battle's start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/MessageFraming.h"
#include "app/Preferences.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/RecordingPhaseActions.h"
#include "turns/MissionParameters.h"

namespace {

using Calls = std::vector<std::string>;

// Network messages join the same log as the actions.
struct LoggingSender : MessageSender {
    // The log is held by reference, so the vector handed in has to outlive the sender.
    explicit LoggingSender(Calls& log) : log(log) {}
    // Records the kind alone and reports success; the stream and the flag are ignored, so a wrong
    // payload would go unnoticed here. SendMessage(7, ...) appears in the log as "send 7".
    bool SendMessage(int kind, MemoryStream*, bool) override {
        log.push_back("send " + std::to_string(kind));
        return true;
    }
    Calls& log;
};

// Holds the battle together with the doubles around it. Members are built in the order they are
// declared and destroyed in reverse, so the order below matters.
struct PhaseSequencerTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    RecordingPhaseActions actions;
    // Shares the vector inside `actions`, which puts messages and actions into one sequence that a
    // single comparison can check. It must stay declared after `actions`, whose member it refers
    // to.
    LoggingSender sender{actions.calls};
    // Made in SetUp rather than with the fixture, because the id registries and mission parameters
    // have to be reset first. Being declared last, it would also go before the sender it points
    // to.
    std::unique_ptr<Battle> battle;

    void SetUp() override {
        ClearIdRegistries();
        gMissionParameters = MissionParameters{};
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetMessageSender(&sender);
        // These bounds reappear in the expected calls: the replay seeks to 60001 and the playback
        // at the battle's end runs to 120000. Changing them means changing those strings too.
        battle->turnStart = 60001;
        battle->turnEnd = 120000;
        environment.SetGameTime(90000);
        // Empties the log, so that nothing recorded while the battle was made counts towards a
        // test's first comparison.
        actions.Take();
    }
    void TearDown() override {
        // The battle goes while the registries and mission parameters are still as it used them;
        // they are cleared afterwards for the next test.
        battle.reset();
        gBattle = nullptr;
        gMissionParameters = MissionParameters{};
        ClearIdRegistries();
    }
};

// ---- the cycles ----

enum class Input { kEnter, kResume, kGo, kPeerDone };

// One input and its full expected effect. An input may pass through several rows before it comes
// to rest, so `row` is where the walk stops and `calls` covers everything passed on the way.
struct Step {
    Input input;
    std::int32_t row;  // the current row afterwards
    Calls calls;       // what was asked for meanwhile, in order
};

// A starting situation and the steps taken from it. Sides are 0 and 1; an `intelSide` of 2 matches
// neither of them. `startRow` is set without being entered, so a walk that wants the entry actions
// of its first row begins with kEnter.
struct Walk {
    const char* name;
    std::int32_t playMode;
    std::int32_t localSide;
    std::int32_t intelSide;
    bool networkHost;
    bool networkJoiner;
    std::int32_t startRow;
    std::vector<Step> steps;
    int swaps;  // hand-overs that changed the local side
};

TEST_F(PhaseSequencerTest, EveryCycleWalksWithItsEntryAndExitActions) {
    // Row numbers are indices into kBattlePhases, so inserting or moving a row in that table
    // shifts the numbers expected here. The call lists are compared whole and in order: an extra,
    // absent or reordered action fails the step.
    const std::vector<Walk> walks = {
        {"against the computer, blue local, red intel",
         PhasePlayMode::kRealTime, 0, 1, false, false, 2,
         {{Input::kEnter, 2, {"briefing"}},
          // Red's set-up reveals for red, then the computer's row is left
          // at once: deployment ends and the battle starts again.
          {Input::kGo, 6, {"startObjects", "reveal", "endDeployment", "startObjects"}}},
         0},
        {"turns against the computer",
         PhasePlayMode::kTurns, 0, 2, false, false, 11,
         {{Input::kEnter, 11, {"endReplay clear"}},
          // The minute is computed on entry and left at once for the replay.
          {Input::kGo, 13, {"compute", "clearWaypoint", "clearEffects", "seek 60001"}},
          {Input::kGo, 11, {"endReplay clear"}}},
         0},
        {"network, the joiner has intel: the host",
         PhasePlayMode::kNetwork, 0, 1, true, false, 41,
         {{Input::kEnter, 41, {"briefing"}},
          {Input::kGo, 43, {"send 7"}},
          {Input::kPeerDone, 50, {"endDeployment", "startObjects"}}},
         0},
        {"network, the joiner has intel: the joiner",
         PhasePlayMode::kNetwork, 1, 1, false, true, 46,
         {{Input::kEnter, 46, {"briefing"}},
          // The joiner with intel is shown the host's positions as the
          // host with intel is.
          {Input::kGo, 48, {"reveal"}},
          {Input::kGo, 49, {"send 7"}},
          {Input::kGo, 51, {}}},
         0},
        {"network, the host has intel: the host",
         PhasePlayMode::kNetwork, 0, 0, true, false, 42,
         {{Input::kEnter, 42, {"briefing"}},
          {Input::kGo, 44, {"reveal"}},
          {Input::kGo, 50, {"send 8", "endDeployment", "startObjects"}}},
         0},
        {"network, the host has intel: the joiner",
         PhasePlayMode::kNetwork, 1, 0, false, true, 45,
         {{Input::kEnter, 45, {"briefing"}},
          {Input::kGo, 47, {"send 7"}},
          {Input::kPeerDone, 49, {"endDeployment", "startObjects"}},
          {Input::kGo, 51, {}}},
         0},
        {"network: a side state received in set-up jumps to the confirmation",
         PhasePlayMode::kNetwork, 0, 1, true, false, 41,
         {{Input::kPeerDone, 44, {}},
          {Input::kGo, 50, {"send 8", "endDeployment", "startObjects"}}},
         0},
        {"network: the joiner's set-up jumps too",
         PhasePlayMode::kNetwork, 1, 0, false, true, 45,
         {{Input::kPeerDone, 48, {}}, {Input::kGo, 49, {"send 7"}}},
         0},
        {"hot-seat, blue first",
         PhasePlayMode::kHotSeat, 0, 1, false, false, 14,
         {{Input::kEnter, 14, {"password set", "briefing"}},
          {Input::kGo, 15, {"startObjects", "password set", "reveal", "briefing"}},
          {Input::kGo, 19, {"endDeployment", "startObjects", "compute", "clearWaypoint", "clearEffects", "seek 60001"}},
          {Input::kGo, 20, {"panel 51", "password check"}},
          {Input::kGo, 16, {"endReplay clear"}},
          {Input::kGo, 17, {"reinforcements", "password check"}},
          {Input::kGo, 19, {"compute", "clearWaypoint", "clearEffects", "seek 60001"}}},
         3},
        {"turn files: blue's set-up is saved with intel for red",
         PhasePlayMode::kTurnFiles, 0, 1, false, false, 28,
         {{Input::kGo, 29, {"reveal", "save"}}},
         0},
        {"turn files: red's set-up computes the first minute",
         PhasePlayMode::kTurnFiles, 1, 1, false, false, 29,
         {{Input::kGo, 30, {"endDeployment", "computeForFile", "save"}}},
         0},
        {"turn files: blue's orders are saved",
         PhasePlayMode::kTurnFiles, 0, 2, false, false, 31,
         {{Input::kGo, 32, {"save"}}},
         0},
        {"turn files: red's orders compute the minute",
         PhasePlayMode::kTurnFiles, 1, 2, false, false, 33,
         {{Input::kGo, 30, {"computeForFile", "save"}}},
         0},
        {"turn files: a file resumed in red's replay",
         PhasePlayMode::kTurnFiles, 1, 2, false, false, 32,
         {{Input::kResume, 32, {"stopMusic", "opponentStates", "seek 60001", "password check"}}},
         0},
    };
    // One battle serves all the walks, so everything a walk depends on in the host, the mission
    // parameters and the row is set again here. Whatever else a walk changes, such as the game
    // clock, carries over to the next.
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        host.playMode = walk.playMode;
        host.localSide = walk.localSide;
        host.networkHost = walk.networkHost;
        host.networkJoiner = walk.networkJoiner;
        gMissionParameters.intelSide = walk.intelSide;
        battle->SetPhaseRow(walk.startRow);
        actions.Take();
        // Counts steps after which the local side differs from before. Two swaps within one step
        // would cancel out and count as none.
        int sideChanges = 0;
        for (const Step& step : walk.steps) {
            const std::int32_t sideBefore = host.localSide;
            switch (step.input) {
            case Input::kEnter: battle->EnterPhase(false); break;
            case Input::kResume: battle->EnterPhase(true); break;
            case Input::kGo: battle->AdvancePhase(); break;
            // The message is given without a stream, as these rows need nothing but its arrival. A
            // false result leaves the whole test at once, so the walks after it do not run.
            case Input::kPeerDone: ASSERT_TRUE(battle->OnSideState(nullptr, 1)); break;
            }
            EXPECT_EQ(battle->Phase(), step.row);
            // Taking the calls also empties the log, which is why each step lists just its own.
            EXPECT_EQ(actions.Take(), step.calls) << "reaching row " << step.row;
            sideChanges += (host.localSide != sideBefore) ? 1 : 0;
            // Checked after every Go, whether or not that step logged a save.
            if (step.input == Input::kGo) EXPECT_EQ(actions.fileVersion, 52);
            // A resumed file waits for the password with the clock stopped.
            if (step.input == Input::kResume) EXPECT_FALSE(environment.ClockRunning());
        }
        // The count and the final side are checked separately, since the side alone shows only
        // whether the number was odd. The hot-seat walk starts on side 0 and changes three times,
        // so it must end on side 1.
        EXPECT_EQ(sideChanges, walk.swaps);
        // Each hand-over gave the controls to the other side.
        EXPECT_EQ(host.localSide, walk.swaps % 2 == 0 ? walk.localSide : 1 - walk.localSide);
    }
}

TEST_F(PhaseSequencerTest, EnteringARowOfTheRunningWorldShowsTheGroundChangedMeanwhile) {
    auto* owned = new BattleMap(2, 2, nullptr);
    battle->AttachMap(owned);  // the battle's own now
    BattleMap& map = *owned;
    // `cleared` stands for two effects expected together: the list of ground changes is emptied
    // and the view is marked for redrawing.
    struct Case {
        std::int32_t worldMode;
        bool resumed;
        bool cleared;
    };
    // Just the first case clears: world mode 2 entered afresh. The second differs from it by being
    // resumed, the third by its world mode, so each condition is tested on its own.
    for (const Case& c : {Case{2, false, true}, Case{2, true, false}, Case{1, false, false}}) {
        std::int32_t row = -1;
        // Looks up the first suitable row instead of naming a number, so this test survives
        // changes in the table's order. The loop stops as soon as `row` is set.
        for (std::int32_t i = 0; i < kBattlePhaseCount && row < 0; ++i) {
            const BattlePhase& r = kBattlePhases[i];
            // A row that does not pass itself on at once.
            if (r.worldMode == c.worldMode && (r.side < 0 || r.side > 1) && r.entryAction == 0) row = i;
        }
        // Without a match `row` is still -1, which must not reach SetPhaseRow.
        ASSERT_GE(row, 0) << c.worldMode;
        battle->SetPhaseRow(row);
        // Filled again on each pass because the case before may have emptied it; the dirty flag is
        // lowered for the same reason.
        map.groundChanges = {{4, 7}};
        battle->viewDirty = false;
        battle->EnterPhase(c.resumed);
        EXPECT_EQ(map.groundChanges.empty(), c.cleared) << c.worldMode << " " << c.resumed;
        EXPECT_EQ(battle->viewDirty, c.cleared) << c.worldMode << " " << c.resumed;
    }
}

TEST_F(PhaseSequencerTest, TheStartOfTheBattleResetsTheClockAndRestartsEveryTimer) {
    host.playMode = PhasePlayMode::kRealTime;
    battle->SetPhaseRow(2);
    // A time far from 1 ms, so that the reset is visible afterwards.
    environment.SetGameTime(45000);
    battle->formationTimer.Start(15000);
    SeedRandom(7);
    battle->AdvancePhase();
    EXPECT_EQ(battle->Phase(), 6);
    // The clock stands at 1 ms; each timer comes due within one period.
    EXPECT_EQ(environment.GameTime(), 1u);
    // The start is drawn backwards from the current time and can be negative: with the clock at 1
    // and a period of 15000 it lies from -14998 to 1, which puts the due time from 2 to 15001.
    EXPECT_LE(battle->formationTimer.start, 1);
    EXPECT_GT(battle->formationTimer.start, 1 - 15000);
    EXPECT_EQ(battle->formationTimer.due, battle->formationTimer.start + 15000);
    EXPECT_TRUE(environment.ClockRunning());
}

TEST_F(PhaseSequencerTest, RestartAllTimersDrawsInTheListsOrder) {
    environment.SetGameTime(100000);
    // Different periods make the order of the draws matter: the same random number gives another
    // offset in a timer with another period.
    GameTimer first, second;
    first.period = 60000;
    second.period = 10000;
    // Copied once both timers exist, so that the passes below visit the same timers in the same
    // order.
    const std::vector<GameTimer*> timers = gGameTimers;
    SeedRandom(1234);
    RestartAllTimers();
    std::vector<std::int32_t> starts;
    // With the clock at 100000 and a period of 60000, the start lies from 40001 to 100000.
    for (const GameTimer* timer : timers) starts.push_back(timer->start);
    // Each comes due within one period of its own.
    EXPECT_GT(first.start, 100000 - 60000);
    EXPECT_LE(first.start, 100000);
    EXPECT_EQ(first.due, first.start + 60000);

    // The same draws, timer by timer in the list's order, give the same
    // phases; the reverse order gives others.
    SeedRandom(1234);
    for (GameTimer* timer : timers) timer->StartRandomPhase(timer->period);
    for (std::size_t i = 0; i < timers.size(); ++i) EXPECT_EQ(timers[i]->start, starts[i]) << i;
    SeedRandom(1234);
    // Guards the comparison above against passing for the wrong reason: if the order had no
    // influence, matching starts would prove nothing about it. One differing timer is enough.
    for (auto it = timers.rbegin(); it != timers.rend(); ++it) (*it)->StartRandomPhase((*it)->period);
    bool differs = false;
    for (std::size_t i = 0; i < timers.size(); ++i) differs = differs || timers[i]->start != starts[i];
    EXPECT_TRUE(differs);
}

// ---- the players' views ----

TEST_F(PhaseSequencerTest, SwappingTwiceRestoresBothCameraPairsAndThePreferences) {
    // Compares preferences by what they write to a stream, which covers many fields at once; a
    // field that Write leaves out would not be noticed.
    auto bytesOf = [](const Preferences& preferences) {
        MemoryStream stream(1024);
        preferences.Write(stream);
        return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
    };
    host.playMode = PhasePlayMode::kHotSeat;
    // The two records are given different values, since a swap of equal ones could not be seen.
    host.preferences.qualityLevel = 5;
    host.preferences.soundOn = false;
    battle->viewSettings.qualityLevel = 1;
    battle->mainCamera1.eye = Vector3{1.0f, 2.0f, 3.0f};
    battle->mainCamera2.eye = Vector3{7.0f, 8.0f, 9.0f};
    battle->mainCamera2.farDistance = 1234.0f;
    battle->overviewCamera1.eye = Vector3{10.0f, 0.0f, 500.0f};
    battle->overviewCamera2.eye = Vector3{20.0f, 0.0f, 600.0f};
    const auto playerBytes = bytesOf(host.preferences);
    const auto otherBytes = bytesOf(battle->viewSettings);
    // This test sets no far distance for the first camera, so its initial value is kept for the
    // check after the second swap.
    const float farOne = battle->mainCamera1.farDistance;

    battle->viewDirty = false;
    battle->SwapPlayerViewSettings();
    EXPECT_EQ(host.localSide, 1);
    EXPECT_TRUE(battle->viewDirty);
    EXPECT_FLOAT_EQ(battle->mainCamera1.eye.x, 7.0f);
    // The far distance has to travel with the eye: 1234 was set on the second camera and must now
    // be on the first.
    EXPECT_FLOAT_EQ(battle->mainCamera1.farDistance, 1234.0f);
    EXPECT_FLOAT_EQ(battle->mainCamera2.eye.x, 1.0f);
    EXPECT_FLOAT_EQ(battle->overviewCamera1.eye.z, 600.0f);
    EXPECT_EQ(bytesOf(host.preferences), otherBytes);
    EXPECT_EQ(bytesOf(battle->viewSettings), playerBytes);
    // The now current record is in effect: the sound device follows it.
    EXPECT_TRUE(environment.Sound().Enabled());

    battle->SwapPlayerViewSettings();
    EXPECT_EQ(host.localSide, 0);
    EXPECT_FLOAT_EQ(battle->mainCamera1.eye.x, 1.0f);
    EXPECT_FLOAT_EQ(battle->mainCamera1.farDistance, farOne);
    EXPECT_FLOAT_EQ(battle->mainCamera2.eye.x, 7.0f);
    EXPECT_FLOAT_EQ(battle->overviewCamera1.eye.z, 500.0f);
    EXPECT_EQ(bytesOf(host.preferences), playerBytes);
    EXPECT_EQ(bytesOf(battle->viewSettings), otherBytes);

    // Against the computer nobody else sits at the machine.
    for (std::int32_t mode : {PhasePlayMode::kRealTime, PhasePlayMode::kTurns}) {
        host.playMode = mode;
        // Lowered first, because the swaps above raised it and a leftover would look like a swap
        // here.
        battle->viewDirty = false;
        battle->SwapPlayerViewSettings();
        EXPECT_EQ(host.localSide, 0);
        EXPECT_FALSE(battle->viewDirty);
        EXPECT_FLOAT_EQ(battle->mainCamera1.eye.x, 1.0f);
        EXPECT_EQ(bytesOf(host.preferences), playerBytes);
    }
}

TEST_F(PhaseSequencerTest, TheClockFollowsTheRowAndAStoppedClockAsksForExactPoses) {
    host.playMode = PhasePlayMode::kHotSeat;
    battle->SetPhaseRow(20);  // blue replay: the clock waits for the password
    // Started beforehand, so that finding it stopped proves that entering the row did it.
    environment.SetClockRunning(true);
    battle->EnterPhase(false);
    EXPECT_FALSE(environment.ClockRunning());
    EXPECT_EQ(actions.poseMarks, 1);
    EXPECT_TRUE(actions.goEnabled);
    EXPECT_TRUE(actions.replayControls);
    battle->TogglePause();
    EXPECT_TRUE(environment.ClockRunning());
    // The mark belongs to stopping, not to toggling: entering the row makes one, resuming adds
    // none, and the next pause makes the second.
    EXPECT_EQ(actions.poseMarks, 1);
    battle->TogglePause();
    EXPECT_FALSE(environment.ClockRunning());
    EXPECT_EQ(actions.poseMarks, 2);

    battle->SetPhaseRow(6);  // real time: Go is off, no replay controls
    battle->EnterPhase(false);
    // The pause above left the clock stopped, so it is the entry into this row that starts it.
    EXPECT_TRUE(environment.ClockRunning());
    EXPECT_FALSE(actions.goEnabled);
    EXPECT_FALSE(actions.replayControls);
}

// ---- the end of the battle ----

TEST_F(PhaseSequencerTest, AJoinedMachineEndsOnlyOnTheHostsData) {
    host.playMode = PhasePlayMode::kNetwork;
    host.networkJoiner = true;
    battle->SetPhaseRow(51);
    environment.SetClockRunning(true);
    battle->EndBattle(nullptr);
    EXPECT_FALSE(battle->Ended());
    EXPECT_TRUE(actions.Take().empty());
    EXPECT_TRUE(environment.ClockRunning());

    // Nothing is written into the stream; that one is passed at all is what lets the joined
    // machine end.
    MemoryStream data(16);
    // Set to a value other than 0 so that the reset below can be seen.
    host.commandMode = 3;
    battle->EndBattle(&data);
    EXPECT_TRUE(battle->Ended());
    EXPECT_EQ(actions.Take(), (Calls{"closeSupport", "endScreen peer", "vehicleSounds"}));
    EXPECT_EQ(host.commandMode, 0);
    EXPECT_FALSE(environment.ClockRunning());
    // A second end-of-battle message makes no second screen.
    battle->EndBattle(&data);
    EXPECT_TRUE(actions.Take().empty());
}

TEST_F(PhaseSequencerTest, ABattleEndingInAReplayFirstPlaysTheLogToTheTurnEnd) {
    host.playMode = PhasePlayMode::kTurns;
    battle->SetPhaseRow(13);
    battle->EndBattle(nullptr);
    // The playback comes first, so that the events left up to the turn's end are applied before
    // the end screen is made. Without data from a host the screen is logged without "peer".
    EXPECT_EQ(actions.Take(), (Calls{"playBack 120000", "closeSupport", "endScreen", "vehicleSounds"}));
    EXPECT_TRUE(battle->Ended());
}

TEST_F(PhaseSequencerTest, ContinuingFromTheEndScreenFollowsTheRow) {
    struct Case {
        std::int32_t playMode;
        std::int32_t localSide;
        std::int32_t row;
        std::int32_t rowAfter;
        Calls calls;
    };
    for (const Case& c : {Case{PhasePlayMode::kTurns, 0, 13, 13, {"mainMenu"}},
                          Case{PhasePlayMode::kRealTime, 0, 6, 6, {"mainMenu"}},
                          // The other player must still receive the final turn.
                          Case{PhasePlayMode::kTurnFiles, 0, 31, 32, {"closeEndScreen", "save"}},
                          Case{PhasePlayMode::kTurnFiles, 1, 37, 38, {"closeEndScreen", "save"}}}) {
        SCOPED_TRACE(c.row);
        host.playMode = c.playMode;
        host.localSide = c.localSide;
        battle->SetPhaseRow(c.row);
        battle->EndBattle(nullptr);
        // Drops the calls made by ending the battle, leaving those of the continuation.
        actions.Take();
        battle->ContinueFromEndScreen();
        EXPECT_EQ(battle->Phase(), c.rowAfter);
        EXPECT_EQ(actions.Take(), c.calls);
        // Back to the menu the battle goes with the screen; else it is gone
        // and the battle no longer counts as over.
        EXPECT_EQ(battle->Ended(), c.calls.front() == "mainMenu");
        if (battle->Ended()) {
            // An ended battle makes no second end screen, so the next case needs a new one. The
            // reset comes first because a plain assignment would build the new battle before
            // destroying the old. The replacement has no message sender and no turn times, which
            // the remaining cases do not need.
            battle.reset();
            battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        }
    }
}

TEST_F(PhaseSequencerTest, AnEndRequestEndsTheBattleAtOnceOnlyWhereNoLaterTestWould) {
    battle->SetPhaseRow(6);
    for (std::int32_t mode : {0, 1, 2, 3, 4, 5}) {
        host.playMode = mode;
        // Written again on every pass: a battle that did not end is kept for the next mode, and a
        // new one has no request from here.
        battle->endRequests[0] = 2;  // surrendered
        battle->CheckEndRequests();
        const bool ends = mode == 1 || mode == 2 || mode == 5;
        EXPECT_EQ(battle->Ended(), ends) << mode;
        if (battle->Ended()) {
            battle.reset();
            battle = std::make_unique<Battle>(Battle::kNewGamePhase);
            // A new battle does not start in this row, so it has to be put there again.
            battle->SetPhaseRow(6);
        }
    }
    host.playMode = PhasePlayMode::kTurns;
    // The last mode above ended its battle, so this runs on a fresh one. An offer of 1 against 0
    // must leave the battle going.
    battle->endRequests[0] = 1;  // an offer the other side has not made
    battle->endRequests[1] = 0;
    battle->CheckEndRequests();
    EXPECT_FALSE(battle->Ended());
}

}  // namespace
