// The save dialog: the compulsory turn-file save that keeps the battle when
// it fails or has no name, names a file cannot hold, the kinds written from a
// battle, and the game clock held while it is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "frontend/Campaign.h"
#include "frontend/SaveGameScreen.h"
#include "platform/FilePath.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeBattleHost.h"
#include "support/FakeFrontEndHost.h"
#include "support/TempBaseFolder.h"
#include "support/WidgetTestRig.h"
#include "turns/ScenarioHeader.h"

namespace {

// Tests of a save dialog against a fake host that notes the saves asked for, even one made to
// fail, and answers whether the file was written. The save command checks the typed name, has the
// host write, and closes the dialog on success or, where saving is optional, on an empty name.
// Opening the dialog stops the game clock, and closing it starts the clock again only after a
// frame's delay, so tests count frames. A second fixture adds a scenario and a temporary folder,
// from which the dialog works out the name it suggests.
class SaveScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ClearIdRegistries();
        StringTableWriter writer;
        writer.BeginEntry("save game screen");
        for (const char* line : {"Name:", "Battle", "Turn", "Set-up", "Bad name", "Not written", "No name"}) {
            writer.AddLine(line);
        }
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
    }
    void TearDown() override {
        // A test that stops early could leave its campaign behind, so one is deleted here even
        // where none was made. The battle is destroyed before the registries are cleared.
        DeleteCampaign();
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
        WidgetTest::TearDown();
    }
    SaveGameScreen* Open(bool compulsory, const std::string& name) {
        auto* screen = new SaveGameScreen(&Root(), compulsory, false);
        // Overwrites whatever name the dialog suggested, so a test that checks the suggestion in
        // the field has to build the dialog itself.
        screen->NameField()->SetText(name);
        return screen;
    }

    FakeBattleHost battleHost;
    FakeFrontEndHost host;
    std::unique_ptr<Battle> battle;
};

TEST_F(SaveScreenTest, ACompulsorySaveEndsTheTurnOnlyOnceTheFileIsWritten) {
    struct Case {
        const char* name;
        bool writes;
        const char* saved;    // what was written, "" for nothing
        const char* warning;  // the line shown, "" for none
    };
    // The empty name and the one with a colon are turned down before the host is asked, so no save
    // is noted. The third case reaches the host and fails there: the save is noted, yet the dialog
    // stays open.
    for (const Case& c : {Case{"", true, "", "No name"}, Case{"ambush:1", true, "", "Bad name"},
                          Case{"ambush 001", false, "turn ambush 001", "Not written"},
                          Case{"ambush 001", true, "turn ambush 001", ""}}) {
        SCOPED_TRACE(c.name);
        host.saves.clear();
        host.menus = 0;
        host.savesSucceed = c.writes;
        SaveGameScreen* screen = Open(true, c.name);
        screen->HandleCommand(SaveGameScreen::kCancelCommand);
        EXPECT_TRUE(screen->IsShown()) << "no way out but saving";
        screen->HandleCommand(SaveGameScreen::kSaveCommand);
        EXPECT_EQ(host.saves, c.saved[0] != 0 ? std::vector<std::string>{c.saved} : std::vector<std::string>{});
        // A case without a warning is the one that gets written, and it alone may answer the
        // dialog and open the menu.
        const bool done = c.warning[0] == 0;
        EXPECT_EQ(screen->Answered(), done);
        EXPECT_EQ(host.menus, done ? 1 : 0) << "the battle stays until the turn is written";
        EXPECT_EQ(screen->WarningLine()->IsShown(), !done);
        if (!done) EXPECT_EQ(screen->WarningLine()->Text(), c.warning);
        // Three of the four cases leave the dialog open, so it is closed here before the next one
        // opens.
        screen->Close();
        Frame();
    }
}

