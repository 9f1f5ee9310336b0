// A crewed tank on the first map reacts to the threats it remembers on its
// threat timer: smoke toward a threat it cannot answer (not when smoke
// already hides it), a withdrawal, or nothing against a threat its guns
// answer; and its close-defence charges pick infantry in the open only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/FireOrder.h"
#include "battle/OrderMessage.h"
#include "battle/TargetRef.h"
#include "combat/SmokeEffect.h"
#include "map/Building.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/FirstMapBattleTest.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Puts one crewed tank on the first map, plants a threat in its memory or an enemy in its crew's
// sight, and reads the reaction from its unit's fire order, waypoints and hiding state.
// ReadyToReact comes before the reaction, which is reached either by stepping the whole battle,
// where the threat timer sets it off, or by calling ReactToThreats directly. Evade and the choice
// of a close-defence target are called on their own. Smoke and withdrawal are checked apart, since
// one can happen without the other.
constexpr std::uint32_t kStepMs = 50;
// The vehicle crew team and the blue tank (smoke dischargers on its turret,
// a type that scans for threats).
constexpr std::int32_t kCrewTeam = 26;
constexpr std::int32_t kTankRow = 1;

class VehicleThreatReactionBattleTest : public FirstMapBattleTest {
protected:
    void SetUp() override {
        FirstMapBattleTest::SetUp();
        RegisterVehicleMotionEventKinds();
        RegisterVehicleStateEventKinds();
        UnitSpawnParams spawn;
        spawn.soldiers.supply = 4;
        tank = new Vehicle(kTankRow, kCrewTeam, 1, 3, false, spawn, nullptr, false);
        tank->position = Ground(400.0f, 1000.0f);
        tank->UpdateBounds();
        unit = tank->commandingUnit;
    }
    // Every man sits in his seat (the seats' own step may leave them at
    // their hatches), and the timer is due.
    void ReadyToReact() {
        for (VehiclePosition& p : tank->positions) {
            if (p.occupant != nullptr) p.state = PositionState::kSeatedByte;
        }
        tank->FinishHatchMotions();
        // Due at the present time: Step moves the clock on by 50 ms before it runs the battle, so
        // the timer has run out by then.
        tank->threatTimer.due = static_cast<std::int32_t>(gEnvironment->GameTime());
    }
    // A shooter nobody saw, along the turret's bearing, dangerous (3) and of
    // the effectiveness given.
    void Remember(std::int32_t effectiveness) {
        ThreatEntry& record = tank->threatMemory.emplace_back();
        // The turret's smoke dischargers bear on this direction; the test of a threat that none of
        // them reaches turns it by half a circle.
        record.bearing = tank->MainMountBearing();
        record.level = 3;
        record.effectiveness = effectiveness;
        // Stamped with the present time so that the level has not begun to fade, which it does
        // once a record is more than 20 seconds old.
        record.time = static_cast<std::int32_t>(gEnvironment->GameTime());
    }
    // The frame clock, the game time and the simulation get the same 50 ms, so they agree on how
    // much time has passed.
    void Step() {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
    }

    FakeBattleHost host;
    Vehicle* tank = nullptr;
    Unit* unit = nullptr;
};

TEST_F(VehicleThreatReactionBattleTest, AThreatBeyondItsGunsBringsSmokeAndAWithdrawalOnTheTimer) {
    ASSERT_NE(unit, nullptr);
    ReadyToReact();
    ASSERT_TRUE(tank->HasSmokeDischarger(true, false));
    EXPECT_FALSE(tank->HasSmokeDischarger(false, true)) << "its banks throw smoke, no fragmentation charges";
    // Effectiveness 0 marks a threat the guns cannot answer; 2 and 3 bring no smoke and no
    // withdrawal in a later test.
    Remember(0);
    // A waypoint selected in the interface (the unit has none): the orders
    // still go to the unit itself.
    host.selectedWaypoint = 0;
    const std::int32_t selected = SelectedWaypointIndex();
    Step();
    EXPECT_EQ(unit->fireOrder.type, FireOrder::kCountedFire) << "a smoke salvo";
    ASSERT_EQ(unit->WaypointCount(), 1) << "it withdraws";
    EXPECT_TRUE(unit->waypoints[0].kind == 11 || unit->waypoints[0].kind == 1);
    EXPECT_EQ(unit->waypoints[0].pause, -1);
    // A record left in place would still be there when the timer next runs out.
    EXPECT_TRUE(tank->threatMemory.empty()) << "smoke and withdrawal clear the memory";
    EXPECT_EQ(SelectedWaypointIndex(), selected);
    // The timer was due before the step, so this shows that it has been started again.
    EXPECT_FALSE(tank->threatTimer.IsDue()) << "the next look is a period away";
}

TEST_F(VehicleThreatReactionBattleTest, ItsCrewEvadingWithoutAPointLaysSmokeAndStaysAboard) {
    ASSERT_NE(unit, nullptr);
    ReadyToReact();
    ASSERT_TRUE(tank->HasSmokeDischarger(true, false));
    // The result tells of the move and not of the smoke: it is false although a salvo is ordered.
    // No threat is remembered here, so the smoke comes from Evade itself.
    EXPECT_FALSE(unit->Evade(nullptr, false, false, 1, false, true)) << "no move on foot";
    EXPECT_EQ(unit->fireOrder.type, FireOrder::kCountedFire) << "a smoke salvo";
    EXPECT_EQ(unit->WaypointCount(), 0);
}

