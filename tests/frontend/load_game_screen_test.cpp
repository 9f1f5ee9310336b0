// The chooser of games: what it lists from which folders, its pages and the
// row a click selects, the details of the selected file, the content
// modules' notice and lights, and the file it yields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameFileKinds.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Label.h"
#include "app/ui/TextBlock.h"
#include "frontend/LoadGameScreen.h"
#include "platform/FileServices.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeFrontEndHost.h"
#include "support/GameFileFront.h"
#include "support/TempBaseFolder.h"
#include "support/TestFont.h"
#include "support/WidgetTestRig.h"
#include "turns/ScenarioHeader.h"

namespace {

// Writes small game files into a temporary folder, opens a LoadGameScreen over them and checks its
// list, pages, selection, details and module notice. A Made holds the values that differ between
// files; FileOf turns it into bytes and Put stores them. This has to happen before Open, since the
// tests read the entries straight after construction. From there they act through mouse presses
// and page commands and read the labels, buttons and chosen path.
struct Made {
    std::string title = "Ridge";
    std::int32_t kind = kScenarioKind;
    std::uint32_t modules = 0;
};

// What Made does not give is fixed here, so the details can be checked against known numbers: 425
// minutes is 7 x 60 + 5, shown as 07:05. The 52 is a version the screen lists; a file written with
// 53 is left out.
std::string FileOf(const Made& made) {
    ScenarioHeader header;
    header.title = made.title;
    header.description = "Take the ridge before dusk.";
    header.startTime = 425;  // 07:05
    header.temperature = 2;  // 73 F
    header.environment = 2;
    header.nation = {1, 2};
    return GameFileFront(made.kind, header, 52, made.modules);
}

class LoadGameScreenTest : public WidgetTest {
protected:
    // Base folder, fonts, strings and host folders must all be in place before a test calls Open,
    // because the screen draws on them when it is built.
    void SetUp() override {
        WidgetTest::SetUp();
        env->SetFilesBaseFolder(FilePath(folder.ProgramPath(), true));
        for (int i = 0; i < kInterfaceFontCount; ++i) {
            // fonts owns the fonts and table only points at them, so fonts must keep its entries
            // until ResetInterfaceFonts has run.
            fonts.push_back(MakeTestFont(6, 14));
            table[i] = fonts.back().get();
        }
        UseInterfaceFonts(table);
        StringTableWriter writer;
        writer.BeginEntry("load game screen");
        // Texts are found by their place in the entry: the first line is the title in new battle
        // mode, the fourth the title for saved games. A line put in between would shift the rest.
        for (const char* line : {"New", "Previous", "Next", "Saved", "Campaign", "Campaign battle"}) {
            writer.AddLine(line);
        }
        writer.BeginEntry("module warning");
        for (const char* line : {"Needs a module.", "unused", "Cannot be played."}) writer.AddLine(line);
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
        host.gameFolders[1] = FilePath("games\\scenarios", true);
        host.gameFolders[3] = FilePath("games\\saved", true);
        host.gameFolders[4] = FilePath("games\\received", true);
    }
    // The screen hangs from Root and uses the interface fonts, so it is destroyed before the fonts
    // are reset and before the base class tears down.
    void TearDown() override {
        screen.reset();
        ResetInterfaceFonts();
        WidgetTest::TearDown();
        ResetFileServices();
    }
    void Put(const std::string& relative, const std::string& bytes) { folder.WriteFile(relative, bytes); }
    // count scenarios "game 01" ... in the scenarios folder.
    void PutScenarios(int count) {
        // The leading zero makes the order of names the order of numbers; without it game 10 would
        // sort before game 2.
        for (int i = 1; i <= count; ++i) {
            const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
            Put("games/scenarios/game " + n + ".btt", FileOf({"Game " + n}));
        }
    }
    LoadGameScreen& Open(int mode = LoadGameScreen::kNewBattleMode) {
        screen = std::make_unique<LoadGameScreen>(&Root(), mode);
        return *screen;
    }
    // A left press on row k of the list as the screen lays it out.
    void Click(LoadGameScreen& s, int y) { s.MouseEvent(Widget::kLeftPress, 300, y, Widget::kNoCapture); }
    std::string SelectedPath(const LoadGameScreen& s) {
        FilePath path;
        return s.SelectedFile(path) ? path.path : "none";
    }

