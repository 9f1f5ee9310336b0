// Loading and unloading a weapon, and what its ammunition list and loaded
// round say of it. Every change of the load is posted as event 85 while the
// battle records events (not while an event is being applied: the applied
// event sets the fields itself).
#include "battle/GameTimer.h"
#include "turns/EventPosting.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/VehicleEvent.h"
#include "vehicle/Weapon.h"

namespace {

void PostLoad(const Weapon& weapon) {
    if (PostingVehicleEvents()) PostWeaponAmmoEvent(weapon.Id(), GameTimeNow());
}

}  // namespace

bool Weapon::LoadAmmo(std::int32_t row, std::int32_t count) {
    if (!IsAmmoTypeRow(row) || count < 0) return false;
    ammoRow = row > 0 ? row : -1;
    rounds = row > 0 ? count : 0;
    // The model of the round loaded before goes; the new row's is made
    // when it is first shown.
    projectileModel.reset();
    projectileShownAt = false;
    projectileShown = ShowsLoadedRound();
    PostLoad(*this);
    return true;
}

void Weapon::UnloadAmmo(std::int32_t& row, std::int32_t& count) {
    row = LoadedRow();
    count = row > 0 ? rounds : 0;
    ammoRow = -1;
    rounds = 0;
    projectileModel.reset();
    projectileShownAt = false;
    projectileShown = false;
    PostLoad(*this);
}

bool Weapon::ShowsLoadedRound() const {
    const std::int32_t row = LoadedRow();
    return row != 0 && ProjectileModelAt(AmmoTypeAt(row).projectileModel).shownLoaded != 0;
}

bool Weapon::HasSpecialRounds() const {
    const WeaponAmmoEntry* list = AmmoList();
    if (list == nullptr) return false;
    for (std::int32_t i = 0; i < kWeaponAmmoEntries && list[i].row != 0; ++i) {
        if (EffectOfAmmo(list[i].row).Special()) return true;
    }
    return false;
}
