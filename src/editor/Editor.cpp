/*
 * Runs the scenario editor from construction to deletion. The constructor builds the screen, the
 * mode list and the four panels; commands then enter through Dispatch, and HandleCommand acts on
 * them itself or passes them to a panel. Handlers that end the editor only set exit_, and
 * FinishPendingExit deletes it once gDispatchDepth is back at 0. A preview runs in two halves:
 * BeginPreview stores the side and hides the window, and SetPreview later builds or tears down the
 * battle for that side.
 */
#include "editor/Editor.h"

#include "app/GameFileKinds.h"
#include "app/ui/DropDownList.h"
#include "app/ui/FileDialog.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/PopupItem.h"
#include "app/ui/PopupMenu.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "editor/EditorAiPanel.h"
#include "editor/EditorMapPanel.h"
#include "editor/EditorMissionPanel.h"
#include "editor/EditorTexts.h"
#include "editor/EditorUnitsPanel.h"
#include "editor/EditorWindow.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "map/LoadProgress.h"
#include "model/AnimationCache.h"
#include "model/ModelCache.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "unit/ForceNode.h"

Editor* gEditor = nullptr;

namespace {

// Null until SetEditorHost is called, so the code here tests it before use.
EditorHost* gEditorHost = nullptr;
// Dispatches under way: a marked editor goes when the outermost is over.
int gDispatchDepth = 0;

constexpr int kMasterPanelHeight = 64;
// The sum of the master block's 64 and the mode block's 31: on a screen 768 high the mode block
// covers 673 to 704, and the master block starts at 704.
constexpr int kModePanelTop = 95;
constexpr int kModePanelHeight = 31;
constexpr int kModeListWidth = 213;
// The mode list's items past the four modes.
constexpr int kPreviewItem = 4;
// The preview's map build: the battle map's loading category and steps.
constexpr int kMapBuildCategory = 3;
constexpr int kMapBuildSteps = 22;

// kMapOnlyPreview (2) fails this test, which keeps a map-only preview away from viewpoints and
// forces.
bool IsSide(std::int32_t side) { return side == 0 || side == 1; }

}  // namespace

EditorHost* GetEditorHost() { return gEditorHost; }
void SetEditorHost(EditorHost* host) { gEditorHost = host; }

// ---- making and ending ----

Editor::Editor() {
    // The mission, the header and the briefing start with their defaults.
    EditorHost* host = GetEditorHost();
    if (host != nullptr) pictureFolder = host->FirstGameFolder();
    textFolder = pictureFolder;
    // Set before the panels are built, so that code they run finds this editor through gEditor.
    gEditor = this;
    ResetForceNodeIds();
    if (host != nullptr) host->RequestTexturePurge();
    rollCatalogue = false;

    const int width = gEnvironment != nullptr ? gEnvironment->ScreenWidth() : 1024;
    const int height = gEnvironment != nullptr ? gEnvironment->ScreenHeight() : 768;
    root = new Widget(nullptr, 0, 0, width, height, false, true, false);
    root->SetColourRgb(0.0f, 0.0f, 0.0f);
    root->SetFilled(true);
    window = new EditorWindow(root);
    BuildMasterButtons(window);
    BuildModeButtons(window);
    auto* column = new Widget(window, 0, 0, EditorPanel::kColumnWidth, height - kModePanelTop, false, true, false);
    auto* viewArea =
        new Widget(window, EditorPanel::kColumnWidth, 0, width - EditorPanel::kColumnWidth, height, false, true, false);
    panels[kMissionPanel] = std::make_unique<EditorMissionPanel>(column, viewArea);
    panels[kMapPanel] = std::make_unique<EditorMapPanel>(column, viewArea);
    panels[kUnitsPanel] = std::make_unique<EditorUnitsPanel>(column, viewArea);
    panels[kAiPanel] = std::make_unique<EditorAiPanel>(column, viewArea);
    // The links are made only after all four panels exist, because they cross: the map panel needs
    // the mission and plans panels, the mission panel the units panel.
    panels[kMapPanel]->AttachMissionPanel(panels[kMissionPanel].get());
    panels[kMapPanel]->AttachAiPanel(panels[kAiPanel].get());
    panels[kMissionPanel]->AttachUnitsPanel(panels[kUnitsPanel].get());
    // Must agree with the mode list, where BuildModeButtons has selected kMissionPanel.
    for (int i = 0; i < kPanelCount; ++i) panels[static_cast<std::size_t>(i)]->Activate(i == kMissionPanel);
    if (host != nullptr) host->StopMusic();
}