    TempBaseFolder folder;
    FakeFrontEndHost host;
    std::vector<std::unique_ptr<BitmapFont>> fonts;
    BitmapFont* table[kInterfaceFontCount] = {};
    std::unique_ptr<LoadGameScreen> screen;
};

// The other six files each differ from a listed one in a single respect, so a check dropped from
// the screen shows up as an extra entry.
TEST_F(LoadGameScreenTest, OnlyTheGoodFileOfTheFolderIsListed) {
    const std::string good = FileOf({});
    std::string signature = good;
    signature[0] = 'X';
    Put("games/scenarios/good.btt", good);
    Put("games/scenarios/signature.btt", signature);
    Put("games/scenarios/kind.btt", FileOf({"Saved", kBattleKind}));
    {
        ScenarioHeader header;
        header.title = "Future";
        Put("games/scenarios/version.btt", GameFileFront(kScenarioKind, header, 53));
    }
    Put("games/scenarios/cut.btt", WithBlockLength(good, -10));
    Put("games/scenarios/past.btt", WithBlockLength(good, 1));
    Put("games/scenarios/notes.txt", good);
    LoadGameScreen& s = Open();
    ASSERT_EQ(s.Entries().size(), 1u);
    EXPECT_EQ(s.Entries()[0].path.path, "games\\scenarios\\good.btt");
    EXPECT_EQ(s.TitleLabel()->Text(), "New");
    // The details of the only entry.
    EXPECT_EQ(s.SelectedTitleLabel()->Text(), "Ridge");
    EXPECT_EQ(s.StartTimeLabel()->Text(), "07:05");
    // 73 F is (73 - 32) x 5 / 9 = 22.8, cut to 22. Character 176 is the degree sign as a single
    // byte.
    EXPECT_EQ(s.TemperatureLabel()->Text(), std::string("22") + static_cast<char>(176) + "C");
    ASSERT_NE(s.Description(), nullptr);
    EXPECT_EQ(s.Description()->Lines().front().substr(0, 4), "Take");
    EXPECT_NE(s.EnvironmentIcon()->GetImage(), nullptr);
    EXPECT_TRUE(s.OkButton()->Enabled());
    EXPECT_EQ(SelectedPath(s), "games\\scenarios\\good.btt");
    ASSERT_EQ(host.iconScreens.size(), 1u);
    EXPECT_EQ(host.iconScreens[0], &s);
}

TEST_F(LoadGameScreenTest, ThirteenFilesMakeTwoPagesAndAClickOnTheSecondSelectsItsOnlyRow) {
    PutScenarios(13);
    LoadGameScreen& s = Open();
    ASSERT_EQ(s.Entries().size(), 13u);
    EXPECT_FALSE(s.PreviousPageButton()->Enabled());
    EXPECT_TRUE(s.NextPageButton()->Enabled());
    // Row k's band runs from 242 + 20 (11 - k) up; the bottom edge of the
    // list takes the last row.
    const struct {
        int y;
        int row;
    } clicks[] = {{480, 0}, {463, 0}, {455, 1}, {362, 5}, {242, 11}, {234, 11}, {483, 0}};
    // 463 is just above 462, the lower edge of row 0; 455 falls in 442 to 461, row 1; 362 is the
    // lowest pixel of row 5. 234 lies below the rows and 483 above them, and both are held to the
    // nearest row. 483 follows a click on row 11, so ignoring it would fail.
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.y);
        Click(s, c.y);
        EXPECT_EQ(s.Row(), c.row);
    }
    Click(s, 362);
    EXPECT_EQ(SelectedPath(s), "games\\scenarios\\game 06.btt");
    EXPECT_EQ(s.SelectedTitleLabel()->Text(), "Game 06");

    EXPECT_TRUE(s.HandleCommand(LoadGameScreen::kNextPageCommand));
    EXPECT_EQ(s.Page(), 1);
    EXPECT_EQ(s.Row(), 0);
    EXPECT_TRUE(s.PreviousPageButton()->Enabled());
    EXPECT_FALSE(s.NextPageButton()->Enabled());
    EXPECT_EQ(s.SelectedTitleLabel()->Text(), "Game 13");
    // On a full page this is row 5; with a single entry the row is held to 0.
    Click(s, 362);
    EXPECT_EQ(s.Row(), 0);
    // Beyond the last page nothing moves.
    s.HandleCommand(LoadGameScreen::kNextPageCommand);
    EXPECT_EQ(s.Page(), 1);
    s.HandleCommand(LoadGameScreen::kPreviousPageCommand);
    s.HandleCommand(LoadGameScreen::kPreviousPageCommand);
    EXPECT_EQ(s.Page(), 0);
    EXPECT_FALSE(s.PreviousPageButton()->Enabled());
}

