// Where a waypoint lies: at its point, its location, its building spot or
// the vehicle it names.
#include <cstddef>

#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/Vector3.h"
#include "vehicle/Vehicle.h"

bool Waypoint::GetPoint(bool useExplicit, Vector3& out, bool addHeight) const {
    if (useExplicit && hasExplicitPoint) {
        if (gBattleMap == nullptr) return false;
        // The height is looked up on each call, since the waypoint stores only x and y.
        out = Vector3(explicitX, explicitY, gBattleMap->HeightAt(explicitX, explicitY));
        return true;
    }
    if (destinationIsLocation) {
        // Read takes any destination number from the stream, so the index is checked here against
        // both ends of the map's list before it is used.
        if (gBattleMap == nullptr || destination < 0) return false;
        const auto& locations = gBattleMap->locationGrid.locations;
        if (static_cast<std::size_t>(destination) >= locations.size()) return false;
        locations[static_cast<std::size_t>(destination)].GroundPoint(out, nullptr);
        return true;
    }
    // Null also until ResolveIds has turned the stored id into a vehicle.
    if (vehicle == nullptr) return false;
    out = vehicle->Position();
    if (addHeight) out.z += vehicle->AimHeightFrom(nullptr, 0);
    return true;
}
