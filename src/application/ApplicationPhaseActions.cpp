// What the phase sequencer hands to the program's later subsystems and to the
// application: the battle operations of the combat, vehicle, computer,
// interface and front-end folders, the command panel, the password popup,
// the compulsory save and the end screen; and what the front end's screens
// ask of the application.
#include "application/Application.h"
#include "turns/ScenarioHeader.h"
#include "battle/Battle.h"
#include "battle/PhaseActions.h"
#include "frontend/EndScreen.h"
#include "frontend/FrontEndHost.h"
#include "frontend/SaveGameScreen.h"
#include "hud/CommandPanel.h"
#include "platform/Environment.h"

namespace {


// Carries the phase sequencer's requests to the objects that fulfil them. Requests that come with
// a battle act on that battle, while the others find their target through the global battle,
// application or environment. Those globals may be null, and the request then does nothing. The
// class keeps no state of its own, so one shared instance serves all callers.
class Actions final : public PhaseActions {
public:
    void ComputeActionPhase(Battle& battle) override { battle.ComputeActionPhase(); }
    void ComputeTurnForFile(Battle& battle) override { battle.ComputeTurnForFile(); }
    void SeekTo(Battle& battle, std::uint32_t t) override { battle.SeekTo(t); }
    void EndReplay(Battle& battle, bool clear) override { battle.EndReplay(clear); }
    // The second argument is fixed at true, so the sequencer has no say in it.
    void PlayBackEventsTo(Battle& battle, std::uint32_t t) override { battle.PlayBackEventsTo(t, true); }
    void ClearEffectLists(Battle& battle) override { battle.ClearEffectLists(); }
    void RecordOpponentStates(Battle& battle) override { battle.RecordOpponentStates(); }
    void RevealEnemyPositions(Battle& battle) override { battle.RevealEnemyPositions(); }
    void CheckReinforcements(Battle& battle) override { battle.CheckReinforcements(); }
    void EndDeployment(Battle& battle) override { battle.EndDeployment(); }
    void StartBattleObjects(Battle& battle) override {
        battle.StartAiGroups();
        battle.BringObjectsToRest();
    }
    void UpdateVehicleSounds(Battle& battle) override { battle.UpdateVehicleSounds(); }
    void MarkPosesForFullDetail(Battle& battle) override { battle.MarkPosesForFullDetail(); }

    void SendPanelCommand(std::int32_t command) override {
        // The panel can be missing even while a battle exists, so both are tested; the command is
        // then dropped.
        if (gBattle != nullptr && gBattle->commandPanel != nullptr) gBattle->commandPanel->HandleCommand(command);
    }
    void OpenEndScreen(Battle& battle, MemoryStream* peerData) override {
        if (gEnvironment == nullptr) return;
        // The battle's own root widget is preferred, with the environment's root as the fallback.
        // If neither exists no screen is made and battle.endScreen keeps its earlier value.
        Widget* parent = battle.rootWidget != nullptr ? battle.rootWidget : gEnvironment->Root();
        if (parent == nullptr) return;
        // The pointer is kept in the battle so that CloseEndScreen can find the screen again.
        battle.endScreen = new EndScreen(parent, peerData);
    }
    void CloseEndScreen(Battle& battle) override {
        // The stored pointer is not cleared when the screen closes, so it can outlast the widget.
        // The environment is asked whether the widget is still alive before the pointer is used,
        // which also makes a second close harmless.
        if (battle.endScreen != nullptr && gEnvironment != nullptr && gEnvironment->IsWidgetAlive(battle.endScreen)) {
            battle.endScreen->Close();
        }
    }

