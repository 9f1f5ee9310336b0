// A soldier's unloaded rounds: what he picks up or is handed joins his
// ammunition stock, and the peer and the replay hear of it.
#include <algorithm>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "turns/GameEvent.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/VehicleEvent.h"
#include "vehicle/Weapon.h"

namespace {

// The peer and the replay follow his stock, except a soldier of the local
// side in network play, whose stock the peer does not follow.
void LogStockChange(const Soldier& soldier) {
    // Does nothing while events are not being posted. Without a host the event is still posted.
    // Only his id and the time are passed, and the callers here that alter the stock do so first.
    if (!PostingVehicleEvents()) return;
    BattleHost* host = GetBattleHost();
    if (host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork && soldier.side == host->LocalSide()) return;
    PostSoldierAmmoEvent(soldier.Id(), GameTimeNow());
}

}  // namespace

// The stock is created with the first rounds he receives, so a null stock means he has none. Zero
// or negative amounts are ignored and post no event.
void Soldier::AddAmmo(std::int32_t row, std::int32_t rounds) {
    if (rounds <= 0) return;
    if (ammoStock == nullptr) ammoStock = std::make_shared<AmmoStock>();
    ammoStock->Add(row, rounds);
    LogStockChange(*this);
}

void Soldier::LogAmmoStock() const { LogStockChange(*this); }

// On entry count is the number wanted, on return the number obtained. A named type is returned
// even when nothing was taken, so callers must test count, not the answer. For the default type
// the stock picks the first one the weapon can use.
std::int32_t Soldier::TakeAmmoForWeapon(std::int32_t type, const Weapon* weapon, std::int32_t& count) {
    std::int32_t answer = type;
    if (type != Weapon::kDefaultAmmo) {
        count = ammoStock != nullptr ? ammoStock->Take(type, count) : 0;
    } else if (weapon != nullptr && ammoStock != nullptr) {
        answer = ammoStock->FirstUsableType(*weapon, count);
    } else {
        count = 0;
        answer = 0;
    }
    if (count > 0) LogStockChange(*this);
    return answer;
}

// Each grenade counts as one round: 2 grenades, 1 special and 60 rounds give 63. Rounds loaded in
// his weapons are left out.
std::int32_t Soldier::GetAmmoTotal() const {
    const std::int32_t rounds = ammoStock != nullptr ? ammoStock->TotalRounds() : 0;
    return static_cast<std::int32_t>(grenades.size() + specialGrenades.size()) + rounds;
}

bool Soldier::UsesAmmo(std::int32_t type, std::int32_t& size) const {
    size = 0;
    bool uses = false;
    for (int slot = 0; slot < 2; ++slot) {
        const Weapon* w = weapons[slot];
        if (w == nullptr || w->AmmoIndex(type) < 0) continue;
        uses = true;
        // With both weapons taking the type, the larger magazine wins: 30 and 8 give 30. If
        // neither takes it, size stays 0.
        size = std::max(size, w->MagazineSize());
    }
    return uses;
}

bool Soldier::HasAmmoType(std::int32_t type) const { return ammoStock != nullptr && ammoStock->RoundsOf(type) > 0; }

void Soldier::CollectUsableAmmo(bool withLoaded, const Weapon& weapon, AmmoStock& stock) const {
    // An empty stock stands in for a missing one, so both cases run the same collection.
    static const AmmoStock kNone;
    (ammoStock != nullptr ? *ammoStock : kNone).CollectUsable(weapon, withLoaded, stock, true, false);
}

std::int32_t Soldier::UsableRounds(const Weapon& weapon) const {
    return ammoStock != nullptr ? ammoStock->UsableRounds(weapon) : 0;
}

// Overwrites the given stock with a copy of his own plus the rounds loaded in his weapons, except
// those belonging to a vehicle.
void Soldier::CollectAmmo(AmmoStock& stock) const {
    stock = ammoStock != nullptr ? *ammoStock : AmmoStock{};
    for (const Weapon* w : weapons) {
        if (w != nullptr && w->vehicle == nullptr && w->LoadedRow() != 0) stock.Add(w->LoadedRow(), w->rounds);
    }
}

// Asks what his team can gather for each weapon, and is true only if that includes smoke or
// illumination rounds. Without a team it is false, whatever he carries.
bool Soldier::HasAmmoForWeapons() const {
    if (team == nullptr) return false;
    for (const Weapon* weapon : {weapons[0], weapons[1]}) {
        if (weapon == nullptr) continue;
        AmmoStock gathered;
        team->GatherAmmunition(true, false, *weapon, gathered);
        if (gathered.HasSmokeOrIllumination()) return true;
    }
    return false;
}
