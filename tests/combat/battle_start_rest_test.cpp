// The start of a battle puts its objects to rest: soldiers in play stop
// their figure's motion, and the set-up's smoke and dust go.
#include <gtest/gtest.h>

#include "combat/SmokeEffect.h"
#include "model/FigureMotion.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"

namespace {

using BattleStartRestTest = BattleTest;

TEST_F(BattleStartRestTest, SoldiersInPlayStandAtRestAndTheSmokeGoes) {
    Soldier* walking = AddActiveSoldier(0, Vector3(10.0f, 10.0f, 0.0f));
    Soldier* turning = AddActiveSoldier(1, Vector3(20.0f, 10.0f, 0.0f));
    walking->motion.mode = FigureMotion::kMoveTo;
    turning->motion.mode = FigureMotion::kTurn;
    new SmokeEffect(Vector3{10.0f, 10.0f, 2.0f}, 7, 3500, 1.0f, 3, nullptr, 0.1f, true, 0, 0);
    new SmokeEffect(Vector3{12.0f, 10.0f, 2.0f}, 7, 3500, 1.0f, 3, nullptr, 0.1f, true, 0, 0);
    ASSERT_EQ(battle->lists.smokeEffects.Size(), 2u);

    battle->BringObjectsToRest();
    EXPECT_EQ(walking->motion.mode, FigureMotion::kIdle);
    EXPECT_EQ(turning->motion.mode, FigureMotion::kIdle);
    EXPECT_TRUE(battle->lists.smokeEffects.Empty());
}

}  // namespace
