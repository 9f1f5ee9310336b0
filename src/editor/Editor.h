#pragma once
// The scenario editor's frame: one object (gEditor) that exists while the
// user edits a scenario. It owns the four mode panels (mission, map, units,
// computer plans), the editor's screen with its master buttons, mode list,
// panel column and view area, the scenario's mission parameters, header and
// briefing, and the 3D preview of the edited battle. While it exists the
// application's play mode is the editor's (5).
//
// The screen, origin bottom left, H the screen height, W its width: the
// master buttons ("editor panel 1") at (0, H - 64), 225 x 64; the mode list
// ("editor panel 2") at (0, H - 95), 225 x 31; the panel column below them,
// 225 x (H - 95); the view area at (225, 0), (W - 225) x H.
//
// Commands 447 to 550 bubble from every editor control to the editor's
// window, which hands them to Editor::Dispatch. Leaving (447), a new
// scenario (453) and opening a game file end the editor; a handler never
// deletes the editor it runs in: it marks the editor, and the dispatch
// deletes it once the handler has returned (FinishPendingExit).
//
// The preview: BeginPreview hides the window, shows the load progress
// screen and sets the application's pending step to 2; the application's
// next poll turns it into 3 and the one after into 1 with SetPreview(true),
// so that a frame of the progress screen is drawn before the long build.
// The preview battle's Esc and its return-to-editor confirmation come back
// through ReturnFromPreview.
//
// What the editor asks of the application goes through EditorHost, which
// the application installs; without one the editor asks nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/FilePath.h"
#include "turns/Briefing.h"
#include "turns/MissionParameters.h"
#include "turns/ScenarioHeader.h"

class DropDownList;
class EditorPanel;
class EditorWindow;
class FileDialog;
class ImageRadioButton;
class Widget;

class EditorHost {
public:
    virtual ~EditorHost() = default;
    // The preview battle is deleted (gBattle becomes null).
    virtual void EndPreviewBattle() = 0;
    // The pointer's picture is chosen afresh for what lies under it.
    virtual void UpdatePointerImage() {}
    // After the editor has gone: the main menu.
    virtual void ShowMainMenu() {}
    // After the editor has gone: the main menu's command that opens a new
    // editor.
    virtual void OpenNewEditor() {}
    // After the editor has gone: the game file is opened and started in the
    // next frame.
    virtual void OpenFileNextFrame(const FilePath& /*path*/) {}
    // The load progress screen over parent.
    virtual void ShowLoadProgress(Widget* /*parent*/) {}
    // The application's pending step (2 starts the preview's polls).
    virtual void SetPendingStep(std::int32_t /*step*/) {}
    // Unreferenced textures go after the next frame.
    virtual void RequestTexturePurge() {}
    virtual void StopMusic() {}
    // The first of the application's game folders.
    virtual FilePath FirstGameFolder() { return FilePath(); }
};

EditorHost* GetEditorHost();
void SetEditorHost(EditorHost* host);

class Editor {
public:
    // The panels' indices, which are also their selector indices.
    static constexpr int kMissionPanel = 0;
    static constexpr int kMapPanel = 1;
    static constexpr int kUnitsPanel = 2;
    static constexpr int kAiPanel = 3;
    static constexpr int kPanelCount = 4;
    // The side of a preview of the map alone.
    static constexpr std::int32_t kMapOnlyPreview = 2;

    // The commands the editor handles itself.
    static constexpr std::int32_t kFirstCommand = 447;
    static constexpr std::int32_t kLastCommand = 550;
    static constexpr std::int32_t kLeaveCommand = 447;
    static constexpr std::int32_t kSelectModeCommand = 448;
    static constexpr std::int32_t kRefreshCommand = 449;
    static constexpr std::int32_t kPreviousPageCommand = 450;
    static constexpr std::int32_t kNextPageCommand = 451;
    static constexpr std::int32_t kOptionCommand = 452;
    static constexpr std::int32_t kNewScenarioCommand = 453;
    static constexpr std::int32_t kSaveButtonCommand = 454;
    static constexpr std::int32_t kOpenButtonCommand = 455;
    static constexpr std::int32_t kLeavePreviewCommand = 459;
    static constexpr std::int32_t kRenameOkCommand = 460;
    static constexpr std::int32_t kRenameCancelCommand = 461;
    static constexpr std::int32_t kEnterPreviewCommand = 462;
    static constexpr std::int32_t kBakeCommand = 464;
    static constexpr std::int32_t kOpenFileCommand = 467;
    static constexpr std::int32_t kCampaignCommand = 470;
    static constexpr std::int32_t kSaveFileCommand = 473;
    static constexpr std::int32_t kFirstMapToolCommand = 475;
    static constexpr std::int32_t kLastMapToolCommand = 489;
    static constexpr std::int32_t kExportFileCommand = 527;

