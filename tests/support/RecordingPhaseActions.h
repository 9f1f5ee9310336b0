/*
 * Stands in for the phase actions so that a test can compare the sequencer's requests with an
 * expected list of words. Most requests append a word to one shared log, with the argument added
 * where it matters; none of them touches the battle passed in. Switches, the file version and the
 * pose marks go to plain fields instead, so the log does not show when they were set relative to
 * other calls. A test usually runs a step, then takes the log and checks the fields.
 */
#pragma once
// Phase actions that only record what the sequencer asked for, as one log of
// short words in call order ("compute", "seek 1000", "password check", ...);
// the interface's switches keep their last value. Installs itself until
// destroyed.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/PhaseActions.h"

class RecordingPhaseActions : public PhaseActions {
public:
    RecordingPhaseActions() { SetPhaseActions(this); }
    // Puts null in place, not the actions installed before, so two of these alive at once do not
    // nest: destroying either one uninstalls both.
    ~RecordingPhaseActions() override { SetPhaseActions(nullptr); }

    void ComputeActionPhase(Battle&) override { calls.push_back("compute"); }
    void ComputeTurnForFile(Battle&) override { calls.push_back("computeForFile"); }
    void SeekTo(Battle&, std::uint32_t t) override { calls.push_back("seek " + std::to_string(t)); }
    void EndReplay(Battle&, bool clear) override { calls.push_back(clear ? "endReplay clear" : "endReplay keep"); }
    void PlayBackEventsTo(Battle&, std::uint32_t t) override { calls.push_back("playBack " + std::to_string(t)); }
    void ClearEffectLists(Battle&) override { calls.push_back("clearEffects"); }
    void RecordOpponentStates(Battle&) override { calls.push_back("opponentStates"); }
    void RevealEnemyPositions(Battle&) override { calls.push_back("reveal"); }
    void CheckReinforcements(Battle&) override { calls.push_back("reinforcements"); }
    void EndDeployment(Battle&) override { calls.push_back("endDeployment"); }
    void StartBattleObjects(Battle&) override { calls.push_back("startObjects"); }
    // Counted rather than logged, so expected logs need not list the marks.
    void MarkPosesForFullDetail(Battle&) override { ++poseMarks; }
    void UpdateVehicleSounds(Battle&) override { calls.push_back("vehicleSounds"); }
    // Only the last value survives: on, then off reads the same as never switched on.
    void SetGoEnabled(bool enabled) override { goEnabled = enabled; }
    void ShowReplayControls(bool shown) override { replayControls = shown; }
    void SendPanelCommand(std::int32_t command) override { calls.push_back("panel " + std::to_string(command)); }
    void CloseSupportPanel() override { calls.push_back("closeSupport"); }
    void OpenEndScreen(Battle&, MemoryStream* peerData) override {
        // Notes just whether peer data came with the call; the stream is not read.
        calls.push_back(peerData != nullptr ? "endScreen peer" : "endScreen");
    }
    void CloseEndScreen(Battle&) override { calls.push_back("closeEndScreen"); }
    void OpenPasswordPopup(bool setting) override { calls.push_back(setting ? "password set" : "password check"); }
    void OpenCompulsorySave() override { calls.push_back("save"); }
    void OpenBriefingScreen() override { calls.push_back("briefing"); }
    void StopMusic() override { calls.push_back("stopMusic"); }
    void ClearSelectedWaypoint() override { calls.push_back("clearWaypoint"); }
    void SetFileVersion(std::int32_t version) override { fileVersion = version; }
    void ReturnToMainMenu() override { calls.push_back("mainMenu"); }

    // The log since the last call, emptied.
    std::vector<std::string> Take() {
        // Swapping with an empty vector hands over the log and clears it in one step. The fields
        // below keep their values.
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
    int poseMarks = 0;
    bool goEnabled = false;
    bool replayControls = false;
    std::int32_t fileVersion = 0;
};