TEST_F(LoadGameScreenTest, BelowTheLastRowOfAShortLastPageTheLastEntryIsSelected) {
    PutScenarios(15);
    LoadGameScreen& s = Open();
    s.HandleCommand(LoadGameScreen::kNextPageCommand);
    // (300 - 242) / 20 gives 2 whole rows above row 11, so row 9. The page has 3 entries, so the
    // row becomes 2 and the index 12 + 2 = 14, game 15.
    Click(s, 300);
    EXPECT_EQ(s.Row(), 2);
    EXPECT_EQ(SelectedPath(s), "games\\scenarios\\game 15.btt");
    // Only a left press on the list selects.
    s.MouseEvent(Widget::kLeftRelease, 300, 480, Widget::kNoCapture);
    s.MouseEvent(Widget::kLeftPress, 600, 480, Widget::kNoCapture);
    EXPECT_EQ(s.Row(), 2);
}

TEST_F(LoadGameScreenTest, TwelveFilesFitOnePage) {
    PutScenarios(12);
    LoadGameScreen& s = Open();
    EXPECT_FALSE(s.NextPageButton()->Enabled());
    // The command is sent directly, past the disabled button, so the screen itself has to refuse
    // an empty second page.
    s.HandleCommand(LoadGameScreen::kNextPageCommand);
    EXPECT_EQ(s.Page(), 0);
    Click(s, 242);
    EXPECT_EQ(s.Row(), 11);
}

TEST_F(LoadGameScreenTest, AnEmptyTitleShowsTheFileName) {
    Put("games/scenarios/Night Raid.btt", FileOf({""}));
    LoadGameScreen& s = Open();
    ASSERT_EQ(s.Entries().size(), 1u);
    EXPECT_EQ(s.SelectedTitleLabel()->Text(), "Night Raid");
}

