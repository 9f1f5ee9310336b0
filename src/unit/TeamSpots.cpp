// Where a team's men stand at the end of its route: one 1 m cell each, spread
// over the location, clear of others, favouring the cells the map rates well
// for the facing, the heavy weapon's crew choosing first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/DirectionOctants.h"
#include "map/MapLocation.h"
#include "map/MapPosition.h"
#include "map/StandingPosition.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "unit/SpotPenalty.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/TeamStatus.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kNoCrewPosition = 99;
// How far below the best a randomly drawn spot for one man may score.
constexpr std::int32_t kDrawnSpotSlack = 30;
constexpr std::int32_t kChosenScore = 9999;
// The outer two cells of an 8 m square lose this for a crew-served weapon.
constexpr std::int32_t kOuterCellPenalty = 30;
// Weighting the enemy by distance: full within this, falling off beyond.
constexpr float kFullWeightRange = 20.0f;
constexpr std::uint32_t kFreshContactMs = 10000;
// Deltas become integers before the octant is taken; scaling keeps the fractions, so 0.25 becomes
// 25000 instead of 0.
constexpr float kOctantScale = 100000.0f;

bool IsOuterCell(std::int32_t v) {
    // The second remainder brings negative coordinates into 0 to 7 as well: -1 gives 7, an outer
    // cell, and 10 gives 2, an inner one.
    const std::int32_t m = ((v % 8) + 8) % 8;
    return m <= 1 || m >= 6;
}

// The index of the first candidate of the highest score.
std::size_t BestCandidate(const std::vector<CandidateSpot>& candidates) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        // The strict comparison lets the earlier candidate win a tie. An empty list would still
        // return 0, so callers check for that first.
        if (candidates[i].score > candidates[best].score) best = i;
    }
    return best;
}

float AngleOfDelta(float dx, float dy) {
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    float angle = std::atan2(dy, dx);
    if (angle < 0.0f) angle += kTwoPi;
    return angle >= 0.0f && angle < kTwoPi ? angle : 0.0f;
}

bool GroundPointOf(std::int32_t index, Vector3& out) {
    const MapLocation* location = gBattleMap != nullptr ? gBattleMap->locationGrid.AtIndex(index) : nullptr;
    if (location == nullptr) return false;
    location->GroundPoint(out, nullptr);
    return true;
}

// The facing the commanding unit's orders give the team's spots: -1 none.
float OrderedFacing(const Team& team, Unit& commanding) {
    // The team's own end facing overrides whatever the waypoints and fire orders say.
    if (team.endFacing != -1.0f) return team.endFacing;
    const std::vector<Waypoint>& waypoints = commanding.waypoints;
    if (waypoints.empty() || gBattle == nullptr) return -1.0f;
    const std::size_t n = waypoints.size();
    const Waypoint& last = waypoints[n - 1];
    Vector3 from(0.0f, 0.0f, 0.0f);
    if (last.destinationIsLocation) {
        GroundPointOf(last.destination, from);
    } else {
        // With a single waypoint there is none before it, so the index falls back to that waypoint
        // itself.
        const Waypoint& before = waypoints[n >= 2 ? n - 2 : 0];
        if (before.destinationIsLocation) {
            GroundPointOf(before.destination, from);
        } else if (before.vehicle != nullptr) {
            from = before.vehicle->position;
        }
    }
    const FireOrder* order = &team.fireOrder;
    // Walks back from the last waypoint, so the latest fire order that is set wins; the team's own
    // serves if no waypoint has one.
    for (std::size_t i = n; i-- > 0;) {
        if (waypoints[i].fireOrder.type != 0) {
            order = &waypoints[i].fireOrder;
            break;
        }
    }
    Vector3 target = from;
    // Without a target point the men face the way they travel, from the waypoint before the last
    // to the last. With one waypoint the line starts at the location where most of the unit
    // stands.
    if (!gBattle->OrderTargetPoint(from, *order, target)) {
        last.GetPoint(true, target, true);
        if (n >= 2) {
            waypoints[n - 2].GetPoint(true, from, false);
        } else if (const MapLocation* majority = commanding.GetMajorityLocation()) {
            majority->GroundPoint(from, nullptr);
        }
    }
    return AngleOfDelta(target.x - from.x, target.y - from.y);
}

