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
    vehicle->UpdateBounds();
    return vehicle;
}
