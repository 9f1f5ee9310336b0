// Stopping the clock marks every soldier in play to pose once at full
// detail, through the application's phase actions; soldiers out of play
// and a running clock leave the marks alone.
#include <gtest/gtest.h>

#include "application/Application.h"
#include "battle/PhaseActions.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"

namespace {

struct BattleSoldierPosesTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        SetPhaseActions(&ApplicationPhaseActions());
    }
    void TearDown() override {
        SetPhaseActions(nullptr);
        BattleTest::TearDown();
    }
};

TEST_F(BattleSoldierPosesTest, StoppingTheClockMarksEverySoldierInPlay) {
    Soldier* blue = AddActiveSoldier(0, Vector3(10.0f, 10.0f, 0.0f));
    Soldier* red = AddActiveSoldier(1, Vector3(20.0f, 10.0f, 0.0f));
    Soldier* fallen = AddActiveSoldier(0, Vector3(30.0f, 10.0f, 0.0f));
    fallen->SetActive(false);
    ASSERT_TRUE(battle->lists.removedSoldiers.Contains(fallen));

    battle->SetClockRunning(true);
    EXPECT_FALSE(blue->modelReady);
    EXPECT_FALSE(red->modelReady);

    battle->SetClockRunning(false);
    EXPECT_TRUE(blue->modelReady);
    EXPECT_TRUE(red->modelReady);
    EXPECT_FALSE(fallen->modelReady);

    // A pause toggled from a stopped clock runs it: nothing is marked anew.
    blue->modelReady = false;
    battle->TogglePause();
    EXPECT_TRUE(environment.ClockRunning());
    EXPECT_FALSE(blue->modelReady);
    battle->TogglePause();
    EXPECT_TRUE(blue->modelReady);
}

}  // namespace
