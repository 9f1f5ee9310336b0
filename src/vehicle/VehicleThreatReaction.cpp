// A vehicle reacts on its own to the threats it knows, on its threat timer:
// a hiding unit that is being aimed at stops hiding; against threats it
// cannot answer it fires close-defence charges at infantry close by, lays
// smoke toward the threat, withdraws (or reverses) away from it, or at
// least turns to face the most dangerous one.
//
// Every order it gives applies to the unit itself at once: the interface's
// selected waypoint is set to none while the order is given and put back
// afterwards, also when the order is refused.
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "battle/OrderKinds.h"
#include "battle/OrderMessage.h"
#include "battle/TargetRef.h"
#include "battle/Waypoint.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr float kDegrees = kPi / 180.0f;
// Close defence reaches a soldier up to 18 m away.
constexpr float kCloseDefenceReachSquared = 324.0f;
// Smoke is laid toward a threat a discharger covers within 30 degrees,
// unless smoke already lies on the first 300 m toward it.
constexpr float kDischargerHalfWidth = 0.5235988f;
constexpr float kSmokeCheckLength = 300.0f;
constexpr float kSmokeThreshold = 0.1f;
constexpr int kAnySmoke = 3;
// A threat that is no contact is looked for 200 to 1200 m out along its
// bearing, ten tries.
constexpr std::int32_t kGuessTries = 10;
constexpr float kGuessNearest = 200.0f;
constexpr float kGuessSpan = 1000.0f;
constexpr std::int32_t kGuessEyeLevel = 3;
constexpr int kSightBothSmokes = 3;
// Reverse when the way lies more than 100 degrees off the hull, or (a known
// threat, a type that scans for threats) when going away from it.
constexpr float kReverseOffHull = 1.7453293f;
constexpr float kAwayFromThreat = kPi / 2.0f;
// The waypoint kinds of a withdrawal: reverse and the plain move.
constexpr std::int32_t kReverseKind = 11;
constexpr std::int32_t kMoveKind = 1;
// A facing order points 100 m along the threat's bearing.
constexpr float kFacingReach = 100.0f;
// The movement modes' flag that lets a reaction break off the move.
constexpr std::int32_t kInterruptibleFlag = 3;
constexpr std::int32_t kOutOfActionStatus = 2;

bool IsGroupA(const ThreatEntry& c) { return c.level >= 3 && c.effectiveness <= 0; }
bool IsGroupB(const ThreatEntry& c) {
    return (c.level >= 3 && c.effectiveness == 1) || (c.level == 2 && c.effectiveness <= 0);
}

// The angle between two bearings, 0 to pi.
float AngleBetween(float a, float b) {
    float d = a - b;
    WrapAnglePi(d);
    return std::fabs(d);
}

// The target the contact's weapon is laid on now.
TargetRef PresentTargetOf(const Combatant& contact) {
    auto& c = const_cast<Combatant&>(contact);
    TargetRef out;
    if (Vehicle* vehicle = c.AsVehicle()) {
        vehicle->GunnerTarget(out);
    } else if (WeaponMount* mount = c.AsWeapon()) {
        if (const Soldier* crew = mount->OperatorSoldier()) out = crew->fireTarget.target;
    } else if (const Soldier* soldier = c.AsSoldier()) {
        out = soldier->fireTarget.target;
    }
    return out;
}

bool Interruptible(const Unit& unit) {
    if (unit.waypoints.empty()) return true;
    const std::int32_t kind = unit.waypoints.front().kind;
    if (!IsOrderKind(kind)) return true;
    const std::int32_t mode = GetOrderKindRow(kind).movementMode;
    return mode >= 0 && mode < kMovementModeCount && kMovementModes[mode].flags[kInterruptibleFlag];
}

}  // namespace