    // Builds the editor (see the .cpp for the order) and becomes gEditor.
    Editor();
    // Deletes a preview battle, the panels and the editor's windows.
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The way every editor command arrives: gEditor's HandleCommand, then a
    // marked editor is deleted and what follows its end is done. False
    // without an editor.
    static bool Dispatch(std::int32_t id);
    // Deletes gEditor when a handler marked it, then shows the main menu,
    // opens a new editor or opens the chosen file, as marked. Nothing while
    // a dispatch is under way.
    static void FinishPendingExit();
    // Ends gEditor with nothing to follow: at once, or after the dispatch
    // under way.
    static void EndEditor();

    // The command table; true for every id the editor owns.
    bool HandleCommand(std::int32_t id);
    void BuildMasterButtons(Widget* parent);
    void BuildModeButtons(Widget* parent);
    // side 0 or 1 with that side's forces, kMapOnlyPreview the map alone.
    void BeginPreview(std::int32_t side);
    // true builds the preview battle, false tears it down (see the .cpp).
    void SetPreview(bool shown);
    // Leaves the preview back to the editor: nothing stays selected, the
    // preview ends and the pointer's picture is chosen again.
    void ReturnFromPreview();
    // A scenario or a saved battle ends the editor and is opened in the
    // next frame; any other kind of file is ignored.
    void OpenGameFile(const FilePath& path);
    // Scenarios come from the data maker: these do nothing.
    void SaveScenario(const FilePath& path);
    void ExportScenario(const FilePath& path);
    void BeginCampaign();
    // The side the computer plays, as the mission panel chooses it.
    std::int32_t OpforChoice();
    void ShowMapView(bool shown, bool redraw);
    // Every picture button's picture turned by quarterTurns x 90 degrees.
    void SetViewRotation(std::int32_t quarterTurns);
    // A key while the editor is on screen: the active panel's.
    void KeyDown(std::int32_t key, bool numpad, bool repeat);
    // The pointer at a screen edge (0 to 3): the map panel's.
    void ScreenEdge(std::int32_t edge);

    // The panel whose index the mode list has selected, or null.
    EditorPanel* ActivePanel() const;
    EditorPanel* Panel(int index) const { return panels[static_cast<std::size_t>(index)].get(); }
    // Whether a handler has marked the editor for deletion.
    bool ExitPending() const { return exit_ != Exit::kNone; }

    // ---- fields, in this order ----
    std::array<std::unique_ptr<EditorPanel>, kPanelCount> panels;
    Widget* root = nullptr;
    EditorWindow* window = nullptr;
    DropDownList* modeList = nullptr;
    // The file commands' dialog; no control of the editor opens it.
    FileDialog* openDialog = nullptr;
    MissionParameters mission;
    ScenarioHeader header;
    Briefing briefing;
    // Whether the force purchase record rolls its draws; always false.
    bool rollCatalogue = false;
    std::int32_t previewSide = kMapOnlyPreview;
    FilePath pictureFolder;
    FilePath textFolder;
    // The option buttons that show a picture (not owned).
    std::vector<ImageRadioButton*> pictureButtons;

private:
    enum class Exit { kNone, kClose, kMainMenu, kNewEditor, kOpenFile };

    void SelectMode();
    void CloseOpenDialog();
    // The open dialog's clicked path (closing the dialog); false without one.
    bool TakeDialogPath(FilePath& path);

    Exit exit_ = Exit::kNone;
    FilePath exitPath_;
};

extern Editor* gEditor;
