// The phase sequencer: entering and leaving the rows of the phase table with
// their entry and exit actions, the hand-over between two players at one
// machine, the end of the battle and the end screen's continuation. What a
// row asks of the subsystems above the turns goes through the installed
// PhaseActions; without them the rows are still walked.
#include <utility>

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "app/Preferences.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/PhaseActions.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "turns/MissionParameters.h"

namespace {

// The format version data made after a phase change is read as.
constexpr std::int32_t kCurrentFileVersion = 52;
// Frames the frame rate is measured over across a phase change.
constexpr std::uint32_t kRateFrames = 8;
constexpr std::int32_t kRewindCommand = 51;
// Without a host the battle plays hot-seat as side 0 (battle/BattleHost.h).
constexpr std::int32_t kDefaultPlayMode = PhasePlayMode::kHotSeat;

std::int32_t PlayModeNow(BattleHost* host) { return host != nullptr ? host->PlayMode() : kDefaultPlayMode; }
std::int32_t LocalSideNow(BattleHost* host) { return host != nullptr ? host->LocalSide() : 0; }

// The computer plays the other side.
bool AgainstComputer(std::int32_t playMode) {
    return playMode == PhasePlayMode::kRealTime || playMode == PhasePlayMode::kTurns;
}

// A do-nothing set of actions, so that every call below has a receiver.
PhaseActions& Actions() {
    static PhaseActions none;
    PhaseActions* actions = GetPhaseActions();
    return actions != nullptr ? *actions : none;
}

void SetGameTimeToStart() {
    // A game time of 0 is never set: the battle starts at 1 ms.
    if (gEnvironment != nullptr) gEnvironment->SetGameTime(1);
}

}  // namespace

void Battle::EnterPhase(bool resumed) {
    const BattlePhase& row = BattlePhaseRow(phase_);
    PhaseActions& actions = Actions();
    BattleHost* host = GetBattleHost();
    const std::int32_t playMode = PlayModeNow(host);

    actions.SetGoEnabled(row.goEnabled != 0);
    actions.ShowReplayControls(row.replayKind == 1);
    SetClockRunning(row.clockRunsOnEntry != 0);
    const bool handOver = !resumed && (row.side == 0 || row.side == 1) && row.side != LocalSideNow(host);

    if (resumed) {
        actions.StopMusic();
        if (row.entryAction == PhaseEntry::kRecordOpponentStates) actions.RecordOpponentStates(*this);
        if (row.replayKind == 1) actions.SeekTo(*this, turnStart);
        if (!AgainstComputer(playMode) && (row.stage != 0 || row.worldMode != 0)) {
            actions.OpenPasswordPopup(false);
            SetClockRunning(false);
        }
    } else {
        // The running world shows the ground changed since it last ran.
        if (row.worldMode == 2 && map != nullptr && !map->groundChanges.empty()) {
            map->groundChanges.clear();
            viewDirty = true;
        }
        if (handOver) {
            followedUnit = nullptr;
            if (host != nullptr) host->SelectUnit(nullptr);
            SwapPlayerViewSettings();
        }
        RunEntryAction(row.entryAction);
    }

    // The computer's own row is passed at once, after its entry action.
    if (handOver && AgainstComputer(playMode)) {
        AdvancePhase();
        return;
    }
    if (row.opensBriefing != 0) actions.OpenBriefingScreen();
}

void Battle::RunEntryAction(std::int32_t action) {
    PhaseActions& actions = Actions();
    const std::int32_t intelSide = gMissionParameters.intelSide;
    switch (action) {
    case PhaseEntry::kSetPasswordIntelForBlue:
        actions.OpenPasswordPopup(true);
        [[fallthrough]];
    case PhaseEntry::kIntelForBlue:
        if (intelSide == 0) actions.RevealEnemyPositions(*this);
        break;
    case PhaseEntry::kSetPasswordIntelForRed:
        actions.OpenPasswordPopup(true);
        [[fallthrough]];
    case PhaseEntry::kIntelForRed:
        if (intelSide == 1) actions.RevealEnemyPositions(*this);
        break;
    case PhaseEntry::kNewTurn:
        actions.EndReplay(*this, true);
        break;
    case PhaseEntry::kEndReplayKeepLog:
        actions.EndReplay(*this, false);
        break;
    case PhaseEntry::kComputeAction:
        // The minute is computed and the row left from inside its entry.
        actions.ComputeActionPhase(*this);
        AdvancePhase();
        break;
    case PhaseEntry::kReplayFromTurnStart:
        actions.ClearSelectedWaypoint();
        actions.ClearEffectLists(*this);
        actions.SeekTo(*this, turnStart);
        break;
    case PhaseEntry::kSetPassword:
        actions.OpenPasswordPopup(true);
        break;
    case PhaseEntry::kReinforcementsEnterPassword:
        actions.CheckReinforcements(*this);
        [[fallthrough]];
    case PhaseEntry::kEnterPassword:
        actions.OpenPasswordPopup(false);
        break;
    case PhaseEntry::kResetClock:
        SetGameTimeToStart();
        replayCursor = 0;
        break;
    default:
        // 0 and 11 do nothing; 12 acts only when a file is resumed.
        break;
    }
}