TEST_F(VehicleThreatReactionBattleTest, NoSalvoTowardAThreatNoDischargerBearsOn) {
    ReadyToReact();
    Remember(0);
    ThreatEntry& behind = tank->threatMemory.front();
    behind.bearing = tank->MainMountBearing() + 3.1415927f;
    // Brings the sum back below a full turn: with the mount at 4.0 the opposite bearing is 7.14,
    // which becomes 0.86. One subtraction is enough as long as the mount's own bearing is below a
    // full turn.
    if (behind.bearing >= 6.2831853f) behind.bearing -= 6.2831853f;
    tank->ReactToThreats();
    EXPECT_NE(unit->fireOrder.type, FireOrder::kCountedFire);
    EXPECT_EQ(unit->WaypointCount(), 1) << "it withdraws all the same";
}

TEST_F(VehicleThreatReactionBattleTest, AThreatItsGunsAnswerBringsNeitherSmokeNorWithdrawal) {
    for (const std::int32_t effectiveness : {2, 3}) {
        // Both passes use the same tank and unit, so orders and records from the first would
        // otherwise be counted in the second.
        unit->fireOrder = FireOrder{};
        unit->ClearWaypoints();
        tank->threatMemory.clear();
        ReadyToReact();
        Remember(effectiveness);
        tank->ReactToThreats();
        EXPECT_NE(unit->fireOrder.type, FireOrder::kCountedFire) << effectiveness;
        EXPECT_EQ(unit->WaypointCount(), 0) << effectiveness;
        EXPECT_EQ(tank->threatMemory.size(), 1u) << "remembered still";
    }
}

TEST_F(VehicleThreatReactionBattleTest, SmokeAlreadyAlongTheBearingStopsANewSalvo) {
    ReadyToReact();
    Remember(0);
    const float bearing = tank->threatMemory.front().bearing;
    Vector3 at = tank->position + Vector3(std::cos(bearing), std::sin(bearing), 0.0f) * 120.0f;
    auto* cloud = new SmokeEffect(at, 9, 60000, 8.0f, 1, nullptr, 1.0f, true, 0, 0);
    // No simulation step runs between making the cloud and the reaction, so its place, size and
    // opacity are set by hand. With a radius of 10 it covers the line to the threat from 110 to
    // 130 m.
    cloud->bounds.centre = at;
    cloud->bounds.radius = 10.0f;
    cloud->opacityFactor = 1.0f;
    tank->ReactToThreats();
    EXPECT_NE(unit->fireOrder.type, FireOrder::kCountedFire);
    EXPECT_EQ(unit->WaypointCount(), 1) << "it still withdraws";
}

TEST_F(VehicleThreatReactionBattleTest, AHidingCrewGivesUpHidingOnceAnEnemyAimsAtIt) {
    Soldier* enemy = AddActiveSoldier(1, tank->position + Vector3(300.0f, 0.0f, 0.0f), AddActiveTeam(1));
    // Nothing is put into the threat memory in this test; the enemy is known to the tank as a
    // contact of its unit's first team.
    unit->GetFirstTeam()->sighted.insert(enemy);
    for (const bool aiming : {false, true}) {
        enemy->fireTarget.target = aiming ? TargetRef::ForCombatant(tank, TargetRef::kVehicle) : TargetRef{};
        unit->SetHide(true);
        ReadyToReact();
        tank->ReactToThreats();
        EXPECT_EQ(unit->IsHiding(false), !aiming) << (aiming ? "aimed at" : "not aimed at");
    }
}

TEST_F(VehicleThreatReactionBattleTest, CloseDefencePicksASoldierInTheOpenNotOneInABuilding) {
    ASSERT_FALSE(battle->lists.standingBuildings.empty());
    const Building& house = *battle->lists.standingBuildings.front();
    Soldier* inside = AddActiveSoldier(1, house.position, AddActiveTeam(1));
    ASSERT_NE(battle->BuildingAt(inside->position, false), nullptr);
    // Puts the man in the house 18 m away, within range, so that the building is what rules him
    // out.
    tank->position = house.position + Vector3(18.0f, 0.0f, 0.0f);
    Soldier* open = AddActiveSoldier(1, tank->position + Vector3(0.0f, 18.0f, 0.0f), AddActiveTeam(1));
    ASSERT_EQ(battle->BuildingAt(open->position, false), nullptr);
    // A tenth of a metre too far, while the man in the open at 18 m is taken: the limit itself
    // counts as in range.
    Soldier* far = AddActiveSoldier(1, tank->position + Vector3(0.0f, -18.1f, 0.0f), AddActiveTeam(1));
    const auto candidate = [&](Soldier* s) {
        Vehicle::ThreatCandidate c;
        c.combatant = s;
        c.known = true;
        c.position = s->position;
        return c;
    };
    EXPECT_EQ(tank->CloseDefenceTarget({candidate(inside)}), -1) << "18 m away inside a house";
    EXPECT_EQ(tank->CloseDefenceTarget({candidate(far)}), -1) << "beyond 18 m";
    // The result is an index into the list given, or -1 for no target. The two unsuitable men come
    // first, so 2 shows that they are passed over without ending the search.
    EXPECT_EQ(tank->CloseDefenceTarget({candidate(inside), candidate(far), candidate(open)}), 2) << "in the open";
}

}  // namespace
