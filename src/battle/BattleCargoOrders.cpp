// Soldiers taking rounds and weapons out of a vehicle's cargo. The joiner
// acts first and reports the result, so that the host repeats exactly what
// happened there (the slots a taken weapon went to) instead of choosing
// again.
#include <algorithm>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/OrderMessage.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierItemEvents.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/Weapon.h"

namespace {

// How far from the vehicle (metres, across the ground) a soldier on foot
// may stand and still take from its cargo.
constexpr float kCargoReach = 10.0f;

std::int32_t IdOf(const Weapon* weapon) { return weapon != nullptr ? weapon->Id() : 0; }

// The joiner's slots hold the taken weapon: they are taken as they are.
bool SlotsHold(const Weapon* weapon, const Weapon* first, const Weapon* second, bool slotsGiven) {
    return slotsGiven && (first == weapon || second == weapon);
}

}  // namespace

bool Battle::ReachesCargo(const Soldier& soldier, const Vehicle& vehicle) {
    if (soldier.vehicle == &vehicle) return true;
    const float dx = soldier.position.x - vehicle.position.x;
    const float dy = soldier.position.y - vehicle.position.y;
    return dx * dx + dy * dy <= kCargoReach * kCargoReach;
}

bool Battle::WeaponTakeFits(const Soldier& soldier, const Weapon& weapon, const Weapon* first, const Weapon* second,
                            bool slotsGiven) {
    if (SlotsHold(&weapon, first, second, slotsGiven)) return true;
    return std::find(std::begin(soldier.weapons), std::end(soldier.weapons), nullptr) != std::end(soldier.weapons);
}

void Battle::TakeAmmoFromVehicle(Soldier* soldier, Vehicle* vehicle, std::int32_t type, std::int32_t rounds) {
    if (soldier == nullptr || vehicle == nullptr) return;
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(16);
        WriteOrderId(payload, soldier->Id());
        WriteOrderId(payload, vehicle->Id());
        payload.WriteI16(static_cast<std::int16_t>(type));
        payload.WriteI16(static_cast<std::int16_t>(rounds));
        ForwardOrder(kTakeAmmoMessage, payload, false);
    }
    // Only what the cargo held changes hands.
    soldier->AddAmmo(type, vehicle->RemoveCargoAmmo(type, rounds));
}

bool Battle::TakeWeaponFromVehicle(Soldier* soldier, Vehicle* vehicle, Weapon* weapon, Weapon* first, Weapon* second,
                                   bool slotsGiven) {
    if (soldier == nullptr || vehicle == nullptr || weapon == nullptr) return false;
    // A weapon nobody would hold stays in the cargo.
    if (!WeaponTakeFits(*soldier, *weapon, first, second, slotsGiven)) return false;
    if (SlotsHold(weapon, first, second, slotsGiven)) {
        Weapon* const next[3] = {first, second, soldier->weapons[2]};
        ExchangeWeaponSlots(*soldier, next);
    } else {
        // Neither given slot holds it (the joiner put it in his third): he
        // picks it up as the joiner did, so that nobody is left holding it.
        PickUpWeapon(*soldier, *weapon);
    }
    soldier->ClearTarget();
    vehicle->RemoveCargoItem(weapon);
    if (!ForwardsOrdersToHost()) return false;
    MemoryStream payload(16);
    WriteOrderId(payload, soldier->Id());
    WriteOrderId(payload, IdOf(soldier->weapons[0]));
    WriteOrderId(payload, IdOf(soldier->weapons[1]));
    WriteOrderId(payload, vehicle->Id());
    WriteOrderId(payload, weapon->Id());
    ForwardOrder(kTakeWeaponMessage, payload, true);
    return true;
}
