// Where a soldier who leaves a vehicle through a hatch steps down, and
// where one who boards stands before he climbs in.
#include "vehicle/VehicleExitPoints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/CellMoveCost.h"
#include "map/CoverClasses.h"
#include "map/GridCostTables.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleRouteJob.h"

namespace {

// An emplacement's crew steps out 2.5 m off the ground point, 170 degrees
// from its heading.
constexpr float kEmplacementStep = 2.5f;
constexpr float kEmplacementTurn = 2.96705961f;
// Scatter: +-0.85 m on each axis.
constexpr float kScatterSpan = 1.7f;
constexpr float kScatterHalf = 0.85f;
// Exit points are kept this far inside the map's edges.
constexpr float kEdgeMargin = 0.8f;
// The shares of the remaining distance to the vehicle by which a refused
// point moves toward it before each further test.
constexpr float kApproachSteps[3] = {0.167f, 0.333f, 0.5f};
// Soldiers walk on foot: movement class 0.
constexpr std::int32_t kOnFoot = 0;


}  // namespace

bool IsExitPointReachable(const MapLocation* at, const MapLocation* vehicleLocation, const Vector3& point) {
    const BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    if (map == nullptr || at == nullptr) return false;
    if (at != vehicleLocation) {
        if (at->type == kStoreyTerrainType && at->building != nullptr) return false;
        if (vehicleLocation == nullptr) return false;
        bool neighbour = false;
        const std::int32_t links = std::min<std::int32_t>(vehicleLocation->linkCount, MapLocation::kMostLinks);
        for (std::int32_t i = 0; i < links && !neighbour; ++i) {
            neighbour = vehicleLocation->links[i].target == at->index;
        }
        if (!neighbour) return false;
    }
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    const auto cx = static_cast<std::int32_t>(std::clamp(std::floor(point.x + 0.5f), -1.0f, 1.0e6f));
    const auto cy = static_cast<std::int32_t>(std::clamp(std::floor(point.y + 0.5f), -1.0f, 1.0e6f));
    const MapCell* cell = map->CellAt(cx, cy);
    if (cell == nullptr) return false;
    const std::int32_t cover = cell->CoverClass();
    if (!IsCoverClass(cover) || kCoverClasses[cover].blocking != 0) return false;
    if (!IsTerrainType(cell->terrain) || kTerrainTypes[cell->terrain].openGround == 0) return false;
    return TileMoveCost(*cell, kOnFoot) < kProhibitiveCost;
}

bool Vehicle::SeatPoint(bool keepHeading, std::int32_t hatch, bool scatter, Vector3& outPoint, float& outHeading) {
    Vector3 point(0.0f, 0.0f, 0.0f);
    float heading = 0.0f;
    if (hatch >= 0 && static_cast<std::size_t>(hatch) < hatches.size()) {
        point = hatches[static_cast<std::size_t>(hatch)].groundPoint.point;
        heading = hatches[static_cast<std::size_t>(hatch)].groundPoint.heading;
    }
    if (MobilityStatus() == 3) {
        const float direction = WrapTurn(heading - kEmplacementTurn);
        point.x += std::cos(direction) * kEmplacementStep;
        point.y += std::sin(direction) * kEmplacementStep;
    }
    if (scatter) {
        const float ux = RandomUniform();
        point.x += ux * kScatterSpan - kScatterHalf;
        const float uy = RandomUniform();
        point.y += uy * kScatterSpan - kScatterHalf;
    }
    if (!keepHeading) heading = WrapTurn(heading + kPi);

    // Vehicle to world: through the posed model's hull, else the vehicle's
    // own place and turn (a vehicle without a model).
    MountPointToWorld(0, point, heading);
    outHeading = heading;

    BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    if (map != nullptr) {
        point.x = std::clamp(point.x, kEdgeMargin, std::max(kEdgeMargin, map->Terrain::width - kEdgeMargin));
        point.y = std::clamp(point.y, kEdgeMargin, std::max(kEdgeMargin, map->Terrain::height - kEdgeMargin));
        map->PlaceOnGround(point);
    }
    MapLocation* own = CachedLocation();
    const auto reachable = [&](const Vector3& p) {
        return map != nullptr && IsExitPointReachable(map->LocationAt(p), own, p);
    };
    if (reachable(point)) {
        outPoint = point;
        return true;
    }
    for (const float share : kApproachSteps) {
        point = point + (position - point) * share;
        if (map != nullptr) map->PlaceOnGround(point);
        if (reachable(point)) {
            outPoint = point;
            return true;
        }
    }
    outPoint = position;
    return false;
}
