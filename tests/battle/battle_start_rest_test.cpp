// The start of a battle puts its objects to rest: soldiers in play stop
// their figure's motion, vehicles' moving hatches come to rest, and the
// set-up's smoke and dust go; burning vehicles' fires are laid anew.
#include <gtest/gtest.h>

#include "combat/SmokeEffect.h"
#include "combat/VehicleFire.h"
#include "model/FigureMotion.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BoxVehicleModel.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleHatchKinds.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"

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

TEST_F(BattleStartRestTest, ABurningVehicleIsLitAnewFromAFreshSeedAndAnUnburntOneIsLeftAlone) {
    ClearEventLog();
    battle->SetPhaseRow(FindActionRow());
    VehicleType hullType{};
    hullType.mounts[0].part = {1, 0};
    Vehicle* burning = AddBattleVehicle(*battle, 0, Vector3(30.0f, 10.0f, 1.0f));
    Vehicle* unburnt = AddBattleVehicle(*battle, 0, Vector3(60.0f, 10.0f, 1.0f));
    for (Vehicle* v : {burning, unburnt}) {
        v->type = &hullType;
        v->hullHalfSize = Vector3(3.0f, 1.5f, 1.0f);
        v->mountStates.resize(1);
        GiveBoxModel(*v);
    }
    burning->SetOnFire(5);
    ASSERT_TRUE(burning->IsBurning());
    // The old fires are marked (a new one may take an old one's memory, so
    // the address tells nothing): none of the fires after the rest carries
    // the mark.
    constexpr std::uint32_t kOldFireMark = 0xFEEDBEEFu;
    for (const auto& fire : burning->fires) fire->lastSmokeTime = kOldFireMark;

    battle->BringObjectsToRest();
    EXPECT_TRUE(burning->IsBurning());
    for (const auto& fire : burning->fires) EXPECT_NE(fire->lastSmokeTime, kOldFireMark) << "new fires";
    EXPECT_FALSE(unburnt->IsBurning());
    // One ignite event, the burning vehicle's new seed.
    std::size_t ignites = 0;
    for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
        const auto* e = dynamic_cast<const VehicleIgniteEvent*>(gEventLog[i]);
        if (e == nullptr) continue;
        ++ignites;
        EXPECT_EQ(e->seed, burning->fireSeed);
    }
    EXPECT_EQ(ignites, 1u);
    for (Vehicle* v : {burning, unburnt}) v->type = nullptr;
    ClearEventLog();
}

}  // namespace
