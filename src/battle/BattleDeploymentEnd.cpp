// The end of the set-up phase: the vehicles come down on the ground they
// were placed on, emplacements dig in, and the defending side digs in.
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"

namespace {

// The side that defends in a battle type of the scenario header: types 0
// and 1 side 0, 5 and 6 side 1; the meeting types 2 to 4 (and a battle
// without a header) none.
std::int32_t DefendingSide(std::int32_t battleType) {
    if (battleType == 0 || battleType == 1) return 0;
    if (battleType == 5 || battleType == 6) return 1;
    return -1;
}

}  // namespace

void Battle::EndDeployment() {
    for (Vehicle* vehicle : lists.vehicles.Snapshot()) {
        vehicle->SettleOnMap();
        vehicle->DigIn();
    }
    BattleHost* host = GetBattleHost();
    const std::int32_t side = DefendingSide(host != nullptr ? host->ScenarioBattleType() : -1);
    if (side < 0) return;
    for (Soldier* soldier : lists.soldiers.Snapshot()) {
        if (soldier->side == side) soldier->DigIn();
    }
}
