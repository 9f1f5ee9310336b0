// The driving step: what the hull wants this step (follow its route points,
// or turn on the spot toward its main gun), the steering, the new speed from
// the engine, the ground, the slope, the turn and the brakes, the move and
// the pose on the ground, and the settling of a hull that stands still.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/CellMoveCost.h"
#include "map/GridCostTables.h"
#include "map/MapCell.h"
#include "map/StandingPosition.h"
#include "map/TerrainTypes.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleDriving.h"
#include "vehicle/VehicleRouteJob.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The world runs.
constexpr std::int32_t kRunningWorld = 2;
constexpr std::int32_t kEmplaced = 3;
constexpr std::int32_t kStuck = 2;
// A waypoint this close (squared, m) counts as reached.
constexpr float kWaypointReachSquared = 4.0f;
// Route following turns toward a point off the bow by more than 0.1 degree
// and further than the arrival reach.
constexpr float kLeastTurn = 0.0017453292f;
constexpr float kArrivalReach = 0.9f;
// Full steering lock is reached at this turn (radians, about 38 degrees);
// the steering moves per ms at these rates.
constexpr float kFullLockTurn = 0.6632251f;
constexpr float kTrackedSteerRate = 0.004f;
constexpr float kWheeledSteerRate = 0.0018f;
// The speed update: the longest step it computes, the slope's pull, the
// ground's reference cost, the cost an untraversable cell is driven as, the
// speed a turn costs per radian and the least speed of a hull that wants to
// move.
constexpr std::uint32_t kLongestSpeedStep = 500;
constexpr float kSlopePull = 2.175f;
constexpr float kFreeGroundCost = 10.0f;
constexpr float kUntraversableAsCost = 600.0f;
constexpr float kGroundDrag = 10.0f;
constexpr float kLongestDragTime = 0.1f;
constexpr float kTurnSpeedCost = 1.4f;
constexpr float kLeastWantedSpeed = 0.5f;
constexpr float kEaseTime = 1.2f;
constexpr float kLeastEase = 0.1f;
constexpr float kRockShare = 1.1f;
constexpr float kMostRockPerSecond = 2.0f;
constexpr float kStartingSpeed = 0.00001f;
// Engine curve: the share of full thrust left at a share of top speed.
constexpr float kThrust[5] = {0.57251447f, -3.6776249f, 5.874299f, -3.967711f, 1.1986001f};
constexpr float kMostThrust = 6.0f;
constexpr float kThrustScale = 0.0145f;
// The camera shake of a moving hull per tonne and m/s.
constexpr float kVehicleShake = 0.00015f;
// Outside the map the ground is taken as this terrain type.
constexpr std::int32_t kOffMapTerrain = 20;
// A stationary hull off its ground by more than this is settled again.
constexpr float kSettleGap = 0.05f;
// The push clear of a building: the radii tried.
constexpr float kPushRadii[3] = {2.5f, 5.0f, 7.5f};
// The lag of the smoothed throttle: the share per frame at 3 per second.
constexpr float kThrottleLag = 3.0f;

bool Still(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The pure yaw of the heading (0 along x, counter-clockwise).
Quaternion Yaw(float heading) { return Quaternion(std::cos(heading * 0.5f), 0.0f, 0.0f, -std::sin(heading * 0.5f)); }

bool Untraversable(std::int32_t cost) { return cost == kProhibitiveCost || cost == kImpassableCost; }

// The cost of the cell for the movement class, or of the ground type off
// the map.
std::int32_t CostFor(const MapCell* cell, std::int32_t movementClass) {
    if (cell != nullptr) return TileMoveCost(*cell, movementClass);
    if (movementClass < 0 || movementClass >= kMovementClassCount) return kImpassableCost;
    return kTerrainMoveCosts[kOffMapTerrain][movementClass];
}

}  // namespace

std::int32_t ScoreStandingSpot(const Vector3& point, std::int32_t& bestScore, Vector3& bestPoint) {
    std::int32_t score = 0;
    if (gBattle == nullptr || gBattle->BuildingAt(point, false) == nullptr) {
        const BattleMap* map = CurrentBattleMap();
        const MapCell* cell = map != nullptr ? map->CellAt(static_cast<std::int32_t>(std::trunc(point.x + 0.5f)),
                                                           static_cast<std::int32_t>(std::trunc(point.y + 0.5f)))
                                             : nullptr;
        score = cell != nullptr ? CellStandingValue(*cell) : 0;
    }
    if (score > bestScore) {
        bestScore = score;
        bestPoint = point;
    }
    return score;
}

