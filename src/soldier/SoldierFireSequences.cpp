// The fire sequences a soldier's fire start hands on to: aimed fire, the
// fire start of a man serving a vehicle position, and the start of lobbed
// fire with a mortar; and the trimming and clearing of his burst queue that
// his unit and his crew-served weapon's mount ask for.
#include <cmath>
#include <cstdint>

#include "battle/TargetRef.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kAimMortarClip = 8;
constexpr float kAimMortarBlendMs = 250.0f;
constexpr std::int32_t kMortarAimAction = 19;
// A good solution on a still target plans this many rounds and up to five
// more.
constexpr std::int32_t kLeastPlannedRounds = 4;
constexpr float kExtraRoundsSpread = 6.0f;

}  // namespace

void Soldier::StartAimedFire(bool redraw) {
    PlanBursts();
    Vector3 p;
    AimWeapon(true, redraw, &p);
    // A turn (or the mount's traverse) ends in the fire choice again.
    if (TurnToAimPoint()) return;
    RememberShot(p);
    StartAiming(true);
}

bool Soldier::StartPositionFire(bool redraw, float& bearing, std::int32_t& aimTime, bool& noAmmunition,
                                const TargetRef* target, std::int32_t ammunition, float score) {
    noAmmunition = false;
    if (target != nullptr) {
        fireTarget.target = *target;
        fireTarget.ammoType = ammunition;
        fireTarget.score = score;
        weaponChoice = 0;
    }
    if (!LoadChosenAmmunition()) {
        noAmmunition = true;
        return false;
    }
    Vector3 p;
    AimWeapon(true, redraw, &p);
    // The vehicle turns him or the weapon first.
    if (NeedsTurnToAimPoint(bearing)) return false;
    RememberShot(p);
    PlanBursts();
    aimTime = AimTime();
    return true;
}

void Soldier::StartIndirectFire(bool redraw) {
    Vector3 p;
    bool leadApplied = false;
    const bool ok = AimIndirect(redraw, p, leadApplied);
    // Nothing more while the mount turns or cannot bear.
    if (TraverseMount()) return;
    RememberShot(p);
    reAimFlag = !ok;
    std::int32_t n = 1;
    const Weapon* primary = weapons[0];
    if (ok && !leadApplied && primary != nullptr) {
        n = team != nullptr ? team->CountAmmunitionFor(*primary) : 0;
        const float u = RandomUniform();
        const auto k = static_cast<std::int32_t>(std::trunc(kExtraRoundsSpread * u));
        if (k + kLeastPlannedRounds < n) n = k + kLeastPlannedRounds;
    }
    // One round each.
    for (std::int32_t i = 0; i < n; ++i) burstQueue.push_back(0);
    PlayActionClip(kAimMortarClip, kAimMortarBlendMs);
    SetAction(kMortarAimAction);
    actionTimer.Start(AimTime());
}

void Soldier::TrimBurstQueue() {
    if (burstQueue.size() >= 2) burstQueue.resize(1);
}

void Soldier::ClearTargetIfNoBursts() {
    if (burstQueue.empty()) fireTarget.target.kind = TargetRef::kNone;
}
