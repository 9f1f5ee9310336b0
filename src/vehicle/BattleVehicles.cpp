// The battle's operations on vehicles, items and weapon mounts.
#include "battle/Battle.h"
#include "vehicle/Item.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

// The list is handed the function that destroys a listed vehicle along with the pointer.
void Battle::AddVehicle(Vehicle* vehicle) { lists.vehicles.AppendUnique(vehicle, &DestroyListed<Vehicle>); }

void Battle::AddItem(Item* item) { lists.items.AppendUnique(item, &DestroyListed<Item>); }

namespace {

// A free function, so that its address can be stored in mountLocationNotice; it only forwards to
// the mount.
void TellMount(WeaponMount* mount, const Vector3& point, std::int32_t first, std::int32_t last, bool single,
               bool flag) {
    mount->OnLocationsRemoved(point, first, last, single, flag);
}

}  // namespace

void Battle::SetWeaponMountActive(bool active, WeaponMount* mount) {
    mountLocationNotice = &TellMount;
    // Flag and list move go together, so that a mount's flag agrees with the list holding it.
    mount->active = active;
    MoveBetweenLists(active, mount, lists.activeMounts, lists.inactiveMounts);
}
