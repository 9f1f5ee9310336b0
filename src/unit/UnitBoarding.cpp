// A unit's orders into and out of vehicles, and the evasive move that takes
// it to the best location near a point; they ask the vehicle whose unit it
// is and whether one burns nearby.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "battle/OrderMessage.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "platform/MemoryStream.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "turns/MissionParameters.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"
#include "vehicle/WeaponRatings.h"

namespace {

// Order kinds of an evasive move: fast, and slow (movement mode 2).
constexpr std::int32_t kFastMove = 1;
constexpr std::int32_t kSlowMove = 7;
constexpr std::int32_t kSlowMode = 2;
// How far the search reaches from the start, in links.
constexpr std::int32_t kDeepestCandidate = 4;
constexpr float kBurningVehicleReach = 20.0f;
// Units move on foot: the location links' first cost byte.
constexpr std::int32_t kFootClass = 0;

// The index is used unchecked, so a caller must already have had it accepted by AtIndex or taken
// it from IndexOf and ruled out -1.
MapLocation& LocationOf(std::int32_t index) {
    return gBattleMap->locationGrid.locations[static_cast<std::size_t>(index)];
}

// Turns a pointer into the grid's location array back into its index. A null pointer, an empty
// grid or a location stored outside that array gives -1, which callers treat as no location.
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
    // A careful unit may not settle for where it stands, so its start is barred. The search still
    // spreads out from a barred start.
    if (careful && isStart) return true;
    // The reference is the location where the unit's route ends, or the start when there is none.
    // A unit bound for storey 1 may therefore pick storeys 0 and 1 but not 2.
    if (at.StoreyIndex() > reference.StoreyIndex()) return true;
    const MapLocation* target =
        order.type == FireOrder::kTargetLocation ? gBattleMap->locationGrid.AtIndex(order.location) : nullptr;
    // Only a fire order at a location sets a target here; with other orders the target stays null
    // and this test is passed over.
    if (target != nullptr) {
        if (target == &at) return true;
        if (at.IsStorey() && target->IsStorey() && at.building != nullptr && at.building == target->building) {
            return true;
        }
    }
    return gBattle != nullptr && gBattle->AnyBurningVehicleNear(GroundPointOf(at), kBurningVehicleReach);
}

// The score of a location open to the unit: its concealment and the nudge,
// then each threat in turn: farther from it than the evasion's point is
// better, in its sight is worse.
float ScoreOpenLocation(const MapLocation& at, float nudge, float a, const std::vector<Unit::EvadeThreat>& threats) {
    // These two values choose the kind of sight tested for each threat, by whether it has a
    // thermal weapon.
    constexpr std::int32_t kThermalSight = 2;
    constexpr std::int32_t kPlainSight = 3;
    constexpr float kDistanceScale = 40.0f;
    float score = at.Concealment() + 1.2f + nudge;
    const Vector3 ground = GroundPointOf(at);
    LineOfSight* sight = gBattle != nullptr ? gBattle->Sight() : nullptr;
    for (const Unit::EvadeThreat& t : threats) {
        const float w = a * t.weight;
        // Compares the threat's distance from this location with its distance from the evasion's
        // point. A threat 60 away from the point and 80 away from here gives 20 / 40 = 0.5; gains
        // or losses beyond 40 count no further.
        const float x = std::clamp(((t.position - ground).Length() - t.distance) / kDistanceScale, -1.0f, 1.0f);
        // The distance moves the score by at most a quarter of w: with x = 1 and w = 0.4 the score
        // grows by a tenth.
        score *= 1.0f + 0.25f * x * w;
        const MapLocation* there = gBattleMap->locationGrid.AtIndex(t.location);
        // Being in the threat's sight costs the full share w, so w = 0.4 leaves 60 percent of the
        // score. Without a battle there is no sight to test and distance alone counts.
        if (sight != nullptr && sight->TestPoints(ground, 0, &at, t.position, t.exposureClass, there, false,
                                                  t.thermal ? kThermalSight : kPlainSight, nullptr)) {
            score *= 1.0f - w;
        }
    }
    return score;
}

