// The scenario editor's frame inside the application: the main menu's
// button builds it, its master buttons leave it or start it afresh (the
// editor gone only once the command's dispatch is over), its preview is
// built at the second poll behind the progress screen and torn down again,
// files of a scenario or saved set-up end it, and keys and screen edges
// reach its panels while no battle runs. Then the way back from the
// preview on its own: the selection cleared, the battle ended, the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainMenuTitle.h"
#include "app/ui/DropDownList.h"
#include "app/ui/PopupItem.h"
#include "app/ui/ImageButtons.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "editor/Editor.h"
#include "editor/EditorPanel.h"
#include "editor/EditorWindow.h"
#include "frontend/LoadProgressScreen.h"
#include "platform/Environment.h"
#include "platform/StringTableWriter.h"
#include "support/ApplicationTestRig.h"
#include "support/WidgetSearch.h"
#include "support/FakeBattleHost.h"
#include "support/WidgetTestRig.h"
#include "unit/ForceNode.h"
#include "unit/Team.h"

namespace {

template <typename T>
std::vector<T*> All(Widget* widget) {
    return WidgetsOfType<T>(widget);
}

std::string EditorStrings() {
    StringTableWriter writer;
    EXPECT_TRUE(writer.BeginEntry("directories"));
    for (const char* name : {"games", "scenarios", "battles", "saved", "received", "sent", "campaigns", "texts"}) {
        EXPECT_TRUE(writer.AddLine(name));
    }
    EXPECT_TRUE(writer.BeginEntry("editormodes"));
    for (const char* mode : {"Mission", "Map", "Units", "Plans", "Preview"}) EXPECT_TRUE(writer.AddLine(mode));
    return writer.Text();
}

// A panel that records what reaches it.
class RecordingPanel : public EditorPanel {
public:
    RecordingPanel(int index, std::vector<std::string>& log)
        : EditorPanel(index, gEditor->root, gEditor->root, 0), log_(log) {}
    void KeyDown(std::int32_t key, bool, bool) override { log_.push_back("key " + std::to_string(key)); }
    void ScreenEdge(std::int32_t edge) override { log_.push_back("edge " + std::to_string(edge)); }
    void Refresh() override { log_.push_back("refresh " + std::to_string(index)); }

private:
    std::vector<std::string>& log_;
};

class EditorFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.WriteStrings(EditorStrings());
        rig.StartEnvironment();
        app = new Application();
    }
    void TearDown() override {
        delete app;
        app = nullptr;
        EXPECT_EQ(gEditor, nullptr) << "the application ends its editor";
        EXPECT_EQ(gBattle, nullptr);
    }

    void Frame() {
        rig.clock.Advance(16);
        rig.environment->PumpFrame();
        app->Poll(false, 0, 0);
        rig.environment->TickWidgets();
        rig.environment->DeleteClosedWidgets();
    }
    Widget* Root() { return rig.environment->Root(); }
    // The editor from the main menu's button, its first frame over.
    Editor& OpenEditor() {
        app->HandleCommand(Application::kNewEditorCommand);
        Frame();
        EXPECT_NE(gEditor, nullptr);
        return *gEditor;
    }
    ImageButton* ButtonSending(int command) {
        for (ImageButton* button : All<ImageButton>(Root())) {
            if (button->CommandId() == command) return button;
        }
        return nullptr;
    }

    ApplicationTestRig rig;
    Application* app = nullptr;
};

TEST_F(EditorFrameTest, TheMenusEditorButtonBuildsTheMasterButtonsModeListAndPanelColumn) {
    Editor& editor = OpenEditor();
    EXPECT_EQ(app->PlayMode(), 5);
    EXPECT_TRUE(All<MainMenuTitle>(Root()).empty());
    ASSERT_EQ(All<EditorWindow>(Root()).size(), 1u);

    struct Master {
        int command;
        bool enabled;
    };
    for (const Master m : {Master{454, false}, Master{455, false}, Master{453, true}, Master{447, true}}) {
        ImageButton* button = ButtonSending(m.command);
        ASSERT_NE(button, nullptr) << m.command;
        EXPECT_EQ(button->Enabled(), m.enabled) << m.command;
        EXPECT_GE(button->Y(), 768 - 64) << m.command;
    }
    ASSERT_NE(editor.modeList, nullptr);
    EXPECT_EQ(editor.modeList->ItemCount(), 7);
    EXPECT_EQ(editor.modeList->SelectedIndex(), 0);
    // The units mode, the bake item and the campaign item are disabled.
    for (int item = 0; item < 7; ++item) {
        const bool enabled = item != 2 && item != 5 && item != 6;
        EXPECT_EQ(editor.modeList->InPlaceItem(item)->Enabled(), enabled) << item;
    }
    // The mission panel's column alone is shown, each panel on the 225 x 673
    // column.
    for (int i = 0; i < Editor::kPanelCount; ++i) {
        EditorPanel* panel = editor.Panel(i);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->panel->Visible(), i == 0) << i;
        EXPECT_EQ(panel->panel->Width(), 225);
        EXPECT_EQ(panel->panel->Height(), 768 - 95);
        EXPECT_EQ(panel->view->X(), 225);
    }
    EXPECT_EQ(editor.ActivePanel(), editor.Panel(0));
}

