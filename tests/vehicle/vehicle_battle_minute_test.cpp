// Crewed tanks fight a minute on the data maker's first map with every step
// of the battle running: a blue tank drives its team's route under the
// driving step while its gunner turns the turret, lays the gun and fires at
// a red tank, which drives a route of its own. The same minute from the same
// seed and clocks, computed twice, logs the same events byte for byte: the
// driving, running-gear and fire events included. And a tank driving
// across the other side's minefields sets off a mine that harms it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "application/GameEventKinds.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/OrderKinds.h"
#include "battle/TargetRef.h"
#include "combat/Minefield.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "soldier/Soldier.h"
#include "support/EventRecords.h"
#include "support/FirstMap.h"
#include "support/MadeDataBattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "turns/GameEvent.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kStepMs = 50;
constexpr std::uint32_t kStart = 60000;
constexpr std::uint32_t kSteps = 1200;  // one minute
constexpr std::uint32_t kSeed = 27182;
constexpr std::int32_t kCrewTeam = 26;
constexpr std::int32_t kTankRow = 1;
constexpr std::int32_t kQuickMode = 5;

// What one computed minute showed.
struct Minute {
    Bytes log;
    // Events logged, by type.
    std::map<std::int32_t, std::size_t> events;
    float blueTravel = 0.0f;
    float redTravel = 0.0f;
    std::int32_t mainGunRounds = 0;
};

class VehicleBattleMinuteTest : public MadeDataBattleTest {
protected:
    // A crewed tank of the side at the point, its crew team commanding it,
    // sent along the waypoints.
    Vehicle* Tank(std::int32_t side, const Vector3& at, const std::vector<Vector3>& route) {
        UnitSpawnParams spawn;
        spawn.soldiers.identity.side = side;
        spawn.soldiers.supply = 4;
        auto* tank = new Vehicle(kTankRow, kCrewTeam, side + 1, 3, false, spawn, nullptr, false);
        tank->position = at;
        tank->UpdateBounds();
        EXPECT_NE(tank->crewTeam, nullptr);
        if (tank->commandingUnit == nullptr) tank->commandingUnit = tank->crewTeam;
        for (const Vector3& point : route) {
            Waypoint waypoint;
            waypoint.kind = FindOrderKind(kQuickMode, false);
            waypoint.SetLocationDestination(static_cast<std::int32_t>(map->LocationAt(point)->index));
            waypoint.hasExplicitPoint = true;
            waypoint.explicitX = point.x;
            waypoint.explicitY = point.y;
            tank->commandingUnit->waypoints.push_back(waypoint);
        }
        return tank;
    }

    void MakeBattle() {
        ClearIdRegistries();
        ResetUnitSequence();
        battle = new Battle(FindPhaseRow(true, 2, 0));
        SeedRandom(kSeed);
        battle->SetWorldMode(2);
        map = BuildFirstBattleMap(*battle);
        ASSERT_NE(map, nullptr);
        gEnvironment->SetGameTime(kStart);
        gEnvironment->RestartFrameClock(kStepMs);
        blue = Tank(0, Ground(400.0f, 1000.0f), {Ground(400.0f, 1150.0f), Ground(480.0f, 1150.0f)});
        red = Tank(1, Ground(560.0f, 1100.0f), {Ground(560.0f, 1250.0f)});
        blue->crewTeam->sighted.insert(red);
        const VehicleComponentDef& main = blue->type->components[0];
        gunner = blue->PositionIndexOf(main.crew[0].position);
        ASSERT_GE(gunner, 0);
        VehiclePosition& p = blue->positions[static_cast<std::size_t>(gunner)];
        ASSERT_NE(p.occupant, nullptr);
        p.hasTask = true;
        p.task.kind = 3;
        p.task.mount = blue->type->FindMountDef(VehiclePartCode{2, 0});
        p.task.weaponComponent = 0;
        p.task.target = TargetRef::ForCombatant(red, TargetRef::kVehicle);
        action = 51;
        blueStart = blue->position;
        redStart = red->position;
        roundsStart = blue->components[0].item->rounds;
        ClearEventLog();
        SeedRandom(kSeed);
    }

    // The seated crews' own step leaves them at their hatches until the
    // crew positions' actions join; here they keep their seats.
    static void KeepSeated(Vehicle& tank) {
        for (VehiclePosition& p : tank.positions) {
            if (p.occupant != nullptr) p.state = PositionState::kSeatedByte;
        }
    }
    // The gunner's present action, as the crew's actions run it.
    void RunGunner() {
        VehiclePosition& p = blue->positions[static_cast<std::size_t>(gunner)];
        switch (action) {
            case 51:
                p.hasTask = true;
                p.task.kind = 3;
                p.task.mount = blue->type->FindMountDef(VehiclePartCode{2, 0});
                p.task.weaponComponent = 0;
                p.task.target = TargetRef::ForCombatant(red, TargetRef::kVehicle);
                blue->AimAtTarget(gunner, action);
                break;
            case 57:
            case 58:
            case 59: blue->WaitMountTurn(gunner, action); break;
            case 60:
                if (p.timer->IsDue()) blue->LayElevation(gunner, action);
                break;
            case 61: blue->WaitElevation(gunner, action); break;
            case 62: blue->FireBurst(gunner, action); break;
            case 64:
            case 65:
                if (p.timer->IsDue()) action = 51;
                break;
            default: action = 51; break;
        }
    }
    void Step() {
        KeepSeated(*blue);
        KeepSeated(*red);
        blue->crewTeam->sighted.insert(red);
        RunGunner();
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
        battle->jobScheduler.Run(10);
    }

