// The data maker's first scenario as the program meets it: listed by the
// chooser of a new battle with its header, loaded through the progress
// categories in their order, and played from the main menu's New Battle to
// the battle with its briefing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameFileKinds.h"
#include "app/ui/DropDownList.h"
#include "app/ui/ImageButtons.h"
#include "app/ui/Label.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "frontend/BriefingScreen.h"
#include "frontend/LoadGameScreen.h"
#include "frontend/PlayerOptionsScreen.h"
#include "gfx/Image.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "map/BattleMap.h"
#include "map/LoadProgress.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"
#include "turns/ScenarioHeader.h"

namespace fs = std::filesystem;

namespace {

template <typename T>
void Collect(Widget* widget, std::vector<T*>& out) {
    for (Widget* child : widget->Children()) {
        if (child->Closing()) continue;
        if (auto* found = dynamic_cast<T*>(child)) out.push_back(found);
        Collect(child, out);
    }
}

template <typename T>
std::vector<T*> All() {
    std::vector<T*> out;
    Collect(gEnvironment->Root(), out);
    return out;
}

// What the loaders tell the progress view: "B<category>/<steps>" and "S".
class RecordingSink : public LoadProgressSink {
public:
    RecordingSink() { previous_ = SetLoadProgressSink(this); }
    ~RecordingSink() override { SetLoadProgressSink(previous_); }
    void BeginCategory(int category, int steps) override {
        calls.push_back("B" + std::to_string(category) + "/" + std::to_string(steps));
    }
    void Step() override { calls.push_back("S"); }
    // The steps taken after the category began, up to the next one.
    int StepsOf(const std::string& begun) const {
        int n = -1;
        for (const std::string& call : calls) {
            if (call == begun) {
                n = 0;
            } else if (n >= 0 && call == "S") {
                ++n;
            } else if (n >= 0) {
                break;
            }
        }
        return n;
    }
    std::vector<std::string> calls;

private:
    LoadProgressSink* previous_;
};

class FirstScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker"));
        const fs::path made = rig.folder.Host("data/scenarios/first scenario.btt");
        ASSERT_TRUE(fs::exists(made));
        fs::create_directories(rig.folder.Host("games/scenarios"));
        fs::copy_file(made, rig.folder.Host("games/scenarios/first scenario.btt"));
        app = &rig.Start();
    }
    void TearDown() override {
        delete gBattle;
        gBattle = nullptr;
    }
    void Frame() {
        rig.clock.Advance(16);
        rig.environment->PumpFrame();
        app->Poll(false, 0, 0);
        rig.environment->TickWidgets();
        rig.environment->DeleteClosedWidgets();
    }

    ApplicationTestRig rig;
    Application* app = nullptr;
};

TEST_F(FirstScenarioTest, TheChooserOfANewBattleListsItWithItsHeader) {
    app->HandleCommand(299);
    Frame();
    const auto choosers = All<LoadGameScreen>();
    ASSERT_EQ(choosers.size(), 1u);
    const LoadGameScreen& chooser = *choosers[0];
    ASSERT_EQ(chooser.Entries().size(), 1u);
    const LoadGameEntry& entry = chooser.Entries()[0];
    EXPECT_EQ(entry.path.path, "games\\scenarios\\first scenario.btt");
    EXPECT_EQ(entry.moduleCheck, 0);
    EXPECT_EQ(entry.header->title, "The Road to Eastbrook");
    EXPECT_FALSE(entry.header->description.empty());
    ASSERT_NE(entry.header->picture, nullptr);
    EXPECT_EQ(entry.header->picture->Width(), 166);
    EXPECT_EQ(chooser.SelectedTitleLabel()->Text(), "The Road to Eastbrook");
    EXPECT_EQ(chooser.StartTimeLabel()->Text(), "09:00");
    EXPECT_EQ(chooser.PictureWidget()->GetImage(), entry.header->picture.get());
    EXPECT_TRUE(chooser.OkButton()->Enabled());
}

TEST_F(FirstScenarioTest, LoadingItStepsTheProgressCategoriesInOrder) {
    RecordingSink sink;
    app->chosenFile = FilePath("games\\scenarios\\first scenario.btt");
    std::int32_t kind = -1;
    ASSERT_TRUE(app->LoadGameFile(Battle::kNewGamePhase, &kind));
    EXPECT_EQ(kind, kScenarioKind);
    ASSERT_NE(gBattle, nullptr);
    ASSERT_NE(gBattleMap, nullptr);
    EXPECT_EQ(app->scenarioHeader->title, "The Road to Eastbrook");
    ASSERT_GE(sink.calls.size(), 4u);
    EXPECT_EQ(sink.calls[0], "B1/4");
    EXPECT_EQ(sink.StepsOf("B1/4"), 3);
    EXPECT_EQ(sink.StepsOf("B2/1"), 0);
    // The map build steps within its category (the category's count is the
    // most it may take).
    EXPECT_GT(sink.StepsOf("B3/22"), 0);
    EXPECT_LE(sink.StepsOf("B3/22"), 22);
    EXPECT_EQ(sink.calls.back(), "S") << "nothing begins after the map";
    sink.calls.clear();
    gBattle->StartFromScenario(nullptr, nullptr, 0, 0);
    ASSERT_FALSE(sink.calls.empty());
    EXPECT_EQ(sink.calls.front(), "B4/8");
    EXPECT_GT(sink.StepsOf("B4/8"), 0);
    EXPECT_LE(sink.StepsOf("B4/8"), 8);
}

TEST_F(FirstScenarioTest, FromNewBattleThroughTheForceChoiceAndOptionsIntoTheBattleAndItsBriefing) {
    app->HandleCommand(299);
    Frame();
    app->HandleCommand(305);
    Frame();
    app->HandleCommand(315);
    Frame();
    const auto options = All<PlayerOptionsScreen>();
    ASSERT_EQ(options.size(), 1u);
    ASSERT_TRUE(options[0]->PlayerConfiguration()->Select(0, false));
    options[0]->HandleCommand(PlayerOptionsScreen::kOkCommand);
    for (int i = 0; i < 4 && app->stage != Application::kStageBattle; ++i) Frame();
    ASSERT_EQ(app->stage, Application::kStageBattle);
    ASSERT_NE(gBattle, nullptr);
    EXPECT_EQ(app->localSide, 0);
    EXPECT_EQ(app->loadProgressRoot, nullptr);
    EXPECT_TRUE(app->customCursor) << "the pointer is back once loading ended";
    EXPECT_NE(gBattle->gameView, nullptr);
    EXPECT_NE(gBattle->commandPanel, nullptr);
    EXPECT_EQ(All<BriefingScreen>().size(), 1u);
}

}  // namespace
