// The route-following decisions of the driving step: which route points are
// passed, how fast to take a corner or a turn toward the next point, when to
// stop at the last one, the speed the order allows, whether the hull drives
// backward, and how it gives way to another vehicle in its path.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "gfx/Capsule.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/CellMoveCost.h"
#include "map/GridCostTables.h"
#include "map/MapCell.h"
#include "platform/LineStepper.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "unit/MovementModes.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleRouteJob.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The passing radius: a logistic curve of the angle off the heading, from
// 0.46 m straight ahead to 5 m abeam; a fast hull passes points further off.
constexpr float kPassScale = 5.8068662f;
// Straight ahead the exponential is about 11.63, so the radius is 5.807 / 12.63 = 0.46 m; abeam it
// is about 0.16, which gives 5.807 / 1.16 = 5 m.
constexpr float kPassOffset = 2.4532614f;
constexpr float kPassSlope = 2.7284389f;
// The first 4 m covered in one step add nothing to the radius: 20 m/s over a 250 ms step covers 5
// m and widens it by 1 m.
constexpr float kPassFreeReach = 4.0f;
constexpr float kPassMostReach = 20.0f;
// Closer than this a route point counts as reached.
constexpr float kArrivalReach = 0.9f;
// Corners: passed at once closer than this, or too gentle to slow for.
constexpr float kCornerReach = 1.8f;
// Compared with the tangent of half the corner, so it stands for a corner of about 0.01 rad.
constexpr float kGentleCorner = 0.005f;
constexpr float kCutReach = 1.0f;
// The desired speed of a hull that must brake hard now.
constexpr float kBrakeHard = 0.01f;
// While the route ahead is still searched.
constexpr float kSearchingSpeed = 2.6821668f;
// Large enough that any real limit wins when the limits are combined with std::min.
constexpr float kNoLimit = 9999.0f;
// Giving way: the waiting pause of a hull that meets a moving one, the
// crawl that gives up after 4 s, and the end of the route within 5 m.
constexpr std::int32_t kWaitBase = 3000;
constexpr float kCrawlSpeed = 1.01f;
constexpr std::uint32_t kCrawlPatience = 4000;
constexpr float kNearEndSquared = 25.0f;
// Must stay below kCrawlSpeed: a hull held at this speed behind an obstacle then still counts as
// crawling and can run out of patience.
constexpr float kLeastApproach = 1.0f;

float Horizontal(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// From v² = 2·a·d: slowing from 10 to 4 at a deceleration of 3 takes (100 - 16) / 6 = 14 m. The
// deceleration must not be zero.
float BrakingDistance(float from, float to, float deceleration) {
    return from > to ? (from * from - to * to) / (2.0f * deceleration) : 0.0f;
}

}  // namespace

// Drops points from the front of the route until one lies outside the passing radius, so one long
// step can pass several.
void Vehicle::PassRoutePoints(float hullHeading, std::uint32_t stepMs) {
    while (!routePoints.empty()) {
        const Vector3& point = routePoints.front();
        float a = std::fabs(WrapTurn(BearingBetween(position.x, position.y, point.x, point.y) - hullHeading));
        a = std::min(a, kHalfPi);
        float r = kPassScale / (std::exp(kPassOffset - kPassSlope * a) + 1.0f);
        const float w = velocity.Length() * static_cast<float>(stepMs) * 0.001f - kPassFreeReach;
        if (w > 0.0f) r += std::min(w, kPassMostReach);
        if (!(Horizontal(position, point) < r)) return;
        routePoints.erase(routePoints.begin());
        // While the route is queued its last point is not yet the end of the way to the waypoint,
        // so running out of points must not advance the order.
        if (routePoints.empty() && !IsQueued()) ReachWaypoint();
    }
}

void Vehicle::ReachWaypoint() {
    Unit* unit = commandingUnit;
    if (unit == nullptr) return;
    unit->AdvanceWaypoint();
    if (unit->WaypointCount() == 0) unit->MakeTimersDue();
    // A unit that now has a pause must not drive on, so points left over are dropped.
    if (unit->GetPause() != 0) routePoints.clear();
}