    Minute Compute() {
        Minute minute;
        MakeBattle();
        if (map == nullptr || gunner < 0) return minute;
        for (std::uint32_t i = 0; i < kSteps; ++i) Step();
        MemoryStream log;
        WriteEventLog(log);
        minute.log.assign(log.Data(), log.Data() + log.Size());
        for (std::size_t i = 0; i < gEventLog.Size(); ++i) ++minute.events[event_records::RecordOf(*gEventLog[i])[0]];
        minute.blueTravel = std::hypot(blue->position.x - blueStart.x, blue->position.y - blueStart.y);
        minute.redTravel = std::hypot(red->position.x - redStart.x, red->position.y - redStart.y);
        minute.mainGunRounds = roundsStart - blue->components[0].item->rounds;
        return minute;
    }

    Vehicle* blue = nullptr;
    Vehicle* red = nullptr;
    std::int32_t gunner = -1;
    std::int32_t action = 51;
    Vector3 blueStart;
    Vector3 redStart;
    std::int32_t roundsStart = 0;
};

::testing::AssertionResult SameBytes(const Bytes& got, const Bytes& wanted) {
    if (got == wanted) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    return ::testing::AssertionFailure() << "the bytes differ from byte " << at << " (" << got.size() << " against "
                                         << wanted.size() << ")";
}

TEST_F(VehicleBattleMinuteTest, TanksDriveAndFireTheSameWayTwice) {
    const Minute first = Compute();
    ASSERT_NE(map, nullptr);
    EXPECT_GT(first.blueTravel, 100.0f) << "the blue tank drove its route";
    // (The blue gunner's rounds strike it and may stop it short.)
    EXPECT_GT(first.redTravel, 10.0f) << "and the red one set out on its own";
    EXPECT_GT(first.mainGunRounds, 0) << "the blue gunner fired";
    for (const std::int32_t type : {31, 32, 35}) {
        EXPECT_GT(first.events.count(type) != 0 ? first.events.at(type) : 0u, 0u) << "event " << type;
    }
    EndBattle();

    const Minute second = Compute();
    EXPECT_TRUE(SameBytes(second.log, first.log)) << "the event log";
    EXPECT_EQ(second.events, first.events);
    EXPECT_EQ(second.blueTravel, first.blueTravel);
    EXPECT_EQ(second.mainGunRounds, first.mainGunRounds);
}

// A tank driving its route across the other side's anti-tank fields sets
// off a mine under it, which damages it, and the field becomes known.
TEST_F(VehicleBattleMinuteTest, ATankDrivingAcrossAMinefieldSetsOffAMineThatDamagesIt) {
    ClearIdRegistries();
    ResetUnitSequence();
    battle = new Battle(FindPhaseRow(true, 2, 0));
    SeedRandom(kSeed);
    battle->SetWorldMode(2);
    map = BuildFirstBattleMap(*battle);
    ASSERT_NE(map, nullptr);
    gEnvironment->SetGameTime(kStart);
    gEnvironment->RestartFrameClock(kStepMs);
    Vehicle* tank = Tank(0, Ground(400.0f, 1000.0f), {Ground(400.0f, 1180.0f)});
    // Anti-tank fields (four mines each) of the red side every 20 m along
    // the way, each on a location of its own.
    std::vector<Minefield*> fields;
    for (float y = 1040.0f; y <= 1140.0f; y += 20.0f) {
        auto* field = new Minefield(2, 1, 0, 0, -1);
        field->MoveTo(400.0f, y);
        fields.push_back(field);
    }
    const auto minesLeft = [&fields] {
        std::int32_t n = 0;
        for (const Minefield* f : fields) n += f->MinesLeft();
        return n;
    };
    const std::int32_t laid = minesLeft();
    ASSERT_GT(laid, 0);
    for (std::uint32_t i = 0; i < kSteps && minesLeft() == laid; ++i) {
        KeepSeated(*tank);
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
        battle->jobScheduler.Run(10);
    }
    ASSERT_LT(minesLeft(), laid) << "the tank crossed the fields and set nothing off";
    // The blast under it reaches its running gear: it drives slower.
    EXPECT_LT(tank->speedFactor, 1.0f) << "the mine under it did it harm";
    bool known = false;
    for (const Minefield* f : fields) known = known || (f->MinesLeft() < 4 && f->known);
    EXPECT_TRUE(known) << "the field that went off is known";
}

}  // namespace
