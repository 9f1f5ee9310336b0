// How a soldier is chosen for a team split off his squad: what his weapons
// and gear are worth to the new team, his role, ratings, team and wounds.
#include <algorithm>

#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Team.h"
#include "vehicle/Gun.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kLauncherCategory = 1;

// A hand gun of the ordinary kinds (not crew-served).
bool IsSmallArm(const Weapon& weapon) { return weapon.Category() == 0 && !weapon.IsCrewServed(); }

// The split value of the weapon's class row (the class table's figure after
// the calibre limits).
std::int32_t ClassSplitValue(const Weapon& weapon) {
    const auto* gun = dynamic_cast<const Gun*>(&weapon);
    return gun != nullptr ? kGunClasses[gun->GunClassRow()].rangeFigure : 0;
}

std::int32_t WeaponSplitWorth(const Weapon& weapon) {
    if (weapon.Category() == kLauncherCategory) return weapon.IsDisposable() ? 9000 : 15000;
    if (IsSmallArm(weapon)) return ClassSplitValue(weapon) / 2;
    return 0;
}

std::int32_t WeaponSplitValue(const Weapon& weapon, bool pair, std::int32_t& penalty) {
    if (pair) return WeaponSplitWorth(weapon);
    const std::int32_t value = IsSmallArm(weapon) ? ClassSplitValue(weapon) : 0;
    if (value <= 0) penalty += WeaponSplitWorth(weapon) / 100;
    return value;
}

}  // namespace

std::int32_t Soldier::SplitScore(bool pair, const Team* newTeam) const {
    const SoldierRole& row = GetSoldierRole(Role());
    std::int32_t score = 0;
    std::int32_t penalty = 0;
    for (const Weapon* weapon : {weapons[0], weapons[1]}) {
        if (weapon != nullptr) score = std::max(score, WeaponSplitValue(*weapon, pair, penalty));
    }
    score -= penalty;
    // What he does not carry leaves room for what the new team needs.
    if (!gearFlags.flags[0]) score += 1200;
    if (!gearFlags.flags[2]) score += 200;
    if (!gearFlags.flags[3]) score += 50;
    if (!gear.flags[1]) score += 50;
    if (!gear.flags[3]) score += 600;
    if (!gear.flags[4]) score += 1200;
    if (pair) {
        if (!gear.flags[2]) score += 50;
        score -= 50 * gear.genericGrenades;
        if (row.antitank) score += 3000;
        score += 200 * leadership;
    } else {
        if (gear.flags[2]) score += 100;
        score += 1500 * gear.genericGrenades;
    }
    if (row.marksman) score -= 2000;
    // A man of the team being formed stays in it rather than a comrade
    // moving over.
    if (newTeam != nullptr && newTeam->HasSoldier(this)) score += 300;
    score += 140 * experience + 130 * motivation + 250 * fitness;
    if (woundLevel == 0) score += 800;
    return score;
}
