// The vehicle's route planning, run in the scheduler's slices: a straight
// line when the way to the first waypoint is clear, else a search over the
// location graph, thinned, then a cell-grid search leg by leg between the
// kept locations. The cells of each leg join the route points as soon as the
// leg is found, so the vehicle can set out while later legs are searched.
// The search's state is the scheduled job's (ScheduledJob::status, named so
// throughout): the vehicle's own status is its damage state.
#include "vehicle/VehicleRouteJob.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/CellMoveCost.h"
#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/MapPosition.h"
#include "platform/NumericHelpers.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr std::int32_t kNoRoute = 0;
constexpr std::int32_t kOutOfTime = 1;
constexpr std::int32_t kFound = 2;
// The location route keeps every fifth location for the vehicles' grid legs.
constexpr std::int32_t kVehicleLegStride = 5;
// After giving up a route for a stopped vehicle, the straight attempt waits
// this long (game ms) so that the search can route round it.
constexpr std::uint32_t kStraightPause = 10000;
// The tolerance of a leg's goal, and of the last leg.
constexpr float kLegTolerance = 0.25f;
// The movement mode of a reverse waypoint.
constexpr std::int32_t kReverseMode = 8;
// The next leg is planned this many seconds ahead of the first waypoint:
// more when the direction of travel stays, less when it changes there.
constexpr float kSameDirectionLead = 2.5f;
constexpr float kChangedDirectionLead = 0.5f;
constexpr float kLegReach = 0.9f;
// The interface's move command mode.
constexpr std::int32_t kMoveCommandMode = 1;

// The location a waypoint leads to: its destination location, or the
// location at its point for one that leads to a vehicle; -1 none.
std::int32_t WaypointLocation(BattleMap& map, const Waypoint& waypoint) {
    if (waypoint.destinationIsLocation) return waypoint.destination;
    Vector3 point;
    if (!waypoint.GetPoint(false, point, false)) return -1;
    const MapLocation* location = map.LocationAt(point);
    return location != nullptr ? static_cast<std::int32_t>(location->index) : -1;
}

bool LocationPoint(BattleMap& map, std::int32_t index, Vector3& out) {
    if (index < 0 || static_cast<std::size_t>(index) >= map.locationGrid.locations.size()) return false;
    map.locationGrid.locations[static_cast<std::size_t>(index)].GroundPoint(out, nullptr);
    return true;
}

// The bearing between the ground points of two locations (0 when either is
// none).
float LocationBearing(BattleMap& map, std::int32_t from, std::int32_t to) {
    Vector3 a, b;
    if (!LocationPoint(map, from, a) || !LocationPoint(map, to, b)) return 0.0f;
    return BearingBetween(a.x, a.y, b.x, b.y);
}

// The player is still laying out the unit's path.
bool IsPlottingMoveFor(const Unit* unit) {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->CommandMode() == kMoveCommandMode && host->SelectedUnit() == unit;
}

}  // namespace

bool IsReverseWaypoint(const Waypoint& waypoint) {
    return IsOrderKind(waypoint.kind) && GetOrderKindRow(waypoint.kind).movementMode == kReverseMode;
}

float BearingBetween(float ax, float ay, float bx, float by) {
    if (ax == bx && ay == by) return 0.0f;
    float bearing = std::atan2(by - ay, bx - ax);
    WrapAngleTwoPi(bearing);
    return bearing;
}

float WrapTurn(float angle) {
    WrapAnglePi(angle);
    if (angle <= -kPi) angle += kTwoPi;
    return angle;
}

void ThinLocationRoute(std::int32_t stride, std::vector<std::int32_t>& route) {
    if (stride < 1 || route.empty()) return;
    const auto count = static_cast<std::int32_t>(route.size());
    std::vector<std::int32_t> kept;
    std::int32_t i = 0;
    std::int32_t k = 0;
    while (i < count - 1) {
        i = std::min(count - 1, stride + i + k);
        if (i < count - 1) {
            kept.push_back(route[static_cast<std::size_t>(i)]);
            k = 1;
        }
    }
    kept.push_back(route.back());
    route.swap(kept);
}

