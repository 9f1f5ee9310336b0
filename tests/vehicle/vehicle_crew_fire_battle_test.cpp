// A crewed tank on the first map, driven through its gunner's handlers as
// the crew's actions run them: its turret turns to a known target, the gun
// is laid and fires, the round flies in the battle and the mount recoils; a
// burst goes on only while the gun stays within 6 degrees of the target;
// a blocked line of fire waits 2000 to 2400 ms before the crew tries again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "battle/TargetRef.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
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
    // A tank of the crew team at the point, its crew seated, and an enemy
    // tank its crew knows about.
    Vehicle* CrewedTank(const Vector3& at, Vehicle*& enemy, const Vector3& enemyAt) {
        UnitSpawnParams spawn;
        spawn.soldiers.supply = 4;
        auto* tank = new Vehicle(kTankRow, kCrewTeam, 1, 3, false, spawn, nullptr, false);
        tank->position = at;
        tank->UpdateBounds();
        enemy = AddTypedVehicle(1, kTankRow, enemyAt);
        if (tank->crewTeam != nullptr) tank->crewTeam->sighted.insert(enemy);
        return tank;
    }
    // The gunner of the component takes up its weapon against the target,
    // seated, with a fire task on the turret.
    static std::int32_t ManWeapon(Vehicle& tank, std::int32_t component, const TargetRef& target) {
        const std::int32_t gunner = tank.PositionIndexOf(tank.type->components[component].crew[0].position);
        if (gunner < 0) return gunner;
        VehiclePosition& p = tank.positions[static_cast<std::size_t>(gunner)];
        if (p.occupant == nullptr) return -1;
        p.state = PositionState::kSeatedByte;
        p.hasTask = true;
        p.task.kind = 3;
        p.task.mount = tank.type->FindMountDef(VehiclePartCode{2, 0});
        p.task.weaponComponent = component;
        p.task.target = target;
        p.occupant->SetPrimaryWeapon(tank.components[static_cast<std::size_t>(component)].item, &target);
        return gunner;
    }
    // The game clock and the frame clock on by one step, nothing else run.
    static void Tick() {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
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

TEST_F(VehicleCrewFireBattleTest, ABurstGoesOnOnlyWhileTheGunStaysWithinSixDegreesOfTheTarget) {
    ASSERT_NE(map, nullptr);
    Vehicle* enemy = nullptr;
    Vehicle* tank = CrewedTank(Ground(400.0f, 1000.0f), enemy, Ground(520.0f, 1120.0f));
    // The coaxial machine gun: its bursts last several steps.
    constexpr std::int32_t kCoax = 2;
    Weapon* coax = tank->components[kCoax].item;
    ASSERT_NE(coax, nullptr);
    const TargetRef target = TargetRef::ForCombatant(enemy, TargetRef::kVehicle);
    const std::int32_t gunner = ManWeapon(*tank, kCoax, target);
    ASSERT_GE(gunner, 0);
    VehicleMountState& turret = tank->mountStates[static_cast<std::size_t>(tank->positions[gunner].task.mount)];
    struct Case {
        std::string name;
        float offDegrees;
        bool goesOn;
    };
    const std::vector<Case> cases = {
        {"on target", 0.0f, true},        {"just inside to the left", 5.9f, true},
        {"just inside to the right", -5.9f, true}, {"just outside to the left", 6.1f, false},
        {"just outside to the right", -6.1f, false}, {"far off", 40.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coax->rounds = 200;
        // Laid on the target (the offset is taken to its aim point, the
        // aim error left out), the burst starts.
        turret.azimuth += tank->AimOffset(gunner, false);
        ASSERT_NEAR(tank->AimOffset(gunner, false), 0.0f, 1e-4f);
        const float laid = turret.azimuth;
        tank->crewTeam->sighted.insert(enemy);
        std::int32_t action = 0;
        tank->FireAtTarget(gunner, action);
        ASSERT_EQ(action, 62) << "the burst is under way";
        Tick();
        turret.azimuth = laid - c.offDegrees * 0.017453292f;
        const std::int32_t before = coax->rounds;
        tank->FireBurst(gunner, action);
        if (c.goesOn) {
            EXPECT_TRUE(action == 62 || coax->rounds < before) << "action " << action;
        } else {
            EXPECT_EQ(action, 64) << "the burst counts as finished: a pause";
            EXPECT_EQ(coax->rounds, before) << "no round leaves off target";
        }
        // The rest of the burst is dropped before the next case.
        tank->positions[gunner].occupant->burstQueue.clear();
        turret.azimuth = laid;
        Tick();
    }
}

TEST_F(VehicleCrewFireBattleTest, ABlockedLineOfFireWaitsTwoToTwoAndAHalfSecondsAndFiresNothing) {
    ASSERT_NE(map, nullptr);
    Vehicle* enemy = nullptr;
    Vehicle* tank = CrewedTank(Ground(400.0f, 1000.0f), enemy, Ground(520.0f, 1120.0f));
    Weapon* gun = tank->components[0].item;
    ASSERT_NE(gun, nullptr);
    TargetRef ahead;
    ahead.kind = TargetRef::kLocation;
    const std::int32_t gunner = ManWeapon(*tank, 0, ahead);
    ASSERT_GE(gunner, 0);
    VehiclePosition& p = tank->positions[static_cast<std::size_t>(gunner)];

    // The nearest map locations in a ring about the tank that his line of
    // fire reaches and that it does not, tested as the fire test does.
    const std::int32_t eye = tank->OccupantEyeLevelOf(p);
    Vector3 from = p.occupant->position;
    float heading = 0.0f;
    ASSERT_TRUE(tank->OccupantWorldPoint(*p.occupant, from, heading));
    std::int32_t blocked = -1;
    std::int32_t clear = -1;
    for (float r = 60.0f; r <= 900.0f && (blocked < 0 || clear < 0); r += 30.0f) {
        for (int k = 0; k < 48 && (blocked < 0 || clear < 0); ++k) {
            const float a = static_cast<float>(k) * 0.1308997f;
            const float x = tank->position.x + r * std::cos(a);
            const float y = tank->position.y + r * std::sin(a);
            if (x < 1.0f || y < 1.0f || x >= map->width - 1.0f || y >= map->height - 1.0f) continue;
            const MapLocation* location = map->LocationAt(Vector3(x, y, 0.0f));
            if (location == nullptr) continue;
            TargetRef there = ahead;
            there.locationIndex = static_cast<std::int32_t>(location->index);
            Vector3 aim = tank->position;
            const std::int32_t targetEye = there.GetAimPoint(aim, false, true, true, &tank->position, eye);
            const bool sees =
                battle->Sight()->TestPoints(from, eye, nullptr, aim, targetEye, nullptr, true, 3, nullptr);
            (sees ? clear : blocked) = static_cast<std::int32_t>(location->index);
        }
    }
    ASSERT_GE(blocked, 0) << "the first map hides some ground from the tank";
    ASSERT_GE(clear, 0);

    p.task.target.locationIndex = blocked;
    std::set<std::int32_t> waits;
    for (int i = 0; i < 40; ++i) {
        const std::int32_t before = gun->rounds;
        std::int32_t action = 0;
        tank->FireAtTarget(gunner, action);
        EXPECT_EQ(action, 64);
        EXPECT_GE(p.timer->period, 2000);
        EXPECT_LE(p.timer->period, 2400);
        EXPECT_EQ(gun->rounds, before) << "nothing is fired at what he cannot see";
        waits.insert(p.timer->period);
    }
    EXPECT_GT(waits.size(), 1u) << "the wait is drawn afresh";

    // Ground he sees is fired at: no such wait.
    p.task.target.locationIndex = clear;
    const std::int32_t before = gun->rounds;
    std::int32_t action = 0;
    tank->FireAtTarget(gunner, action);
    EXPECT_LT(gun->rounds, before) << "action " << action;
}

}  // namespace
