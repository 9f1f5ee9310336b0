// What a unit's fire orders lean on: whether it has rounds, what becomes of
// an order at a unit that left play, its members' facing marks, re-forming
// in place, and giving one unit's toggles to another.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// The vehicle the unit crews (its own, Vehicle::BelongsToUnit with the
// flag), or null.
Vehicle* CrewedVehicle(Unit& unit) {
    // Riding in a vehicle is not enough: passengers of another unit's vehicle get null and are
    // judged by their own rounds.
    Vehicle* ride = unit.GetVehicleOf(nullptr);
    return ride != nullptr && ride->BelongsToUnit(&unit, true) ? ride : nullptr;
}

// Rounds already in the weapon are enough, even when the soldier has no more for it.
bool CanFeed(const Soldier& soldier, const Weapon* weapon) {
    return weapon != nullptr && (weapon->rounds > 0 || soldier.UsableRounds(*weapon) > 0);
}

// An order at the removed unit passes to its successor; without one it
// becomes the given type.
void PassOn(FireOrder& order, const Unit* removed, Team* successor, std::int32_t without) {
    // Orders of other types, or at other units, stay as they are.
    if (order.type != FireOrder::kTargetUnit || order.unit != removed) return;
    if (successor != nullptr) {
        order.TargetUnit(successor, successor->Id());
        return;
    }
    // The whole order is reset before the type is set, so no pointer to the removed unit stays in
    // it.
    order = FireOrder{};
    order.type = without;
}

}  // namespace

bool Unit::HasAmmunition(bool vehicle) {
    // For a crew the vehicle's stock decides alone; rounds the men carry do not count when it is
    // empty.
    if (const Vehicle* own = CrewedVehicle(*this)) return own->GetAmmoTotal() > 0;
    // With the flag set only a crewed vehicle can answer yes.
    if (vehicle) return false;
    AmmoStock stock;
    std::int32_t ordinary = 0;
    std::int32_t special = 0;
    GetAmmunition(stock, ordinary, special);
    return stock.TotalRounds() > 0;
}

// Stricter than HasAmmunition for men on foot: a round counts only if one of the soldier's two
// weapons can use it.
bool Unit::HasAmmoForWeapons() {
    if (const Vehicle* own = CrewedVehicle(*this)) return own->GetAmmoTotal() > 0;
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    for (const Soldier* soldier : living) {
        if (CanFeed(*soldier, soldier->weapons[0]) || CanFeed(*soldier, soldier->weapons[1])) return true;
    }
    return false;
}

void Unit::OnUnitReplaced(Unit* removed) {
    if (removed == nullptr) return;
    // Checks the current order and the whole route first, so that a successor is searched for only
    // when some order names the removed unit.
    const bool named = (fireOrder.type == FireOrder::kTargetUnit && fireOrder.unit == removed) ||
                       std::any_of(waypoints.begin(), waypoints.end(), [removed](const Waypoint& w) {
                           return w.fireOrder.type == FireOrder::kTargetUnit && w.fireOrder.unit == removed;
                       });
    if (!named) return;
    Team* successor = gBattle != nullptr ? gBattle->FindSuccessorTeam(removed) : nullptr;
    PassOn(fireOrder, removed, successor, FireOrder::kNone);
    // One successor serves the whole route. Without one, a waypoint's order takes type 0, while
    // the unit's current order takes kNone.
    for (Waypoint& waypoint : waypoints) PassOn(waypoint.fireOrder, removed, successor, 0);
}

void Unit::OnTeamRemoved(Team* team) { OnUnitReplaced(team); }

void Unit::OnSquadRemoved(Squad* squad) { OnUnitReplaced(squad); }

void Unit::ResetMembersFacing() {
    std::vector<Soldier*> members;
    // The flag asks for all members, so casualties are reset along with the living.
    GetSoldiers(members, true);
    for (Soldier* member : members) member->readyFlag = false;
}

void Unit::FaceNow(float newFacing) {
    // The unit is sent to the ground point of the location most of it holds, so it turns and
    // re-forms without going elsewhere.
    const MapLocation* location = GetMajorityLocation();
    if (location == nullptr) return;
    Vector3 point(0.0f, 0.0f, 0.0f);
    location->GroundPoint(point, nullptr);
    ExecuteMove(point, newFacing, false);
}

// The getter answers with the squad's setting when other is a team in a squad, so that is the
// value copied.
void Unit::CopyHatchesOpen(Unit& other) { crewsExposed = other.GetHatchesOpen(); }

void Unit::CopyPause(Unit& other) { pause = other.GetPause(); }

void Unit::CopyDeploy(const Unit& other) {
    // With a route, the setting that counts is the one at its last waypoint. It is read there from
    // other and written to the same place here; either side without waypoints uses its own toggle
    // instead.
    const bool deploy = other.waypoints.empty() ? other.deployToggle : other.waypoints.back().deploy;
    if (waypoints.empty()) {
        deployToggle = deploy;
    } else {
        waypoints.back().deploy = deploy;
    }
}

void Unit::CopyHide(const Unit& other) {
    const bool hide = other.waypoints.empty() ? other.hideToggle : other.waypoints.back().hide;
    if (waypoints.empty()) {
        // The immediate case goes through SetHide, whereas a waypoint only records the wish for
        // later.
        SetHide(hide);
    } else {
        waypoints.back().hide = hide;
    }
}