// The three groups of the choosing order: the heavy weapon's crew and the
// casualties, the free riflemen, the assigned crew and linked men.
std::int32_t ChoosingGroup(const Soldier& member) {
    const Weapon* primary = member.weapons[0];
    // This test comes first, so a casualty lands in group 0 whatever his crew position or followed
    // man.
    if (member.casualty || member.crewPosition == 0 || (primary != nullptr && primary->IsTeamWeapon())) return 0;
    if (member.crewPosition == kNoCrewPosition && member.followedSoldier == nullptr) return 1;
    return 2;
}

// Whether a taken key lies in the same grid as the candidates (open ground,
// or the storey's own interior grid), so that its cell may be compared.
bool KeyInCandidateGrid(std::uint32_t key, const MapLocation& location) {
    // Ground cells and the cells of a storey are numbered separately, so equal x and y in two
    // grids are different places.
    if (!location.IsBuildingStorey()) return !IsInteriorPosition(key);
    return IsInteriorPosition(key) && InteriorBuildingIndex(key) == location.building->index &&
           InteriorStorey(key) == location.StoreyIndex();
}

}  // namespace

std::uint32_t Team::SpotKey(const TeamSpot& spot) {
    if (spot.building >= 0) return PackInteriorPosition(spot.building, spot.x, spot.y, spot.storey);
    // Outdoors x sits above the 15 bits of y: x 3 and y 5 give 3 * 32768 + 5 = 98309. A y of 32768
    // or more would spill into x.
    return (static_cast<std::uint32_t>(spot.x) << 15) | static_cast<std::uint32_t>(spot.y);
}

// Reverses SpotKey: 98309 gives x 3 and y 5 again. A key holds no score, so that field keeps its
// default.
TeamSpot Team::SpotOfKey(std::uint32_t key) {
    TeamSpot spot;
    if (IsInteriorPosition(key)) {
        spot.x = static_cast<std::uint16_t>(InteriorColumn(key));
        spot.y = static_cast<std::uint16_t>(InteriorRow(key));
        spot.building = static_cast<std::int16_t>(InteriorBuildingIndex(key));
        spot.storey = static_cast<std::uint8_t>(InteriorStorey(key));
    } else {
        spot.x = static_cast<std::uint16_t>(key >> 15);
        spot.y = static_cast<std::uint16_t>(key & 0x7fffu);
    }
    return spot;
}

