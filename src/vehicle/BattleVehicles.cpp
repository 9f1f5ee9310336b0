// The battle's operations on vehicles, items and weapon mounts.
#include "battle/Battle.h"
#include "vehicle/Item.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

void Battle::AddVehicle(Vehicle* vehicle) { lists.vehicles.AppendUnique(vehicle, &DestroyListed<Vehicle>); }

void Battle::AddItem(Item* item) { lists.items.AppendUnique(item, &DestroyListed<Item>); }

void Battle::SetWeaponMountActive(bool active, WeaponMount* mount) {
    MoveBetweenLists(active, mount, lists.activeMounts, lists.inactiveMounts);
}
