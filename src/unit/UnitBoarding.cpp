// A unit's orders into and out of vehicles, and the evasive move that takes
// it to the best location near a point; they ask the vehicle whose unit it
// is and whether one burns nearby.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "battle/Battle.h"
#include "battle/OrderKinds.h"
#include "battle/OrderMessage.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/MemoryStream.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "turns/MissionParameters.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

// Order kinds of an evasive move: fast, and slow (movement mode 2).
constexpr std::int32_t kFastMove = 1;
constexpr std::int32_t kSlowMove = 7;
constexpr std::int32_t kSlowMode = 2;
// How far the search reaches from the start, in links.
constexpr std::int32_t kDeepestCandidate = 4;
// Scores of locations never to move to.
constexpr float kThreatLocation = -88888.0f;
constexpr float kBarredLocation = -77777.0f;
constexpr float kUnscored = -99999.0f;
constexpr float kBurningVehicleReach = 20.0f;
// Units move on foot: the location links' first cost byte.
constexpr std::int32_t kFootClass = 0;

struct Candidate {
    std::int32_t depth = 0;
    std::int32_t cost = 0;
    float pathSum = 0.0f;
    float score = kUnscored;
    bool scored = false;
};

MapLocation& LocationOf(std::int32_t index) {
    return gBattleMap->locationGrid.locations[static_cast<std::size_t>(index)];
}

std::int32_t IndexOf(const MapLocation* location) {
    const auto& all = gBattleMap->locationGrid.locations;
    if (location == nullptr || all.empty() || location < all.data() || location >= all.data() + all.size()) return -1;
    return static_cast<std::int32_t>(location - all.data());
}

Vector3 GroundPointOf(const MapLocation& location) {
    Vector3 point;
    location.GroundPoint(point, nullptr);
    return point;
}

// Why a location is never chosen: the unit fires at it (or at another storey
// of its building), it stands above the route's end, or a vehicle burns by it.
bool IsBarred(const MapLocation& at, bool isStart, bool careful, const MapLocation& reference,
              const FireOrder& order) {
    if (careful && isStart) return true;
    if (at.StoreyIndex() > reference.StoreyIndex()) return true;
    const MapLocation* target =
        order.type == FireOrder::kTargetLocation ? gBattleMap->locationGrid.AtIndex(order.location) : nullptr;
    if (target != nullptr) {
        if (target == &at) return true;
        if (at.IsStorey() && target->IsStorey() && at.building != nullptr && at.building == target->building) {
            return true;
        }
    }
    return gBattle != nullptr && gBattle->AnyBurningVehicleNear(GroundPointOf(at), kBurningVehicleReach);
}

struct EvadeChoice {
    std::int32_t location = -1;
    std::int32_t depth = 0;  // links from the start
};

// A best-first walk over the location graph from the start, cheapest way
// first (the lower index among equal costs), each location scored once.
// Answers the location with the highest final score (the lower index among
// equals).
EvadeChoice BestEvadeLocation(std::int32_t start, std::int32_t reference, bool careful, std::int32_t side,
                               const FireOrder& order) {
    std::map<std::int32_t, Candidate> candidates;
    candidates[start] = Candidate{};
    const MapLocation& ref = LocationOf(reference);
    for (;;) {
        auto next = candidates.end();
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            if (!it->second.scored && (next == candidates.end() || it->second.cost < next->second.cost)) next = it;
        }
        if (next == candidates.end()) break;
        const std::int32_t index = next->first;
        Candidate& node = next->second;
        const MapLocation& at = LocationOf(index);
        node.scored = true;
        // The threats the unit knows weigh in as their ratings join.
        if (IsBarred(at, index == start, careful, ref, order)) {
            node.score = kBarredLocation;
        } else {
            const float nudge = index == reference ? 0.133f : static_cast<float>(RandomDraw()) * 3.0518509e-06f;
            node.score = at.Concealment() + 1.2f + nudge;
        }
        if (node.depth > kDeepestCandidate || (index != start && node.score == kThreatLocation)) continue;
        const Candidate from = node;
        for (std::int32_t i = at.linkCount - 1; i >= 0; --i) {
            const LocationLink& link = at.links[i];
            if (link.cost[kFootClass] == MapLocation::kNotPassable) continue;
            const auto target = static_cast<std::int32_t>(link.target);
            if (gBattleMap->locationGrid.AtIndex(target) == nullptr) continue;
            if (candidates.count(target) != 0) continue;
            Candidate added;
            added.depth = from.depth + 1;
            added.cost = from.cost + link.cost[kFootClass];
            added.pathSum = from.pathSum + from.score;
            candidates[target] = added;
        }
    }
    const std::int32_t octant = side == 0 || side == 1 ? gMissionParameters.sideDirection[side] : 0;
    const float direction = static_cast<float>(octant) * (kPi / 4.0f);
    const Vector3 origin = GroundPointOf(LocationOf(start));
    EvadeChoice best;
    float bestScore = 0.0f;
    bool first = true;
    for (const auto& [index, node] : candidates) {
        const auto depth = static_cast<float>(node.depth);
        float f = (node.score * 1.5f + node.pathSum) / (1.5f + depth) - 0.2f * depth;
        if (index != start) {
            const Vector3 point = GroundPointOf(LocationOf(index));
            const float dx = point.x - origin.x;
            const float dy = point.y - origin.y;
            float bearing = dx == 0.0f && dy == 0.0f ? 0.0f : std::atan2(dy, dx);
            if (bearing < 0.0f) bearing += kTwoPi;
            float b = bearing - direction;
            WrapAnglePi(b);
            f -= 0.1f * std::fabs(b);
        }
        if (first || f > bestScore) {
            best = EvadeChoice{index, node.depth};
            bestScore = f;
            first = false;
        }
    }
    return best;
}

}  // namespace

