// Who holds a team's crew-served weapon and who works it, the posture its
// crew takes, and the equipment its members lend it.
#include <cstdint>
#include <set>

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

std::int32_t Team::CrewPosture() const {
    constexpr std::int32_t kProne = 2;
    Soldier* holder = FindWeaponHolder();
    return holder != nullptr ? holder->ChoosePosture() : kProne;
}

void Team::AttachRequiredEquipment(const std::set<std::int32_t>& kinds, Weapon& weapon) {
    for (const std::int32_t kind : kinds) {
        for (Soldier* member : members) {
            if (member == nullptr) continue;
            if (EquipmentItem* piece = member->TakeEquipment(kind)) {
                weapon.Attach(piece);
                break;
            }
        }
    }
}
