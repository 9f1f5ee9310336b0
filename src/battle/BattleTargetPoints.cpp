// The ground point a unit's fire order aims at, for facing and firing along
// the order.
#include <cmath>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kPointDistance = 1000.0f;
// Aim heights over a unit's and a vehicle's position: the sight eye levels
// 1 and 2.
constexpr std::int32_t kUnitAimLevel = 1;
constexpr std::int32_t kVehicleAimLevel = 2;

// 1,000 m from the point along the heading, on the ground there (a point off
// the map on the ground outside it).
void PointAlong(const BattleMap* map, const Vector3& from, float heading, Vector3& out) {
    out = Vector3{from.x + kPointDistance * std::cos(heading), from.y + kPointDistance * std::sin(heading), 0.0f};
    if (map == nullptr) return;
    out.z = map->Inside(out.x, out.y) ? map->HeightAt(out.x, out.y) : map->grid.outside;
}

}  // namespace

bool Battle::OrderTargetPoint(const Vector3& from, const FireOrder& order, Vector3& out) {
    switch (order.type) {
        case FireOrder::kFace:
            PointAlong(map, from, order.heading, out);
            return true;
        case FireOrder::kTargetUnit:
            if (order.unit == nullptr || !order.unit->GetPosition(out, false)) return false;
            out.z += kEyeHeights[kUnitAimLevel];
            return true;
        case FireOrder::kTargetVehicle:
            if (order.vehicle == nullptr) return false;
            out = order.vehicle->position;
            out.z += kEyeHeights[kVehicleAimLevel];
            return true;
        case FireOrder::kTargetLocation:
        case FireOrder::kAreaFire: {
            // The index comes with the order (a peer's message, a saved
            // battle): one that names no location has no point.
            if (map == nullptr || order.location < 0 ||
                static_cast<std::size_t>(order.location) >= map->locationGrid.locations.size()) {
                return false;
            }
            map->locationGrid.locations[static_cast<std::size_t>(order.location)].GroundPoint(out, &from);
            return true;
        }
        case FireOrder::kCoverArc:
            // An arc wider than all round the unit has no direction.
            if (order.arc.halfWidth > kPi) return false;
            PointAlong(map, from, order.arc.centre, out);
            return true;
        default:
            return false;
    }
}
