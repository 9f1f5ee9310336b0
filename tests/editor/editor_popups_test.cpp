// The editor's popups (the unit rename popup takes the name only on OK and
// closes on any command; the campaign notice handles its two ids alone) and
// the view rotation that turns the picture buttons' pictures.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "app/ui/ImageButtons.h"
#include "app/ui/TextField.h"
#include "editor/CampaignNoticePopup.h"
#include "editor/Editor.h"
#include "editor/EditorPanel.h"
#include "editor/OptionButtonGroup.h"
#include "editor/UnitRenamePopup.h"
#include "support/WidgetTestRig.h"
#include "unit/ForceNode.h"

namespace {

// Drives the popups by calling HandleCommand directly and reads the result from the return value,
// the closing flag and the node's name. The rotation test instead builds a whole editor, adds
// option buttons through its map panel and looks at the list of picture buttons the editor keeps.
// That editor is ended through EndEditor, which also clears gEditor.
class EditorPopupsTest : public WidgetTest {};

TEST_F(EditorPopupsTest, TheRenamePopupNamesTheNodeOnOkOnlyAndClosesOnAnyCommand) {
    struct Case {
        int command;
        std::string name;
    };
    const Case cases[] = {{Editor::kRenameOkCommand, "Second Platoon"},
                          {Editor::kRenameCancelCommand, "1st Plt"},
                          {999, "1st Plt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ForceNode node;
        node.name = "1st Plt";
        auto* popup = new UnitRenamePopup(&node, node.name);
        EXPECT_EQ(popup->Field()->Text(), "1st Plt");
        EXPECT_EQ(popup->X(), (1024 - UnitRenamePopup::kWidth) / 2);
        // Editing the field leaves the node alone; the name is copied over when OK is handled, so
        // cancel and the unknown command 999 keep the old one.
        popup->Field()->SetText("Second Platoon");
        EXPECT_TRUE(popup->HandleCommand(c.command));
        EXPECT_EQ(node.name, c.name);
        EXPECT_TRUE(popup->Closing());
        Frame();
    }
    // The field holds at most 30 characters.
    auto* popup = new UnitRenamePopup(nullptr, std::string(40, 'x'));
    EXPECT_EQ(popup->Field()->Text().size(), 30u);
    // OK is also accepted without a node to name.
    EXPECT_TRUE(popup->HandleCommand(Editor::kRenameOkCommand));
}

TEST_F(EditorPopupsTest, TheCampaignNoticeHandlesItsTwoButtonsOnly) {
    for (int command : {CampaignNoticePopup::kCloseCommand, CampaignNoticePopup::kBeginCommand}) {
        auto* notice = new CampaignNoticePopup();
        EXPECT_TRUE(notice->HandleCommand(command));
        EXPECT_TRUE(notice->Closing());
        Frame();
    }
    // Unlike the rename popup, the notice refuses a foreign command and stays open, returning
    // false.
    auto* notice = new CampaignNoticePopup();
    EXPECT_FALSE(notice->HandleCommand(Editor::kRenameOkCommand));
    EXPECT_FALSE(notice->Closing());
}

TEST_F(EditorPopupsTest, TheViewRotationTurnsEveryPictureButtonsPicture) {
    auto* editor = new Editor();
    EditorPanel* map = editor->Panel(Editor::kMapPanel);
    OptionButtonGroup group(map->BuildOptionButtons());
    map->AddOptionButton(0, "editor_map_option_06", 0, group, true, EditorPanel::kNoFont, "", false, false);
    map->AddOptionButton(1, "editor_map_option_06", 1, group, true, EditorPanel::kNoFont, "", false, false);
    map->AddOptionButton(2, "editor_map_option_06", 2, group, false, EditorPanel::kNoFont, "", false, false);
    // Three buttons were added, but only the two whose fifth argument is true are listed for
    // turning.
    ASSERT_EQ(editor->pictureButtons.size(), 2u);
    // Each rotation is a count of quarter turns from the unturned picture, not added to the last
    // one: 3 after 1 gives 3 * pi / 2, and 0 brings the picture back upright.
    for (int k : {1, 3, 0}) {
        editor->SetViewRotation(k);
        for (ImageRadioButton* button : editor->pictureButtons) {
            EXPECT_FLOAT_EQ(button->OverlayRotation(), static_cast<float>(k) * std::numbers::pi_v<float> / 2.0f);
        }
    }
    Editor::EndEditor();
    EXPECT_EQ(gEditor, nullptr);
}

}  // namespace
