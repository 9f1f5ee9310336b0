// Starts the real program with the data maker's data under a virtual X
// server and opens the scenario editor from the main menu: its master
// buttons, mode list and panel column stand at the left edge beside the
// mission mode's header page, whose second option shows the mission data;
// Leave brings back the main menu; the editor opened again and New
// give a fresh editor, which Leave ends too. Every screen is awaited by
// polling and kept as a PNG in the test's folder while it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gfx/Image.h"
#include "support/PreferencesFile.h"
#include "support/ScreenShot.h"
#include "support/SmokeSession.h"
#include "support/ProgramSmokeTest.h"
#include "support/TempBaseFolder.h"

namespace fs = std::filesystem;

namespace {

// Screen positions (x, y from the bottom left) and clicks (from the top).
constexpr int kTop = kShotHeight - 1;
// The main menu's Scenario Editor button (182 x 40, the right column's
// third row).
constexpr int kEditorButtonX = 512 + 31 + 91, kEditorButtonY = kTop - (308 + 20);
// The editor's column: the master buttons' plate at the top, the option
// and detail blocks at the bottom of the panel column.
constexpr int kMasterY = kShotHeight - 64;
constexpr int kColumnHeight = kShotHeight - 95;
constexpr int kOptionBlockY = kColumnHeight - 491, kDetailBlockY = kColumnHeight - 673;
// New (line 3) and Leave (line 2), 106 x 27 each.
constexpr int kNewX = 109 + 53, kNewY = kTop - (kMasterY + 36 + 13);
constexpr int kLeaveX = 109 + 53, kLeaveY = kTop - (kMasterY + 7 + 13);
// The mission pages: their lists 300 right of the view's edge; page 0's
// picture (180 wide) at the view's bottom left and its three picture
// buttons 335 under the top.
constexpr int kListX = 225 + 300;
constexpr int kPictureRight = 225 + 180 + 45;
constexpr int kPictureButtonsY = kShotHeight - 335;
// The selector's second option (the mission data), the second 20-pixel
// slot under the top of the column.
constexpr int kDataOptionY = kTop - (kColumnHeight - 30);
// The mode list, 7 pixels up in its 31-pixel plate.
constexpr int kModeListY = kTop - (kShotHeight - 95 + 7 + 12);


class EditorSmokeTest : public ProgramSmokeTest {
protected:
    void SetUp() override {
        ProgramSmokeTest::SetUp();
        if (!Ready()) return;
        splash = DataPicture(folder, "frontend/splash background.bmp");
        optionBlock = DataPicture(folder, "editor/editor panel 4.bmp");
        detailBlock = DataPicture(folder, "editor/editor panel 5.bmp");
        masterPlate = DataPicture(folder, "editor/editor panel 1.bmp");
        ASSERT_NE(splash, nullptr);
        ASSERT_NE(optionBlock, nullptr);
        ASSERT_NE(detailBlock, nullptr);
        ASSERT_NE(masterPlate, nullptr);
    }

    bool ShowsMenu(const Shot& s) const { return DifferingShare(s, *splash, 760, 150, 200, 300) < 0.02; }
    // The editor's column: both empty blocks as drawn by the data maker, the
    // master plate beside its buttons, the buttons themselves, and the
    // mission mode's first page in the view: black right of the picture,
    // under the picture buttons.
    bool ShowsEditor(const Shot& s) const {
        return DifferingShareAt(s, *optionBlock, 0, kOptionBlockY, 4, kOptionBlockY + 4, 215, 220) < 0.02 &&
               DifferingShareAt(s, *detailBlock, 0, kDetailBlockY, 4, kDetailBlockY + 4, 215, 170) < 0.02 &&
               DifferingShareAt(s, *masterPlate, 0, kMasterY, 216, kMasterY + 4, 8, 56) < 0.05 &&
               DifferingShareAt(s, *masterPlate, 0, kMasterY, 110, kMasterY + 8, 104, 25) > 0.3 &&
               LitShare(s, kPictureRight, 20, 550, 380) < 0.01;
    }
    // The mission data's nineteen lists in the lower half of the view.
    static bool ShowsMissionData(const Shot& s) { return LitShare(s, kListX + 5, 20, 200, 280) > 0.3; }