void Vehicle::RequestRoute() {
    Unit* unit = commandingUnit;
    BattleMap* map = CurrentBattleMap();
    if (unit == nullptr || map == nullptr || gBattle == nullptr) return;
    const std::int32_t count = unit->WaypointCount();
    if (count < 1 || (count < 2 && IsPlottingMoveFor(unit))) return;
    if (IsQueued()) return;
    float facing = 0.0f;
    if (routePoints.empty()) {
        targetLocation = WaypointLocation(*map, unit->GetWaypoint(0));
        if (count < 2) {
            if (!unit->GetOrderFacing(facing)) {
                Vector3 goal;
                facing = LocationPoint(*map, targetLocation, goal) ? BearingBetween(position.x, position.y, goal.x, goal.y)
                                                                   : 0.0f;
            }
        } else {
            facing = LocationBearing(*map, targetLocation, WaypointLocation(*map, unit->GetWaypoint(1)));
        }
    } else if (NextLegDue()) {
        const std::int32_t first = WaypointLocation(*map, unit->GetWaypoint(0));
        targetLocation = WaypointLocation(*map, unit->GetWaypoint(1));
        if (count < 3) {
            if (!unit->GetOrderFacing(facing)) facing = LocationBearing(*map, first, targetLocation);
        } else {
            facing = LocationBearing(*map, targetLocation, WaypointLocation(*map, unit->GetWaypoint(2)));
        }
        ReachWaypoint();
    } else {
        return;
    }
    endFacing = facing;
    locationRoute.clear();
    ScheduledJob::status = kOutOfTime;
    gBattle->jobScheduler.Add(this);
}

bool Vehicle::NextLegDue() {
    Unit* unit = commandingUnit;
    if (unit == nullptr || unit->WaypointCount() <= 1) return false;
    const Waypoint& first = unit->GetWaypoint(0);
    if (first.pause != 0) return false;
    const bool same = IsReverseWaypoint(first) == IsReverseWaypoint(unit->GetWaypoint(1));
    const float lead = same ? kSameDirectionLead : kChangedDirectionLead;
    Vector3 point;
    if (!first.GetPoint(true, point, true)) return false;
    return (point - position).Length() - kLegReach < velocity.Length() * lead;
}

void Vehicle::AppendRouteCells(const std::vector<std::int32_t>& cells) {
    if (ScheduledJob::status != kFound) return;
    for (const std::int32_t key : cells) {
        Vector3 point(0.0f, 0.0f, 0.0f);
        UnpackMapPosition(static_cast<std::uint32_t>(key), point);
        routePoints.push_back(point);
    }
    if (!locationRoute.empty()) locationRoute.erase(locationRoute.begin());
}

bool Vehicle::Run(std::int32_t msLeft, bool resuming) {
    BattleMap* map = CurrentBattleMap();
    if (map == nullptr) {
        ScheduledJob::status = kNoRoute;
        return true;
    }
    const std::int32_t movementClass = MovementClass();
    Unit* unit = commandingUnit;
    std::int32_t budget = msLeft;
    std::int32_t result = ScheduledJob::status;
    routeCells.clear();

    // A straight line to the first waypoint needs no search.
    const std::uint32_t now = GameTimeNow();
    if (locationRoute.empty() && !resuming && unit != nullptr && unit->WaypointCount() >= 1 &&
        (blockedTime == 0 || now - blockedTime > kStraightPause)) {
        Vector3 goal = position;
        unit->GetWaypoint(0).GetPoint(true, goal, false);
        const auto halfWidth = static_cast<std::int32_t>(std::ceil(hullHalfSize.y));
        result = map->StraightGridRoute(position, goal, movementClass, halfWidth, routeCells);
        ScheduledJob::status = result;
        AppendRouteCells(routeCells);
        if (result == kFound) return true;
    }

    // The chain of locations to pass.
    if (locationRoute.empty()) {
        if (resuming) {
            result = map->ContinueLocationRoute(&locationRoute, nullptr, &budget);
            resuming = false;
        } else {
            if (unit == nullptr || unit->WaypointCount() == 0) {
                ScheduledJob::status = kNoRoute;
                return true;
            }
            const Vector3 start = routePoints.empty() ? position : routePoints.back();
            const MapLocation* from = map->LocationAt(start);
            if (from == nullptr) from = map->locationGrid.At(CellOf(start.x), CellOf(start.y));
            if (from == nullptr) {
                ScheduledJob::status = kNoRoute;
                return true;
            }
            if (static_cast<std::int32_t>(from->index) == targetLocation) {
                result = kFound;
                locationRoute.assign(1, targetLocation);
            } else {
                result = map->StartLocationRoute(static_cast<std::int32_t>(from->index), targetLocation, &locationRoute,
                                                 true, nullptr, movementClass, identity.side, 2, &budget);
            }
        }
        ScheduledJob::status = result;
        if (result == kNoRoute) {
            if (unit != nullptr) unit->ClearWaypoints();
        } else if (result == kFound && !locationRoute.empty()) {
            ThinLocationRoute(kVehicleLegStride, locationRoute);
            // The first leg is still tried when the search used the slice up
            // (a budget of 0 would mean no limit).
            if (budget <= 0) budget = 1;
        }
    }

    // The grid legs, one after another.
    if (!locationRoute.empty()) {
        if (resuming && map->gridSearch != nullptr && map->gridSearch->IsPending()) {
            result = map->ContinueGridRoute(&routeCells, nullptr, &budget);
            ScheduledJob::status = result;
            AppendRouteCells(routeCells);
        } else {
            result = kFound;
        }
        bool firstLeg = true;
        while (result == kFound && !locationRoute.empty()) {
            // A later leg waits for the next slice once this one is used up.
            if (!firstLeg && budget <= 0) {
                result = kOutOfTime;
                ScheduledJob::status = result;
                break;
            }
            firstLeg = false;
            result = SearchNextLeg(*map, movementClass, budget);
        }
        if (result == kFound && locationRoute.empty() && routePoints.empty()) ReachWaypoint();
    }
    return ScheduledJob::status != kOutOfTime;
}

