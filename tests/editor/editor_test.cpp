// The editor's way back from its 3D preview: nothing stays selected, then
// the preview battle ends, then the pointer's picture is chosen again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/Editor.h"
#include "support/FakeBattleHost.h"
#include "unit/Team.h"

namespace {

struct RecordingEditorHost : EditorHost {
    RecordingEditorHost(std::vector<std::string>& log, FakeBattleHost& battleHost)
        : log(log), battleHost(battleHost) {
        SetEditorHost(this);
    }
    ~RecordingEditorHost() override { SetEditorHost(nullptr); }
    void EndPreviewBattle() override {
        log.push_back(battleHost.selectedUnit == nullptr ? "battle ended, nothing selected" : "battle ended");
    }
    void UpdatePointerImage() override { log.push_back("pointer"); }

    std::vector<std::string>& log;
    FakeBattleHost& battleHost;
};

TEST(EditorTest, ReturningFromThePreviewClearsTheSelectionThenEndsTheBattle) {
    FakeBattleHost battleHost;
    std::vector<std::string> log;
    RecordingEditorHost host(log, battleHost);
    Team team;
    battleHost.selectedUnit = &team;
    Editor editor;
    EXPECT_EQ(gEditor, &editor);
    editor.ReturnFromPreview();
    EXPECT_EQ(battleHost.unitSelections, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"battle ended, nothing selected", "pointer"}));
    // The same command from elsewhere ends the preview too; others are not
    // the editor's yet.
    EXPECT_TRUE(editor.HandleCommand(Editor::kLeavePreviewCommand));
    EXPECT_FALSE(editor.HandleCommand(448));
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
