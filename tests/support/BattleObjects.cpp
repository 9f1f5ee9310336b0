/*
 * Builds teams, soldiers and vehicles for tests with plain new and returns raw pointers, deleting
 * none of them here. Side and position are filled in before an object is activated or added to the
 * battle, except that the typed vehicle takes its side through its constructor and its position
 * afterwards.
 */
#include "support/BattleObjects.h"

#include "battle/Battle.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"

Team* AddActiveTeam(std::int32_t side) {
    auto* team = new Team;
    team->identity.side = side;
    team->SetActive(true);
    return team;
}

Soldier* AddActiveSoldier(std::int32_t side, const Vector3& at, Team* team) {
    auto* soldier = new Soldier;
    soldier->side = side;
    soldier->position = at;
    soldier->SetActive(true);
    if (team != nullptr) team->AddSoldier(soldier);
    return soldier;
}

Vehicle* AddBattleVehicle(Battle& battle, std::int32_t side, const Vector3& at) {
    auto* vehicle = new Vehicle;
    vehicle->identity.side = side;
    vehicle->position = at;
    battle.AddVehicle(vehicle);
    return vehicle;
}

Vehicle* AddTypedVehicle(std::int32_t side, std::int32_t typeRow, const Vector3& at) {
    UnitSpawnParams spawn;
    spawn.soldiers.identity.side = side;
    auto* vehicle = new Vehicle(typeRow, 0, 0, 3, false, spawn, nullptr, false);
    vehicle->position = at;
    // The position changed after construction, so the bounds are worked out again.
    vehicle->UpdateBounds();
    return vehicle;
}

// Fills in only what is lacking, so repeated calls keep the crew and unit. Not aiming frees the
// mount with -1, though the bearing is still written.
void SetMainGunBearing(Vehicle& vehicle, bool aiming, float bearing) {
    if (vehicle.positions.empty()) vehicle.positions.resize(1);
    if (vehicle.mountStates.empty()) vehicle.mountStates.resize(1);
    if (vehicle.commandingUnit == nullptr) vehicle.commandingUnit = AddActiveTeam(vehicle.identity.side);
    VehiclePosition& p = vehicle.positions[0];
    if (p.occupant == nullptr) p.occupant = AddActiveSoldier(vehicle.identity.side, vehicle.position);
    p.hasTask = aiming;
    p.task.kind = 0;
    p.task.mount = 0;
    p.task.bearing = bearing;
    vehicle.mountStates[0].controllingPosition = aiming ? 0 : -1;
}
