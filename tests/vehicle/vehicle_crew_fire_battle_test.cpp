// A crewed tank on the first map, driven through its gunner's handlers as
// the crew's actions run them: its turret turns to a known target, the gun
// is laid and fires, the round flies in the battle and the mount recoils.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "battle/TargetRef.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/EventRecords.h"
#include "support/FirstMapBattleTest.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponEvents.h"

namespace {

constexpr std::uint32_t kStepMs = 50;
// The vehicle crew team (commander, gunner, driver) and the blue tank.
constexpr std::int32_t kCrewTeam = 26;
constexpr std::int32_t kTankRow = 1;

class VehicleCrewFireBattleTest : public FirstMapBattleTest {
protected:
    void SetUp() override {
        FirstMapBattleTest::SetUp();
        RegisterVehicleMotionEventKinds();
        RegisterVehicleStateEventKinds();
        RegisterWeaponEventKinds();
        gEnvironment->RestartFrameClock(kStepMs);
    }
    void Step() {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
        battle->jobScheduler.Run(10);
    }
    // One run of the gunner's present action; 51 chooses the fire task again.
    void RunAction(Vehicle& tank, std::int32_t gunner, std::int32_t& action) {
        switch (action) {
            case 51: tank.AimAtTarget(gunner, action); break;
            case 57:
            case 58:
            case 59: tank.WaitMountTurn(gunner, action); break;
            case 60:
                if (tank.positions[static_cast<std::size_t>(gunner)].timer->IsDue()) tank.LayElevation(gunner, action);
                break;
            case 61: tank.WaitElevation(gunner, action); break;
            case 62: tank.FireBurst(gunner, action); break;
            default: break;
        }
    }
};

TEST_F(VehicleCrewFireBattleTest, TheGunnerTurnsTheTurretLaysTheGunAndFiresAtAKnownTarget) {
    ASSERT_NE(map, nullptr);
    UnitSpawnParams spawn;
    spawn.soldiers.supply = 4;
    auto* tank = new Vehicle(kTankRow, kCrewTeam, 1, 3, false, spawn, nullptr, false);
    tank->position = Ground(400.0f, 1000.0f);
    tank->UpdateBounds();
    Vehicle* enemy = AddTypedVehicle(1, kTankRow, Ground(520.0f, 1120.0f));
    ASSERT_NE(tank->crewTeam, nullptr);
    tank->crewTeam->sighted.insert(enemy);

    const VehicleComponentDef& main = tank->type->components[0];
    const std::int32_t gunner = tank->PositionIndexOf(main.crew[0].position);
    ASSERT_GE(gunner, 0);
    VehiclePosition& p = tank->positions[static_cast<std::size_t>(gunner)];
    ASSERT_NE(p.occupant, nullptr) << "the crew is seated";
    Weapon* gun = tank->components[0].item;
    ASSERT_NE(gun, nullptr);
    const std::int32_t roundsBefore = gun->rounds;
    ASSERT_GT(roundsBefore, 0);
    const std::int32_t turret = tank->type->FindMountDef(VehiclePartCode{2, 0});
    p.hasTask = true;
    p.task.kind = 3;
    p.task.mount = turret;
    p.task.weaponComponent = 0;
    p.task.target = TargetRef::ForCombatant(enemy, TargetRef::kVehicle);
    Step();

    std::int32_t action = 51;
    bool fired = false;
    std::size_t projectilesSeen = 0;
    for (int i = 0; i < 200 && !fired; ++i) {
        // The seat's own step (until the crew's actions run there) leaves
        // him at his hatch; he stays in his seat here.
        p.state = PositionState::kSeatedByte;
        // His team has the enemy in sight (its spotting, run in the step,
        // would find it in its own time).
        tank->crewTeam->sighted.insert(enemy);
        RunAction(*tank, gunner, action);
        fired = gun->rounds < roundsBefore;
        Step();
        projectilesSeen = std::max(projectilesSeen, battle->projectiles.Size());
    }
    ASSERT_TRUE(fired) << "last action " << action;
    const float toTarget = std::atan2(enemy->position.y - tank->position.y, enemy->position.x - tank->position.x);
    EXPECT_NEAR(std::remainder(tank->ComponentBearing(0, false) - toTarget, 6.2831853f), 0.0f, 0.03f);
    EXPECT_GE(projectilesSeen, 1u) << "the round flies";
    const std::int32_t gunMount = tank->type->FindMountDef(main.part);
    const VehicleMountState& recoiling = tank->mountStates[static_cast<std::size_t>(gunMount)];
    EXPECT_TRUE(!tank->recoilQueue.empty() || recoiling.recoil.velocity != 0.0f || recoiling.recoil.position != 0.0f)
        << "the gun recoils";

    // Each component weapon's load is logged at the end of the computation.
    ClearEventLog();
    tank->RecordWeaponLoads();
    std::size_t weapons = 0;
    for (const VehicleComponent& c : tank->components) weapons += c.item != nullptr ? 1 : 0;
    std::size_t loads = 0;
    for (std::size_t i = 0; i < gEventLog.Size(); ++i) loads += event_records::RecordOf(*gEventLog[i])[0] == 85 ? 1 : 0;
    EXPECT_EQ(loads, weapons);
    EXPECT_GE(weapons, 2u);
    EXPECT_TRUE(action == 62 || action == 64 || action == 65) << action;
}

}  // namespace