bool Vehicle::IsTracked() const { return type == nullptr || MobilityClassRow(type->mobilityClass).blend == 0.0f; }

float Vehicle::EngineAcceleration(float speed, float seconds, bool withDamage) const {
    if (type == nullptr || !(type->topSpeed > 0.0f) || !(type->weightTonnes > 0.0f)) return 0.0f;
    const float e = speed / type->topSpeed;
    float p = kThrust[0];
    for (int i = 1; i < 5; ++i) p = p * e + kThrust[i];
    float a = std::clamp(kMostThrust * p, 0.0f, kMostThrust) * kThrustScale * seconds * type->enginePower /
              type->weightTonnes;
    if (withDamage) a *= DamagedTopSpeed();
    return a;
}

bool Vehicle::OccupantGuidingMissile() const {
    if (gBattle == nullptr) return false;
    for (const VehiclePosition& p : positions) {
        if (p.occupant != nullptr && p.occupant->HoldsGuidedMissile()) return true;
    }
    return false;
}

void Vehicle::ReleaseHullMount() {
    if (type == nullptr) return;
    for (VehicleMountState& m : mountStates) {
        if (m.definition < 0 || m.definition >= kMaxVehicleMounts) continue;
        if (type->mounts[m.definition].part.kind != 1) continue;
        m.controllingPosition = -1;
        return;
    }
}

void Vehicle::Steer(float turn, std::uint32_t stepMs, bool reversing) {
    float target = turn <= -kFullLockTurn ? -1.0f : turn >= kFullLockTurn ? 1.0f : turn / kFullLockTurn;
    if (reversing) target = -target;
    if (steering == target) return;
    const float step = (IsTracked() ? kTrackedSteerRate : kWheeledSteerRate) * static_cast<float>(stepMs);
    if (steering < target) {
        steering = std::min(steering + step, target);
    } else {
        steering = std::max(steering - step, target);
    }
}

void Vehicle::UpdateSpeed(std::uint32_t stepMs, float turn, float desired, bool reversing) {
    const float t = static_cast<float>(std::min(stepMs, kLongestSpeedStep)) / 1000.0f;
    const float s = velocity.Length();
    const float top = type != nullptr ? type->topSpeed : 0.0f;

    // The slope pulls the hull back uphill and on downhill.
    float pitchAlong = GroundPitch(nullptr);
    if (reversing) pitchAlong = -pitchAlong;
    float v = s - std::sin(pitchAlong) * t * kSlopePull;

    // The ground's resistance.
    const BattleMap* map = CurrentBattleMap();
    const MapCell* cell = map != nullptr ? map->CellAt(static_cast<std::int32_t>(std::trunc(position.x + 0.5f)),
                                                       static_cast<std::int32_t>(std::trunc(position.y + 0.5f)))
                                         : nullptr;
    const float blend = type != nullptr ? MobilityClassRow(type->mobilityClass).blend : 0.0f;
    const std::int32_t own = CostFor(cell, MovementClass());
    float resistance = 0.0f;
    bool untraversable = Untraversable(own);
    if (blend >= 1.0f) {
        const std::int32_t tracked = CostFor(cell, 2);
        untraversable = untraversable || Untraversable(tracked);
        resistance = static_cast<float>(tracked) + static_cast<float>(own - tracked) * blend;
    } else if (blend == 0.0f) {
        resistance = static_cast<float>(own);
    } else {
        const std::int32_t wheeled = CostFor(cell, 1);
        untraversable = untraversable || Untraversable(wheeled);
        resistance = static_cast<float>(own) + static_cast<float>(wheeled - own) * blend;
    }
    if (untraversable) resistance = 0.0f;
    bool groundCounts = true;
    if (resistance <= 0.0f) {
        if (desired > 0.0f) {
            resistance = kUntraversableAsCost;
        } else {
            v = 0.0f;
            groundCounts = false;
        }
    }
    if (groundCounts && resistance > kFreeGroundCost) {
        const float allowed = kFreeGroundCost / resistance * top;
        const float loss =
            std::max(EngineAcceleration(allowed, t, false), std::min(t, kLongestDragTime) * kGroundDrag * (v - allowed));
        v -= loss;
    }

    // Turning costs speed; a hull that wants to move keeps a crawl.
    v -= std::fabs(turn) * kTurnSpeedCost;
    v = std::max(v, std::min(desired, kLeastWantedSpeed));
    const float base = v;

    float dv = 0.0f;
    bool accelerating = false;
    bool braking = false;
    if (desired > v) {
        accelerating = true;
        float a = EngineAcceleration(s, t, true);
        const float full = a;
        const float a12 = EngineAcceleration(s, kEaseTime, true);
        const float q = a12 / (desired - v);
        if (q > 1.0f) a *= std::max(1.0f / q, kLeastEase);
        v = std::min(v + a, desired);
        if (full != 0.0f) throttle = std::clamp((v - base) / full, 0.0f, 1.0f);
        dv = v - s;
    } else if (desired < v) {
        braking = true;
        const float b = t * BrakingDeceleration();
        v = std::max(v - b, desired);
        if (b != 0.0f) throttle = std::clamp((v - base) / b, -1.0f, 0.0f);
        dv = s - v;
    }

    if (dv > 0.0f) {
        const float kick = std::min(kRockShare * dv, kMostRockPerSecond * t);
        const bool forward = (reversing && accelerating) || (!reversing && braking);
        RockHull(forward ? 0.0f : kPi, kick);
    }

    v = std::min(v, top);
    if (v <= 0.0f) {
        velocity = Vector3(0.0f, 0.0f, 0.0f);
    } else if (s > kStartingSpeed) {
        velocity *= v / s;
        const float length = velocity.Length();
        if (length > top) velocity *= top / length;
    } else {
        velocity = Vector3(reversing ? -v : v, 0.0f, 0.0f);
        velocity.Rotate(orientation);
    }
}