// The seven ratings against soldiers of what the contact fights with.
void ContactRatings(Combatant& contact, std::int32_t (&ratings)[7]) {
    constexpr std::int32_t kSoldierTarget = 0;
    // Cleared first, so that a contact which is neither vehicle, soldier nor weapon mount yields
    // seven zeros instead of leftover values.
    for (std::int32_t& r : ratings) r = 0;
    if (Vehicle* vehicle = contact.AsVehicle()) {
        vehicle->GetWeaponRatings(kSoldierTarget, ratings);
    } else if (Soldier* soldier = contact.AsSoldier()) {
        soldier->WeaponClassValues(kSoldierTarget, ratings, true);
    } else if (WeaponMount* mount = contact.AsWeapon()) {
        mount->GetWeapon().GetRatings(kSoldierTarget, ratings);
    }
}

}  // namespace

// Scales how strongly threats weigh in the scores. A class other than 1 or 2 gives 0, and Evade
// then gathers no threats at all; boarding moves use that case.
float Unit::ThreatClassFactor(std::int32_t threatClass) {
    if (threatClass == 1) return 0.1f;
    return threatClass == 2 ? 0.5f : 0.0f;
}

// Fills the list with the hostile contacts among those known, heaviest first and ten at most.
// Distances are measured from the given point, because the scores later compare each location with
// it.
void Unit::CollectThreats(std::int32_t side, const Vector3& point, const KnownContactsMap& contacts,
                          std::vector<EvadeThreat>& out) {
    constexpr std::uint32_t kFreshMs = 300000;
    constexpr std::size_t kMostThreats = 10;
    out.clear();
    const std::uint32_t now = GameTimeNow();
    for (const KnownContact& entry : contacts) {
        // The stores hold live combatants; their queries are not const.
        auto* contact = const_cast<Combatant*>(entry.object);
        if (contact == nullptr || !contact->IsHostileTo(side, 0, 2)) continue;
        EvadeThreat threat;
        threat.position = entry.memory.position;
        // Without a map, or off its grid, the index is -1. No candidate has that index, so such a
        // threat never blocks a location, though it still weighs on the scores.
        threat.location = gBattleMap != nullptr ? IndexOf(gBattleMap->LocationAt(threat.position)) : -1;
        threat.distance = (threat.position - point).Length();
        threat.exposureClass = contact->GetExposureClass();
        threat.thermal = contact->HasWeaponClass(true);
        std::int32_t ratings[7];
        ContactRatings(*contact, ratings);
        const auto v = static_cast<float>(RangeBandValue(ratings, threat.distance));
        // The times are unsigned: a sighting stamped later than now would wrap to a huge age, so
        // it counts as age 0.
        const std::uint32_t age = now > entry.memory.time ? now - entry.memory.time : 0;
        // The weight fades in a straight line from 1 to 0.1 over 300000 ms and stays there. A
        // sighting 150000 ms old gets 1 - 0.45 = 0.55.
        const float ageFactor =
            age < kFreshMs ? 1.0f - 0.9f * static_cast<float>(age) / static_cast<float>(kFreshMs) : 0.1f;
        // Each step of the range band value multiplies the weight by 3.25: a value of 3 gives 1, 4
        // gives 3.25 and 2 about 0.31, before age and the random factor.
        threat.weight = ageFactor * RandomFactor(0.15f) * std::pow(3.25f, v - 3.0f);
        out.push_back(threat);
    }
    // The heaviest must come first because the cut below drops the tail. The stable sort keeps
    // contacts of equal weight in the order of the contact map.
    std::stable_sort(out.begin(), out.end(),
                     [](const EvadeThreat& a, const EvadeThreat& b) { return a.weight > b.weight; });
    if (out.size() > kMostThreats) out.resize(kMostThreats);
}

