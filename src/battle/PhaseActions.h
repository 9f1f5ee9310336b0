#pragma once
// What the phase sequencer (turns/BattlePhaseSequencer.cpp) hands on to the
// subsystems above it when a phase row is entered or left, or the battle
// ends: the minute's computation and the replay, intel, reinforcements, the
// end of deployment, the computer's set-up, the objects' resets, the command
// panel, the popups and screens of the front end and the application's own
// state. The application installs the program's form
// (application/ApplicationPhaseActions.cpp); without one (tests of the
// battle alone) each does nothing and the sequencer still walks the rows.
// Test doubles record the calls.
#include <cstdint>

class Battle;
class MemoryStream;

class PhaseActions {
public:
    virtual ~PhaseActions() = default;

    // ---- the battle world ----
    // The minute computed behind the progress view; the minute of a
    // turn-file move.
    virtual void ComputeActionPhase(Battle& /*battle*/) {}
    virtual void ComputeTurnForFile(Battle& /*battle*/) {}
    // The replay moves to game time t (the turn start on entering a replay).
    virtual void SeekTo(Battle& /*battle*/, std::uint32_t /*t*/) {}
    // The replay ends at the turn end; clear empties the log and snapshot.
    virtual void EndReplay(Battle& /*battle*/, bool /*clear*/) {}
    // The rest of the log applied up to t (a battle that ends in a replay).
    virtual void PlayBackEventsTo(Battle& /*battle*/, std::uint32_t /*t*/) {}
    virtual void ClearEffectLists(Battle& /*battle*/) {}
    // A turn file loaded in its replay row: the other side's states join
    // the log.
    virtual void RecordOpponentStates(Battle& /*battle*/) {}
    // Intel: the intel side is shown where the enemy stands.
    virtual void RevealEnemyPositions(Battle& /*battle*/) {}
    virtual void CheckReinforcements(Battle& /*battle*/) {}
    // Vehicles settle and the dig-in side digs in.
    virtual void EndDeployment(Battle& /*battle*/) {}
    // The battle starts: the computer's groups run once and plan their
    // support, the soldiers' figures stand still and the vehicles' hatches
    // come to rest.
    virtual void StartBattleObjects(Battle& /*battle*/) {}
    // Every active soldier draws his pose once at full detail (the clock
    // has stopped).
    virtual void MarkPosesForFullDetail(Battle& /*battle*/) {}
    // The vehicles' looping sounds once more (silent once the battle ended).
    virtual void UpdateVehicleSounds(Battle& /*battle*/) {}

    // ---- the in-battle interface ----
    // The Go button (disabled also hides its blinking form) and the replay
    // controls.
    virtual void SetGoEnabled(bool /*enabled*/) {}
    virtual void ShowReplayControls(bool /*shown*/) {}
    // A command handed to the command panel (51: the replay to its start).
    virtual void SendPanelCommand(std::int32_t /*command*/) {}
    virtual void CloseSupportPanel() {}
    // The end-of-battle screen over the battle's root widget with the peer's
    // end-of-battle data (or none); closing it forgets it.
    virtual void OpenEndScreen(Battle& /*battle*/, MemoryStream* /*peerData*/) {}
    virtual void CloseEndScreen(Battle& /*battle*/) {}

    // ---- the front end and the application ----
    // The side password popup: setting or checking form.
    virtual void OpenPasswordPopup(bool /*setting*/) {}
    // The compulsory save dialog (no cancel, not a campaign save).
    virtual void OpenCompulsorySave() {}
    // The briefing screen (it pauses the battle).
    virtual void OpenBriefingScreen() {}
    virtual void StopMusic() {}
    // The player at the controls commands this side now.
    virtual void SetLocalSide(std::int32_t /*side*/) {}
    // No waypoint is selected.
    virtual void ClearSelectedWaypoint() {}
    // Data made from now on is read as of this format version.
    virtual void SetFileVersion(std::int32_t /*version*/) {}
    // The battle is deleted, the music stops and the main menu is built.
    virtual void ReturnToMainMenu() {}
};

// The installed actions, or null.
PhaseActions* GetPhaseActions();
void SetPhaseActions(PhaseActions* actions);
