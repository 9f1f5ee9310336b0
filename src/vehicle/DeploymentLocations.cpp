/*
 * Turns zone cells into places to stand and chooses among them. Both pickers pass a cell through
 * ZoneCellLocation, then MayDeploy, and write the caller's point and cell only for one that passes
 * both. The first draws cells at random; the second scores every free cell by distance, yet also
 * uses random draws wherever a cell lies under a building.
 */
#include "vehicle/DeploymentLocations.h"

#include <iterator>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

// Whether the unit's first team, else the vehicle, may stand there; any
// location with neither.
bool MayDeploy(Unit* unit, Vehicle* vehicle, const MapLocation& location) {
    if (unit != nullptr) {
        Team* first = unit->GetTeam(0);
        // A unit decides alone: without a first team it may stand nowhere, even if a vehicle was
        // passed too.
        return first != nullptr && first->CanDeployAt(location, false);
    }
    if (vehicle != nullptr) return vehicle->CanDeployAt(location, false);
    return true;
}

}  // namespace

MapLocation* ZoneCellLocation(const std::pair<std::int32_t, std::int32_t>& cell, Vector3& point) {
    if (gBattleMap == nullptr) return nullptr;
    // Cells come from the map's zones; the location grid clamps what lies
    // off the map.
    const std::int64_t x = static_cast<std::int64_t>(cell.first) * 8 + 1;
    const std::int64_t y = static_cast<std::int64_t>(cell.second) * 8 + 1;
    // The coordinates are formed in 64 bits so that a large cell number cannot overflow before it
    // is held to the 32-bit range: cell 3 gives 25, cell -1 gives -7 and so 0.
    const auto clampCoord = [](std::int64_t v) {
        return static_cast<std::int32_t>(v < 0 ? 0 : (v > INT32_MAX ? INT32_MAX : v));
    };
    MapLocation* location = gBattleMap->locationGrid.At(clampCoord(x), clampCoord(y));
    if (location == nullptr) return nullptr;
    location->GroundPoint(point, nullptr);
    Building* building = gBattle != nullptr ? gBattle->BuildingAtGroundPoint(point.x, point.y, true) : nullptr;
    if (building != nullptr && !building->storeys.empty()) {
        const std::int32_t storey = RandomIndexBelow(static_cast<std::int32_t>(building->storeys.size()));
        MapLocation* inside = building->StoreyLocation(storey);
        if (inside != nullptr) {
            location = inside;
            // The point still belongs to the ground location, so it is taken again from the
            // storey's.
            location->GroundPoint(point, nullptr);
        }
    }
    return location;
}

MapLocation* PickZoneLocation(const MapZone& zone, Unit* unit, Vehicle* vehicle, Vector3& point,
                              std::pair<std::int32_t, std::int32_t>* cellOut) {
    // A working copy, so the zone keeps its cells; each pass returns or erases one, which bounds
    // the draws by the number of tiles.
    IntPairSet left(zone.tiles.begin(), zone.tiles.end());
    while (!left.empty()) {
        auto at = left.begin();
        std::advance(at, RandomIndexBelow(static_cast<std::int32_t>(left.size())));
        Vector3 p;
        MapLocation* location = ZoneCellLocation(*at, p);
        if (location != nullptr && MayDeploy(unit, vehicle, *location)) {
            point = p;
            if (cellOut != nullptr) *cellOut = *at;
            return location;
        }
        left.erase(at);
    }
    return nullptr;
}

float HeadquartersSpacing(const FormationNode* node) {
    if (node == nullptr) return 12.0f;
    const std::int32_t echelon = node->EchelonClass();
    if (echelon <= 4) return 12.0f;
    if (echelon == 5) return 50.0f;
    return 150.0f;
}

MapLocation* PickLocationNearHeadquarters(const IntPairSet& freeCells, Unit* unit, Unit* headquarters,
                                          const FormationNode* node, Vector3& point,
                                          std::pair<std::int32_t, std::int32_t>* cellOut) {
    const float spacing = HeadquartersSpacing(node);
    const Soldier* leader = headquarters != nullptr ? headquarters->GetSoldierLeader() : nullptr;
    MapLocation* best = nullptr;
    float bestScore = 1.0e24f;
    for (const auto& cell : freeCells) {
        Vector3 p;
        MapLocation* location = ZoneCellLocation(cell, p);
        if (location == nullptr || !MayDeploy(unit, nullptr, *location)) continue;
        // Without a leader every distance is 0, so the first cell that passes is kept.
        const float d = leader != nullptr ? (p - leader->position).Length() : 0.0f;
        // Cells within the spacing tie at 0: with 50 m, cells 30 m and 45 m away both score 0 and
        // the earlier wins, while one at 70 m scores 20.
        const float score = d > spacing ? d - spacing : 0.0f;
        if (score < bestScore) {
            bestScore = score;
            best = location;
            point = p;
            if (cellOut != nullptr) *cellOut = cell;
        }
    }
    return best;
}