// Picks cells at the last location of the route. Spots held by others are gathered, free cells are
// listed with their scores, and the men then choose in turn, each choice lowering the cells around
// it for the next man. With one set, only his entry in memberSpots is written. Without members, a
// route or a valid destination nothing changes.
void Team::AssignSpots(bool useCommanding, bool force, Soldier* one, bool near) {
    if (members.empty() || route.empty() || gBattle == nullptr || gBattleMap == nullptr) return;
    const MapLocation* destination = gBattleMap->locationGrid.AtIndex(route.back());
    if (destination == nullptr) return;
    Unit* commanding = GetCommandingUnit();

    // The spots others hold there.
    Battle::SpotSet taken;
    // A whole team ignores the spots of the unit being placed, as they are about to be replaced.
    // For one man nobody is left out, so his comrades' cells count as taken.
    const Unit* excluded = one != nullptr ? nullptr : (useCommanding ? commanding : this);
    gBattle->CollectOccupiedSpots(nullptr, destination, excluded, taken);
    if (squad != nullptr) {
        // When the squad is placed as a whole, only teams listed before this one count, so each
        // team works around those that chose earlier. Otherwise the present positions of the other
        // teams' men are used.
        if (useCommanding) {
            squad->CollectSpotKeys(taken, this);
        } else {
            for (const Team* mate : squad->teams) {
                if (mate == nullptr || mate == this) continue;
                for (const Soldier* other : mate->members) {
                    if (other != nullptr && !HasSoldier(other)) taken.insert(other->PackedPosition());
                }
            }
        }
    }

    const float facingTo = OrderedFacing(*this, *commanding);
    // Without an ordered facing the men face the likely threat.
    const std::int32_t octant = facingTo == -1.0f ? ThreatOctant() : OctantOfAngle(facingTo);
    const bool storey = destination->IsBuildingStorey();

    std::vector<StandingPosition> positions;
    const bool stayNear = one != nullptr && near;
    const std::uint32_t anchor = stayNear && storey ? one->PackedPosition() : 0;
    gBattleMap->PositionsInLocation(nullptr, *destination, &taken, octant, true, GetMovementClass(false),
                                    stayNear ? &one->position : nullptr, positions, anchor);
    std::vector<CandidateSpot> candidates;
    candidates.reserve(positions.size());
    for (const StandingPosition& p : positions) candidates.push_back({p.x, p.y, p.score});

    if (one == nullptr || near) {
        for (const std::uint32_t key : taken) {
            // Keys from another grid are skipped, since their coordinates would lower cells that
            // merely share the numbers.
            if (!KeyInCandidateGrid(key, *destination)) continue;
            const TeamSpot at = SpotOfKey(key);
            PenaliseNearbySpots(static_cast<float>(at.x), static_cast<float>(at.y), candidates);
        }
    } else if (!candidates.empty()) {
        // One man alone: one of the better spots, drawn.
        const auto count = static_cast<float>(candidates.size());
        const auto first = static_cast<std::size_t>(RandomUniform() * count);
        // Taking the smaller of two draws favours the front of the list: with 20 candidates, draws
        // of 0.7 and 0.3 give 14 and 6, so 6 is used.
        const auto second = static_cast<std::size_t>(RandomUniform() * count);
        // The last index is in the minimum as well, so a draw that reaches the count still stays
        // inside the list.
        std::size_t i = std::min({first, second, candidates.size() - 1});
        while (i > 0 && candidates[0].score > candidates[i].score + kDrawnSpotSlack) --i;
        // The first candidate is pushed down before the drawn one is raised. If both are index 0
        // the second line wins, so the order matters.
        candidates[0].score = -kChosenScore;
        candidates[i].score = kChosenScore;
    }

    std::vector<std::size_t> order;
    if (one != nullptr) {
        // A man who is not in the list gets slot 0. GetMemberSpot applies the same rule and so
        // finds his result there.
        order.push_back(static_cast<std::size_t>(std::max(0, IndexOfMember(one))));
    } else {
        // One pass for each group keeps the members' own order within it; empty entries are
        // skipped.
        for (std::int32_t group = 0; group < 3; ++group) {
            for (std::size_t k = 0; k < members.size(); ++k) {
                if (members[k] != nullptr && ChoosingGroup(*members[k]) == group) order.push_back(k);
            }
        }
    }

    // Resizing keeps the spots already stored, so placing one man leaves the others' entries
    // alone.
    memberSpots.resize(members.size());
    for (const std::size_t k : order) {
        Soldier* member = one != nullptr ? one : members[k];
        TeamSpot& spot = memberSpots[k];
        bool kept = false;
        std::uint32_t key = 0;
        // A casualty is not sent anywhere: his present cell is recorded, even when force is set.
        if (member->casualty) {
            key = member->PackedPosition();
            kept = true;
        } else if (!force && member->CachedLocation() == destination) {
            key = member->PackedPosition();
            // A man already at the destination stays put, but indoors only if no facing was
            // ordered, since another cell of the storey may suit that facing better.
            kept = !IsInteriorPosition(key) || facingTo == -1.0f;
        }
        if (kept) {
            spot = SpotOfKey(key);
        } else if (candidates.empty()) {
            // Nowhere listed to stand: he keeps his own cell.
            spot = SpotOfKey(member->PackedPosition());
        } else {
            if ((member->ReadyWeapon() != nullptr || member->CrewWeapon() != nullptr) && !storey) {
                // A crew-served weapon goes on the square's inner cells.
                std::vector<CandidateSpot> inner = candidates;
                for (CandidateSpot& c : inner) {
                    // The deduction is made on a copy, so men who choose later still see the full
                    // scores.
                    if (IsOuterCell(c.x) || IsOuterCell(c.y)) c.score -= kOuterCellPenalty;
                }
                const CandidateSpot& pick = inner[BestCandidate(inner)];
                for (CandidateSpot& c : candidates) {
                    // The raise makes the real list agree with the pick. An outer cell of 50 drops
                    // to 20 in the copy, an inner one of 40 wins there and becomes 10039 here,
                    // which is also the score stored in the spot.
                    if (c.x == pick.x && c.y == pick.y) c.score += kChosenScore;
                }
            }
            const std::size_t best = BestCandidate(candidates);
            // A copy and not a reference, because the erase below moves the elements.
            const CandidateSpot chosen = candidates[best];
            // Starts from a blank spot so that the building and storey of an earlier choice do not
            // linger.
            spot = TeamSpot{};
            spot.x = static_cast<std::uint16_t>(chosen.x);
            spot.y = static_cast<std::uint16_t>(chosen.y);
            spot.score = chosen.score;
            if (storey) {
                spot.building = static_cast<std::int16_t>(destination->building->index);
                spot.storey = static_cast<std::uint8_t>(destination->StoreyIndex());
            }
            // The last candidate is never removed, so there is always a cell to give: if five men
            // choose from three cells, the last three share one.
            if (candidates.size() >= 2) candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
        }
        // This also runs for men who keep their cell, so that those after them stay clear of them.
        PenaliseNearbySpots(static_cast<float>(spot.x), static_cast<float>(spot.y), candidates);
        if (one != nullptr) break;
    }
}

