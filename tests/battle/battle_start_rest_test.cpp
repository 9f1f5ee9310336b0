// The start of a battle puts its objects to rest: soldiers in play stop
// their figure's motion, vehicles' moving hatches come to rest, and the
// set-up's smoke and dust go.
#include <gtest/gtest.h>

#include "combat/SmokeEffect.h"
#include "model/FigureMotion.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleHatchKinds.h"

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

TEST_F(BattleStartRestTest, VehiclesHatchesComeToRestInPlayAndWaiting) {
    Vehicle* present = AddBattleVehicle(*battle, 0, Vector3(30.0f, 10.0f, 0.0f));
    auto* waiting = new Vehicle;
    battle->lists.waitingVehicles.Append(waiting, &DestroyListed<Vehicle>);
    present->hatches = {VehicleHatch{VehicleHatch::kOpening, 0, 0.2f, 5}, VehicleHatch{VehicleHatch::kClosing, 0, 1.0f, 5}};
    waiting->hatches = {VehicleHatch{VehicleHatch::kOpening, 0, 0.0f, 15}};

    battle->BringObjectsToRest();
    EXPECT_EQ(present->hatches[0].state, VehicleHatch::kOpen);
    EXPECT_FLOAT_EQ(present->hatches[0].angle, HatchOpenAngle(5));
    EXPECT_EQ(present->hatches[1].state, VehicleHatch::kClosed);
    EXPECT_EQ(present->hatches[1].angle, 0.0f);
    EXPECT_EQ(waiting->hatches[0].state, VehicleHatch::kOpen);
    EXPECT_FLOAT_EQ(waiting->hatches[0].angle, HatchOpenAngle(15));
}

}  // namespace