Editor::~Editor() {
    EditorHost* host = GetEditorHost();
    // The preview battle goes first, while the panels and windows it was started with still exist.
    if (gBattle != nullptr) {
        if (host != nullptr) {
            host->EndPreviewBattle();
        } else {
            delete gBattle;
        }
    }
    // Reset by hand because the array itself is destroyed only after this body, when
    // CloseAllWindows would already have taken the panels' widgets.
    for (auto& each : panels) each.reset();
    if (gEnvironment != nullptr) gEnvironment->CloseAllWindows();
    if (host != nullptr) host->RequestTexturePurge();
    if (gEnvironment != nullptr) gEnvironment->Textures().PurgeTextures();
    // A later editor's constructor may have replaced gEditor; that pointer must survive this
    // deletion.
    if (gEditor == this) gEditor = nullptr;
    pictureButtons.clear();
}

// Dispatches can nest. With one inside another the depth is 2; the inner one's end brings it to 1
// and FinishPendingExit does nothing, the outer one's brings it to 0 and a marked editor is
// deleted.
bool Editor::Dispatch(std::int32_t id) {
    if (gEditor == nullptr) return false;
    ++gDispatchDepth;
    // Kept in a local because the editor may be gone after FinishPendingExit.
    const bool handled = gEditor->HandleCommand(id);
    --gDispatchDepth;
    FinishPendingExit();
    return handled;
}

void Editor::FinishPendingExit() {
    Editor* editor = gEditor;
    if (gDispatchDepth > 0 || editor == nullptr || editor->exit_ == Exit::kNone) return;
    // Copied out first: both fields die with the editor, and the steps after the deletion still
    // need them.
    const Exit exit = editor->exit_;
    const FilePath path = editor->exitPath_;
    // The old editor is deleted before the host is called, so its destructor cannot close windows
    // that the main menu or a new editor has just opened.
    delete editor;
    EditorHost* host = GetEditorHost();
    if (host == nullptr) return;
    switch (exit) {
        case Exit::kMainMenu: host->ShowMainMenu(); break;
        case Exit::kNewEditor: host->OpenNewEditor(); break;
        case Exit::kOpenFile: host->OpenFileNextFrame(path); break;
        case Exit::kNone:
        case Exit::kClose: break;
    }
}

void Editor::EndEditor() {
    if (gEditor == nullptr) return;
    // An exit that is already marked keeps its kind, so what should follow it still happens.
    if (gEditor->exit_ == Exit::kNone) gEditor->exit_ = Exit::kClose;
    FinishPendingExit();
}

// ---- commands ----

bool Editor::HandleCommand(std::int32_t id) {
    // False tells the caller that the id is not the editor's; from here on the answer is true,
    // even when nothing acts on the id.
    if (id < kFirstCommand || id > kLastCommand) return false;
    // A marked editor only waits to be deleted.
    if (exit_ != Exit::kNone) return true;
    switch (id) {
        case kLeaveCommand:
            exit_ = Exit::kMainMenu;
            return true;
        case kSelectModeCommand:
            SelectMode();
            return true;
        case kRefreshCommand:
        case kOptionCommand:
            if (EditorPanel* active = ActivePanel()) active->Refresh();
            return true;
        case kPreviousPageCommand:
        case kNextPageCommand:
            if (EditorPanel* active = ActivePanel()) active->TurnSelectorPage(id == kNextPageCommand);
            return true;
        case kNewScenarioCommand:
            panels[kUnitsPanel]->Reset();
            // Only a mark, since this method is still running on the object that is to be deleted.
            exit_ = Exit::kNewEditor;
            return true;
        // Claimed without any effect; listing them here also keeps them from reaching the active
        // panel through the default case.
        case kSaveButtonCommand:
        case kOpenButtonCommand:
        case 456:
        case 458:
        case kRenameOkCommand:
        case kRenameCancelCommand:
        case kBakeCommand:
        case kCampaignCommand:
            return true;
        // These ids drop the file dialog without reading its choice.
        case 457:
        case 468:
        case 474:
        case 528:
            CloseOpenDialog();
            return true;
        case kLeavePreviewCommand:
            SetPreview(false);
            return true;
        case kEnterPreviewCommand: {
            // The preview entry is item 4 and no panel, so the mode shown before is selected
            // again. Coming from the map mode, previous is 1: the list returns to item 1,
            // ActivePanel finds the map panel again, and the next SelectMode deactivates the right
            // one.
            const int previous = modeList != nullptr ? modeList->PreviousIndex() : 0;
            BeginPreview(kMapOnlyPreview);
            if (modeList != nullptr) {
                modeList->Select(previous, false);
                modeList->SetPreviousIndex(previous);
            }
            return true;
        }
        case kOpenFileCommand:
        case kSaveFileCommand:
        case kExportFileCommand: {
            FilePath path;
            if (!TakeDialogPath(path)) return true;
            if (id == kOpenFileCommand) OpenGameFile(path);
            if (id == kSaveFileCommand) SaveScenario(path);
            if (id == kExportFileCommand) ExportScenario(path);
            return true;
        }
        default:
            break;
    }
    // Map tool ids 475 to 489 go to the map panel whatever mode is selected; the remaining ids go
    // to the active panel, if there is one.
    if (id >= kFirstMapToolCommand && id <= kLastMapToolCommand) {
        panels[kMapPanel]->HandleCommand(id);
    } else if (EditorPanel* active = ActivePanel()) {
        active->HandleCommand(id);
    }
    return true;
}

