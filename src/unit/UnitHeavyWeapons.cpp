// A unit's crew-served weapons on the move: whether it hauls one, and
// leaving them behind when it runs.
#include <vector>

#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// A crew-served weapon packed up and moved by its crew: only such a weapon
// slows the unit, and only such a weapon is left behind by a unit that runs.
bool IsHauled(const Weapon* weapon) { return weapon != nullptr && weapon->IsCrewServed() && weapon->MountIsMoving(); }

}  // namespace

bool Unit::IsHaulingHeavyWeapon() {
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    for (const Soldier* soldier : living) {
        if (IsHauled(soldier->weapons[0]) || IsHauled(soldier->weapons[1])) return true;
    }
    return false;
}

void Unit::AbandonHeavyWeapons() {
    std::vector<Soldier*> members;
    GetSoldiers(members, true);
    for (Soldier* member : members) {
        for (Weapon* weapon : {member->weapons[0], member->weapons[1]}) {
            if (!IsHauled(weapon)) continue;
            weapon->GetMount()->state = WeaponMount::kAbandoned;
            member->ReleaseWeapon(weapon);
        }
    }
}