// Farther than the arrival reach, the speed is the one from which the hull can just stop in
// `dist`: deceleration 2 and 9 m left give 6 m/s. Within it the route is cleared, and `desired`
// becomes zero only if the unit has no waypoints left.
void Vehicle::ApproachFinalPoint(float dist, float& desired) {
    if (dist > kArrivalReach) {
        desired = std::sqrt(2.0f * BrakingDeceleration() * dist);
        return;
    }
    routePoints.clear();
    Unit* unit = commandingUnit;
    // Without a unit `desired` keeps the caller's value.
    if (unit == nullptr) return;
    // The count is read again below because reaching the last waypoint can change it.
    if (unit->WaypointCount() == 1 && !IsQueued()) ReachWaypoint();
    if (unit->WaypointCount() == 0) desired = 0.0f;
}

void Vehicle::ApproachCorner(float hullHeading, float dist, const Vector3& p0, float& turn, float& desired) {
    if (routePoints.size() < 2) return;
    // Copied, since the erase at the end shifts the points.
    const Vector3 p1 = routePoints[1];
    // Measured from the hull's present heading, not from the leg that leads to P0.
    const float corner = WrapTurn(BearingBetween(p0.x, p0.y, p1.x, p1.y) - hullHeading);
    const float leg = (p1 - p0).Length();
    const float t = std::tan(std::fabs(corner) * 0.5f);
    bool passed = dist <= kCornerReach || t < kGentleCorner;
    if (!passed) {
        const float s = velocity.Length();
        const float braking = BrakingDeceleration();
        // The radius of the arc that touches both legs and passes the corner point at 1 m. For 90
        // degrees t is 1 and g is 1 / 0.414 = 2.41 m.
        const float g = 1.0f / (std::sqrt(1.0f + t * t) - 1.0f);
        const float inset = 1.1f * t;
        const float half = leg * 0.5f;
        // The 0.001 keeps the divisor above zero when the corner is nearly straight; a 90 degree
        // corner gives a radius of about 1 m.
        const float q1 = SpeedForTurnRadius(1.0f / (1.001f - std::cos(corner)));
        if (dist < 1.5f * BrakingDistance(s, q1, braking)) {
            desired = kBrakeHard;
        } else {
            // How far before P0 the arc begins: radius times t, with a tenth to spare, but at most
            // half the next leg. At 90 degrees that is 2.66 m, or 2 m if the leg is only 4 m long.
            const float x = std::min(inset * g, half);
            const float d2 = dist - x;
            if (d2 > 0.0f) {
                const float q2 = SpeedForTurnRadius(x / t);
                // Slows only once the braking distance has used up nearly all the way to the start
                // of the arc, so the hull keeps its speed until then.
                if (BrakingDistance(s, q2, braking) > 0.98f * d2 && s > q2) desired = q2;
            } else {
                // Already inside the arc's start: the distance left sets the radius that still
                // fits.
                const float q3 = SpeedForTurnRadius(dist / t);
                if (s > q3) desired = q3;
            }
        }
        const float radius = TurnRadiusAtSpeed(s);
        // The corner may be cut early if the arc at the present speed starts here, stays within 1
        // m of P0, and the straight way to P1 can be driven. With a radius of 2 m at 90 degrees
        // this begins 2.2 m before P0.
        passed = dist < kCutReach ||
                 (dist < half && dist < inset * radius && radius <= g && CellLineClear(CellOf(p1.x), CellOf(p1.y)));
    }
    if (passed) {
        turn = corner;
        routePoints.erase(routePoints.begin());
    }
}

