// What a team's men carry between them for a weapon or of an ammunition
// row, casualties included.
#include <algorithm>
#include <limits>

#include "soldier/Soldier.h"
#include "unit/Team.h"

std::int32_t Team::CountAmmunitionFor(const Weapon& weapon) const {
    std::int64_t rounds = 0;
    for (const Soldier* member : members) {
        if (member != nullptr) rounds += member->UsableRounds(weapon);
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(rounds, std::numeric_limits<std::int32_t>::max()));
}

bool Team::HasAmmoOfType(std::int32_t row) const {
    for (const Soldier* member : members) {
        if (member != nullptr && member->HasAmmoType(row)) return true;
    }
    return false;
}