    // The program at the main menu, then its Scenario Editor button and the
    // editor's screen, kept as name.
    bool OpenEditor(SmokeSession& session, const std::string& name, Shot& editor) {
        if (!session.ReachMenu()) return false;
        session.Click(kEditorButtonX, kEditorButtonY);
        return session.WaitFor(name, [&](const Shot& s) { return ShowsEditor(s); }, editor);
    }

    std::unique_ptr<Image> splash, optionBlock, detailBlock, masterPlate;
};

TEST_F(EditorSmokeTest, TheEditorOpensFromTheMenuLeavesToItAndStartsAfreshWithNew) {
#ifdef WARGAME_SMOKE_CLICK
    SmokeSession& session = Start();
    Shot editor;
    ASSERT_TRUE(OpenEditor(session, "editor", editor));
    // The mode list's plate with the list on it, and the selector page with
    // its options under it.
    EXPECT_GT(LitShare(editor, 4, kShotHeight - 90, 200, 20), 0.5) << "the mode list";
    EXPECT_GT(LitShare(editor, 4, kColumnHeight - 250, 200, 240), 0.5) << "the selector";

    session.Click(kLeaveX, kLeaveY);
    Shot menu;
    ASSERT_TRUE(session.WaitFor("menu after leave", [&](const Shot& s) { return ShowsMenu(s); }, menu));

    session.Click(kEditorButtonX, kEditorButtonY);
    ASSERT_TRUE(session.WaitFor("editor again", [&](const Shot& s) { return ShowsEditor(s); }, editor));
    session.Click(kNewX, kNewY);
    // The new editor's screen replaces the old one: the same column stands.
    Shot fresh;
    ASSERT_TRUE(session.WaitFor("new editor", [&](const Shot& s) { return ShowsEditor(s); }, fresh));
    session.Click(kLeaveX, kLeaveY);
    ASSERT_TRUE(session.WaitFor("menu after new", [&](const Shot& s) { return ShowsMenu(s); }, menu));

    EXPECT_EQ(session.End(), 0);
#endif
}

TEST_F(EditorSmokeTest, TheMissionModeShowsTheHeaderThenTheMissionData) {
#ifdef WARGAME_SMOKE_CLICK
    SmokeSession& session = Start();
    Shot header;
    ASSERT_TRUE(OpenEditor(session, "mission header", header));
    // The four header lists, the title field and the three picture buttons.
    EXPECT_GT(LitShare(header, kListX + 5, kShotHeight - 170, 200, 140), 0.3) << "the header lists";
    EXPECT_GT(LitShare(header, 225 + 110, kShotHeight - 218, 380, 16), 0.8) << "the title field";
    EXPECT_GT(LitShare(header, 225 + 10, kPictureButtonsY + 4, 420, 16), 0.5) << "the picture buttons";
    EXPECT_FALSE(ShowsMissionData(header));

    session.Click(60, kDataOptionY);
    Shot data;
    ASSERT_TRUE(session.WaitFor("mission data", [&](const Shot& s) { return ShowsMissionData(s); }, data));
    // The header's picture buttons are gone with their page.
    EXPECT_LT(LitShare(data, 225 + 10, kPictureButtonsY + 4, 240, 16), 0.5);
    EXPECT_EQ(session.End(), 0);
#endif
}

TEST_F(EditorSmokeTest, ThePreviewModeShowsTheBattleScreenOverTheEditor) {
#ifdef WARGAME_SMOKE_CLICK
    SmokeSession& session = Start();
    Shot editor;
    ASSERT_TRUE(OpenEditor(session, "editor", editor));
    // The mode list opens its popup over itself; the preview is its fifth
    // item, four rows below the first.
    session.Click(100, kModeListY);
    Shot popup;
    session.WaitFor("mode popup", [&](const Shot& s) { return LitShare(s, 20, kShotHeight - 95 - 80, 180, 60) > 0.3; },
                    popup, std::chrono::seconds(20));
    session.Click(60, kModeListY + 4 * 20);
    // The preview battle's screen: its bottom bar with the command panel
    // where the editor's column stood.
    Shot preview;
    ASSERT_TRUE(session.WaitFor("preview", [&](const Shot& s) { return LitShare(s, 704, 4, 316, 150) > 0.5; },
                                preview, std::chrono::seconds(120)));
    EXPECT_EQ(session.End(), 0);
#endif
}

}  // namespace