// The direction comes from the weighted mean position of hostile combatants in sight. If there are
// none, remembered contacts serve, and failing those the middle of the map.
std::int32_t Team::ThreatOctant() {
    Vector3 centre(0.0f, 0.0f, 0.0f);
    GetCentre(centre);
    const std::int32_t side = identity.side;
    const auto weightAt = [&centre](const Vector3& point) {
        const float distance = std::sqrt((point - centre).LengthSquared());
        // An enemy at 40 m weighs 20 / 40 = 0.5. The near range with its fixed weight also keeps a
        // distance of zero out of the division.
        return distance <= kFullWeightRange ? 1.0f : kFullWeightRange / distance;
    };
    Vector3 sum(0.0f, 0.0f, 0.0f);
    float total = 0.0f;
    for (const Combatant* seen : sighted) {
        if (!seen->IsHostileTo(side, 0, 2)) continue;
        const Vector3 point = seen->Position();
        const float w = weightAt(point);
        total += w;
        sum += point * w;
    }
    // Every weight is above zero, so a zero total means that no hostile in sight was counted.
    if (total == 0.0f) {
        const std::uint32_t now = GameTimeNow();
        for (const KnownContact& known : knownContacts) {
            if (known.object == nullptr || !known.object->IsHostileTo(side, 0, 2)) continue;
            float w = weightAt(known.memory.position);
            // The subtraction is unsigned; a memory dated after now gets age 0 instead of wrapping
            // to a huge one.
            const std::uint32_t age = now > known.memory.time ? now - known.memory.time : 0;
            // A contact 20 s old counts half, so at 40 m it weighs 0.25 in all.
            if (age > kFreshContactMs) w *= static_cast<float>(kFreshContactMs) / static_cast<float>(age);
            total += w;
            sum += known.memory.position * w;
        }
    }
    Vector3 toward(0.0f, 0.0f, 0.0f);
    if (total > 0.0f) {
        // Dividing by the total gives the mean: enemies 10 m and 40 m along x from a centre at the
        // origin weigh 1 and 0.5, and (10 + 20) / 1.5 puts the mean at 20.
        toward = sum * (1.0f / total) - centre;
    } else if (gBattleMap != nullptr) {
        toward = Vector3(gBattleMap->width * 0.5f, gBattleMap->height * 0.5f, 0.0f) - centre;
    } else {
        toward = Vector3(0.0f, 0.0f, 0.0f) - centre;
    }
    const auto dx = static_cast<std::int32_t>(toward.x * kOctantScale);
    std::int32_t dy = static_cast<std::int32_t>(toward.y * kOctantScale);
    // A zero delta has no direction, so a fixed one along y is used.
    if (dx == 0 && dy == 0) dy = 1;
    return OctantOfDelta(dx, dy);
}

