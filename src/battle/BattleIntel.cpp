// The intel walk over the battle's objects: soldiers, vehicles and
// crew-served weapons handed on as combatants.
#include "battle/Battle.h"
#include "soldier/Soldier.h"
#include "turns/MissionParameters.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

void Battle::RevealEnemyPositions() {
    const std::int32_t side = gMissionParameters.intelSide;
    if (side == 2) return;
    for (Soldier* soldier : lists.soldiers.Snapshot()) {
        if (soldier->vehicle != nullptr) continue;
        std::int32_t others = 0;
        if (soldier->team != nullptr) others = soldier->team->CountSoldiers(true) - 1;
        RevealToSide(side, soldier, others);
    }
    for (Vehicle* vehicle : lists.vehicles.Snapshot()) RevealToSide(side, vehicle, 0);
    for (WeaponMount* mount : lists.activeMounts.Snapshot()) RevealToSide(side, mount, 0);
}
