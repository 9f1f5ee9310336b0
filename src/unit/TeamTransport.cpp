// A team's own transport operations: where its men may stand, and putting
// them back on foot or halting them.
#include <cstdint>

#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// A cost from which a movement class may not stand on the ground.
constexpr std::int32_t kProhibitiveCost = 9999;

}  // namespace

bool Team::CanDeployAt(const MapLocation& location, bool check) {
    if (!RouteOnHold()) {
        Vehicle* ride = GetVehicleOf(nullptr);
        if (ride != nullptr && ride->BelongsToUnit(this, true)) return ride->CanDeployAt(location, check);
    }
    return CanStandOn(location);
}

bool Team::CanStandOn(const MapLocation& location) {
    const std::int32_t k = GetMovementClass(false);
    if (k < 0 || k >= 7) return false;
    const MapCell* cell = nullptr;
    if (location.GroundTypeRecord(&cell).moveCosts[k] >= kProhibitiveCost) return false;
    const TerrainTypeRow& row = kTerrainTypes[IsTerrainType(location.type) ? location.type : kNewCellTerrainType];
    if (row.moveCosts[k] < kProhibitiveCost) return true;
    // The second and fourth flags after the cost columns let men stand
    // where the location's ground would bar them.
    return row.featureProtect != 0 || row.wallRubble != 0;
}

void Team::Rally() {
    SetState(kReadyStatus);
    for (Soldier* member : members) {
        if (member != nullptr) member->LeaveVehicle();
    }
}

void Team::Halt() {
    deployToggle = false;
    PackUpHeavyWeapon(false, false);
    SetState(kHalted);
    fireOrder.type = FireOrder::kNone;
    pendingOrder.kind = 0;
}