// Spreads from the start over passable links, cheapest node first, and scores each location as it
// is taken out. A second pass then combines that score with those along the way, the number of
// links and the direction. Without a map or a valid start the candidates stay empty, and Evade
// finds no best location.
void Unit::ScoreEvadeLocations(std::int32_t start, bool careful, float a, std::int32_t side, std::int32_t reference,
                               const FireOrder& order, const std::vector<EvadeThreat>& threats,
                               std::map<std::int32_t, EvadeCandidate>& candidates) {
    candidates.clear();
    if (gBattleMap == nullptr || gBattleMap->locationGrid.AtIndex(start) == nullptr) return;
    if (gBattleMap->locationGrid.AtIndex(reference) == nullptr) reference = start;
    candidates[start] = EvadeCandidate{};
    // The unscored nodes by cost, then location index: a node's cost is set
    // once, when it is reached.
    std::set<std::pair<std::int32_t, std::int32_t>> unscored{{0, start}};
    const MapLocation& ref = LocationOf(reference);
    while (!unscored.empty()) {
        const std::int32_t index = unscored.begin()->second;
        unscored.erase(unscored.begin());
        // References into a std::map survive insertions, so this one holds while the loop below
        // adds neighbours.
        EvadeCandidate& node = candidates[index];
        const MapLocation& at = LocationOf(index);
        const bool threatHere = std::any_of(threats.begin(), threats.end(),
                                            [index](const EvadeThreat& t) { return t.location == index; });
        // A location where a threat stands takes precedence over the other tests, since its score
        // also stops the search from passing through.
        if (threatHere) {
            node.score = kThreatScore;
        } else if (IsBarred(at, index == start, careful, ref, order)) {
            node.score = kBarredScore;
        } else {
            // The reference gets a fixed bonus of 0.133, the others a small random one: a draw of
            // 32767 gives about 0.1. Among otherwise equal locations the end of the route is thus
            // favoured.
            const float nudge = index == reference ? 0.133f : static_cast<float>(RandomDraw()) * 3.0518509e-06f;
            node.score = ScoreOpenLocation(at, nudge, a, threats);
        }
        // A node at depth 4 still spreads, so nodes at depth 5 are scored too but their links are
        // not followed. Barred locations do spread, since the unit may cross them; one with a
        // threat does not, except the start.
        if (node.depth > kDeepestCandidate || (index != start && node.score == kThreatScore)) continue;
        const EvadeCandidate from = node;
        for (std::int32_t i = at.linkCount - 1; i >= 0; --i) {
            const LocationLink& link = at.links[i];
            if (link.cost[kFootClass] == MapLocation::kNotPassable) continue;
            const auto target = static_cast<std::int32_t>(link.target);
            if (gBattleMap->locationGrid.AtIndex(target) == nullptr) continue;
            // A location already reached keeps its first cost, depth and path, even if a cheaper
            // way turns up later.
            if (candidates.count(target) != 0) continue;
            EvadeCandidate added;
            added.depth = from.depth + 1;
            added.cost = from.cost + link.cost[kFootClass];
            // Holds the scores of the nodes passed on the way, including the start but not the
            // location itself.
            added.pathSum = from.pathSum + from.score;
            candidates[target] = added;
            unscored.emplace(added.cost, target);
        }
    }
    // Only sides 0 and 1 have a direction of their own; another side uses octant 0. Octants are
    // steps of 45 degrees, so 2 becomes half of pi.
    const std::int32_t octant = side == 0 || side == 1 ? gMissionParameters.sideDirection[side] : 0;
    const float direction = static_cast<float>(octant) * (kPi / 4.0f);
    const Vector3 origin = GroundPointOf(LocationOf(start));
    for (auto& [index, node] : candidates) {
        const auto depth = static_cast<float>(node.depth);
        // A weighted mean of the location's own score, counted one and a half times, and those on
        // the path, less 0.2 a link. With score 2, path sum 3 and depth 2 it is 6 / 3.5 - 0.4,
        // about 1.31.
        float f = (node.score * 1.5f + node.pathSum) / (1.5f + depth) - 0.2f * depth;
        if (index != start) {
            const Vector3 point = GroundPointOf(LocationOf(index));
            const float dx = point.x - origin.x;
            const float dy = point.y - origin.y;
            float bearing = dx == 0.0f && dy == 0.0f ? 0.0f : std::atan2(dy, dx);
            if (bearing < 0.0f) bearing += kTwoPi;
            float b = bearing - direction;
            WrapAnglePi(b);
            // Straying from the side's direction costs 0.1 per radian, so a location 90 degrees
            // off loses about 0.157. The start has no bearing and pays nothing.
            f -= 0.1f * std::fabs(b);
        }
        node.finalScore = f;
    }
}

