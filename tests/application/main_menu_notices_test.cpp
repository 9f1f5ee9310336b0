// The main menu's notices: every pending one is built over the menu, in
// order (the module notice last, on top), and then forgotten; each closes
// with its OK; the peer's version is cut to its label; a damaged turn file
// brings the menu back with its notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextBlock.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "frontend/ModuleWarningPopup.h"
#include "frontend/NoticePopup.h"
#include "frontend/VersionMismatchPopup.h"
#include "gfx/BitmapFont.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/StringTableWriter.h"
#include "support/ApplicationTestRig.h"
#include "support/TestFont.h"
#include "support/WidgetSearch.h"
#include "turns/ScenarioHeader.h"

namespace {

// Checks the notices that stand over the main menu, both when they are built directly and when a
// damaged turn file calls for one. The fixture writes this string table, starts the application on
// it and puts one fixed-width test font in the interface font slots. A test then raises flags or
// damages a file, lets the application build its windows, and reads them back through the
// environment's widget tree. Closing takes two steps: a close command to the notice, then a frame
// that removes closed widgets.
std::string Strings() {
    StringTableWriter writer;
    EXPECT_TRUE(writer.BeginEntry("directories"));
    for (const char* name : {"games", "scenarios", "battles", "saved", "received", "sent", "campaigns", "texts"}) {
        EXPECT_TRUE(writer.AddLine(name));
    }
    EXPECT_TRUE(writer.BeginEntry("incompatible versions"));
    for (const char* line : {"Versions differ", "This:", "Other:"}) EXPECT_TRUE(writer.AddLine(line));
    EXPECT_TRUE(writer.BeginEntry("module warning"));
    for (const char* line : {"Needs a module.", "Missing", "Not here."}) EXPECT_TRUE(writer.AddLine(line));
    EXPECT_TRUE(writer.BeginEntry("confirmations"));
    for (int line = 0; line < 17; ++line) {
        EXPECT_TRUE(writer.AddLine(line == 2 ? "OK" : line == 15 ? "Damaged turn file" : ""));
    }
    return writer.Text();
}

// The words of the notice's one text block, its lines joined by blanks.
std::string BlockText(Widget* notice) {
    const auto blocks = WidgetsOfType<TextBlock>(notice);
    // A count other than one comes back as text such as "(0 blocks)". The comparison then fails
    // with a readable reason, and blocks[0] is not reached on an empty vector.
    if (blocks.size() != 1) return "(" + std::to_string(blocks.size()) + " blocks)";
    std::string out;
    for (const std::string& line : blocks[0]->Lines()) out += (out.empty() ? "" : " ") + line;
    return out;
}

class MainMenuNoticesTest : public ::testing::Test {
protected:
    // The string table has to be on disk before the application starts. The font comes after the
    // start, which is early enough because the tests build their notices later.
    void SetUp() override {
        rig.WriteStrings(Strings());
        app = &rig.Start();
        // Eight pixels a character: a label of 185 holds 23 of them.
        font = MakeTestFont(8, 16);
        // The slots share one font and do not own it; the font member does.
        for (BitmapFont*& slot : fonts) slot = font.get();
        UseInterfaceFonts(fonts);
    }
    // Members are destroyed after this, the font before the rig, so the interface must let go of
    // the font first. Deleting a null gBattle does nothing.
    void TearDown() override {
        ResetInterfaceFonts();
        delete gBattle;
    }
    // One frame's widget work. A closed notice leaves the tree in the second call, so a pointer to
    // it must not be used after this.
    void Frame() {
        rig.environment->TickWidgets();
        rig.environment->DeleteClosedWidgets();
    }
    // The screen's top-level windows, bottom first.
    const std::vector<Widget*>& Windows() { return rig.environment->Root()->Children(); }
    static std::vector<std::string> TextsOf(Widget* widget) {
        std::vector<std::string> out;
        for (Label* label : WidgetsOfType<Label>(widget)) out.push_back(label->Text());
        return out;
    }

