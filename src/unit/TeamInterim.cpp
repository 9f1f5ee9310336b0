// The answers the team's status machine takes from its neighbours that have
// not joined yet: spot assignment, squad placement, the heavy weapon drills,
// the boarding check, sharing contacts, the fire target, the squad's
// member exchange and following a man to his firing spot.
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
constexpr std::int32_t kNoCrewPosition = 99;
// Within this distance of its leader a vehicle is boarded at once.
constexpr float kBoardingReach = 30.0f;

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

void Team::AssignSpots() {
    memberSpots.clear();
    std::int32_t index = !route.empty() ? route.back() : 0;
    if (route.empty() && !waypoints.empty() && waypoints.front().destinationIsLocation) {
        index = waypoints.front().destination;
    }
    const MapLocation* location = gBattleMap != nullptr ? gBattleMap->locationGrid.AtIndex(index) : nullptr;
    if (location == nullptr) return;
    Vector3 point(0.0f, 0.0f, 0.0f);
    location->GroundPoint(point, nullptr);
    TeamSpot spot;
    spot.x = static_cast<std::uint16_t>(std::max(0.0f, point.x));
    spot.y = static_cast<std::uint16_t>(std::max(0.0f, point.y));
    memberSpots.assign(members.size(), spot);
}

bool Team::ChooseSquadLocation(std::int32_t& /*destination*/, float /*facing*/, bool /*mateFree*/,
                               bool /*thirdTeam*/) {
    return false;
}

void Team::BeginSetUp() {
    OrderCrew(*this, kSetUpOrder);
    if (state == kSettingUpWeapon) weaponTimer.Start(1);
}

void Team::BeginPackUp() {
    OrderCrew(*this, kPackUpOrder);
    if (state == kPackingWeapon) weaponTimer.Start(1);
}

void Team::FinishPackUp(bool /*packed*/) {
    for (Soldier* member : members) {
        if (member != nullptr) member->SetCrewPosition(kNoCrewPosition);
    }
    SetState(kReadyStatus);
}

void Team::FollowToLocation(float /*face*/, std::int32_t /*locationIndex*/) {}

void Team::PackWeaponNow() {
    for (Waypoint& waypoint : waypoints) waypoint.deploy = true;
}

std::int32_t Team::CheckBoardingDestination(Vehicle* ride, std::int32_t& location) {
    if (ride == nullptr || !ride->CanBoardNow()) return 0;
    const Soldier* leader = GetSoldierLeader();
    if (leader == nullptr) return 0;
    const float dx = ride->position.x - leader->position.x;
    const float dy = ride->position.y - leader->position.y;
    if (dx * dx + dy * dy <= kBoardingReach * kBoardingReach) return 3;
    const MapLocation* near = gBattleMap != nullptr ? gBattleMap->LocationAt(ride->position) : nullptr;
    if (near == nullptr) return 0;
    location = static_cast<std::int32_t>(near->index);
    return 2;
}
