// Whether a soldier's place in his team's weapon crew lets him act for
// himself, and whether he or his team can call fire support.
#include <cstdint>

#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kNoCrewPosition = 99;
constexpr std::int32_t kHolderPosition = 0;

}  // namespace

// False comes back in one case only: the team's weapon is deployed and this man's slot is not an
// operating one. With position 2 there and operating false, both results are false; with the
// weapon not deployed the return is true and lightWeapon tells whether support can be called.
bool Soldier::CheckCrewRole(bool* lightWeapon) {
    bool free = false;
    bool answer = true;
    // The holder skips all of this, so he gets true back and false through lightWeapon.
    if (crewPosition != kHolderPosition) {
        const Weapon* w = team != nullptr ? team->GetFirstReadyWeapon() : nullptr;
        if (w != nullptr && w->IsDeployed()) {
            if (crewPosition == kNoCrewPosition) {
                free = true;
            } else {
                free = w->CrewSlot(crewPosition).operating;
                answer = free;
            }
        } else {
            free = team != nullptr ? team->CanCallSupportFor(*this) : CanCallSupport();
        }
    }
    if (lightWeapon != nullptr) *lightWeapon = free;
    return answer;
}

bool Soldier::CanCallSupport() const {
    const SoldierRole& role = GetSoldierRole(Role());
    return role.artilleryControl || role.airSupport || role.artilleryObservation;
}

bool Soldier::IsSupportCapable() const {
    if (casualty || vehicle != nullptr) return false;
    const Weapon* primary = weapons[0];
    // A heavy weapon in slot 0 is enough; the role is asked only without one.
    if (primary != nullptr && primary->IsHeavyWeapon()) return true;
    return CanCallSupport();
}