TEST_F(SaveScreenTest, ABattleIsSavedByWhetherItHasAWorldAndTheClockRunsAgainAFrameLater) {
    battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    struct Case {
        std::int32_t row;
        const char* saved;
    };
    // Row 6 has a world and is saved as kind 2, row 1 has none and is saved as kind 1; the number
    // after "game" is that kind.
    for (const Case& c : {Case{6, "game 2 mine"}, Case{1, "game 1 mine"}}) {
        host.saves.clear();
        battle->SetPhaseRow(c.row);
        // The clock has to run beforehand, or there would be nothing to hold and nothing to start
        // again.
        env->SetClockRunning(true);
        SaveGameScreen* screen = Open(false, "mine");
        EXPECT_FALSE(env->ClockRunning()) << "held while open";
        screen->HandleCommand(SaveGameScreen::kSaveCommand);
        EXPECT_EQ(host.saves, std::vector<std::string>{c.saved});
        EXPECT_EQ(host.menus, 0);
        EXPECT_FALSE(screen->IsShown());
        Frame();
        EXPECT_FALSE(env->ClockRunning()) << "one frame later";
        Frame();
        EXPECT_TRUE(env->ClockRunning());
    }
    // Cancel and an empty name close without writing.
    host.saves.clear();
    SaveGameScreen* cancelled = Open(false, "mine");
    cancelled->HandleCommand(SaveGameScreen::kCancelCommand);
    // An empty name is a plain way out here, where a compulsory save would stay open with a
    // warning.
    SaveGameScreen* unnamed = Open(false, "");
    unnamed->HandleCommand(SaveGameScreen::kSaveCommand);
    EXPECT_TRUE(host.saves.empty());
    EXPECT_TRUE(cancelled->Answered());
    EXPECT_TRUE(unnamed->Answered());
}

TEST_F(SaveScreenTest, ABattleSaveThatIsNotWrittenKeepsTheDialogWithItsWarningAndTheClockHeld) {
    battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    battle->SetPhaseRow(6);
    env->SetClockRunning(true);
    host.savesSucceed = false;
    SaveGameScreen* screen = Open(false, "mine");
    screen->HandleCommand(SaveGameScreen::kSaveCommand);
    EXPECT_EQ(host.saves, std::vector<std::string>{"game 2 mine"});
    EXPECT_FALSE(screen->Answered());
    EXPECT_TRUE(screen->IsShown());
    EXPECT_TRUE(screen->WarningLine()->IsShown());
    EXPECT_EQ(screen->WarningLine()->Text(), "Not written");
    // After two frames a closed dialog would have let the clock run again, so a clock that is
    // still stopped shows that the open dialog holds it.
    Frame();
    Frame();
    EXPECT_FALSE(env->ClockRunning()) << "still held while the dialog waits";
    // Another try that is written closes it; the clock runs a frame later.
    host.savesSucceed = true;
    screen->HandleCommand(SaveGameScreen::kSaveCommand);
    EXPECT_TRUE(screen->Answered());
    Frame();
    Frame();
    EXPECT_TRUE(env->ClockRunning());
    EXPECT_EQ(host.menus, 0);
}

// The title line: a campaign's save is titled as a battle whatever its
// phase; without the campaign flag a phase without a world is a set-up.
TEST_F(SaveScreenTest, ACampaignSaveIsTitledAsABattle) {
    battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    battle->SetPhaseRow(1);
    // The titles below tell the cases apart only if row 1 has no world, so that is made sure of
    // first.
    ASSERT_EQ(BattlePhaseRow(1).worldMode, 0);
    // The first label is the title.
    const auto title = [](SaveGameScreen* screen) {
        for (Widget* child : screen->Children()) {
            if (auto* label = dynamic_cast<Label*>(child)) return label->Text();
        }
        return std::string("(none)");
    };
    // The battle title needs both the flag and an existing campaign. The second dialog lacks the
    // flag and the third lacks the campaign, so for both the phase decides.
    CreateCampaign();
    auto* campaignSave = new SaveGameScreen(&Root(), false, true);
    EXPECT_EQ(title(campaignSave), "Battle");
    auto* plain = new SaveGameScreen(&Root(), false, false);
    EXPECT_EQ(title(plain), "Set-up");
    DeleteCampaign();
    auto* withoutCampaign = new SaveGameScreen(&Root(), false, true);
    EXPECT_EQ(title(withoutCampaign), "Set-up");
}