void Vehicle::Advance(std::uint32_t stepMs, bool reversing) {
    const float s = velocity.Length();
    if (s == 0.0f) {
        velocity = Vector3(0.0f, 0.0f, 0.0f);
    } else {
        if (gBattle != nullptr) {
            gBattle->ShakeCameraForImpact(type != nullptr ? type->weightTonnes : weight, s, position, this);
        }
        velocity = Vector3(reversing ? -s : s, 0.0f, 0.0f);
        velocity.Rotate(orientation);
    }
    position += velocity * (static_cast<float>(stepMs) / 1000.0f);
    UpdateBounds();
    float clearance = 0.0f;
    const float groundPitch = GroundPitch(&clearance);
    SetGroundPose(groundPitch, clearance, true, true);
    AnimateRunningGear(stepMs, reversing);
}

void Vehicle::SmoothThrottle() {
    const float rate = gBattle != nullptr && gBattle->frameRate > 0.0f ? gBattle->frameRate : 0.0f;
    const float share = rate > 0.0f ? std::clamp(kThrottleLag / rate, 0.0f, 1.0f) : 1.0f;
    smoothedThrottle += (throttle - smoothedThrottle) * share;
}

void Vehicle::SettleStanding(std::uint32_t stepMs) {
    const BattleMap* map = CurrentBattleMap();
    const float ground = map != nullptr ? map->HeightAt(position.x, position.y) : 0.0f;
    if (std::fabs(ground - position.z) > kSettleGap) {
        Advance(stepMs, false);
        UpdateFires(true, 0);
        return;
    }
    std::int32_t best = 0;
    Vector3 bestPoint = position;
    if (ScoreStandingSpot(position, best, bestPoint) != 0) return;
    const float h = Heading(false);
    for (const float r : kPushRadii) {
        if (best >= 1) break;
        const Vector3 d(std::cos(h) * r, std::sin(h) * r, 0.0f);
        const float c = std::cos(kHalfPi);
        const float sn = std::sin(kHalfPi);
        const Vector3 side(d.x * c - d.y * sn, d.x * sn + d.y * c, 0.0f);
        ScoreStandingSpot(position - d, best, bestPoint);
        ScoreStandingSpot(position + d, best, bestPoint);
        ScoreStandingSpot(position + side, best, bestPoint);
        ScoreStandingSpot(position - side, best, bestPoint);
    }
    if (best < 1) return;
    position = bestPoint;
    UpdateBounds();
    Advance(stepMs, false);
    UpdateFires(true, 0);
}

