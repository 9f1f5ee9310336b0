// Saving from the battle: the command panel's save opens the save screen
// over the running battle under the suggested name; a write that fails (a
// full disk) keeps the screen with its warning and the battle, another try
// writes the file and the clock runs again a frame later; a campaign's saved
// flag follows only a written file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "frontend/Campaign.h"
#include "frontend/SaveGameScreen.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/StringTableWriter.h"
#include "support/ApplicationTestRig.h"
#include "support/FullDiskFile.h"
#include "support/WidgetSearch.h"
#include "turns/ScenarioHeader.h"

namespace fs = std::filesystem;

namespace {

// A phase whose battle has a world: saved as a battle in progress.
constexpr std::int32_t kRunningPhase = 13;

std::string Strings() {
    StringTableWriter writer;
    EXPECT_TRUE(writer.BeginEntry("directories"));
    for (const char* name : {"games", "scenarios", "battles", "saved", "received", "sent", "campaigns", "texts"}) {
        EXPECT_TRUE(writer.AddLine(name));
    }
    EXPECT_TRUE(writer.BeginEntry("save game screen"));
    for (const char* line : {"Name:", "Battle", "Turn", "Set-up", "Bad name", "Not written", "No name"}) {
        EXPECT_TRUE(writer.AddLine(line));
    }
    return writer.Text();
}

class BattleSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.WriteStrings(Strings());
        app = &rig.Start();
        app->scenarioHeader = new ScenarioHeader();
        app->scenarioHeader->title = "first scenario";
        app->storedScenario = new MemoryStream();
        app->storedScenario->WriteString("editor data");
        ASSERT_NE(BattlePhaseRow(kRunningPhase).worldMode, 0);
        new Battle(kRunningPhase);
        Frame();
    }
    void TearDown() override {
        delete gBattle;
        DeleteCampaign();
    }
    void Frame() {
        rig.environment->TickWidgets();
        rig.environment->DeleteClosedWidgets();
    }
    std::vector<SaveGameScreen*> Screens() { return WidgetsOfType<SaveGameScreen>(rig.environment->Root()); }
    bool Saved(const std::string& name) const { return fs::is_regular_file(rig.folder.Host("games/saved/" + name)); }

    ApplicationTestRig rig;
    Application* app = nullptr;
};

TEST_F(BattleSaveTest, ThePanelsSaveKeepsTheScreenWhileTheFileCannotBeWrittenAndTheBattleGoesOnAfterIt) {
    Widget* root = app->frontEndRoot;
    rig.environment->SetClockRunning(true);
    app->HandleCommand(Application::kSaveCommand);
    ASSERT_EQ(Screens().size(), 1u);
    SaveGameScreen* screen = Screens()[0];
    EXPECT_FALSE(screen->Compulsory());
    EXPECT_FALSE(screen->Campaign());
    EXPECT_EQ(screen->NameField()->Text(), "first scenario 001");
    EXPECT_FALSE(rig.environment->ClockRunning()) << "held while the screen is open";
    EXPECT_EQ(app->frontEndRoot, root) << "over the battle's screen, which stays";

    // The disk is full: the warning, the screen and the battle stay.
    const fs::path file = rig.folder.Host("games/saved/first scenario 001.bts");
    ASSERT_TRUE(MakeFullDiskFile(file));
    screen->SendCommand(SaveGameScreen::kSaveCommand);
    EXPECT_FALSE(screen->Answered());
    EXPECT_TRUE(screen->WarningLine()->IsShown());
    EXPECT_EQ(screen->WarningLine()->Text(), "Not written");
    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "nothing is left of the failed file";
    Frame();
    Frame();
    EXPECT_EQ(Screens().size(), 1u);
    EXPECT_FALSE(rig.environment->ClockRunning());
    EXPECT_NE(gBattle, nullptr);

    // Room again: the file is written under its name, the screen goes and
    // the clock runs a frame later.
    screen->SendCommand(SaveGameScreen::kSaveCommand);
    EXPECT_TRUE(screen->Answered());
    EXPECT_TRUE(Saved("first scenario 001.bts"));
    EXPECT_EQ(app->scenarioHeader->note, "first scenario 001") << "the next suggestion starts from it";
    Frame();
    EXPECT_FALSE(rig.environment->ClockRunning());
    Frame();
    EXPECT_TRUE(rig.environment->ClockRunning());
    EXPECT_TRUE(Screens().empty());
    ASSERT_NE(gBattle, nullptr);
    EXPECT_EQ(gBattle->Phase(), kRunningPhase);

    // The next save is offered the next free number.
    app->HandleCommand(Application::kSaveCommand);
    ASSERT_EQ(Screens().size(), 1u);
    EXPECT_EQ(Screens()[0]->NameField()->Text(), "first scenario 002");
    Screens()[0]->SendCommand(SaveGameScreen::kCancelCommand);
    Frame();
    Frame();

    // Without a battle there is nothing to save.
    delete gBattle;
    app->HandleCommand(Application::kSaveCommand);
    EXPECT_TRUE(Screens().empty());
}

TEST_F(BattleSaveTest, ACampaignIsMarkedSavedOnlyOnceItsBattleIsWritten) {
    Campaign& campaign = CreateCampaign();
    campaign.header.title = "long road";
    campaign.saved = true;
    auto* screen = new SaveGameScreen(rig.environment->Root(), false, true);
    EXPECT_FALSE(campaign.saved) << "cleared as the screen opens";
    ASSERT_EQ(screen->NameField()->Text(), "long road 001");
    const fs::path file = rig.folder.Host("games/saved/long road 001.bts");
    ASSERT_TRUE(MakeFullDiskFile(file));
    screen->SendCommand(SaveGameScreen::kSaveCommand);
    EXPECT_FALSE(campaign.saved);
    EXPECT_FALSE(screen->Answered());
    EXPECT_TRUE(screen->WarningLine()->IsShown());

    fs::remove(file);
    screen->SendCommand(SaveGameScreen::kSaveCommand);
    EXPECT_TRUE(campaign.saved);
    EXPECT_TRUE(Saved("long road 001.bts"));
}

}  // namespace