// ---- the suggested name ----

class SuggestedNameTest : public SaveScreenTest {
protected:
    void SetUp() override {
        SaveScreenTest::SetUp();
        env->SetFilesBaseFolder(FilePath(base.ProgramPath(), true));
        host.scenario = &header;
    }
    void TearDown() override {
        // The host belongs to the base fixture and outlives header, so its pointer is dropped
        // before the rest is taken down.
        host.scenario = nullptr;
        SaveScreenTest::TearDown();
    }
    // The suggestion goes by file names, so the content can be a single letter.
    void Save(const std::string& name) { base.WriteFile("saves/" + name, "x"); }

    TempBaseFolder base;
    ScenarioHeader header;
};

TEST_F(SuggestedNameTest, TheNameTakesTheNextNumberNoFileOfThatNameHas) {
    struct Case {
        const char* title;
        const char* savedName;
        std::vector<std::string> files;
        const char* suggested;
    };
    std::vector<std::string> upTo999;
    // With 999 taken the suggestion grows to four digits: three is the least width, not a limit.
    for (int i = 1; i <= 999; ++i) upTo999.push_back("Ambush " + std::to_string(i) + ".btb");
    // Letter case is ignored and files of another name do not count, so "AMBUSH 002" leads to 003
    // although "other 003" exists. With 008 taken the suggestion is 009. The long row of nines is
    // held to 1000000000 before one is added, giving 1000000001 instead of overflowing.
    const Case cases[] = {
        {"Ambush", "", {}, "Ambush 001"},
        {"Ambush", "", {"ambush 001.btb", "AMBUSH 002.btb", "other 003.btb"}, "Ambush 003"},
        {"Ambush", "Ambush 007", {"Ambush 008.btb"}, "Ambush 009"},
        {"Ambush", "", {"ambush.btb"}, "Ambush 001"},     // a name without a number takes 0
        {"42", "", {"042.btb"}, "042"},                     // digits alone are kept as they are
        {"Ambush", "", upTo999, "Ambush 1000"},
        {"Hill 12 ", "", {}, "Hill 12 001"},               // a blank before the number is not doubled
        {"Ambush 99999999999999999999", "", {}, "Ambush 1000000001"},
        {"", "", {}, ""},
    };
    for (const Case& c : cases) {
        // Files left from an earlier case would push the number up, so the folder is emptied each
        // round.
        std::filesystem::remove_all(base.Host("saves"));
        std::filesystem::create_directories(base.Host("saves"));
        for (const std::string& file : c.files) Save(file);
        header.title = c.title;
        header.note = c.savedName;
        SaveGameScreen* screen = Open(false, "");
        // The suggestion is asked for directly, because Open has just blanked the field.
        EXPECT_EQ(screen->SuggestFileName(), c.suggested) << c.title << " / " << c.savedName;
        screen->Close();
    }
    host.scenario = nullptr;
    // Open would blank the field itself, and the check below would then pass whatever the dialog
    // had suggested.
    SaveGameScreen* screen = new SaveGameScreen(&Root(), false, false);
    EXPECT_EQ(screen->NameField()->Text(), "") << "no scenario, no suggestion";
}

TEST_F(SuggestedNameTest, TheDialogOffersTheNameAndTheScenarioKeepsTheOneSaved) {
    header.title = "Ambush";
    // An .ema file takes its number just as the .btb files above do, so 002 is the next one
    // offered.
    Save("ambush 001.ema");
    auto* screen = new SaveGameScreen(&Root(), true, false);
    EXPECT_EQ(screen->NameField()->Text(), "Ambush 002");
    EXPECT_EQ(host.foldersAsked, std::vector<std::int32_t>{5}) << "turn files are looked for where they go";
    // A name other than the one offered shows that the host is given what was typed, 010, and not
    // the suggested 002.
    screen->NameField()->SetText("Ambush 010");
    EXPECT_TRUE(screen->HandleCommand(SaveGameScreen::kSaveCommand));
    EXPECT_EQ(host.savedName, "Ambush 010");
}

}  // namespace