    void OpenPasswordPopup(bool setting) override {
        if (gApplication == nullptr) return;
        if (setting) {
            gApplication->OpenPasswordSetting();
        } else {
            gApplication->OpenPasswordCheck();
        }
    }
    // Over the battle's screen, which stays until the file is written.
    void OpenCompulsorySave() override {
        if (gEnvironment != nullptr && gEnvironment->Root() != nullptr) {
            // No pointer is kept; the screen is reached only through the root widget it is given
            // as parent.
            new SaveGameScreen(gEnvironment->Root(), true, false);
        }
    }
    void OpenBriefingScreen() override {
        if (gApplication != nullptr) gApplication->OpenBriefingScreen();
    }
    void SetGoEnabled(bool enabled) override {
        if (gBattle != nullptr && gBattle->commandPanel != nullptr) gBattle->commandPanel->SetGoEnabled(enabled);
    }
    void ShowReplayControls(bool shown) override {
        if (gBattle != nullptr && gBattle->commandPanel != nullptr) gBattle->commandPanel->SetReplayControlsShown(shown);
    }
    void CloseSupportPanel() override {
        if (gBattle != nullptr) gBattle->CloseSupportPanel();
    }
    void StopMusic() override {
        if (gApplication != nullptr) gApplication->StopMusic();
    }
    void ClearSelectedWaypoint() override {
        // Waypoint selection is an index, and -1 stands for none since 0 could be a real one.
        if (gApplication != nullptr) gApplication->selectedWaypoint = -1;
    }
    void SetFileVersion(std::int32_t version) override {
        if (gApplication != nullptr) gApplication->fileVersion = version;
    }
    void ReturnToMainMenu() override {
        if (gApplication == nullptr) return;
        // The battle is removed before the menu is shown. ScreensHost::LeaveToMainMenu follows the
        // same order but leaves the music alone.
        gApplication->DeleteBattle();
        gApplication->StopMusic();
        gApplication->ShowMainMenu();
    }
};

// What the front end's screens ask of the application.
class ScreensHost final : public FrontEndHost {
public:
    std::int32_t PlayMode() override { return gApplication != nullptr ? gApplication->PlayMode() : 0; }
    void SetSidePassword(const std::string& password) override {
        if (gApplication != nullptr) gApplication->SetSidePassword(password);
    }
    bool CheckSidePassword(const std::string& password) override {
        // Without an application the check fails, so a password is never accepted by default.
        return gApplication != nullptr && gApplication->CheckSidePassword(password);
    }
    bool SaveTurnFile(const std::string& name) override {
        // False covers both a failed save and a missing application; the screen cannot tell them
        // apart.
        return gApplication != nullptr && gApplication->SaveTurnFile(name);
    }
    bool SaveGame(const std::string& name, std::int32_t kind) override {
        // The third argument is fixed at true for saves that come from a screen.
        return gApplication != nullptr && gApplication->SaveGame(name, kind, true);
    }
    void LeaveToMainMenu() override {
        if (gApplication == nullptr) return;
        gApplication->DeleteBattle();
        gApplication->ShowMainMenu();
    }
    const ScenarioHeader* CurrentScenario() override {
        // This is the application's own header, not a copy, and it may be null even when the
        // application exists.
        return gApplication != nullptr ? gApplication->scenarioHeader : nullptr;
    }
    std::int32_t SkillLevel() override { return gApplication != nullptr ? gApplication->preferences.skillLevel : 0; }
    // The scenario's note holds the name its game was last saved under.
    void SetSavedName(const std::string& name) override {
        // With no scenario loaded there is nowhere to keep the name, so it is dropped.
        if (gApplication == nullptr || gApplication->scenarioHeader == nullptr) return;
        gApplication->scenarioHeader->note = name;
    }
    FilePath GameFolder(std::int32_t n) override {
        // Valid numbers run from 0 to kFolderCount - 1. Both -1 and kFolderCount give an empty
        // path instead of reading outside the folders array.
        if (gApplication == nullptr || n < 0 || n >= Application::kFolderCount) return FilePath();
        return gApplication->folders[n];
    }
    // The stream still belongs to the application; the caller only borrows it and must be ready
    // for null.
    Stream* StoredScenario() override { return gApplication != nullptr ? gApplication->storedScenario : nullptr; }
    void StopMusic() override {
        if (gApplication != nullptr) gApplication->StopMusic();
    }
    void ShowModuleIcons(Widget* screen) override {
        if (gApplication != nullptr) gApplication->ShowModuleIcons(screen);
    }
    // The screens get the live preferences, so what they write takes effect at once. The network
    // session's skill level is read from the same object.
    Preferences* StoredPreferences() override { return gApplication != nullptr ? &gApplication->preferences : nullptr; }
    void StartGameNextFrame() override {
        // The call is made straight away; any wait for the next frame is up to StartChosenGame.
        if (gApplication != nullptr) gApplication->StartChosenGame();
    }
    void OpenHostScreen() override {
        if (gApplication != nullptr) gApplication->OpenHostScreen();
    }
    void SetPointerShown(bool shown) override {
        // Only the application's flag changes here; no pointer is drawn or hidden by this call.
        if (gApplication != nullptr) gApplication->customCursor = shown;
    }
    void ShowMainMenu() override {
        if (gApplication != nullptr) gApplication->ShowMainMenu();
    }
    void OpenPlayerOptions(bool savedBattle) override {
        if (gApplication != nullptr) gApplication->OpenPlayerOptions(savedBattle);
    }
    void TakeConnectionToHost(SocketConnection* connection) override {
        // Without an application the base class decides what becomes of the connection. Otherwise
        // OnConnectedToHost wraps it and passes it to the network session, creating the session if
        // needed.
        if (gApplication == nullptr) return FrontEndHost::TakeConnectionToHost(connection);
        gApplication->OnConnectedToHost(connection);
    }
    void TakeJoinedConnection(SocketConnection* connection) override {
        // The counterpart for the hosting side: the accepted connection goes to OnPeerJoined, with
        // the same fallback.
        if (gApplication == nullptr) return FrontEndHost::TakeJoinedConnection(connection);
        gApplication->OnPeerJoined(connection);
    }
    bool SendLeaveMessage() override {
        // The result is the session's own answer from LeaveBeforeOffer, or false when there is no
        // application to ask.
        return gApplication != nullptr && gApplication->LeaveBeforeOffer();
    }
    void ReloadLanguage() override {
        if (gApplication == nullptr) return;
        gApplication->LoadStringTables();
        gApplication->LoadFonts();
    }
};

}  // namespace

FrontEndHost& ApplicationFrontEndHost() {
    // Built on the first call and then reused, so the reference stays valid until the program
    // ends. The object stores no application pointer, so it can be fetched before the application
    // exists.
    static ScreensHost host;
    return host;
}

PhaseActions& ApplicationPhaseActions() {
    // The same arrangement as for the screens' host: one instance, made on first use, with its
    // targets looked up at each call.
    static Actions actions;
    return actions;
}
