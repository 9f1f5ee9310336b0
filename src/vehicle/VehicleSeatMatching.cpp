// Which soldier takes which free position: a unit's men matched to the
// vehicle's positions by role, and a team seated as the vehicle's crew.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The plain soldier and the extra man: the last roles any place is given.
constexpr std::int32_t kSoldierRole = 1;
constexpr std::int32_t kExtraRole = 27;

struct FreePlace {
    // Index into the vehicle's positions, not the definition number that the excluded set is keyed
    // by.
    std::int32_t position = 0;
    std::int32_t role = 0;
};

bool HasCommandLevel(std::int32_t role) { return GetSoldierRole(role).commandLevel != 0; }

// Pairs each place the test accepts with the first soldier the second
// accepts; both leave their lists.
template <typename PlaceTest, typename SoldierTest>
void PairPlaces(std::vector<FreePlace>& places, std::vector<Soldier*>& soldiers,
                std::vector<Vehicle::SeatAssignment>& out, PlaceTest placeFits, SoldierTest soldierFits) {
    // The index moves on only when a place stays unfilled. After a pairing the next place slides
    // into slot p, so advancing there too would skip it. With places A, B and A paired at p = 0, B
    // is looked at next, again at p = 0.
    for (std::size_t p = 0; p < places.size() && !soldiers.empty();) {
        if (!placeFits(places[p])) {
            ++p;
            continue;
        }
        std::size_t s = 0;
        while (s < soldiers.size() && !soldierFits(*soldiers[s], places[p])) ++s;
        if (s == soldiers.size()) {
            ++p;
            continue;
        }
        out.push_back(Vehicle::SeatAssignment{soldiers[s], places[p].position});
        soldiers.erase(soldiers.begin() + static_cast<std::ptrdiff_t>(s));
        places.erase(places.begin() + static_cast<std::ptrdiff_t>(p));
    }
}

// By command role, then in any order: places of a role other than the
// plain soldier and the extra man, then the plain soldier's too, then all.
void PairByCommandAndAnyOrder(std::vector<FreePlace>& places, std::vector<Soldier*>& soldiers,
                              std::vector<Vehicle::SeatAssignment>& out) {
    // Each pass sees only what the one before left over, so men and places with a command level
    // meet here before the looser passes can use them up.
    PairPlaces(
        places, soldiers, out, [](const FreePlace& place) { return HasCommandLevel(place.role); },
        [](const Soldier& soldier, const FreePlace&) { return HasCommandLevel(soldier.Role()); });
    const auto anyone = [](const Soldier&, const FreePlace&) { return true; };
    PairPlaces(
        places, soldiers, out,
        [](const FreePlace& place) { return place.role != kSoldierRole && place.role != kExtraRole; }, anyone);
    PairPlaces(
        places, soldiers, out, [](const FreePlace& place) { return place.role != kExtraRole; }, anyone);
    PairPlaces(
        places, soldiers, out, [](const FreePlace&) { return true; }, anyone);
}

}  // namespace

