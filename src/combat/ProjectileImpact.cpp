// The end of a round's flight: what its impact does (the burst of its
// filler and of the energy of a hard hit, a smoke screen), the teams told of
// the fire they took, and the round retired.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/SoundCues.h"
#include "combat/Explosion.h"
#include "combat/ImpactSmoke.h"
#include "combat/Projectile.h"
#include "combat/ProjectileEvents.h"
#include "map/BattleMap.h"
#include "soldier/Soldier.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

// Kilograms of explosive per kg of round and (m/s)^2 of impact speed.
constexpr float kChargePerKineticEnergy = 1.0841284e-7f;
constexpr float kShapedShare = 0.75f;
constexpr float kShapedWeightPerCharge = 1.0f / 0.4f;
constexpr float kBlastWeightPerCharge = 1.0f / 0.7f;
constexpr float kBlastOnWallShare = 1.25f;
constexpr float kBlastOnWallWeightPerCharge = 1.0f / 0.5f;
constexpr std::int32_t kShapedClass = 3;
constexpr std::int32_t kBlastClass = 4;
constexpr std::int32_t kEnclosedClass = 6;
constexpr std::int32_t kIlluminationClass = 8;
constexpr std::int32_t kSmokeTexture = 8;
constexpr std::int32_t kSlowDrift = 2;
constexpr std::int32_t kSlowestDrift = 4;
constexpr std::int32_t kNoSide = 2;

// The share of a hard hit's kinetic energy that counts as explosive, and
// the least such charge (kg) that counts, by what was struck.
struct KineticPart {
    float factor;
    float threshold;
};
KineticPart KineticPartOf(std::int32_t hitKind) {
    switch (hitKind) {
        case Projectile::kHitGround: return {0.15f, 0.001f};
        case Projectile::kHitWall: return {0.5f, 0.001f};
        case Projectile::kHitFoliage: return {0.7f, 0.0002f};
        default: return {0.0f, 0.0f};
    }
}

}  // namespace

Projectile::ImpactBurst Projectile::BurstOfImpact() const {
    const AmmoType& ammo = AmmoTypeAt(ammunition);
    const std::int32_t warheadClass = WarheadTypeAt(ammo.warhead).warheadClass;
    const bool wallHit = hitKind == kHitWall || hitKind == kHitInnerWall;
    const bool shaped = warheadClass == kShapedClass && !wallHit;
    const float mass = ammo.projectileMass;
    ImpactBurst burst;
    if (burstHeight == 0.0f && warheadClass != kShapedClass) {
        const KineticPart part = KineticPartOf(hitKind);
        const float speed = velocity.Length();
        const float e = mass * kChargePerKineticEnergy * speed * speed * part.factor;
        if (e > part.threshold) burst.kinetic = e;
    }
    float charge = inert ? 0.0f : ammo.fillerMass;
    if (shaped) charge *= kShapedShare;
    charge += extraCharge + burst.kinetic;
    if (!(charge > 0.0f)) return burst;
    float weight = mass;
    if (shaped) weight = std::min(weight, charge * kShapedWeightPerCharge);
    if (warheadClass == kBlastClass) {
        if (!wallHit) {
            weight = std::min(weight, charge * kBlastWeightPerCharge);
        } else {
            charge *= kBlastOnWallShare;
            weight = std::min(weight, charge * kBlastOnWallWeightPerCharge);
        }
    }
    burst.charge = charge;
    burst.weight = weight;
    return burst;
}

void Projectile::ProcessImpact() {
    if (pendingCue != 0) {
        PlaySoundCue(pendingCue, impactPoint, true, 0, false, kNoSide);
        pendingCue = 0;
    }
    if (pendingVelocity) {
        velocity = nextVelocity;
        pendingVelocity = false;
    }
    // A driver's end of a round that struck nothing of its own.
    if (pendingImpact && state == kFlying) {
        state = kImpact;
        impactPoint = position;
    }
    pendingImpact = false;
    // A finished round has had its impact: it does not burst twice.
    if (state == kFlying || finished) return;

    if (state == kImpact) {
        const ImpactBurst burst = BurstOfImpact();
        extraCharge += burst.kinetic;
        const WarheadType& warhead = WarheadTypeAt(AmmoTypeAt(ammunition).warhead);
        if (burst.charge > 0.0f) {
            Explosion(impactPoint, burst.weight, burst.charge, offMapRound, warhead.warheadClass == kEnclosedClass,
                      hitKind, kNoSide, 0, 0);
        }
        if (IsSmokeOrIllumination(warhead)) {
            SpawnImpactEffect(AmmoTypeAt(ammunition).projectileMass * warhead.fraction,
                              warhead.warheadClass == kIlluminationClass,
                              warhead.flag != 0 ? kSlowDrift : kSlowestDrift, kSmokeTexture, false, impactPoint);
        }
    }

    if (awaitingOwner && owner != nullptr) owner->awaitingImpact = false;
    NotifyImpact();
    finished = true;
    if (!endPosted) {
        PostProjectileEnd(*this);
        endPosted = true;
    }
    StretchToTail(nullptr);
}

void Projectile::NotifyImpact() {
    if (mortarRound || offMapRound || gBattle == nullptr) return;
    // The teams measure the round by its whole flight: the step's path
    // becomes the flight's for their threat tests, and is given back after,
    // so the tracer is still drawn along its last move.
    const Vector3 stepStart = previousPosition;
    const Vector3 stepEnd = position;
    previousPosition = origin;
    position = state == kImpact ? impactPoint : targetPoint;
    const float mass = AmmoTypeAt(ammunition).projectileMass;
    const float loudness = std::clamp(std::pow(std::max(mass, 0.0f), 0.44f) * 10.0f, 1.0f, 3.0f);
    const MapLocation* from = gBattleMap != nullptr ? gBattleMap->LocationAt(origin) : nullptr;
    gBattle->SpreadProjectileSuppression(this, loudness, from);
    previousPosition = stepStart;
    position = stepEnd;
}