TEST_F(EditorFrameTest, LeaveFromItsButtonEndsTheEditorAfterTheClickAndShowsTheMenu) {
    OpenEditor();
    ImageButton* leave = ButtonSending(Editor::kLeaveCommand);
    ASSERT_NE(leave, nullptr);
    // The button, the window and the editor's handler are on the stack
    // while the command runs; the editor goes once they have returned.
    leave->Press(false);
    EXPECT_EQ(gEditor, nullptr);
    EXPECT_EQ(All<MainMenuTitle>(Root()).size(), 1u);
    EXPECT_EQ(app->stage, Application::kStageMainMenu);
    EXPECT_NE(app->PlayMode(), 5);
    Frame();
    EXPECT_TRUE(All<EditorWindow>(Root()).empty());
}

TEST_F(EditorFrameTest, NewStartsAFreshEditorWhoseNodeIdsStartAgain) {
    Editor& old = OpenEditor();
    ASSERT_TRUE(old.modeList->Select(1, true));
    EXPECT_EQ(old.ActivePanel(), old.Panel(1));
    EXPECT_TRUE(old.Panel(1)->panel->Visible());
    EXPECT_FALSE(old.Panel(0)->panel->Visible());
    {
        ForceNode node;
        node.TakeNextId();
    }
    EXPECT_GT(NextForceNodeId(), 1);

    ButtonSending(Editor::kNewScenarioCommand)->Press(false);
    ASSERT_NE(gEditor, nullptr);
    EXPECT_EQ(gEditor->modeList->SelectedIndex(), 0);
    EXPECT_TRUE(gEditor->Panel(0)->panel->Visible());
    EXPECT_EQ(NextForceNodeId(), 1);
    Frame();
    EXPECT_EQ(All<EditorWindow>(Root()).size(), 1u);
}

TEST_F(EditorFrameTest, ThePreviewIsBuiltAtTheSecondPollBehindTheProgressScreenAndTornDownOnReturn) {
    Editor& editor = OpenEditor();
    ASSERT_TRUE(editor.modeList->Select(1, true));
    // The mode list's preview item: the map alone, the list back on the map.
    ASSERT_TRUE(editor.modeList->Select(4, true));
    EXPECT_EQ(editor.modeList->SelectedIndex(), 1);
    EXPECT_EQ(editor.modeList->PreviousIndex(), 1);
    EXPECT_EQ(editor.previewSide, Editor::kMapOnlyPreview);
    EXPECT_FALSE(editor.window->Visible());
    ASSERT_NE(app->loadProgress, nullptr);
    EXPECT_EQ(app->stage, Application::kStagePreviewRequested);

    // The first poll leaves a frame for the progress screen; nothing is built.
    Frame();
    EXPECT_EQ(app->stage, Application::kStagePreviewShown);
    EXPECT_EQ(gBattle, nullptr);
    ASSERT_NE(app->loadProgress, nullptr);
    EXPECT_TRUE(app->loadProgress->IsShown());

    Frame();
    EXPECT_EQ(app->stage, Application::kStagePreviewBuilt);
    ASSERT_NE(gBattle, nullptr);
    EXPECT_EQ(gBattle->Phase(), Battle::kEditorPreviewPhase);
    EXPECT_EQ(app->localSide, Editor::kMapOnlyPreview);
    EXPECT_TRUE(editor.root->Contains(gBattle->rootWidget));
    EXPECT_EQ(app->PlayMode(), 5);
    app->EndFrame(false, 0, 0);
    EXPECT_EQ(app->loadProgress, nullptr);

    editor.ReturnFromPreview();
    EXPECT_EQ(gBattle, nullptr);
    EXPECT_TRUE(editor.window->Visible());
    EXPECT_EQ(gEditor, &editor);
}