// Orders the unit to the vehicle, at the level of the squad where there is one: a team in a squad
// passes the order up so that all its teams go together. A missing vehicle or a unit for which
// CountSoldiers gives 0 changes nothing.
void Unit::BoardVehicle(Vehicle* vehicle, bool unload) {
    if (vehicle == nullptr || CountSoldiers(true) == 0) return;
    if (Team* team = AsTeam()) {
        // A unit already dismounting is not given a second move, so repeating the order does not
        // add further waypoints.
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
    // Reached even when the unit was already dismounting and no new move was made, so the vehicle
    // still gets its order.
    if (unload) vehicle->BeginUnloading();
}

// The vehicle must not be null; BoardVehicle has checked it.
void Unit::BoardingMove(Vehicle* vehicle, bool flag) {
    // Forwarding does not end the method: the move is also made locally. The message holds the
    // unit's id, the vehicle's id and the flag byte, and a reader must take them in that order.
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(8);
        WriteOrderId(payload, Id());
        WriteOrderId(payload, vehicle->Id());
        payload.WriteU8(flag ? 1 : 0);
        ForwardOrder(kBoardVehicleMessage, payload);
    }
    // The old route and orders go before Evade is called, because Evade takes the end of an
    // existing route as its reference and adds its waypoint behind it.
    if (vehicle->BelongsToUnit(this, flag)) {
        ClearWaypoints();
        DropFacingOrder();
        fireOrder.type = FireOrder::kNone;
    }
    const Vector3 point = vehicle->position;
    // Threat class 0 leaves known enemies out of the scores, and as the move is not careful the
    // unit may stay where it is if that scores best.
    Evade(&point, vehicle->moving, false, 0, false, false);
}

// Picks the best location near the point, or near the unit's centre when the point is null, and
// adds a waypoint to it. True means that a waypoint was added; false covers both failure and a
// decision to stay.
bool Unit::Evade(const Vector3* point, bool vehicleMoving, bool onlyWithoutWaypoints, std::int32_t threatClass,
                 bool mustMove, bool careful) {
    if (onlyWithoutWaypoints && !waypoints.empty()) return false;
    if (point == nullptr) {
        // Its crew does not leave its own vehicle to hide: the vehicle
        // screens itself with smoke when it can.
        Vehicle* riding = GetVehicleOf(nullptr);
        if (riding != nullptr && riding->BelongsToUnit(this, true)) {
            if (riding->HasSmokeDischarger(true, false)) OrderCountedFire();
            return false;
        }
    }
    if (gBattleMap == nullptr) return false;
    Vector3 from;
    if (point != nullptr) {
        from = *point;
    } else if (!GetCentre(from)) {
        return false;
    }
    const float a = ThreatClassFactor(threatClass);
    std::vector<EvadeThreat> threats;
    if (a > 0.0f) {
        KnownContactsMap contacts;
        MergeContacts(contacts);
        CollectThreats(identity.side, from, contacts, threats);
    }
    const std::int32_t start = IndexOf(gBattleMap->LocationAt(from));
    if (start < 0) return false;
    const bool hadWaypoints = !waypoints.empty();
    // Stays -1 when the route is empty or does not end at a location, so the reference falls back
    // to the start.
    std::int32_t last = -1;
    if (hadWaypoints && waypoints.back().destinationIsLocation) last = waypoints.back().destination;
    const std::int32_t reference = gBattleMap->locationGrid.AtIndex(last) != nullptr ? last : start;
    // The kind is checked before its row is looked up.
    const bool lastMovesSlowly = hadWaypoints && IsOrderKind(waypoints.back().kind) &&
                                 GetOrderKindRow(waypoints.back().kind).movementMode == kSlowMode;

    std::map<std::int32_t, EvadeCandidate> candidates;
    ScoreEvadeLocations(start, careful, a, identity.side, reference, fireOrder, threats, candidates);
    std::int32_t best = -1;
    std::int32_t bestDepth = 0;
    float bestScore = 0.0f;
    for (const auto& [index, node] : candidates) {
        // The first candidate is taken whatever its score, so a best one exists even if all are
        // negative. Ties go to the lowest index, as the map runs in ascending order.
        if (best < 0 || node.finalScore > bestScore) {
            best = index;
            bestDepth = node.depth;
            bestScore = node.finalScore;
        }
    }
    // When the route already ends at the best location it is left untouched, rest time included.
    // Staying at the start, by contrast, still clears the rest time of a unit with waypoints.
    if (best < 0 || best == last) return false;
    if (hadWaypoints) SetRestTime(0);
    if (best == start) return false;
    Waypoint move;
    // Slow only for a location one link away, with no need to move fast and no faster leg before
    // it. At depth 1 without a route the kind is 7, at depth 2 it is 1.
    move.kind = !mustMove && bestDepth < 2 && (!hadWaypoints || lastMovesSlowly) ? kSlowMove : kFastMove;
    move.SetLocationDestination(best);
    move.userSet = false;
    move.hide = hideToggle;
    move.pause = 0;
    // Beside a moving vehicle the waypoint carries an order to face the way the unit faces now.
    if (vehicleMoving) {
        move.fireOrder.type = FireOrder::kFace;
        move.fireOrder.heading = facing;
    }
    AddWaypoint(move);
    return true;
}

