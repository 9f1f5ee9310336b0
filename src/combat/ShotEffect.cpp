// The expected effect of a burst (combat/ShotEffect.h).
#include "combat/ShotEffect.h"

#include <algorithm>
#include <cmath>

#include "combat/HitProbability.h"

namespace {

constexpr float kPi = 3.14159265f;

// Wraps an angle once into [-pi, pi].
float WrapOnce(float a) {
    // One turn suffices for the difference of two angles that each lie in [-pi, pi]: 3.0 minus
    // -3.0 is 6.0 and wraps to about -0.283.
    if (a > kPi) return a - 2.0f * kPi;
    if (a < -kPi) return a + 2.0f * kPi;
    return a;
}

}  // namespace

float PenetrationChance(float armour, float penetration, float calibre) {
    // Written as a negation so that an armour value that is no number also ends here.
    if (!(armour > 0.0f)) return 1.0f;
    const float c = std::clamp(calibre, 20.0f, 100.0f);
    // The ratio below which nothing penetrates falls with calibre, from 0.6 at 20 mm to 0.2 at 100
    // mm. At 40 mm it is 0.5, so 80 mm of penetration against 100 mm of armour gives 0.75 x 0.3 /
    // 0.5 = 0.45.
    const float k = 0.7f - 0.005f * c;
    const float r = penetration / armour;
    if (r <= k) return 0.0f;
    if (r < 1.0f) return 0.75f * (r - k) / (1.0f - k);
    if (r < 1.3f) return 0.75f + 0.25f * (r - 1.0f) / 0.3f;
    return 1.0f;
}

float AimedContactRadius(float distance) {
    if (distance >= 80.0f) return 3.0f;
    // At 40 m this gives 3 - 1.25 = 1.75 m.
    return 3.0f - 2.5f * (80.0f - distance) / 80.0f;
}

float AreaLethality(float missDistance, float filler) {
    // Without filler the round has no area effect at any miss distance (the
    // law itself would read 0 / 0 for a direct hit).
    if (!(filler > 0.0f)) return 0.0f;
    // A direct hit gives about 15. Distance counts relative to the root of the filler, so four
    // times the filler has the same lethality twice as far out.
    return 15.022f * std::pow(missDistance / std::sqrt(filler) + 1.0011f, -1.3456f);
}

bool EmplacementCoversFrom(float bearingToFiringPoint, float heading) {
    return std::fabs(WrapOnce(bearingToFiringPoint - heading)) <= 1.0472f;
}

float SustainedBurstEffect(float branchEffect, float sustainedRate, bool effectClassRound, bool armouredVehicle) {
    float e = branchEffect * sustainedRate;
    // The floor comes after the rate, so even a branch effect of 0 is raised to 2.0.
    if (effectClassRound && armouredVehicle && e < 2.0f) e = 2.0f;
    return e;
}

// Sight is first reduced by cover into v, which then weights an aimed effect, an area effect or
// the larger of both. Enemies near the aim point scale the result last, for soldiers only.
float SoldierTargetEffect(const SoldierShotFacts& f) {
    float v = f.sight;
    const bool soldier = !f.crewServed;
    // Cover.
    if (f.inVehicle) {
        if (f.inEmplacement) {
            if (!f.emplacementCovers) return 0.0f;
            v *= 0.03f;
        } else {
            v *= 0.05f;
        }
    } else {
        // Blast and fragments win back part of what concealment hides: full sight at concealment
        // 0.6 leaves 0.4, and warhead kind 3 in a building storey lifts that to 0.4 + 0.6 x 0.7 =
        // 0.82.
        v *= 1.0f - f.concealment;
        if (f.inBuildingStorey) {
            if (f.warheadKind == 3 || f.warheadKind == 4) v += (1.0f - v) * 0.7f;
            else if (f.warheadKind == 6) v += (1.0f - v) * 0.8f;
        }
        if (soldier && f.distance < 80.0f) {
            // Full closeness up to 25 m, fading to nothing at 80 m; 52.5 m gives 0.5.
            const float k = f.distance <= 25.0f ? 1.0f : (f.distance - 80.0f) / -55.0f;
            v += (1.0f - v) * 0.4f * k;
        }
    }
    // The effects below are already weighted by the sight: an aimed round's
    // kill chance against a soldier with a heavy round rises as he is seen
    // less, in such a way that chance x sight is 0.3 + 0.3 x sight (finite
    // also for a soldier not seen at all).
    float effect = 0.0f;
    float radius = 0.0f;
    float exponent = 0.0f;
    bool askStray = false;
    if (f.aimed) {
        if (!f.visible) v *= 0.65f;
        float chanceTimesSight;
        if (f.crewServed) chanceTimesSight = 0.2f * v;
        else if (f.heavyRound) chanceTimesSight = 0.3f + 0.3f * v;
        else chanceTimesSight = 0.6f * v;
        effect = f.aimedHitChance * chanceTimesSight;
        radius = AimedContactRadius(f.distance);
        exponent = 0.4f;
    }
    // A shot both aimed and direct keeps the larger effect, but its radius and exponent become
    // those of area fire whichever value wins.
    if (!f.aimed || f.direct) {
        float miss = f.missDistance;
        if (soldier) miss *= PostureMissFactor(f.posture);
        float filler = f.filler;
        if (f.warheadKind == 3 && !f.inBuildingStorey) filler *= 0.75f;
        float lethality = AreaLethality(miss, filler);
        if (f.warheadKind == 12 && soldier) lethality *= f.burstsAbove ? 1.5f : 0.85f;
        const float area = lethality * v;
        effect = f.aimed ? std::max(effect, area) : area;
        radius = 12.0f;
        exponent = 0.7f;
        askStray = true;
    }
    if (soldier) {
        bool stray = false;
        std::int32_t n = 1;
        if (f.countContacts) n = f.countContacts(radius, askStray ? &stray : nullptr);
        // Growth is less than proportional: four contacts multiply an area effect by about 2.64
        // and an aimed one by 1.74. A count below 1 is taken as 1, so it cannot wipe out the
        // effect.
        effect *= std::pow(static_cast<float>(std::max(n, 1)), exponent);
        if (stray) effect *= 0.25f;
    }
    return effect;
}