TEST_F(EditorFrameTest, CtrlHeldAsThePreviewIsBuiltReadsTheDataFolderAgain) {
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        Editor& editor = OpenEditor();
        const std::string name = ctrl ? "late picture ctrl" : "late picture";
        rig.folder.WriteFile("data/" + name + ".bmp", "BM");
        editor.BeginPreview(0);
        Frame();
        rig.environment->SetModifierKeys(false, ctrl, false);
        Frame();
        rig.environment->SetModifierKeys(false, false, false);
        ASSERT_NE(gBattle, nullptr);
        EXPECT_EQ(rig.environment->Resources().HasImage(name), ctrl);
        EXPECT_EQ(app->localSide, 0);
        editor.ReturnFromPreview();
        EXPECT_EQ(gBattle, nullptr);
        Editor::EndEditor();
    }
}

TEST_F(EditorFrameTest, ScenariosAndSavedSetUpsEndTheEditorAndOpenNextFrameOtherFilesAreIgnored) {
    struct Case {
        const char* path;
        bool opens;
    };
    const Case cases[] = {{"games\\scenarios\\road.btt", true}, {"games\\battles\\set-up.btb", true},
                          {"games\\saved\\play.bts", false},   {"games\\received\\turn.ema", false},
                          {"games\\texts\\briefing.txt", false}, {"games\\road", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (gEditor == nullptr) OpenEditor();
        Editor* editor = gEditor;
        editor->OpenGameFile(FilePath(c.path));
        // Called outside a command's dispatch: the editor goes at the end
        // of the frame.
        EXPECT_EQ(gEditor, editor);
        app->EndFrame(false, 0, 0);
        EXPECT_EQ(gEditor == nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(app->chosenFile.path, c.path);
            EXPECT_EQ(app->stage, Application::kStageBattleToStart);
            app->ShowMainMenu();
        }
    }
}

TEST_F(EditorFrameTest, KeysGoToTheActivePanelAndScreenEdgesToTheMapPanelWhileNoBattleRuns) {
    Editor& editor = OpenEditor();
    std::vector<std::string> log;
    editor.panels[0] = std::make_unique<RecordingPanel>(0, log);
    editor.panels[1] = std::make_unique<RecordingPanel>(1, log);
    EXPECT_FALSE(app->KeyDown('A', false, false));
    app->ScreenEdge(2, 100);
    ASSERT_TRUE(editor.modeList->Select(1, true));
    app->KeyDown('B', false, false);
    EXPECT_EQ(log, (std::vector<std::string>{"key 65", "edge 2", "refresh 1", "key 66"}));

    // A window over the editor takes the keys; a battle takes keys and edges.
    log.clear();
    auto* popup = new Widget(nullptr, -1, -1, 100, 100, false, true, false);
    app->KeyDown('C', false, false);
    popup->Close();
    Frame();
    {
        Battle battle(Battle::kEditorPreviewPhase);
        app->KeyDown('D', false, false);
        app->ScreenEdge(1, 100);
    }
    EXPECT_TRUE(log.empty()) << log.front();
}

// ---- the way back from the preview on its own ----

struct RecordingEditorHost : EditorHost {
    RecordingEditorHost(std::vector<std::string>& log, FakeBattleHost& battleHost)
        : log(log), battleHost(battleHost) {
        SetEditorHost(this);
    }
    ~RecordingEditorHost() override { SetEditorHost(nullptr); }
    void EndPreviewBattle() override {
        log.push_back(battleHost.selectedUnit == nullptr ? "battle ended, nothing selected" : "battle ended");
        delete gBattle;
    }
    void UpdatePointerImage() override { log.push_back("pointer"); }

    std::vector<std::string>& log;
    FakeBattleHost& battleHost;
};

class EditorReturnTest : public WidgetTest {};

TEST_F(EditorReturnTest, ReturningFromThePreviewClearsTheSelectionThenEndsTheBattleThenThePointer) {
    FakeBattleHost battleHost;
    std::vector<std::string> log;
    RecordingEditorHost host(log, battleHost);
    Team team;
    battleHost.selectedUnit = &team;
    auto* editor = new Editor();
    EXPECT_EQ(gEditor, editor);
    new Battle(Battle::kEditorPreviewPhase);
    editor->ReturnFromPreview();
    EXPECT_EQ(battleHost.unitSelections, 1);
    EXPECT_EQ(gBattle, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"battle ended, nothing selected", "pointer"}));
    // Leaving the preview again with no preview battle ends nothing.
    EXPECT_TRUE(Editor::Dispatch(Editor::kLeavePreviewCommand));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(Editor::Dispatch(304));
    Editor::EndEditor();
    EXPECT_EQ(gEditor, nullptr);
}

}  // namespace
