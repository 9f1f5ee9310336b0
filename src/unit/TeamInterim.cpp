// The answers the team's status machine takes from its neighbours that have
// not joined yet: spot assignment, squad placement, sharing contacts, the
// fire target, the squad's member exchange and following a man to his
// firing spot.
#include <cmath>
#include <cstdint>

#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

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

void Team::FollowToLocation(float /*face*/, std::int32_t /*locationIndex*/) {}
