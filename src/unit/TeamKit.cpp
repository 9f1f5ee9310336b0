// What a team's men are picked for and how long they need: the member best
// placed for a task, the comrade who takes a fallen man's kit, and the time
// to place a breaching charge.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kUnsuitableTask = 99999;
// The charge: the longest time (s), a breacher's and anyone else's base
// time, and the experience column of the charge factor (1.7 at level 0 to
// 0.6 at level 5), raised to the exponent as an f32 gives it.
constexpr std::int32_t kLongestChargeTime = 600;
constexpr double kBreacherChargeTime = 15.0;
constexpr double kOtherChargeTime = 45.0;
constexpr std::int32_t kChargeFactorColumn = 10;
constexpr double kChargeExponent = static_cast<double>(1.7f);
constexpr float kChargeSuppressionFactor = 0.02f;

}  // namespace

Soldier* Team::FindNearestSoldier(Item* item, const Vector3& point, const Soldier* skip, float* cost) {
    Soldier* best = nullptr;
    std::int32_t bestCost = kUnsuitableTask;
    for (Soldier* member : members) {
        if (member == nullptr || member == skip) continue;
        Soldier::TaskResult result;
        member->RateForTask(item, &point, item != nullptr, result);
        if (result.cost < bestCost) {
            best = member;
            bestCost = result.cost;
        }
    }
    if (best != nullptr && cost != nullptr) *cost = static_cast<float>(bestCost);
    return best;
}

namespace {

// The weapon a fallen man passes on: his crew-served weapon, else his team
// weapon, else the one he carries; one that is set up stays where it stands.
Weapon* WeaponToPassOn(const Soldier& fallen) {
    if (Weapon* w = fallen.ReadyWeapon(); w != nullptr && !w->IsDeployed()) return w;
    if (Weapon* w = fallen.CrewWeapon(); w != nullptr && !w->IsDeployed()) return w;
    Weapon* w = fallen.AnyWeapon();
    return w != nullptr && !w->IsDeployed() ? w : nullptr;
}

}  // namespace

Soldier* Team::FindHeir(const Soldier& fallen) {
    return FindNearestSoldier(WeaponToPassOn(fallen), fallen.position, &fallen, nullptr);
}

void Team::OnMemberFalling(Soldier& fallen) {
    const Weapon* heavy = GetFirstReadyWeapon();
    const bool heavySetUp = heavy != nullptr && heavy->IsDeployed();
    if (!heavySetUp && fallen.ReadyWeapon() == nullptr && fallen.equipment.empty()) return;
    Soldier* heir = FindHeir(fallen);
    if (heir == nullptr) return;
    // With the heavy weapon set up the crew needs his rounds before all.
    fallen.TransferKit(*heir, heavySetUp);
    setUpWeaponWhenIdle = true;
}

std::int32_t Team::ChargeTime(bool useCharge) {
    // Only gear makes a charge: a member whose gear value is set (the
    // equipment count's gear entry).
    const bool anyGear = std::any_of(members.begin(), members.end(), [](const Soldier* member) {
        return member != nullptr && !member->casualty && member->gear.value != 0;
    });
    if (!anyGear) return 0;
    std::int32_t best = kLongestChargeTime;
    for (const Soldier* member : members) {
        if (member == nullptr || member->casualty) continue;
        const double base = GetSoldierRole(member->Role()).breaching ? kBreacherChargeTime : kOtherChargeTime;
        const double factor = static_cast<double>(ExperienceValue(member->experience, kChargeFactorColumn));
        best = std::min(best, static_cast<std::int32_t>(base * std::pow(factor, kChargeExponent)));
    }
    const auto time =
        static_cast<std::int32_t>(static_cast<float>(best) * (1.0f + kChargeSuppressionFactor * GetSuppression()));
    if (useCharge) {
        for (Soldier* member : members) {
            if (member != nullptr && member->gear.genericGrenades >= 1) {
                --member->gear.genericGrenades;
                break;
            }
        }
    }
    return time;
}