void Battle::AdvancePhase() {
    PhaseActions& actions = Actions();
    actions.SetFileVersion(kCurrentFileVersion);
    const float rate = gEnvironment != nullptr ? gEnvironment->FrameRateOverFrames(kRateFrames) : 0.0f;
    const BattlePhase& row = BattlePhaseRow(phase_);
    const bool save = RunExitAction(row.exitAction);
    SetPhaseRow(row.nextPhase);
    if (save) {
        // The loading player enters the row.
        actions.OpenCompulsorySave();
    } else {
        EnterPhase(false);
    }
    // The time spent here does not count against the frame rate.
    if (gEnvironment != nullptr) gEnvironment->ResetFrameHistory(rate);
}

bool Battle::RunExitAction(std::int32_t action) {
    PhaseActions& actions = Actions();
    BattleHost* host = GetBattleHost();
    const std::int32_t intelSide = gMissionParameters.intelSide;
    const std::int32_t localSide = LocalSideNow(host);
    switch (action) {
    case PhaseExit::kSendDoneStartBattle:
        if (sender_ != nullptr) sender_->SendMessage(kMsgDone, nullptr, true);
        [[fallthrough]];
    case PhaseExit::kEndDeploymentStartBattle:
        actions.EndDeployment(*this);
        viewDirty = true;
        [[fallthrough]];
    case PhaseExit::kStartBattle:
        SetGameTimeToStart();
        RestartAllTimers();
        actions.StartBattleObjects(*this);
        lists.smokeEffects.DeleteAll();
        return false;
    case PhaseExit::kStopAndRewind:
        SetClockRunning(false);
        actions.SendPanelCommand(kRewindCommand);
        return false;
    case PhaseExit::kFirstSetupDoneSave:
        SetGameTimeToStart();
        RestartAllTimers();
        if (intelSide != StartPhaseChoice::kNoIntelSide && intelSide != localSide) {
            actions.RevealEnemyPositions(*this);
        }
        return true;
    case PhaseExit::kSecondSetupDoneComputeSave:
        actions.EndDeployment(*this);
        viewDirty = true;
        SetGameTimeToStart();
        RestartAllTimers();
        actions.ComputeTurnForFile(*this);
        return true;
    case PhaseExit::kSave:
        return true;
    case PhaseExit::kComputeSave:
        actions.ComputeTurnForFile(*this);
        return true;
    case PhaseExit::kSendSideState:
        SendSideState();
        return false;
    case PhaseExit::kSendDoneOrSideState:
        if (intelSide == StartPhaseChoice::kNoIntelSide || intelSide == localSide) {
            if (sender_ != nullptr) sender_->SendMessage(kMsgDone, nullptr, true);
        } else {
            SendSideState();
        }
        return false;
    case PhaseExit::kRevealIntel:
        actions.RevealEnemyPositions(*this);
        return false;
    default:
        return false;
    }
}

void Battle::SwapPlayerViewSettings() {
    BattleHost* host = GetBattleHost();
    if (AgainstComputer(PlayModeNow(host))) return;
    viewDirty = true;
    if (host != nullptr) host->SetLocalSide(host->LocalSide() == 0 ? 1 : 0);
    followedUnit = nullptr;
    std::swap(mainCamera1, mainCamera2);
    std::swap(overviewCamera1, overviewCamera2);
    Preferences* current = host != nullptr ? host->PlayerPreferences() : nullptr;
    if (current != nullptr) {
        std::swap(*current, viewSettings);
        current->Apply();
    }
}

void Battle::EndBattle(MemoryStream* peerData) {
    // Once over, the battle stays over: a repeated end (a second message 12)
    // makes no second screen.
    if (ended_) return;
    BattleHost* host = GetBattleHost();
    // The joiner ends only on the host's end-of-battle message.
    if (peerData == nullptr && host != nullptr && host->IsNetworkJoiner() &&
        host->PlayMode() == PhasePlayMode::kNetwork) {
        return;
    }
    PhaseActions& actions = Actions();
    if (BattlePhaseRow(phase_).replayKind == 1) actions.PlayBackEventsTo(*this, turnEnd);
    if (host != nullptr) host->EndCommandMode();
    actions.CloseSupportPanel();
    SetClockRunning(false);
    ended_ = true;
    actions.OpenEndScreen(*this, peerData);
    actions.UpdateVehicleSounds(*this);
}

void Battle::ContinueFromEndScreen() {
    PhaseActions& actions = Actions();
    if (BattlePhaseRow(phase_).endScreenToMenu != 0) {
        // The battle is deleted with this: nothing of it is touched after.
        actions.ReturnToMainMenu();
        return;
    }
    actions.CloseEndScreen(*this);
    endScreen = nullptr;
    ended_ = false;
    AdvancePhase();
}