// Tells whether the whole unit may be ordered aboard: a vehicle of its own side not known to be
// lost, no member's vehicle in the way, a route ending at a location and enough positions.
bool Unit::CanBoard(Vehicle* ride) {
    if (ride == nullptr || ride->Side() != identity.side || ride->IsKnownOutOfAction(identity.side)) return false;
    bool split = false;
    // A null vehicle alone does not prove the unit is on foot, so the split flag is tested as
    // well.
    if (GetVehicleOf(&split) != nullptr || split) return false;
    if (!RouteEndsAtLocation() || IsHaulingHeavyWeapon()) return false;
    const std::int32_t soldiers = CountSoldiers(true);
    if (ride->CountPositions(true, false) >= soldiers) return true;
    // The second count of positions serves only a vehicle that belongs to this unit.
    return ride->BelongsToUnit(this, true) && ride->CountPositions(false, false) >= soldiers;
}

// Returns 0 when the unit cannot board, 1 to board, 2 to walk first and 3 to board at once. The
// location is written only with 2; otherwise the caller's value stays as it was.
std::int32_t Unit::CheckBoardingDestination(Vehicle* ride, std::int32_t& location) {
    constexpr std::int32_t kCannot = 0;
    constexpr std::int32_t kBoard = 1;
    constexpr std::int32_t kWalkFirst = 2;
    constexpr std::int32_t kBoardAtOnce = 3;
    // A vehicle set to pick passengers up takes them whatever its room.
    constexpr std::int32_t kLoading = 1;
    // Another side's vehicle is no more to be boarded here than by CanBoard.
    if (ride == nullptr || ride->Side() != identity.side || ride->IsKnownOutOfAction(identity.side)) return kCannot;
    const std::int32_t soldiers = CountSoldiers(true);
    std::int32_t aboard = 0;
    for (const VehiclePosition& seat : ride->positions) aboard += seat.occupant != nullptr ? 1 : 0;
    // Those already aboard are added to the unit's own number: 8 soldiers and 2 occupants need a
    // count of 10. Lack of room is overlooked for the unit's own vehicle and for one that is
    // loading.
    const bool room = ride->CountPositions(true, true) >= soldiers + aboard;
    if (!ride->BelongsToUnit(this, true) && ride->loadState != kLoading && !room) return kCannot;
    Vector3 at;
    if (!GetPosition(at, true)) return kCannot;
    // Inside a building above its first location the unit comes down first.
    const MapLocation* majority = GetMajorityLocation();
    const bool upstairs = majority != nullptr && majority->IsStorey() && majority->StoreyIndex() > 0;
    // Measured on the flat, without height, and with squares so that no root is needed.
    auto within = [&at](const Vector3& point) {
        const float dx = point.x - at.x;
        const float dy = point.y - at.y;
        return dx * dx + dy * dy <= kBoardingReach * kBoardingReach;
    };
    Unit* driver = ride->commandingUnit;
    // A vehicle under way is met where its route ends, not where it is now. With a pause set, or
    // no location at the end, the test falls through to its present position.
    if (driver != nullptr && !driver->waypoints.empty() && driver->pause == 0 &&
        driver->waypoints.back().destinationIsLocation && gBattleMap != nullptr) {
        const std::int32_t end = driver->waypoints.back().destination;
        if (const MapLocation* stop = gBattleMap->locationGrid.AtIndex(end)) {
            if (within(GroundPointOf(*stop)) && !upstairs) return kBoard;
            location = end;
            return kWalkFirst;
        }
    }
    if (!within(ride->position) || upstairs) {
        const std::int32_t near = gBattleMap != nullptr ? IndexOf(gBattleMap->LocationAt(ride->position)) : -1;
        // A vehicle that stands on no known location gives the unit nowhere to walk to.
        if (near < 0) return kCannot;
        location = near;
        return kWalkFirst;
    }
    return ride->CanBoardNow() ? kBoardAtOnce : kBoard;
}