EditorPanel* Editor::ActivePanel() const {
    if (modeList == nullptr) return nullptr;
    const int selected = modeList->SelectedIndex();
    // The list also holds items that are no modes (4 and up), so callers have to expect null.
    if (selected < 0 || selected >= kPanelCount) return nullptr;
    return panels[static_cast<std::size_t>(selected)].get();
}

// Mission settings are committed before any panel changes state. The panel left behind is then
// deactivated before the new one is activated and refreshed.
void Editor::SelectMode() {
    panels[kMissionPanel]->CommitSettings(false, false);
    const int previous = modeList->PreviousIndex();
    if (previous >= 0 && previous < kPanelCount) panels[static_cast<std::size_t>(previous)]->Activate(false);
    if (EditorPanel* active = ActivePanel()) {
        active->Activate(true);
        active->Refresh();
    }
}

void Editor::CloseOpenDialog() {
    if (openDialog == nullptr) return;
    // The dialog may have closed on its own, so the pointer is checked before use; it is forgotten
    // in either case.
    if (gEnvironment != nullptr && gEnvironment->IsWidgetAlive(openDialog)) openDialog->Close();
    openDialog = nullptr;
}

// Leaves path untouched and returns false when no live dialog exists; otherwise the path is read
// before the dialog is closed.
bool Editor::TakeDialogPath(FilePath& path) {
    if (openDialog == nullptr || gEnvironment == nullptr || !gEnvironment->IsWidgetAlive(openDialog)) return false;
    openDialog->PickedEntry(path);
    CloseOpenDialog();
    return true;
}

// ---- the screen ----

void Editor::BuildMasterButtons(Widget* parent) {
    auto* block = new Widget(parent, 0, parent->Height() - kMasterPanelHeight, EditorPanel::kColumnWidth,
                             kMasterPanelHeight, false, true, false);
    block->SetImageByName("editor panel 1", 0, true);
    struct MasterButton {
        int line, x, y, command;
        bool enabled;
    };
    // The origin is at the bottom left, so y 36 is the upper row and y 7 the lower one.
    constexpr MasterButton kButtons[] = {
        {0, 0, 36, kSaveButtonCommand, false},
        {1, 0, 7, kOpenButtonCommand, false},
        {3, 109, 36, kNewScenarioCommand, true},
        {2, 109, 7, kLeaveCommand, true},
    };
    for (const MasterButton& b : kButtons) {
        auto* button = new ImageButton(block, b.x, b.y, b.command,
                                       EditorButtonLook("editor master button", EditorLine("editormasterbuttons", b.line)));
        if (!b.enabled) button->SetEnabled(false);
    }
}

void Editor::BuildModeButtons(Widget* parent) {
    auto* block = new Widget(parent, 0, parent->Height() - kModePanelTop, EditorPanel::kColumnWidth,
                             kModePanelHeight, false, true, false);
    block->SetImageByName("editor panel 2", 0, true);
    auto* menu = new PopupMenu(PopupList::kCloseOnEither, kModeListWidth);
    // The four modes have to come first and in panel order, because ActivePanel uses the selected
    // item's index directly as the panel index.
    for (int line = 0; line < kPanelCount; ++line) {
        new PopupItem(menu, EditorLine("editormodes", line), kSelectModeCommand, true);
    }
    new PopupItem(menu, EditorLine("editormodes", kPreviewItem), kEnterPreviewCommand, true);
    new PopupItem(menu, EditorLine("editor bake", 0), kBakeCommand, true);
    new PopupItem(menu, EditorLine("campaign", 3), kCampaignCommand, true);
    modeList = new DropDownList(menu, block, 0, 7, EditorPanel::kColumnWidth);
    modeList->Select(kMissionPanel, false);
    modeList->SetItemEnabled(kUnitsPanel, false, true);
    modeList->SetItemEnabledByCommand(kBakeCommand, false, true);
    modeList->SetItemEnabledByCommand(kCampaignCommand, false, true);
}