// Fills out with pairs and changes neither the vehicle nor the men. Matching is greedy, in
// position order and then soldier order, and a pair once made is not reconsidered. False means
// someone was left without a place, but out still holds the pairs that were found.
bool Vehicle::MatchSeats(const std::vector<Soldier*>& soldiers, const Unit* unit,
                         const std::set<std::int32_t>* excluded, std::vector<SeatAssignment>& out) const {
    out.clear();
    const bool own = HasDedicatedCrew() && BelongsToUnit(unit, false);
    std::vector<Soldier*> left;
    for (Soldier* soldier : soldiers) {
        // Men skipped here don't count as unplaced, so a list of nothing but casualties or men
        // already in a vehicle gives true with no pairs.
        if (soldier == nullptr || soldier->casualty || soldier->vehicle != nullptr) continue;
        left.push_back(soldier);
    }
    if (left.empty()) return true;

    // The places open to this unit in the first round. For a foreign unit at a vehicle with its
    // own crew these are the non-crew places, despite the name.
    std::vector<FreePlace> crewPlaces;
    std::vector<FreePlace> ownPassengerPlaces;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const VehiclePosition& place = positions[i];
        if (place.occupant != nullptr) continue;
        if (excluded != nullptr && excluded->count(place.definition) != 0) continue;
        const VehiclePositionDef* def = PositionDefinition(static_cast<std::int32_t>(i));
        const std::int32_t role = def != nullptr ? def->ref.role : 0;
        const bool crewRole = GetSoldierRole(role).crewClass > 0;
        const FreePlace entry{static_cast<std::int32_t>(i), role};
        // The last test takes crew roles for the vehicle's own unit (true == true) and non-crew
        // roles for others (false == false). Without a dedicated crew, or at a position defined as
        // open, the role doesn't matter.
        if (!HasDedicatedCrew() || (def != nullptr && def->open) || own == crewRole) {
            crewPlaces.push_back(entry);
        } else if (own) {
            ownPassengerPlaces.push_back(entry);
        }
        // Otherwise a foreign unit's man: no crew place of a vehicle with
        // its own crew.
    }

    // Exact roles first (never the plain soldier's).
    PairPlaces(
        crewPlaces, left, out, [](const FreePlace& place) { return place.role != kSoldierRole; },
        [](const Soldier& soldier, const FreePlace& place) { return soldier.Role() == place.role; });
    PairByCommandAndAnyOrder(crewPlaces, left, out);
    if (own && !left.empty()) {
        // Passenger places join only now, behind any crew places still free, so the vehicle's own
        // men fill the crew first. Exact roles are not tried again for them.
        crewPlaces.insert(crewPlaces.end(), ownPassengerPlaces.begin(), ownPassengerPlaces.end());
        PairByCommandAndAnyOrder(crewPlaces, left, out);
    }
    return left.empty();
}

bool Vehicle::MatchSeatForSoldier(Soldier& soldier, const std::set<std::int32_t>* excluded,
                                  SeatAssignment& out) const {
    std::vector<SeatAssignment> pairs;
    const bool matched = MatchSeats({&soldier}, soldier.team, excluded, pairs);
    if (!pairs.empty()) out = pairs.front();
    // The pair check is needed because a soldier who was skipped also counts as matched. Without a
    // pair, out keeps its earlier value.
    return matched && !pairs.empty();
}

bool Vehicle::MatchSeatsForUnit(Unit& unit, const std::set<std::int32_t>* excluded,
                                std::vector<SeatAssignment>& out) const {
    std::vector<Soldier*> soldiers;
    unit.GetSoldiers(soldiers, true);
    return MatchSeats(soldiers, &unit, excluded, out);
}

std::int32_t Vehicle::StowingModeOf(std::int32_t position) const {
    constexpr std::int32_t kKeepWeapons = 0;
    constexpr std::int32_t kPassengerStowing = 1;
    constexpr std::int32_t kCrewStowing = 2;
    const VehiclePositionDef* def = PositionDefinition(position);
    if (def == nullptr) return kPassengerStowing;
    // Tested before the crew class, so a crew position that lets its man fire keeps weapons as
    // well.
    if (PositionLetsFire(position)) return kKeepWeapons;
    return GetSoldierRole(def->ref.role).crewClass > 0 ? kCrewStowing : kPassengerStowing;
}

bool Vehicle::AssignCrew(Team* team, bool forced) {
    if (team == nullptr) return false;
    std::vector<SeatAssignment> pairs;
    // The matching runs first even when forced, since it fills the pairs; forcing then seats as
    // many as were matched.
    if (!MatchSeatsForUnit(*team, nullptr, pairs) && !forced) return false;
    for (const SeatAssignment& pair : pairs) {
        positions[static_cast<std::size_t>(pair.position)].Seat(pair.soldier, *this, 0);
        pair.soldier->EnterVehicle(this, StowingModeOf(pair.position));
    }
    // Only a vehicle without a commanding unit is taken over; otherwise the men board and command
    // stays where it was.
    if (commandingUnit == nullptr) {
        status = 0;
        commandingUnit = team;
        PostVehicleCommandEvent(*this);
    }
    if (type != nullptr && type->HatchClass() != 0) team->ToggleHatchesOpen();
    team->Halt();
    return true;
}
