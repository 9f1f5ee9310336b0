// What the battle asks of the application while it is made and deleted.
#include "app/MessageFraming.h"
#include "app/ui/PopupList.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "editor/Editor.h"
#include "hud/CameraController.h"
#include "hud/ChatLine.h"
#include "hud/GameView.h"
#include "map/LoadProgress.h"
#include "platform/Environment.h"
#include "turns/ScenarioHeader.h"

namespace {

// Answers the battle's and the editor's questions by passing them on to the globals gApplication,
// gBattle, gEditor, gEnvironment and gCameraController. Neither class has fields of its own: a
// setter writes straight into the application or battle, and the matching getter reads it back
// from there. The battle can be made or deleted between calls, so pointers are looked up anew in
// each method, and a missing object turns a command into nothing and a question into a neutral
// value such as 0, -1, false or null. The two functions at the end hand out one shared object of
// each class.
class Host final : public BattleHost {
public:
    bool EditorExists() override { return gEditor != nullptr; }
    void OpenChatLine() override {
        // Visible() is tested first, so a second request while the line is open neither shows it
        // again nor takes the focus anew. A missing game view blocks the line, while a missing end
        // screen does not.
        if (gBattle == nullptr || gBattle->chatLine == nullptr || gBattle->chatLine->Visible()) return;
        if (gBattle->gameView == nullptr || !gBattle->gameView->IsShown()) return;
        if (gBattle->endScreen != nullptr && gBattle->endScreen->IsShown()) return;
        gBattle->chatLine->SetVisible(true);
        // The focus moves only after the line is visible, and the line still opens without an
        // environment, just unfocused.
        if (gEnvironment != nullptr) gEnvironment->SetFocusedTextField(gBattle->chatLine->Field());
    }
    void SendChatLineIfShown() override {
        if (gBattle == nullptr || gBattle->chatLine == nullptr || !gBattle->chatLine->IsShown()) return;
        // The peer gets it when a connection stands (the application's send).
        struct ApplicationSender final : MessageSender {
            // The sender lives on the stack of this one call, so SendChatLine may use the pointer
            // only until it returns. Without an application the send reports false.
            bool SendMessage(int kind, MemoryStream* payload, bool immediate) override {
                return gApplication != nullptr && gApplication->SendMessage(kind, payload, immediate);
            }
        } sender;
        SendChatLine(*gBattle->chatLine, &sender);
    }
    std::int32_t PlayMode() override { return gApplication != nullptr ? gApplication->PlayMode() : 0; }
    std::int32_t FileVersion() override {
        return gApplication != nullptr ? gApplication->fileVersion : Application::kFileVersion;
    }
    std::int32_t LocalSide() override { return gApplication != nullptr ? gApplication->localSide : 0; }
    void SetLocalSide(std::int32_t side) override {
        if (gApplication != nullptr) gApplication->localSide = side;
    }
    bool IsNetworkHost() override { return gApplication != nullptr && gApplication->IsNetworkHost(); }
    bool IsNetworkJoiner() override { return gApplication != nullptr && gApplication->IsNetworkJoiner(); }
    // 2000 stands in while there is no application; otherwise the value is read live, so a change
    // to leadMargin shows at the next call.
    std::int32_t LeadMargin() override { return gApplication != nullptr ? gApplication->leadMargin : 2000; }
    // -1 means that no scenario header is loaded, which a caller must keep apart from a real
    // battle type.
    std::int32_t ScenarioBattleType() override {
        return gApplication != nullptr && gApplication->scenarioHeader != nullptr
                   ? gApplication->scenarioHeader->battleType
                   : -1;
    }
    // Without an application the markers are shown; with one, flag 2 of the current skill row
    // decides.
    bool ShowsContactMarkers() override {
        return gApplication == nullptr || gApplication->SkillSettings().flags[2] != 0;
    }
    // The load progress screen takes the steps while it is shown.
    void BeginLoadCategory(std::int32_t category, std::int32_t steps) override {
        LoadProgressBeginCategory(category, steps);
    }
    // The leading :: is needed: without it the name would find this method first and call itself
    // without end.
    void LoadProgressStep() override { ::LoadProgressStep(); }
    void SetPointerShown(bool shown) override {
        if (gApplication != nullptr) gApplication->customCursor = shown;
    }
    void RequestTexturePurge() override {
        if (gApplication != nullptr) gApplication->texturePurgeRequested = true;
    }
    void PlayMusic(std::int32_t cue, bool looping, bool restart, float volume) override {
        if (gApplication != nullptr) gApplication->PlayMusic(cue, looping, restart, volume);
    }
    // The support weapons' range curves join with the support assets (the
    // battle builds its firing curves itself).
    void PrepareBattleTables() override {}
    // Drops the camera's drags, the selected elements and the waypoint together. EmptySelection
    // alone leaves selectedWaypoint as it was, so use this one when the waypoint index must not
    // outlive the selection it belonged to.
    void ClearBattleSelection() override {
        if (gCameraController != nullptr) gCameraController->ClearDrags();
        EmptySelection();
        if (gApplication != nullptr) gApplication->selectedWaypoint = -1;
    }
    void EmptySelection() override {
        if (gApplication != nullptr) gApplication->selection.Clear();
    }
    const Preferences& CurrentPreferences() override { return gApplication->preferences; }
    std::int32_t ClientWaitReason() override { return gApplication != nullptr ? gApplication->waitReason : 0; }
    ForceElement* SelectedElement() override {
        return gApplication != nullptr ? gApplication->selection.selected : nullptr;
    }
    Unit* SelectedUnit() override { return gApplication != nullptr ? gApplication->SelectedUnit() : nullptr; }
    std::int32_t SelectedWaypointIndex() override {
        return gApplication != nullptr ? gApplication->selectedWaypoint : -1;
    }
    void SetSelectedWaypointIndex(std::int32_t index) override {
        if (gApplication != nullptr) gApplication->selectedWaypoint = index;
    }
    bool ForwardsOrdersToHost() override { return gApplication != nullptr && gApplication->ForwardsOrdersToHost(); }
    // Points at the application's own list, not a copy, so its contents follow later selection
    // changes. Null means no application, while an empty list means nothing further is selected.
    const std::vector<ForceElement*>* FurtherSelected() override {
        return gApplication != nullptr ? &gApplication->selection.further : nullptr;
    }
    // The mode goes back to 0 before the click, so ClickUnit runs as a plain selection and not as
    // the target of a running command. The mode is set directly, so openPopup is left as it is.
    void SelectUnit(Unit* unit) override {
        if (gApplication == nullptr) return;
        gApplication->commandMode = 0;
        gApplication->ClickUnit(unit);
    }
    std::int32_t CommandMode() override { return gApplication != nullptr ? gApplication->commandMode : 0; }
    void EndCommandMode() override {
        if (gApplication == nullptr) return;
        // An open popup closes with its mode.
        Widget* popup = gApplication->openPopup;
        // Cleared before the close below, so code that runs during Close no longer finds this
        // popup as the open one.
        gApplication->openPopup = nullptr;
        // The pointer may outlast its widget, so IsWidgetAlive has to come before Closing(), which
        // reads the widget. A popup that is already closing is not closed twice.
        if (popup != nullptr && gEnvironment != nullptr && gEnvironment->IsWidgetAlive(popup) && !popup->Closing()) {
            // Only a PopupList is closed here; with another kind of widget the cast gives null and
            // just the mode ends.
            if (auto* list = dynamic_cast<PopupList*>(popup)) list->Close(false);
        }
        gApplication->commandMode = 0;
    }
    // The box itself (its corners and what it takes in) joins with the
    // game view's picking.
    void ReturnFromEditorPreview() override {
        if (gEditor != nullptr) gEditor->ReturnFromPreview();
    }
    // Only one exit is kept: a second request before FinishBattleExit runs replaces the first, and
    // kNone withdraws it. The battle therefore still exists when this returns.
    void RequestBattleExit(BattleExit exit) override {
        if (gApplication != nullptr) gApplication->pendingBattleExit = exit;
    }
    // For messages that are nothing but their kind: the payload is null and the send is marked
    // immediate.
    bool SendPeerMessage(std::int32_t kind) override {
        return gApplication != nullptr && gApplication->SendMessage(kind, nullptr, true);
    }
    void OpenCommandPopup() override {
        if (gApplication != nullptr) gApplication->OpenCommandPopup();
    }
    Unit* SelectedOwnUnit() override { return gApplication != nullptr ? gApplication->SelectedOwnUnit() : nullptr; }
    // A connection object alone is not enough; it must also report itself connected.
    bool PeerConnected() override {
        if (gApplication == nullptr) return false;
        MessageConnection* connection = gApplication->ActiveConnection();
        return connection != nullptr && connection->IsConnected();
    }
    void BeginBoxSelect() override {
        if (gApplication != nullptr) gApplication->commandMode = kBoxSelectionCommandMode;
    }
    // The pick is kept for the clicks, the cursor and the orders; what a
    // press or a move then does joins with the application's pointer
    // handling.
    void PointerEvent(const ViewPick& pick) override {
        // OnBuildingClicked takes its hit point from here, so the pick has to be stored before the
        // click is handled.
        if (gApplication != nullptr) gApplication->lastPick = pick;
    }
    void HandleCommand(std::int32_t command) override {
        if (gApplication != nullptr) gApplication->HandleCommand(command);
    }
    Preferences* PlayerPreferences() override { return gApplication != nullptr ? &gApplication->preferences : nullptr; }
    void ClickUnit(Unit* unit) override {
        if (gApplication != nullptr) gApplication->ClickUnit(unit);
    }
    void ClickVehicle(Vehicle* vehicle) override {
        if (gApplication != nullptr) gApplication->ClickVehicle(nullptr, vehicle);
    }
    void ClickMinefield(Minefield* minefield) override {
        if (gApplication != nullptr) gApplication->ClickMinefield(minefield);
    }
    void ClickIed(Ied* ied) override {
        if (gApplication != nullptr) gApplication->ClickIed(ied);
    }
    void ClickWaypoint(std::int32_t index) override {
        if (gApplication != nullptr) gApplication->ClickWaypoint(index);
    }
    void FlashForExplosion(float chargeWeight, const Vector3& centre, float radius) override {
        // The camera is passed by reference, so it must exist as well as the view.
        if (gBattle != nullptr && gBattle->gameView != nullptr && gBattle->camera != nullptr) {
            gBattle->gameView->FlashForExplosion(chargeWeight, centre, radius, *gBattle->camera);
        }
    }
    void AddCountdownLabel(std::int32_t ms, std::int32_t x, std::int32_t y) override {
        if (gBattle != nullptr && gBattle->gameView != nullptr) gBattle->gameView->AddCountdownLabel(ms, x, y);
    }
    bool LanguageReversesWords() override { return gApplication != nullptr && gApplication->reversesWords; }
    // The result is a reference, so row 0 of the skill table stands in when there is no
    // application to ask.
    const SkillLevel& SkillSettings() override {
        return gApplication != nullptr ? gApplication->SkillSettings() : SkillLevelRow(0);
    }
};

// What the editor asks: its preview battle ended, the load progress screen
// and the pending step of its preview, the screens that follow its end
// (the pointer's pictures join with the game view's picking).
class EditorSide final : public EditorHost {
public:
    // Deletes the battle at once, unlike RequestBattleExit, which only marks it. The caller must
    // not touch the battle afterwards.
    void EndPreviewBattle() override {
        if (gApplication != nullptr) gApplication->DeleteBattle();
    }
    void ShowMainMenu() override {
        if (gApplication != nullptr) gApplication->ShowMainMenu();
    }
    void OpenNewEditor() override {
        if (gApplication != nullptr) gApplication->HandleCommand(Application::kNewEditorCommand);
    }
    void OpenFileNextFrame(const FilePath& path) override {
        if (gApplication != nullptr) gApplication->StartGameFile(path);
    }
    void ShowLoadProgress(Widget* parent) override {
        if (gApplication != nullptr) gApplication->OpenLoadProgress(parent);
    }
    // The step goes into the application's stage field, so a later call overwrites a step that was
    // not yet taken.
    void SetPendingStep(std::int32_t step) override {
        if (gApplication != nullptr) gApplication->stage = step;
    }
    void RequestTexturePurge() override {
        if (gApplication != nullptr) gApplication->RequestTexturePurge();
    }
    void StopMusic() override {
        if (gApplication != nullptr) gApplication->StopMusic();
    }
    FilePath FirstGameFolder() override { return gApplication != nullptr ? gApplication->folders[0] : FilePath(); }
};

}  // namespace

// The object is made at the first call and lasts until the program ends, so callers may keep the
// reference across battles.
BattleHost& ApplicationBattleHost() {
    static Host host;
    return host;
}

// Made once at the first call, like the battle's host, and the same object each time.
EditorHost& ApplicationEditorHost() {
    static EditorSide host;
    return host;
}