float VehicleHitChance(float distance, float aimError, float width, float height, float slope,
                       const FiringCurve& curve) {
    static constexpr float kShares[5] = {1.0f, 0.5f, 0.25f, 0.125f, 0.001f};
    float sum = 0.0f;
    // The divisor below must match the number of shares.
    for (float share : kShares) sum += HitProbability(distance, aimError * share, width, height, slope, curve);
    return sum / 5.0f;
}

float VehicleSecondaryEffect(float filler, float penetration, std::int32_t mobilityStatus) {
    float b = (std::sqrt(std::max(filler, 0.0f) * 4612.0f) * 2.0f + std::clamp(penetration - 12.0f, 0.0f, 100.0f)) *
              0.00015f;
    b = std::min(b, 0.2f);
    // The reduction follows the cap, so such a vehicle gets at most 0.06.
    if (mobilityStatus >= 2) b *= 0.3f;
    return b;
}

float PenetrationRatio(float penetration, float armour) {
    if (!(armour > 0.0f)) return 100.0f;
    return penetration / armour;
}

float VehicleHitEffect(float hitChance, float penetrationChance, float damage, float secondary) {
    // With hit chance 0.5, penetration chance 0.4, damage 0.8 and secondary 0.1 this is 0.5 x (0.1
    // + 0.4 x 0.7) = 0.19.
    return hitChance * (secondary + penetrationChance * (damage - secondary));
}

float MortarVehicleEffect(float missDistance, float filler, float blast, float weight, bool armoured,
                          bool armourKnown) {
    float result = 0.0f;
    if (!armoured || !armourKnown) {
        // A bomb that cannot miss has no near-miss share to give.
        if (missDistance > 0.0f) result += 1.0f / missDistance;
        if (!armoured) result += AreaLethality(missDistance, filler);
    }
    const float w = std::clamp(weight, 4.0f, 300.0f);
    result += std::min(blast * 0.0003f / std::sqrt(w / 30.0f), 0.2f);
    const float m = blast / (w * 79.7f);
    // The curve joins its two ends: about 0 at m = 0.5, 0.5 at m = 1 and 1 at m = 2.
    if (m > 2.0f) result += 1.0f;
    else if (m >= 0.5f) result += m * (1.5f - 0.3333f * m) - 0.6667f;
    return result;
}

// Sides of 100 and 20 give 80.
float LeanToThinSide(float thick, float thin) { return thick + (thin - thick) * 0.25f; }

float DamageEnergyShare(float ratio) {
    if (!(ratio > 0.0f)) return 0.2f;
    // The floor holds up to a ratio of 1.25; a ratio of 2 leaves 0.5.
    return std::max((ratio - 1.0f) / ratio, 0.2f);
}

float UnsteadyMissDistance(float mountedFactor, float sightFactor, float distance) {
    if (!(mountedFactor < 1.0f)) return 0.0f;
    const float loose = std::pow(1.0f - mountedFactor, 1.5f);
    // The allowance of 0.11 per metre absorbs small unsteadiness. Mounted factor 0.75 gives loose
    // = 0.125; with sight factor 4 at 100 m, about 16.7 - 11 = 5.7 m remain.
    return std::max(loose * sightFactor * distance * 0.3333f - 0.11f * distance, 0.0f);
}

float PostureMissFactor(std::int32_t posture) {
    if (posture == 1) return 1.333f;
    if (posture == 2) return 2.0f;
    return 1.0f;
}
