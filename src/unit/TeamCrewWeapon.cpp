// Who holds a team's crew-served weapon, and who works it.
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

// The crew positions of a weapon's holder: its holder's, or none yet.
constexpr std::int32_t kHolderPosition = 0;
constexpr std::int32_t kNoCrewPosition = 99;

}  // namespace

Soldier* Team::FindWeaponHolder(Weapon** weapon) const {
    if (weapon != nullptr) *weapon = nullptr;
    for (Soldier* member : members) {
        if (member == nullptr || member->casualty) continue;
        if (member->crewPosition != kHolderPosition && member->crewPosition != kNoCrewPosition) continue;
        Weapon* held = member->ReadyWeapon();
        if (held == nullptr || !held->IsCrewServed()) continue;
        if (weapon != nullptr) *weapon = held;
        return member;
    }
    return nullptr;
}

Soldier* Team::FindGunner() const {
    const Weapon* heavy = GetFirstReadyWeapon();
    if (heavy == nullptr) return nullptr;
    for (Soldier* member : members) {
        if (member != nullptr && member->IsCrewingWeapon(heavy)) return member;
    }
    return nullptr;
}
