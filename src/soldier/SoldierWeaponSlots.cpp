// A soldier's three weapon slots after his weapons changed: the weapons that
// belong to a vehicle leave them, primary and secondary close up, and his
// fire target goes with the weapon he aimed.
#include <utility>

#include "soldier/Soldier.h"
#include "vehicle/Weapon.h"

void Soldier::SwapWeapons(bool resetTarget) {
    std::swap(weapons[0], weapons[1]);
    motionCommandRebuild = true;
    if (resetTarget) fireTarget.target = TargetRef();
}

Weapon* Soldier::DropVehicleWeapons() {
    for (Weapon*& slot : weapons) {
        if (slot != nullptr && slot->vehicle != nullptr) slot = nullptr;
    }
    return weapons[2];
}

void Soldier::NormaliseWeapons() {
    DropVehicleWeapons();
    if (weapons[0] == nullptr && weapons[1] != nullptr) SwapWeapons(true);
    if (weapons[1] == nullptr) std::swap(weapons[1], weapons[2]);
}

void Soldier::ClearTarget() {
    fireTarget.target = TargetRef();
    NormaliseWeapons();
}
