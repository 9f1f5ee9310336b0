// The ratio of a round's penetration to a vehicle plate and what passing it
// costs the round.
#include "vehicle/VehicleHitPenetration.h"

#include <algorithm>
#include <cmath>

#include "combat/PenetrationModel.h"
#include "combat/Projectile.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/VehicleHitRecord.h"
#include "vehicle/WarheadTypes.h"

namespace {

constexpr float kNoArmourRatio = 1000.0f;
constexpr float kVelocityExponent = 0.70710677f;
constexpr float kFuseShortedShare = 0.85f;
constexpr std::int32_t kBlastClass = 4;
// The stand-off of a spaced plate met squarely (mm).
constexpr float kSquareStandOff = 57.0f;

}  // namespace

std::int32_t RoundWarheadClass(const Projectile& round) {
    return WarheadTypeAt(AmmoTypeAt(round.ammunition).warhead).WarheadClass();
}

bool IsSmallExplosiveRound(const Projectile& round) {
    const AmmoType& ammo = AmmoTypeAt(round.ammunition);
    return ammo.fillerMass > 0.0f && PenetratorKindOf(WarheadTypeAt(ammo.warhead)).sizeClass < 2;
}

float PenetrationRatio(float thickness, bool spaced, float obliquity, bool fuseShorting, VehicleHitRecord& record) {
    // The negated test also catches NaN. It returns before the record or the round is touched, so
    // such a plate costs nothing.
    if (!(thickness > 0.0f)) return kNoArmourRatio;
    float r = record.penetration / thickness;
    const float e = (r - 1.0f) / r;
    Projectile* round = record.projectile;
    // A null round counts as class 0: the ratio is still worked out, but no velocity is changed.
    const std::int32_t warheadClass = round != nullptr ? RoundWarheadClass(*round) : 0;
    // These rounds lose energyFraction, which scales their penetration at the next plate, and keep
    // their velocity.
    if (warheadClass == kShapedChargeClass || warheadClass == kBlastClass) {
        // e is minus infinity for a penetration of 0, and max keeps 0.
        record.energyFraction *= std::max(e, 0.0f);
        if (spaced) record.energyFraction *= SpacedArmourResidual(obliquity);
        if (warheadClass == kShapedChargeClass && fuseShorting) record.energyFraction *= kFuseShortedShare;
    } else if (r >= 1.0f) {
        // Uses e from the uncapped r. With penetration 200 against 100 mm, r = 2, e = 0.5 and
        // about 0.61 of the speed is left; at r = 1 the round gets through but its velocity drops
        // to zero.
        if (round != nullptr) round->velocity *= std::pow(e, kVelocityExponent);
        r = std::min(r, kNoArmourRatio);
    }
    return r;
}

float SpacedArmourResidual(float obliquity) {
    const float c = std::cos(obliquity);
    // A grazing hit near pi/2 can give a zero or slightly negative cosine, which must not reach
    // the division.
    if (!(c > 0.0f)) return 0.0f;
    const float d = kSquareStandOff / c;
    // d is never below 57, so even a square hit keeps only about 0.43.
    if (d <= 60.96f) return 1.0f + d * (-6.150621e-05f * d - 0.006410755f);
    if (d <= 213.36f) {
        // At 60 degrees d = 114, which leaves about 0.26.
        return (((-1.104687e-09f * d + 7.416917e-07f) * d - 0.0001661339f) * d + 0.01255674f) * d + 0.07915135f;
    }
    if (d <= 259.08f) return -0.0004374453f * d + 0.2033333f;
    // Falls to nearly 0 at 1380, so the cut-off below makes no visible jump.
    if (d <= 1380.0f) return -7.953551e-05f * d + 0.1106061f;
    return 0.0f;
}