TEST_F(LoadGameScreenTest, AFileNeedingAnUnknownModuleShowsTheNoticeAndCannotBeChosen) {
    // 0x3 sets bits 0 and 1, the two known modules; 0x4 sets bit 2, which is unknown. The leading
    // a and b fix which file stands on which row.
    Put("games/scenarios/a known modules.btt", FileOf({"Known", kScenarioKind, 0x3}));
    Put("games/scenarios/b unknown module.btt", FileOf({"Unknown", kScenarioKind, 0x4}));
    LoadGameScreen& s = Open();
    ASSERT_EQ(s.Entries().size(), 2u);
    // Both modules of the table: a light above each module's icon, no notice.
    EXPECT_EQ(s.ModuleNotice(), nullptr);
    EXPECT_TRUE(s.OkButton()->Enabled());
    ASSERT_EQ(s.ModuleLights().size(), 2u);
    EXPECT_EQ(s.ModuleLights()[0]->X(), 130);
    EXPECT_EQ(s.ModuleLights()[1]->X(), 220);
    EXPECT_EQ(s.ModuleLights()[0]->Y(), 90);

    Click(s, 455);
    EXPECT_EQ(s.Row(), 1);
    EXPECT_EQ(s.Entries()[1].moduleCheck, -1);
    ASSERT_NE(s.ModuleNotice(), nullptr);
    EXPECT_EQ(s.ModuleNotice()->X(), 588);
    std::string notice;
    // Joining the lines with single blanks makes the comparison independent of where the notice
    // wraps.
    for (const std::string& line : s.ModuleNotice()->Lines()) notice += (notice.empty() ? "" : " ") + line;
    EXPECT_EQ(notice, "Needs a module. Cannot be played.");
    EXPECT_TRUE(s.ModuleNotice()->Filled());
    EXPECT_FALSE(s.OkButton()->Enabled());
    EXPECT_TRUE(s.ModuleLights().empty()) << "bit 2 has no module of its own to light";

    // Back on the first row the notice goes and OK can be pressed again.
    Click(s, 480);
    EXPECT_EQ(s.ModuleNotice(), nullptr);
    EXPECT_TRUE(s.OkButton()->Enabled());
}

TEST_F(LoadGameScreenTest, SavedGamesListTheSavedFolderBeforeTheReceivedTurns) {
    // The names run against the order of the folders: by name alone, a turn would come before z
    // battle.
    Put("games/received/a turn.ema", FileOf({"Turn", kTurnFileKind}));
    Put("games/saved/z battle.bts", FileOf({"Battle", kBattleKind}));
    Put("games/saved/scenario.btt", FileOf({"Scenario"}));
    LoadGameScreen& s = Open(LoadGameScreen::kSavedGameMode);
    ASSERT_EQ(s.Entries().size(), 2u);
    EXPECT_EQ(s.Entries()[0].path.path, "games\\saved\\z battle.bts");
    EXPECT_EQ(s.Entries()[1].path.path, "games\\received\\a turn.ema");
    EXPECT_EQ(s.TitleLabel()->Text(), "Saved");
}

TEST_F(LoadGameScreenTest, AnEmptyListShowsNothingAndYieldsNoFile) {
    LoadGameScreen& s = Open();
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_EQ(s.SelectedTitleLabel()->Text(), "");
    EXPECT_EQ(s.Description(), nullptr);
    // OK stays enabled with nothing listed, so its handler must look at what SelectedFile returns.
    EXPECT_TRUE(s.OkButton()->Enabled());
    EXPECT_FALSE(s.PreviousPageButton()->Enabled());
    EXPECT_FALSE(s.NextPageButton()->Enabled());
    Click(s, 300);
    EXPECT_EQ(SelectedPath(s), "none");
    // The closing commands are the application's.
    EXPECT_FALSE(s.HandleCommand(LoadGameScreen::kOkCommand));
    EXPECT_FALSE(s.HandleCommand(LoadGameScreen::kCancelCommand));
}

TEST(LoadGameScreenText, ClockAndCelsius) {
    EXPECT_EQ(ClockText(425), "07:05");
    EXPECT_EQ(ClockText(0), "00:00");
    EXPECT_EQ(ClockText(1439), "23:59");
    // The third value, 73, is what temperature 2 means in FileOf. Fractions are cut towards zero:
    // -5 F is -20.6 C and gives -20, where rounding down would give -21.
    const std::int32_t fahrenheit[7] = {110, 92, 73, 54, 35, 17, -5};
    const std::int32_t celsius[7] = {43, 33, 22, 12, 1, -8, -20};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(WholeCelsius(fahrenheit[i]), celsius[i]) << fahrenheit[i];
}

}  // namespace
