// The chosen ammunition as far as it stands until the reloading joins: it
// counts as at hand when his primary rides a vehicle or holds rounds.
#include "battle/TargetRef.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "vehicle/Weapon.h"

bool Soldier::LoadChosenAmmunition() {
    const Weapon* primary = weapons[0];
    return primary != nullptr && (primary->vehicle != nullptr || primary->LoadedRow() != 0);
}
