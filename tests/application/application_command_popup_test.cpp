// The command popup as the application opens and closes it: Space in a
// battle opens the selected own unit's popup at the pointer, enters its
// command mode and ends the camera's drags; Space again, with the popup
// over the battle, closes it and ends the mode; no own unit opens nothing.
#include <gtest/gtest.h>

#include "app/ui/Widget.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/IdRegistry.h"
#include "hud/CameraController.h"
#include "hud/CommandPanel.h"
#include "hud/CommandPopup.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"
#include "support/BattleObjects.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kSpace = 32;

class ApplicationCommandPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = &rig.Start();
        // The front end gone as for a battle; then only the bottom bar
        // under the root.
        app->NewRootWidget(false);
        gEnvironment->DeleteClosedWidgets();
        ClearIdRegistries();
        battle = new Battle(Battle::kNewGamePhase);
        battle->SetPhaseRow(11);  // orders against the computer
        Widget* bar = new Widget(gEnvironment->Root(), 0, 0, 1024, 164, false, true, false);
        battle->commandPanel = new CommandPanel(bar);
        team = AddActiveTeam(0);
        for (int i = 0; i < 2; ++i) AddActiveSoldier(0, Vector3(10.0f + i, 10.0f, 0.0f), team);
        app->localSide = 0;
        rig.fake.cursorX = 500;
        rig.fake.cursorY = 400;
    }
    void TearDown() override {
        app->DeleteBattle();
        ClearIdRegistries();
    }
    CommandPopup* OpenPopup() { return dynamic_cast<CommandPopup*>(app->openPopup); }

    ApplicationTestRig rig;
    Application* app = nullptr;
    Battle* battle = nullptr;
    Team* team = nullptr;
};

TEST_F(ApplicationCommandPopupTest, SpaceOpensThePopupAtThePointerAndSpaceAgainClosesIt) {
    app->selection.selected = team;
    gCameraController->leftPressed = true;
    gCameraController->rightDragging = true;
    app->KeyDown(kSpace, false, false);
    CommandPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(app->commandMode, kCommandPopupMode);
    EXPECT_EQ(popup->X(), 500 - CommandPopup::kWidth / 2);
    EXPECT_EQ(popup->Y(), 400 - 20 * popup->ItemCount()) << "its items end at the pointer";
    EXPECT_FALSE(gCameraController->leftPressed);
    EXPECT_FALSE(gCameraController->Dragging());
    EXPECT_EQ(gEnvironment->TopModalWindow(), popup);

    app->KeyDown(kSpace, false, false);
    EXPECT_EQ(app->commandMode, 0);
    EXPECT_EQ(app->openPopup, nullptr);
    EXPECT_TRUE(popup->Closing()) << "the popup goes with its mode";
    gEnvironment->DeleteClosedWidgets();
    EXPECT_EQ(gEnvironment->TopModalWindow(), nullptr);
}

TEST_F(ApplicationCommandPopupTest, WithoutAnOwnUnitSpaceOpensNothing) {
    Team* enemy = AddActiveTeam(1);
    for (ForceElement* selected : {static_cast<ForceElement*>(nullptr), static_cast<ForceElement*>(enemy)}) {
        app->selection.selected = selected;
        app->commandMode = 1;
        app->KeyDown(kSpace, false, false);
        EXPECT_EQ(app->openPopup, nullptr);
        EXPECT_EQ(app->commandMode, 1) << "the command mode stays";
        EXPECT_EQ(gEnvironment->TopModalWindow(), nullptr);
    }
}

}  // namespace