    ApplicationTestRig rig;
    Application* app = nullptr;
    std::unique_ptr<BitmapFont> font;
    BitmapFont* fonts[kInterfaceFontCount] = {};
};

TEST_F(MainMenuNoticesTest, EveryPendingNoticeIsBuiltOverTheMenuTheModuleNoticeOnTop) {
    // The flags are raised by hand, together, so that one call has to build the three notices and
    // settle their order.
    app->turnFileDamaged = true;
    app->versionMismatch = true;
    app->peerVersion = std::string(200, 'W');
    app->moduleWarning = true;
    app->moduleWarningWord = 0x8;
    app->ShowMainMenu();

    const std::vector<Widget*>& windows = Windows();
    // The menu and three notices make four. The check must stop the test here, because the
    // unsigned n - 4 below would wrap on a shorter list.
    ASSERT_GE(windows.size(), 4u);
    const std::size_t n = windows.size();
    EXPECT_EQ(windows[n - 4], app->frontEndRoot) << "the menu under them";
    auto* damaged = dynamic_cast<NoticePopup*>(windows[n - 3]);
    auto* versions = dynamic_cast<VersionMismatchPopup*>(windows[n - 2]);
    auto* modules = dynamic_cast<ModuleWarningPopup*>(windows[n - 1]);
    ASSERT_NE(damaged, nullptr);
    ASSERT_NE(versions, nullptr);
    ASSERT_NE(modules, nullptr);
    EXPECT_FALSE(app->turnFileDamaged);
    EXPECT_FALSE(app->versionMismatch);
    EXPECT_FALSE(app->moduleWarning);
    EXPECT_EQ(modules->ModulesWord(), 0x8u);

    // Sizes and places: 520 wide in the middle of the screen.
    const struct {
        Widget* notice;
        int height;
    } sizes[] = {{damaged, 180}, {versions, 280}, {modules, 180}};
    for (const auto& s : sizes) {
        EXPECT_EQ(s.notice->Width(), 520);
        EXPECT_EQ(s.notice->Height(), s.height);
        // Centred on a 1024 by 768 screen: x is 252 for each, y is 294 for the two of height 180
        // and 244 for the one of height 280.
        EXPECT_EQ(s.notice->X(), (1024 - 520) / 2);
        EXPECT_EQ(s.notice->Y(), (768 - s.height) / 2);
    }
    // Their words.
    EXPECT_EQ(BlockText(damaged), "Damaged turn file");
    // The first and third lines of the "module warning" entry make up the text. "Missing" is not
    // part of the block.
    EXPECT_EQ(BlockText(modules), "Needs a module. Not here.");
    const std::vector<std::string> labels = TextsOf(versions);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "This:"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), app->version), labels.end());

    // The peer's 200 bytes: what its label can show, 23 of eight pixels.
    Label* peer = versions->PeerVersionLabel();
    EXPECT_EQ(peer->Width(), 185);
    // 23 characters take 184 of the 185 pixels; a 24th would need 192.
    EXPECT_EQ(peer->Text(), std::string(23, 'W'));
    EXPECT_LE(font->TextWidth(peer->Text()), 185);

    // Each OK closes its own notice.
    modules->SendCommand(NoticeWindow::kCloseCommand);
    Frame();
    EXPECT_TRUE(WidgetsOfType<ModuleWarningPopup>(rig.environment->Root()).empty());
    EXPECT_EQ(WidgetsOfType<VersionMismatchPopup>(rig.environment->Root()).size(), 1u);
    // Two notices closed before a single frame must both be gone after it. The search is by their
    // common type, so a leftover of either kind would show.
    versions->SendCommand(NoticeWindow::kCloseCommand);
    damaged->SendCommand(NoticeWindow::kCloseCommand);
    Frame();
    EXPECT_TRUE(WidgetsOfType<NoticeWindow>(rig.environment->Root()).empty());

    // Shown once: the next menu has none.
    app->ShowMainMenu();
    EXPECT_TRUE(WidgetsOfType<NoticeWindow>(rig.environment->Root()).empty());
}

TEST_F(MainMenuNoticesTest, APeerVersionIsKeptToSixtyFourBytesAndCutToItsLabel) {
    const struct {
        std::string peer;
        std::string shown;
    } cases[] = {
        {"v2", "v2"},
        {std::string(23, 'x'), std::string(23, 'x')},
        {std::string(24, 'x'), std::string(23, 'x')},
        {std::string(200, 'x'), std::string(23, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peer.size());
        VersionMismatchPopup popup(rig.environment->Root(), "DEMO v1.20", c.peer);
        EXPECT_EQ(popup.PeerVersionLabel()->Text(), c.shown);
    }
    // Without a font nothing can be measured: the first 64 bytes are shown.
    ResetInterfaceFonts();
    // The 64-byte limit shows here because no width cuts the text further: 200 bytes become 64,
    // not 23.
    VersionMismatchPopup unmeasured(rig.environment->Root(), "DEMO v1.20", std::string(200, 'x'));
    EXPECT_EQ(unmeasured.PeerVersionLabel()->Text(), std::string(64, 'x'));
}

TEST_F(MainMenuNoticesTest, ADamagedTurnFileBringsTheMenuBackWithItsNotice) {
    app->scenarioHeader = new ScenarioHeader();
    app->scenarioHeader->title = "Hill 203";
    app->storedScenario = new MemoryStream();
    app->storedScenario->WriteString("editor data");
    ASSERT_TRUE(app->SaveTurnFile("turn"));
    std::string bytes = rig.folder.ReadFile("games/sent/turn.ema");
    // Stops the test if the saved file is too small for its middle byte to lie well inside it.
    ASSERT_GT(bytes.size(), 40u);
    // Flipping the lowest bit is certain to change the byte and keeps the file's length, so the
    // damage has to be found from the content.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    rig.folder.WriteFile("games/received/turn.ema", bytes);

    // The same file as the one just written, named with backslashes. The outcome is checked after
    // both calls, the second of which would normally leave a battle running.
    app->StartGameFile(FilePath("games\\received\\turn.ema"));
    app->StartBattle();
    EXPECT_EQ(app->stage, Application::kStageMainMenu);
    EXPECT_EQ(gBattle, nullptr);
    const auto notices = WidgetsOfType<NoticePopup>(rig.environment->Root());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(Windows().back(), notices[0]) << "over the menu";
    // Showing the notice used up the flag, so a later menu will not repeat it.
    EXPECT_FALSE(app->turnFileDamaged);
}

}  // namespace
