// The fix-up of a target reference read from a record: its stored id to the
// unit, soldier, vehicle or crew-served weapon, here since the vehicles and
// mounts live in this folder.
#include "battle/IdRegistry.h"
#include "battle/TargetRef.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

void TargetRef::ResolveIds() {
    switch (kind) {
        case kUnit: unit = FindUnitById(storedId); break;
        case kSoldier: object = FindSoldierById(storedId); break;
        case kVehicle: object = FindVehicleById(storedId); break;
        case kCrewWeapon: object = FindWeaponMount(storedId); break;
        default: return;
    }
    storedId = 0;
}
