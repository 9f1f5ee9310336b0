// The battle's operations on vehicles, items and weapon mounts.
#include "battle/Battle.h"
#include "gfx/Segment.h"
#include "vehicle/Item.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

// Enters vehicles and items in their owning lists, switches weapon mounts between active and
// inactive, and grades what blocks a straight segment. The grading looks at active mounts only, so
// an inactive one never blocks.
void Battle::AddVehicle(Vehicle* vehicle) {
    lists.vehicles.AppendUnique(vehicle, &DestroyListed<Vehicle>);
}

void Battle::AddItem(Item* item) { lists.items.AppendUnique(item, &DestroyListed<Item>); }

void Battle::SetWeaponMountActive(bool active, WeaponMount* mount) {
    mount->active = active;
    MoveBetweenLists(active, mount, lists.activeMounts, lists.inactiveMounts);
}

std::int32_t Battle::PathBlockerClass(const Segment& segment) {
    std::int32_t found = 0;
    for (Vehicle* vehicle : lists.vehicles) {
        if (!vehicle->bounds.IntersectsSegment(segment) || !vehicle->IntersectsSegment(segment)) continue;
        if (vehicle->IsArmoured()) return 2;
        // The search goes on after an unarmoured hit, because an armoured vehicle later in the
        // list must still raise the answer from 1 to 2.
        found = 1;
    }
    if (found != 0) return found;
    for (WeaponMount* mount : lists.activeMounts) {
        const Weapon& weapon = mount->GetWeapon();
        if (weapon.Family() == CrewWeapon::kLauncher || weapon.Weight(false) < kHeavyGunKg) continue;
        if (mount->HitsSegment(segment)) return 1;
    }
    return 0;
}