// Compares P0 with the circle the hull would drive at its present speed, widened by a fifth. A
// point outside it can be reached by turning; one inside needs a tighter circle and so a lower
// speed. The result replaces the caller's `desired`.
void Vehicle::TurnTowardPoint(float hullHeading, float dist, const Vector3& p0, float turn, float& desired) {
    const float s = velocity.Length();
    const float radius = 1.2f * TurnRadiusAtSpeed(s);
    float a = turn < 0.0f ? hullHeading - kHalfPi : hullHeading + kHalfPi;
    WrapAngleTwoPi(a);
    // Keeps the centre off the hull itself when the radius is close to zero.
    const float rc = std::max(radius, 0.01f);
    const Vector3 towardCentre(std::cos(a), std::sin(a), 0.0f);
    const Vector3 centre = position + towardCentre * rc;
    const float d = Horizontal(centre, p0);
    if (radius <= d) {
        desired = std::max(s, 0.5f);
        if (std::fabs(turn) > kHalfPi) {
            desired = std::min(desired, 1.0f);
        } else if (std::fabs(turn) > kHalfPi * 0.5f) {
            desired = std::min(desired, 2.0f);
        }
    } else {
        // The point of the line through the hull and the circle's centre
        // nearest to P0: the circle through both, tangent to the heading.
        const Vector3 from(position.x, position.y, 0.0f);
        const Vector3 along(towardCentre.x, towardCentre.y, 0.0f);
        const float k = (p0.x - from.x) * along.x + (p0.y - from.y) * along.y;
        const Vector3 x = from + along * k;
        const float e = std::hypot(x.x - from.x, x.y - from.y);
        // P0 lies on the heading axis, where no finite circle fits; this also avoids dividing by
        // zero below.
        if (e < 0.00001f) {
            desired = 0.0f;
        } else {
            const float f = std::hypot(x.x - p0.x, x.y - p0.y);
            // With P0 4 m along the heading and 2 m to the side, the radius is (16 + 4) / 4 = 5 m;
            // a tenth of the speed is kept in reserve.
            desired = 0.9f * SpeedForTurnRadius((f * f + e * e) / (2.0f * e));
        }
    }
    bool brake = false;
    if (routePoints.size() >= 2) {
        const Vector3& p1 = routePoints[1];
        const float k = WrapTurn(BearingBetween(p0.x, p0.y, p1.x, p1.y) - hullHeading);
        const float q1 = SpeedForTurnRadius(1.0f / (1.001f - std::cos(k)));
        brake = dist < 1.5f * BrakingDistance(s, q1, BrakingDeceleration());
    }
    if (!brake) {
        // The hull swings toward the inside of the turn, so the cells up to 3 m on that side must
        // be standable too.
        const Vector3 inside = position + towardCentre * 3.0f;
        brake = !CellLineClear(CellOf(inside.x), CellOf(inside.y));
    }
    if (brake) desired = kBrakeHard;
}

// Walks the cells from the hull to the target and fails at the first one its movement class cannot
// stand on. Without a map, without a line to walk, or where the map has no cell, nothing blocks.
bool Vehicle::CellLineClear(std::int32_t cellX, std::int32_t cellY) const {
    const BattleMap* map = CurrentBattleMap();
    if (map == nullptr) return true;
    const std::int32_t movementClass = MovementClass();
    LineStepper walk;
    if (!walk.Start(CellOf(position.x), CellOf(position.y), cellX, cellY, false, false)) return true;
    int x = 0, y = 0;
    while (walk.Next(x, y)) {
        const MapCell* cell = map->CellAt(x, y);
        if (cell != nullptr && !StandableCell(cell, movementClass)) return false;
    }
    return true;
}