void Editor::SetViewRotation(std::int32_t quarterTurns) {
    // A quarter turn is half of pi: 3 quarter turns give about 4.71 radians.
    const float radians = static_cast<float>(quarterTurns) * 1.57079632679f;
    for (ImageRadioButton* button : pictureButtons) button->SetOverlayRotation(radians);
    if (root != nullptr) root->Invalidate();
}

void Editor::ShowMapView(bool shown, bool redraw) { panels[kMapPanel]->ShowView(shown, redraw); }

std::int32_t Editor::OpforChoice() { return panels[kMissionPanel]->OpforChoice(); }

void Editor::KeyDown(std::int32_t key, bool numpad, bool repeat) {
    if (EditorPanel* active = ActivePanel()) active->KeyDown(key, numpad, repeat);
}

void Editor::ScreenEdge(std::int32_t edge) { panels[kMapPanel]->ScreenEdge(edge); }

// ---- the preview ----

void Editor::BeginPreview(std::int32_t side) {
    previewSide = side;
    window->SetVisible(false);
    if (EditorHost* host = GetEditorHost()) {
        host->ShowLoadProgress(root);
        host->SetPendingStep(2);
    }
}

void Editor::SetPreview(bool shown) {
    if (shown) {
        // Ctrl held: changed files of the data folder are read again.
        if (gEnvironment != nullptr && gEnvironment->Ctrl()) {
            gEnvironment->Textures().PurgeTextures();
            gEnvironment->Animations().PurgeAnimations();
            gEnvironment->Models().DestroyModels();
            gEnvironment->Resources().BuildIndex();
            CountFacadeStyles();
        }
        // Brings the mission up to date before the battle is handed a pointer to it below.
        panels[kMissionPanel]->CommitSettings(false, false);
        if (BattleHost* battleHost = GetBattleHost()) battleHost->SetLocalSide(previewSide);
        // No pointer is kept in the editor; the teardown below and the destructor reach the battle
        // through gBattle.
        auto* battle = new Battle(Battle::kEditorPreviewPhase);
        LoadProgressBeginCategory(kMapBuildCategory, kMapBuildSteps);
        std::int32_t x = 0;
        std::int32_t y = 0;
        panels[kMapPanel]->BuildPreviewMap(x, y);
        battle->StartFromScenario(root, &mission, -x, -y);
        if (IsSide(previewSide)) {
            panels[kMapPanel]->ApplyViewpoint(previewSide);
            panels[kUnitsPanel]->PlaceSideForces(previewSide);
        }
        return;
    }
    // Viewpoint and forces are read back while the preview map and battle still exist; after the
    // two steps below there would be nothing left to read.
    if (IsSide(previewSide)) {
        panels[kMapPanel]->StoreViewpoint(previewSide);
        panels[kUnitsPanel]->ReadBackSideForces(previewSide);
    }
    panels[kMapPanel]->EndPreviewMap();
    if (gBattle != nullptr) {
        // A host deletes the battle itself, so the direct delete is only for running without one;
        // doing both would delete it twice.
        if (EditorHost* host = GetEditorHost()) {
            host->EndPreviewBattle();
        } else {
            delete gBattle;
        }
    }
    window->SetVisible(true);
    HandleCommand(kRefreshCommand);
}

void Editor::ReturnFromPreview() {
    // The selection is dropped before the battle and its units are deleted, and the pointer's
    // picture is chosen only once the editor's window is back.
    if (BattleHost* host = GetBattleHost()) host->SelectUnit(nullptr);
    HandleCommand(kLeavePreviewCommand);
    if (EditorHost* host = GetEditorHost()) host->UpdatePointerImage();
}

// ---- files ----

void Editor::OpenGameFile(const FilePath& path) {
    const std::int32_t kind = FileKindOfPath(path);
    if (kind != kScenarioKind && kind != kSetUpBattleKind) return;
    // The path is stored in the editor and passed to the host by FinishPendingExit; for other file
    // kinds the editor simply stays open.
    exit_ = Exit::kOpenFile;
    exitPath_ = path;
}

void Editor::SaveScenario(const FilePath&) {}
void Editor::ExportScenario(const FilePath&) {}
void Editor::BeginCampaign() {}
