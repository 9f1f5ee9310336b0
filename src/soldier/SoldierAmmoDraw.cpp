// Where a soldier's rounds come from when his weapon needs them: his reload
// partner (the gunner of an assembled crew-served weapon, the follower of
// a team weapon's carrier) or himself, each from his own stock first and
// then from his team and its squad.
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kNoCrewPosition = 99;
// The kind of crew spot whose post works the weapon for its holder.

}  // namespace

std::int32_t Soldier::TakeAmmoWithTeam(std::int32_t type, bool& flag, const Weapon* weapon, std::int32_t& count) {
    const std::int32_t wanted = count;
    const std::int32_t own = TakeAmmoForWeapon(type, weapon, count);
    if (count > 0) {
        flag = false;
        return own;
    }
    if (weapon != nullptr && weapon->IsCrewServed()) {
        flag = false;
    } else {
        flag = weapon == nullptr || !weapon->IsTeamWeapon();
    }
    count = wanted;
    if (team == nullptr) {
        count = 0;
        return own;
    }
    return team->DrawAmmunition(type, weapon, true, count);
}

std::int32_t Soldier::DrawAmmunition(std::int32_t type, std::int32_t& count, Soldier** supplier, bool* flag) {
    Soldier* partner = FindReloadPartner();
    Soldier* from = partner != nullptr ? partner : this;
    if (supplier != nullptr) *supplier = partner;
    bool fromTeam = false;
    const std::int32_t taken = from->TakeAmmoWithTeam(type, fromTeam, weapons[0], count);
    if (flag != nullptr) *flag = fromTeam;
    return taken;
}

Soldier* Soldier::FindReloadPartner() {
    const Weapon* w = weapons[0];
    if (w == nullptr || team == nullptr) return nullptr;
    if (w->IsCrewServed()) return w->IsAssembled() ? team->FindGunner() : nullptr;
    if (w->IsTeamWeapon()) return team->FindSoldierLinkedTo(this);
    return nullptr;
}

bool Soldier::IsCrewingWeapon(const Weapon* weapon) const {
    if (crewPosition == kNoCrewPosition || casualty || casualtyTime != 0) return false;
    if (weapon == nullptr && team != nullptr) weapon = team->GetFirstReadyWeapon();
    if (weapon == nullptr) return false;
    // A position past the end of the set operates nothing.
    return weapon->CrewSlot(crewPosition).operating;
}