// Looks along the stopping distance for another vehicle, then picks the first that applies: end
// the order near its goal, pause for a moving vehicle, give up after crawling, or slow down for
// the gap. It can only lower `desired`.
void Vehicle::YieldToVehicles(float& desired, bool reversing) {
    if (gBattle == nullptr) return;
    const float s = velocity.Length();
    const float braking = BrakingDeceleration();
    const float stop = s * s / (2.0f * braking);
    float h = Heading(false);
    if (reversing) {
        h += kPi;
        WrapAngleTwoPi(h);
    }
    const Vector3 ahead(std::cos(h), std::sin(h), 0.0f);
    // The capsule lies on the ground the hull stands on.
    const Vector3 start = Vector3(position.x, position.y, position.z) + ahead * hullHalfSize.x;
    // The radius is 0.6 of the full width, so a hull 3 m wide sweeps 1.8 m to either side.
    const Capsule path(Segment(start, ahead * stop), 0.6f * 2.0f * hullHalfSize.y);
    Vehicle* other = gBattle->FindVehicleHitBy(this, path);
    if (other == nullptr) return;
    if (type != nullptr && type->borneCharge != 0.0f && other->identity.side != identity.side) return;

    Unit* unit = commandingUnit;
    bool nearEnd = false;
    if (unit != nullptr) {
        const std::int32_t count = unit->WaypointCount();
        if (count == 1) {
            Vector3 point;
            nearEnd = unit->GetWaypoint(0).GetPoint(true, point, true) && (point - position).LengthSquared() <= kNearEndSquared;
        } else if (count == 0) {
            nearEnd = routePoints.empty() || (routePoints.back() - position).LengthSquared() <= kNearEndSquared;
        }
    }
    // True only with a unit, so the pointer needs no further test here.
    if (nearEnd) {
        unit->ClearWaypoints();
        CancelRoute();
        return;
    }
    const bool otherMoving = !other->routePoints.empty() || !other->locationRoute.empty();
    const bool otherPauses = other->commandingUnit != nullptr && other->commandingUnit->GetPause() != 0;
    // A vehicle that is already pausing counts as standing, so of two that meet, the second does
    // not pause as well.
    if (otherMoving && !otherPauses) {
        if (unit != nullptr) {
            const float u = RandomUniform();
            // The pause is the one GetPause answers (a team's squad's).
            unit->GetCommandingUnit()->pause = static_cast<std::int32_t>(u * 1000.0f) + kWaitBase;
        }
        CancelRoute();
        return;
    }
    const std::uint32_t now = GameTimeNow();
    // The unsigned difference stays right when the clock wraps.
    if (s <= kCrawlSpeed && now - blockedTime > kCrawlPatience) {
        blockedTime = now;
        CancelRoute();
        return;
    }
    // Centre distance less both half lengths, held at zero when the hulls overlap.
    const float gap = std::max((other->position - position).Length() - (hullHalfSize.x + other->hullHalfSize.x), 0.0f);
    const float most = std::max(std::sqrt(2.0f * braking * gap), kLeastApproach);
    desired = std::min(desired, most);
}

// The smallest of the order's movement mode limit, the searching speed while the route is queued,
// and the type's top speed. An unknown order kind uses mode 0; no order means no limit.
float Vehicle::OrderedSpeedLimit() const {
    const Unit* unit = commandingUnit;
    if (unit == nullptr || unit->waypoints.empty()) return kNoLimit;
    const Waypoint& first = unit->waypoints.front();
    const std::int32_t mode = IsOrderKind(first.kind) ? GetOrderKindRow(first.kind).movementMode : 0;
    float limit = mode >= 0 && mode < kMovementModeCount ? kMovementModes[mode].vehicleSpeedLimit : kNoLimit;
    if (IsQueued()) limit = std::min(limit, kSearchingSpeed);
    if (type != nullptr) limit = std::min(limit, type->topSpeed);
    return limit;
}

bool Vehicle::IsReversing(float hullHeading) const {
    // At a standstill the velocity has no direction, so the first waypoint decides; otherwise
    // motion more than 90 degrees off the heading is backward.
    if (velocity.x == 0.0f && velocity.y == 0.0f) {
        const Unit* unit = commandingUnit;
        return unit != nullptr && !unit->waypoints.empty() && IsReverseWaypoint(unit->waypoints.front());
    }
    return std::fabs(WrapTurn(std::atan2(velocity.y, velocity.x) - hullHeading)) > kHalfPi;
}

// True when the first waypoint asks for the other driving direction than the one passed in;
// without an order nothing is pending.
bool Vehicle::ReverseChangePending(bool reversing) const {
    const Unit* unit = commandingUnit;
    return unit != nullptr && !unit->waypoints.empty() && IsReverseWaypoint(unit->waypoints.front()) != reversing;
}
