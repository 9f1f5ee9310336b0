// The rounds a team's members carry for a weapon, and the rounds it draws
// from them (and, in a squad, from the other teams).
#include <algorithm>
#include <limits>

#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// The ammunition rows a member may answer.
constexpr std::int32_t kFirstAmmoRow = 1;
constexpr std::int32_t kLastAmmoRow = 263;

}  // namespace

std::int32_t Team::CountAmmunitionFor(const Weapon& weapon) const {
    std::int64_t rounds = 0;
    for (const Soldier* member : members) {
        if (member != nullptr) rounds += member->UsableRounds(weapon);
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(rounds, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Team::DrawAmmunition(std::int32_t row, const Weapon* weapon, bool fromSquad, std::int32_t& count) {
    const std::int32_t wanted = count;
    std::int32_t left = wanted;
    std::int32_t answered = 0;
    for (Soldier* member : members) {
        if (left <= 0) break;
        if (member == nullptr || member->casualty) continue;
        std::int32_t given = left;
        const std::int32_t type = member->TakeAmmoForWeapon(row, weapon, given);
        left -= given;
        if (type >= kFirstAmmoRow && type <= kLastAmmoRow) answered = type;
    }
    if (left > 0 && fromSquad && squad != nullptr) {
        std::int32_t more = left;
        const std::int32_t type = squad->ShareAmmunition(row, weapon, more, this);
        left -= more;
        if (type != 0) answered = type;
    }
    count = wanted - left;
    return answered;
}
