// What a soldier carries and what it gives him: the weight of his kit (which
// slows and tires him), the animation set his weapon and gear give him, and
// the rounds he takes from his own stock for a weapon.
#include <algorithm>

#include "soldier/BodyKits.h"
#include "soldier/Soldier.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/SightTables.h"
#include "vehicle/Weapon.h"

namespace {
// The load a soldier carries without feeling it.
constexpr float kFreeLoadKg = 10.0f;
}  // namespace

float Soldier::CarriedLoad(bool excess) const {
    float total = 0.0f;
    for (const Weapon* weapon : weapons) {
        if (weapon != nullptr && weapon->vehicle == nullptr && !weapon->IsDeployed()) total += weapon->Weight(true);
    }
    for (const ExplosiveItem* grenade : grenades) total += grenade->Weight(true);
    for (const ExplosiveItem* grenade : specialGrenades) total += grenade->Weight(true);
    if (heldItem != nullptr) total += heldItem->Weight(true);
    for (const EquipmentItem* item : equipmentItems) total += item->Weight(true);
    // (His gear records and loose rounds weigh nothing until their weights
    // join with the ammunition rows.)
    if (bodyKit >= 0 && bodyKit < kBodyKitCount) total += kBodyKits[bodyKit].weightKg;
    return excess ? std::max(total - kFreeLoadKg, 0.0f) : total;
}

std::int32_t Soldier::KitAnimationSet() const {
    if (weapons[0] != nullptr) {
        const std::int32_t set = weapons[0]->ViewDevice();
        if (set != kPlainViewDevice) return set;
    }
    const std::int32_t device = std::clamp(gear.value, 0, kNightDeviceCount - 1);
    return kNightDevices[device].animationSet;
}