std::int32_t Vehicle::SearchNextLeg(BattleMap& map, std::int32_t movementClass, std::int32_t& budget) {
    Unit* unit = commandingUnit;
    const bool reverse = unit != nullptr && unit->WaypointCount() > 0 && IsReverseWaypoint(unit->GetWaypoint(0));
    Vector3 start = position;
    float startHeading = 0.0f;
    if (!routePoints.empty()) {
        start = routePoints.back();
        const Vector3 before = routePoints.size() >= 2 ? routePoints[routePoints.size() - 2] : position;
        startHeading = BearingBetween(before.x, before.y, start.x, start.y);
    } else {
        startHeading = Heading(false);
        if (reverse) {
            startHeading += kPi;
            WrapAngleTwoPi(startHeading);
        }
    }
    std::uint32_t startKey = gBattle != nullptr ? gBattle->PackedPositionAt(start) : 0u;
    if (gBattle == nullptr) {
        startKey = static_cast<std::uint32_t>(CellOf(start.x) << 15 | CellOf(start.y));
    }
    const std::int32_t next = locationRoute.front();
    std::uint32_t goalKey = 0;
    Vector3 goalPoint;
    if (LocationPoint(map, next, goalPoint) && gBattle != nullptr) {
        goalKey = gBattle->PackedPositionAt(goalPoint);
    } else if (next >= 0 && static_cast<std::size_t>(next) < map.locationGrid.locations.size()) {
        const MapLocation& l = map.locationGrid.locations[static_cast<std::size_t>(next)];
        goalKey = static_cast<std::uint32_t>(l.pointX << 15 | l.pointY);
    }
    float tolerance = kLegTolerance;
    float goalHeading = -1.0f;
    if (locationRoute.size() == 1) {
        tolerance = 0.0f;
        goalHeading = endFacing;
        if (unit != nullptr) {
            for (std::int32_t i = 0; i < unit->WaypointCount(); ++i) {
                const Waypoint& waypoint = unit->GetWaypoint(i);
                if (!waypoint.destinationIsLocation || waypoint.destination != next) continue;
                if (waypoint.hasExplicitPoint) {
                    const std::int32_t x = CellOf(waypoint.explicitX);
                    const std::int32_t y = CellOf(waypoint.explicitY);
                    const MapCell* cell = map.CellAt(x, y);
                    if (cell != nullptr && cell->ObstacleDistance() != 1 && cell->ObstacleDistance() != 2 &&
                        TileMoveCost(*cell, movementClass) < kProhibitiveCost) {
                        goalKey = static_cast<std::uint32_t>(x << 15 | y);
                    }
                }
                break;
            }
        }
    }
    routeCells.clear();
    const std::int32_t routeSize = type != nullptr ? type->routeSizeClass : 0;
    const std::int32_t result =
        map.StartGridRoute(static_cast<std::int32_t>(startKey), static_cast<std::int32_t>(goalKey), nullptr, false,
                           startHeading, goalHeading, &routeCells, tolerance, true, nullptr, nullptr, this,
                           movementClass, routeSize, &budget);
    ScheduledJob::status = result;
    AppendRouteCells(routeCells);
    return result;
}

void Vehicle::Abort() {
    if (gBattle != nullptr) gBattle->ResetPathSearch();
}