void Unit::BoardVehicle(Vehicle* vehicle, bool unload) {
    if (vehicle == nullptr || CountSoldiers(true) == 0) return;
    if (Team* team = AsTeam()) {
        if (state != Team::kDismounting) {
            if (team->squad != nullptr) {
                team->squad->BoardVehicle(vehicle, unload);
            } else {
                team->LeaveHaltForDismount();
                BoardingMove(vehicle, unload);
            }
        }
    } else if (Squad* squad = AsSquad()) {
        if (state != Squad::kDismounting) {
            state = Squad::kDismounting;
            for (Team* team : squad->teams) team->LeaveHaltForDismount();
            BoardingMove(vehicle, unload);
        }
    }
    if (unload) vehicle->BeginUnloading();
}

void Unit::BoardingMove(Vehicle* vehicle, bool flag) {
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(8);
        WriteOrderId(payload, Id());
        WriteOrderId(payload, vehicle->Id());
        payload.WriteU8(flag ? 1 : 0);
        ForwardOrder(kBoardVehicleMessage, payload);
    }
    if (vehicle->BelongsToUnit(this, flag)) {
        ClearWaypoints();
        DropFacingOrder();
        fireOrder.type = FireOrder::kNone;
    }
    const Vector3 point = vehicle->position;
    Evade(&point, vehicle->moving, false, 0, false, false);
}

bool Unit::Evade(const Vector3* point, bool vehicleMoving, bool onlyWithoutWaypoints, std::int32_t /*threatClass*/,
                 bool mustMove, bool careful) {
    if (onlyWithoutWaypoints && !waypoints.empty()) return false;
    if (point == nullptr) {
        Vehicle* riding = GetVehicleOf(nullptr);
        // Its crew does not leave it to hide; laying smoke joins with the
        // vehicles' dischargers.
        if (riding != nullptr && riding->BelongsToUnit(this, true)) return false;
    }
    if (gBattleMap == nullptr) return false;
    Vector3 from;
    if (point != nullptr) {
        from = *point;
    } else if (!GetCentre(from)) {
        return false;
    }
    const std::int32_t start = IndexOf(gBattleMap->LocationAt(from));
    if (start < 0) return false;
    const bool hadWaypoints = !waypoints.empty();
    std::int32_t last = -1;
    if (hadWaypoints && waypoints.back().destinationIsLocation) last = waypoints.back().destination;
    const std::int32_t reference =
        gBattleMap->locationGrid.AtIndex(last) != nullptr ? last : start;
    const bool lastMovesSlowly = hadWaypoints && IsOrderKind(waypoints.back().kind) &&
                                 GetOrderKindRow(waypoints.back().kind).movementMode == kSlowMode;

    const EvadeChoice best = BestEvadeLocation(start, reference, careful, identity.side, fireOrder);
    if (best.location == last) return false;
    if (hadWaypoints) SetRestTime(0);
    if (best.location == start) return false;
    Waypoint move;
    move.kind = !mustMove && best.depth < 2 && (!hadWaypoints || lastMovesSlowly) ? kSlowMove : kFastMove;
    move.SetLocationDestination(best.location);
    move.userSet = false;
    move.hide = hideToggle;
    move.pause = 0;
    if (vehicleMoving) {
        move.fireOrder.type = FireOrder::kFace;
        move.fireOrder.heading = facing;
    }
    AddWaypoint(move);
    return true;
}
