// What a soldier carries and what it gives him: the weight of his kit (which
// slows and tires him), the animation set his weapon and gear give him, and
// the rounds he takes from his own stock for a weapon.
#include <algorithm>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "platform/TimeCompare.h"
#include "soldier/BodyKits.h"
#include "soldier/SoldierActions.h"
#include "soldier/Soldier.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {
// The load a soldier carries without feeling it.
constexpr float kFreeLoadKg = 10.0f;
// The set a soldier at rest with his first gear piece takes, and the
// daylight above which he always does.
constexpr std::int32_t kAtRestGearSet = 48;
constexpr float kAtRestGearDaylight = 0.3f;
// How long a shot keeps its firer easy to see.
constexpr std::uint32_t kShotSignatureMs = 12000;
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
    total += gearFlags.Weight();
    total += gear.Weight();
    if (bodyKit >= 0 && bodyKit < kBodyKitCount) total += kBodyKits[bodyKit].weightKg;
    if (ammoStock != nullptr) total += ammoStock->ProjectileMass();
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

std::int32_t Soldier::WeaponAnimationSet(bool sight) const {
    if (vehicle != nullptr) return vehicle->PositionVisionKind(*this);
    const std::int32_t set = KitAnimationSet();
    const NightDevice& device = NightDeviceOfSet(set);
    if (sight && device.thermal != 0) return set;
    const bool atRest = IsSoldierAction(state) && kSoldierActions[state].atRest != 0;
    if (gear.flags[0] && atRest) {
        const float daylight = gBattle != nullptr ? gBattle->DaylightLevel() : 1.0f;
        if (daylight > kAtRestGearDaylight || device.id == 0) return kAtRestGearSet;
    }
    return set;
}

float Soldier::FiringSignature() const {
    if (lastFiredWeapon == nullptr) return 0.0f;
    if (TimeElapsed(GameTimeNow(), lastShotTime) >= kShotSignatureMs) return 0.0f;
    return lastFiredWeapon->FiringSignature();
}

std::int32_t Soldier::GearClass() const {
    std::int32_t best = 0;
    for (const Weapon* weapon : weapons) {
        if (weapon != nullptr) best = std::max(best, weapon->PriorityClass());
    }
    if (ammoStock != nullptr) best = std::max(best, ammoStock->HasCategorisedRounds());
    if (!equipmentItems.empty()) best = std::max(best, 3);
    if (!grenades.empty()) best = std::max(best, 1);
    if (!specialGrenades.empty()) best = std::max(best, 2);
    const std::array<bool, 4>& kit = gearFlags.flags;
    best = std::max(best, kit[0] || kit[1] || kit[2] ? 4 : kit[3] ? 3 : 0);
    const std::array<bool, 5>& carried = gear.flags;
    std::int32_t gearValue = 0;
    if (carried[3] || carried[4]) {
        gearValue = 6;
    } else if (gear.genericGrenades > 0) {
        gearValue = 4;
    } else if (carried[0]) {
        gearValue = 3;
    } else if (gear.value != 0 || carried[1]) {
        gearValue = 2;
    } else if (carried[2]) {
        gearValue = 1;
    }
    return std::max(best, gearValue);
}