void Vehicle::DriveStep(Soldier* driver, std::uint32_t stepMs) {
    // 1. Nothing for an emplacement or while the world stands.
    throttle = 0.0f;
    moving = false;
    if (MobilityStatus() == kEmplaced || gBattle == nullptr || gBattle->WorldMode() != kRunningWorld) return;

    // 2. A driver counts only where he can drive from and while the load
    // state lets the hull move.
    const bool driverGiven = driver != nullptr;
    const VehicleMode& mode = LoadStateRow();
    const bool hullFree =
        mode.flags[VehicleModeFlag::kHullStays] == 0 && mode.flags[VehicleModeFlag::kPassengersStay] == 0;
    if (driver != nullptr && (!IsOccupantInside(*driver, false) || !hullFree)) driver = nullptr;

    // 3. The first waypoint close by is reached.
    Unit* unit = commandingUnit;
    if (unit != nullptr && !unit->waypoints.empty() && mode.flags[VehicleModeFlag::kPassengersStay] == 0) {
        Vector3 point;
        if (unit->waypoints.front().GetPoint(true, point, true) &&
            (point - position).LengthSquared() <= kWaypointReachSquared) {
            ReachWaypoint();
        }
    }

    // 4. The heading it drives in.
    const float hullHeading = Heading(false);
    float h = hullHeading;
    const bool reversing = IsReversing(h);
    if (reversing) h = WrappedTwoPi(h + kPi);

    // 5. Its route.
    if (driver != nullptr) {
        RequestRoute();
        PassRoutePoints(h, stepMs);
    }

    // 6. Without engine performance, or stuck for good, it loses its route.
    const bool movable = DamagedTopSpeed() > 0.0f && motionState != kStuck;
    if (!movable) {
        routePoints.clear();
        if (unit != nullptr) unit->ClearWaypoints();
    }

    // 7. The wish of this step.
    float desired = 0.0f;
    float turn = 0.0f;
    if (!routePoints.empty() && driver != nullptr && motionState == 0 && (unit == nullptr || unit->GetPause() == 0) &&
        !OccupantGuidingMissile()) {
        desired = -1.0f;
        const Vector3 p0 = routePoints.front();
        const float dist = std::hypot(p0.x - position.x, p0.y - position.y);
        const float bearing = BearingBetween(position.x, position.y, p0.x, p0.y);
        turn = WrapTurn(bearing - h);
        if (ReverseChangePending(reversing)) {
            desired = 0.0f;
            turn = 0.0f;
            routePoints.clear();
        } else if (std::fabs(turn) > kLeastTurn && dist > kArrivalReach) {
            TurnTowardPoint(h, dist, p0, turn, desired);
        } else if (routePoints.size() >= 2) {
            ApproachCorner(h, dist, p0, turn, desired);
        } else {
            ApproachFinalPoint(dist, desired);
        }
        const float limit = OrderedSpeedLimit();
        if (desired == -1.0f || limit < desired) desired = limit;
        if (velocity.Length() > 0.0f) SetHatches(false);
    } else {
        float gunBearing = 0.0f;
        if (driver != nullptr && movable && motionState == 0 && MainGunBearing(gunBearing) && Still(velocity)) {
            turn = WrapTurn(gunBearing - hullHeading);
        }
    }

    // 8. The steering follows the wish while someone sits at the controls.
    if (driverGiven) Steer(turn, stepMs, reversing);

    if (Still(velocity) && desired == 0.0f && turn == 0.0f) {
        // 9. Standing still.
        SettleStanding(stepMs);
    } else {
        // 10. Moving.
        if (turn != 0.0f) {
            // A hull of no turn radius (or of no type) turns as far as it
            // wants within the step.
            if (type != nullptr && type->turningRadius > 0.0f) {
                const float rate = type->fullTurnSpeed / type->turningRadius * TurnRateFactor(velocity.Length());
                const float limit = static_cast<float>(stepMs) * 0.001f * rate;
                turn = std::clamp(turn, -limit, limit);
            }
            orientation = Yaw(hullHeading + turn);
        }
        if (driver != nullptr) YieldToVehicles(desired, reversing);
        UpdateSpeed(stepMs, turn, desired, reversing);
        Advance(stepMs, reversing);
        moving = true;
    }

    // 11. A hull with nothing to do lets go of its mount.
    float gunBearing = 0.0f;
    if (StandsForOrders() && !MainGunBearing(gunBearing)) ReleaseHullMount();

    // 12.
    SmoothThrottle();
}
