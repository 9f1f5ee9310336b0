// The answers the team's status machine takes from its neighbours that have
// not joined yet: the heavy weapon drills and the boarding check.
#include <cmath>
#include <cstdint>

#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kSetUpOrder = 16;
constexpr std::int32_t kPackUpOrder = 17;
// FinishPackUp gives this to the members, and the spot chooser in TeamSpots tests for the same
// number to tell free riflemen from crew, so the two constants must stay equal.
constexpr std::int32_t kNoCrewPosition = 99;
// Within this distance of its leader a vehicle is boarded at once.
constexpr float kBoardingReach = 30.0f;

// One order is copied to the members who are present and not casualties. If nobody can take it the
// team drops back to ready, since no man would carry out the drill; callers learn of this only
// through the state.
void OrderCrew(Team& team, std::int32_t kind) {
    Order order;
    order.kind = kind;
    order.issuer = team.Id();
    bool any = false;
    for (Soldier* member : team.members) {
        if (member == nullptr || member->casualty) continue;
        member->SetPendingOrder(order);
        any = true;
    }
    if (!any) team.SetState(Team::kReadyStatus);
}

}  // namespace

void Team::BeginSetUp() {
    OrderCrew(*this, kSetUpOrder);
    // The state is read after OrderCrew because that call may just have reset it to ready, and
    // then no timer must run.
    if (state == kSettingUpWeapon) weaponTimer.Start(1);
}

void Team::BeginPackUp() {
    OrderCrew(*this, kPackUpOrder);
    if (state == kPackingWeapon) weaponTimer.Start(1);
}

void Team::FinishPackUp(bool /*packed*/) {
    for (Soldier* member : members) {
        // Casualties lose their crew position too; unlike OrderCrew, this loop skips only empty
        // entries.
        if (member != nullptr) member->SetCrewPosition(kNoCrewPosition);
    }
    SetState(kReadyStatus);
}

void Team::PackWeaponNow() {
    for (Waypoint& waypoint : waypoints) waypoint.deploy = true;
}

// Returns 0 when boarding is impossible or the place is unknown, 3 when the leader is close
// enough, and 2 when the team must first go to the index written to location. For 0 and 3 location
// is left untouched.
std::int32_t Team::CheckBoardingDestination(Vehicle* ride, std::int32_t& location) {
    if (ride == nullptr || !ride->CanBoardNow()) return 0;
    const Soldier* leader = GetSoldierLeader();
    if (leader == nullptr) return 0;
    const float dx = ride->position.x - leader->position.x;
    const float dy = ride->position.y - leader->position.y;
    // Squares are compared, so no root is needed: dx 18 and dy 24 give 324 + 576 = 900, which is
    // exactly 30 squared and still counts as in reach.
    if (dx * dx + dy * dy <= kBoardingReach * kBoardingReach) return 3;
    const MapLocation* near = gBattleMap != nullptr ? gBattleMap->LocationAt(ride->position) : nullptr;
    if (near == nullptr) return 0;
    location = static_cast<std::int32_t>(near->index);
    return 2;
}
