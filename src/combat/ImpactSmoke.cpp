/*
 * Works out a smoke screen from the filler's weight and the wind, then lays it. PlanImpactSmoke is
 * pure arithmetic, while SpawnImpactEffect makes the random draws and creates every puff at once,
 * each with its own start delay.
 */
#include "combat/ImpactSmoke.h"

#include <algorithm>
#include <cmath>

#include "combat/SmokeEffect.h"
#include "combat/WindClasses.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "platform/Vector3.h"
#include "turns/MissionParameters.h"

namespace {
constexpr float kHeavyDensity = 1.5f;
// The burn curve for fillers above 1 kg peaks near 18.9 kg and falls after that; without this cap
// a heavier filler would burn for less time.
constexpr float kLongestBurnCharge = 19.0f;  // kg: heavier fillers burn no longer
constexpr float kHeavyBurn = 0.36f;
constexpr float kQuickBurn = 0.3f;
constexpr float kPuffLifeMsPerFactor = 1250.0f;
constexpr float kSizePerCharge = 30000000.0f;
constexpr float kHeavySize = 0.6f;
constexpr float kSpreadPerSize = 0.008f;
constexpr float kRisePerSize = 0.0025f;
constexpr float kHeavyRisePerSize = 0.0075f;
// Drift kind 0 puffs for this share of the time, at this share of the
// interval.
constexpr float kStillShare = 0.3f;
}  // namespace

ImpactSmokePlan PlanImpactSmoke(float charge, bool heavy, std::int32_t driftKind, bool quick,
                                std::int32_t windStrength, float smokeLifeFactor) {
    const WindClassRow& wind = WindClassAt(windStrength);
    ImpactSmokePlan plan;
    plan.density = std::min((heavy ? kHeavyDensity : 1.0f) * wind.densityFactor, 1.0f);
    const float a = charge;
    std::int32_t o = 0;
    if (a > 1.0f) {
        const float m = std::min(a, kLongestBurnCharge);
        // At 19 kg this gives 261 s. Just above 1 kg it gives 150 s, the same as the cubic below
        // gives at 1 kg, so the two curves meet.
        o = static_cast<std::int32_t>(m * (m * -0.3491f + 13.17f) + 137.2f);
    } else {
        o = static_cast<std::int32_t>(a * (a * (a * -191.57f + 240.89f) + 100.96f));
    }
    if (heavy) {
        o = static_cast<std::int32_t>(static_cast<float>(o) * kHeavyBurn);
    } else if (quick) {
        o = static_cast<std::int32_t>(static_cast<float>(o) * kQuickBurn);
    }
    // A negative charge makes the cubic negative; it counts as no burn.
    plan.durationS = std::max(o, 0);
    const float t = static_cast<float>(plan.durationS) * 1000.0f;
    plan.puffLifeMs = static_cast<std::int32_t>(smokeLifeFactor * static_cast<float>(wind.lifeFactor) * kPuffLifeMsPerFactor);
    // The same filler spread over a longer burn gives smaller puffs: 1 kg over 150000 ms gives
    // sqrt(200), about 14.1. Without burn time the size stays 0, which also avoids dividing by
    // zero.
    if (t > 0.0f && a > 0.0f) plan.size = (heavy ? kHeavySize : 1.0f) * std::sqrt(a * kSizePerCharge / t);
    plan.spread = plan.size * kSpreadPerSize;
    plan.rise = plan.size * (heavy ? kHeavyRisePerSize : kRisePerSize);
    const float d = driftKind != 0 ? 1.0f : kStillShare;
    // Total and interval shrink by the same share, so drift kind 0 lays about as many puffs, only
    // closer together.
    plan.totalMs = static_cast<std::int32_t>(t * d);
    plan.intervalMs = static_cast<std::int32_t>(static_cast<float>(wind.puffIntervalS) * 1000.0f * d);
    return plan;
}

void SpawnImpactEffect(float charge, bool heavy, std::int32_t driftKind, std::int32_t textureKind, bool quick,
                       const Vector3& point) {
    const ImpactSmokePlan plan = PlanImpactSmoke(charge, heavy, driftKind, quick, gMissionParameters.windStrength,
                                                 gMissionParameters.SmokeLifeFactor());
    // No time to burn (no filler) lays no screen; an interval of no time
    // would never end it.
    if (plan.totalMs <= 0 || plan.intervalMs <= 0) return;
    const float h = plan.spread;
    // The end is exclusive: 45000 ms at 3000 ms apart gives 15 puffs, the last at 42000.
    for (std::int32_t delay = 0; delay < plan.totalMs; delay += plan.intervalMs) {
        // Each draw has a statement of its own because C++ leaves the evaluation order of call
        // arguments open, and the sequence of draws must stay fixed.
        const float vz = RandomFactor(0.2f) * plan.rise;
        const float u1 = RandomUniform();
        const float u2 = RandomUniform();
        const Vector3 velocity(2.0f * h * u2 - h, 2.0f * h * u1 - h, vz);
        const float size = RandomFactor(0.3f) * plan.size;
        const float lifeFactor = RandomFactor(0.2f);
        const auto life = static_cast<std::int32_t>(lifeFactor * static_cast<float>(plan.puffLifeMs));
        new SmokeEffect(point, textureKind, life, size, driftKind, &velocity, plan.density, true,
                        quick ? 1 : 0, delay);
    }
}