// Clears out first, and returns false only if the slot has no stored spot and soldier is null as
// well.
bool Team::GetMemberSpot(const Soldier* soldier, SpotView& out) const {
    out = SpotView{};
    const std::int32_t index = IndexOfMember(soldier);
    const auto k = static_cast<std::size_t>(std::max(0, index));
    TeamSpot spot;
    if (k < memberSpots.size()) {
        spot = memberSpots[k];
    } else if (soldier != nullptr) {
        // No spot chosen for him yet (he joined since): where he stands.
        spot = SpotOfKey(soldier->PackedPosition());
    } else {
        return false;
    }
    out.x = spot.x;
    out.y = spot.y;
    // A storey is reported for building spots alone; outdoors it is 0.
    out.storey = spot.building >= 0 ? spot.storey : 0;
    out.building = spot.building >= 0 && gBattle != nullptr ? gBattle->BuildingByIndex(spot.building) : nullptr;
    return true;
}

// Works out the world position for one man at a given location by running AssignSpots on a route
// that ends there for the moment. The chosen cell stays in memberSpots afterwards, and out is left
// unchanged if no spot is found.
void Team::ComputeSpotPosition(Soldier* soldier, std::int32_t locationIndex, bool near, Vector3& out) {
    route.push_back(locationIndex);
    AssignSpots(false, true, soldier, near);
    // Undoes the push above; without it the team's real route would end at the trial location.
    route.pop_back();
    SpotView spot;
    if (!GetMemberSpot(soldier, spot)) return;
    if (spot.building != nullptr) {
        const Building& building = *spot.building;
        float x = 0.0f;
        float y = 0.0f;
        building.CellToWorld(spot.x, spot.y, x, y);
        std::int32_t level = spot.storey;
        const MapLocation* location = gBattleMap != nullptr ? gBattleMap->locationGrid.AtIndex(locationIndex) : nullptr;
        if (location != nullptr && location->building == &building) {
            // Within the same building the level follows from the location's index: index 57 with
            // first location 55 is level 2. Otherwise the storey of the spot is used.
            level = locationIndex - building.firstLocation;
        }
        out = Vector3(x, y, static_cast<float>(level) * building.storeyHeight + building.Base());
        return;
    }
    const auto x = static_cast<float>(spot.x);
    const auto y = static_cast<float>(spot.y);
    out = Vector3(x, y, gBattleMap != nullptr ? gBattleMap->HeightAt(x, y) : 0.0f);
}

void Team::CollectSpotKeys(std::set<std::uint32_t>& keys) const {
    // Spots count as taken only in states whose table row says so; in others the stored cells are
    // ignored.
    if (!TeamStatusRowOf(state).spotsTaken) return;
    // The lists can differ in length when men have joined or left since the last choice, so just
    // the common part is read.
    const std::size_t count = std::min(members.size(), memberSpots.size());
    for (std::size_t k = 0; k < count; ++k) keys.insert(SpotKey(memberSpots[k]));
}

void Squad::CollectSpotKeys(std::set<std::uint32_t>& keys, const Team* before) const {
    for (const Team* team : teams) {
        // Stops at the given team, so it sees neither its own spots nor those of the teams listed
        // after it.
        if (team == before) return;
        if (team != nullptr) team->CollectSpotKeys(keys);
    }
}