std::int32_t Vehicle::CloseDefenceTarget(const std::vector<ThreatCandidate>& candidates) const {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const ThreatCandidate& c = candidates[i];
        if (c.combatant == nullptr) continue;
        auto* soldier = const_cast<Combatant*>(c.combatant)->AsSoldier();
        if (soldier == nullptr || (c.position - position).LengthSquared() > kCloseDefenceReachSquared) continue;
        if (soldier->IsInBuilding(true)) continue;
        return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool Vehicle::WithdrawsInReverse(bool knownThreat, bool scansForThreats, float hullHeading, const Vector3& from,
                                 const Vector3& threat, const Vector3& goal) {
    const float way = GroundBearing(from, goal);
    if (knownThreat && scansForThreats) return AngleBetween(GroundBearing(threat, from), way) < kAwayFromThreat;
    return AngleBetween(way, hullHeading) > kReverseOffHull;
}

void Vehicle::ReactToThreats() {
    if (!threatTimer.IsDue()) return;
    Unit* unit = commandingUnit;
    if (unit == nullptr || unit->CountSoldiers(true) < 1 || unit->RouteOnHold()) return;
    if (status >= kOutOfActionStatus || AnyoneGuidingMissile()) return;
    threatTimer.Restart(true);

    // A hiding unit gives itself away once an enemy lays a weapon on it.
    if (unit->IsHiding(false)) {
        if (Team* team = unit->GetFirstTeam()) {
            for (const Combatant* contact : team->sighted) {
                if (contact == nullptr) continue;
                const TargetRef aim = PresentTargetOf(*contact);
                if (aim.kind == TargetRef::kVehicle && aim.object == static_cast<const Combatant*>(this)) {
                    unit->SetHide(false);
                    break;
                }
            }
        }
    }

    std::vector<ThreatCandidate> candidates;
    CollectThreats(false, candidates);
    std::vector<ThreatCandidate> groupA, priority;
    for (const ThreatCandidate& c : candidates) {
        if (IsGroupA(c)) groupA.push_back(c);
    }
    priority = groupA;
    for (const ThreatCandidate& c : candidates) {
        if (IsGroupB(c)) priority.push_back(c);
    }
    if (priority.empty()) return;

    const bool moving = !StandsForOrders();
    bool fireActive =
        unit->fireOrder.type == FireOrder::kCountedFire || unit->fireOrder.type == FireOrder::kCountedFireAtObject;

    // Close defence against infantry next to it, hatches shut.
    if (!fireActive && HasSmokeDischarger(true, true) && AllHatchesClosed()) {
        const std::int32_t target = CloseDefenceTarget(priority);
        if (target >= 0) {
            const SelectedWaypointScope ownOrder(-1);
            unit->OrderDirectedFire(std::bit_cast<std::uint32_t>(priority[static_cast<std::size_t>(target)].bearing));
            fireActive = true;
        }
    }

    // A smoke screen toward a threat no smoke hides yet.
    if ((!moving || !groupA.empty()) && !fireActive && HasSmokeDischarger(true, false)) {
        for (const ThreatCandidate& c : moving ? groupA : priority) {
            if (!DischargerCovers(c.bearing, kDischargerHalfWidth)) continue;
            float transmission = 1.0f;
            const Segment toward(position,
                                 Vector3(std::cos(c.bearing), std::sin(c.bearing), 0.0f) * kSmokeCheckLength);
            if (gBattle != nullptr && gBattle->SmokeAlongSegment(toward, transmission, kSmokeThreshold, kAnySmoke)) {
                continue;
            }
            {
                const SelectedWaypointScope ownOrder(-1);
                unit->OrderCountedFire();
            }
            threatMemory.clear();
            fireActive = true;
            break;
        }
    }

    const bool reactionsAllowed = LoadStateRow().flags[VehicleModeFlag::kReactsToThreats] != 0;
    const bool canMove = MobilityStatus() == 0;
    bool withdrew = false;
    BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    MapLocation* here = CachedLocation();
    if (!groupA.empty() && canMove && reactionsAllowed && Interruptible(*unit) && map != nullptr && here != nullptr) {
        ThreatCandidate threat = groupA.front();
        for (const ThreatCandidate& c : groupA) {
            if (c.known) {
                threat = c;
                break;
            }
        }
        if (!threat.known) {
            LineOfSight* sight = gBattle->Sight();
            for (std::int32_t attempt = 0; attempt < kGuessTries; ++attempt) {
                const float u = RandomUniform();
                const float reach = u * kGuessSpan + kGuessNearest;
                Vector3 point(position.x + std::cos(threat.bearing) * reach,
                              position.y + std::sin(threat.bearing) * reach, 0.0f);
                if (!map->Inside(point.x, point.y)) continue;
                point.z = map->HeightAt(point.x, point.y);
                if (sight == nullptr || sight->TestPoints(point, kGuessEyeLevel, nullptr, position, sightLevel, here,
                                                          false, kSightBothSmokes, nullptr)) {
                    threat.position = point;
                    threat.known = true;
                    break;
                }
            }
        }
        float away = threat.bearing + kPi;
        WrapAngleTwoPi(away);
        const float u = RandomUniform();
        const std::int32_t steps =
            fireActive ? static_cast<std::int32_t>(u * 3.0f) + 5 : static_cast<std::int32_t>(u * 4.0f) + 6;
        const bool scans = type != nullptr && type->threatFlag;
        const float spread = (fireActive ? 10.0f : 20.0f) * kDegrees;
        const float front = (scans ? 60.0f : 70.0f) * kDegrees;
        const float rear = (scans ? 135.0f : 110.0f) * kDegrees;
        const std::int32_t found =
            map->FindLocationToward(*here, away, spread, front, rear, MovementClass(), sightLevel,
                                    threat.known ? &threat.position : nullptr, steps, nullptr);
        const MapLocation* destination = map->locationGrid.AtIndex(found);
        if (destination != nullptr && destination != here) {
            CancelRoute();
            Vector3 goal;
            destination->GroundPoint(goal, nullptr);
            const bool reverse = WithdrawsInReverse(threat.known, scans, Heading(false), position, threat.position, goal);
            Waypoint move;
            move.kind = reverse ? kReverseKind : kMoveKind;
            move.SetLocationDestination(found);
            move.pause = -1;
            unit->ClearWaypoints();
            unit->AppendWaypoint(move);
            threatMemory.clear();
            withdrew = true;
        }
    }

    if (!withdrew && !fireActive && canMove && reactionsAllowed && unit->fireOrder.type != FireOrder::kCoverArc) {
        const float bearing = priority.front().bearing;
        const Vector3 point(position.x + std::cos(bearing) * kFacingReach, position.y + std::sin(bearing) * kFacingReach,
                            position.z);
        const SelectedWaypointScope ownOrder(-1);
        unit->OrderFace(point);
    }
}
