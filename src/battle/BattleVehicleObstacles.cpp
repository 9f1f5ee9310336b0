// The map cells that vehicles hold for the route searches: the locations of
// the parked vehicles a side knows of, for the location-graph search, and
// the footprints of the still or creeping vehicles inside a grid search's
// window.
#include <cmath>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "vehicle/Vehicle.h"

namespace {

// Both queries here clear their output set and refill it from the vehicle list, so nothing from an
// earlier call survives. The parked query takes the cell under a vehicle's centre, the obstacle
// query a whole footprint. Rounding goes to the nearest cell with halves upward: 2.5 gives 3 and
// -0.5 gives 0.
std::int32_t CellCoordinate(float v) { return static_cast<std::int32_t>(std::floor(v + 0.5f)); }

}  // namespace

void Battle::CollectParkedVehicleCells(std::set<std::int32_t>& out, bool withNeighbours, std::int32_t side) {
    out.clear();
    if (map == nullptr) return;
    std::vector<std::int32_t> neighbours;
    for (Vehicle* vehicle : lists.vehicles) {
        const Vector3& v = vehicle->velocity;
        if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f || vehicle->IsQueued()) continue;
        // A vehicle the side does not know of is left out, so the resulting route cannot take
        // account of it.
        if (!IsSeenBySide(vehicle, side)) continue;
        const MapLocation* location =
            map->locationGrid.At(CellCoordinate(vehicle->position.x), CellCoordinate(vehicle->position.y));
        if (location == nullptr) continue;
        out.insert(static_cast<std::int32_t>(location->index));
        if (!withNeighbours) continue;
        location->Neighbours(neighbours);
        out.insert(neighbours.begin(), neighbours.end());
    }
}

void Battle::CollectVehicleObstacles(CellKeySet& out, const WorldObject* ignore, std::int32_t x0, std::int32_t x1,
                                     std::int32_t y0, std::int32_t y1) {
    out.clear();
    std::set<std::int32_t> cells;
    for (const Vehicle* vehicle : lists.vehicles) {
        if (vehicle == ignore) continue;
        const float speed = vehicle->velocity.Length();
        const bool still = speed == 0.0f;
        // With no object to ignore there is nothing to measure from, so slow vehicles count at
        // whatever distance.
        const bool near = ignore == nullptr ||
                          (vehicle->position - ignore->position).LengthSquared() <= kNearObstacleSquared;
        const bool creepingNear = speed < kSlowObstacleSpeed && near;
        if (!still && !creepingNear) continue;
        const float r = vehicle->TypeRadius();
        const Vector3& p = vehicle->position;
        // Tests the square around the vehicle's circle, and touching counts as inside: with x1 at
        // 10, a vehicle at 12 with radius 2 stays in.
        if (static_cast<float>(x0) > p.x + r || p.x - r > static_cast<float>(x1) || static_cast<float>(y0) > p.y + r ||
            p.y - r > static_cast<float>(y1)) {
            continue;
        }
        vehicle->CollectFootprintCells(cells, ignore != nullptr ? 2 : 1);
        out.insert(cells.begin(), cells.end());
    }
}
