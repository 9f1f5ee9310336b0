/*
 * Estimates where rounds fall by asking a firing curve for elevations and flight times.
 * RangeErrorOfElevation searches the curve for a distance, while HitProbability turns the target's
 * size into angular windows and weighs the shares DispersionShare gives for them.
 */
#include "combat/HitProbability.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "combat/FiringCurve.h"

namespace {

constexpr float kFirstRangeStep = 30.0f;
constexpr float kStillStep = 15.0f;
constexpr float kElevationShare = 0.3756f;
constexpr float kUnchanged = 1e-05f;
constexpr int kRangeTries = 3;
constexpr float kMortarRangePerRadian = 477.7632f;
constexpr float kSmallestTarget = 0.01f;  // m
constexpr float kTallestTarget = 100.0f;  // m
constexpr float kTwiceHalfGravity = 9.8f;  // 4.9 x 2

// The share of a window (rad) under a dispersion. A weapon without
// dispersion puts every round inside any open window.
float Share(float window, float dispersion) {
    if (!(dispersion > 0.0f)) return window > 0.0f ? 1.0f : 0.0f;
    return DispersionShare(window / dispersion);
}

}  // namespace

float RangeErrorOfElevation(float range, float height, float angularError, const FiringCurve& curve) {
    float delta = kFirstRangeStep;
    const float target = kElevationShare * angularError;
    float e0 = 0.0f;
    if (!curve.Solve(range, height, &e0, nullptr, nullptr, nullptr)) return kFirstRangeStep;
    // Each try scales the step by wanted over found change: with 0.00075 rad wanted and 0.0005
    // found at 30 m, the next step is 45 m. The factor is capped at 2, so three tries reach 240 m
    // at most. A point out of reach keeps the step found so far.
    for (int i = 0; i < kRangeTries; ++i) {
        float e1 = 0.0f;
        if (!curve.Solve(range + delta, height, &e1, nullptr, nullptr, nullptr)) break;
        const float diff = std::fabs(e1 - e0);
        if (diff < kUnchanged) {
            delta += kStillStep;
        } else {
            delta *= std::min(target / diff, 2.0f);
        }
    }
    return delta;
}

float IndirectRangeError(float angularDispersion) { return kMortarRangePerRadian * angularDispersion; }

float DispersionShare(float a) {
    if (a <= 0.0f) return 0.0f;
    if (a >= 1.0f) return 1.0f;
    return a * (((((-59.243595f * a + 180.94966f) * a - 201.19165f) * a + 95.226616f) * a - 16.164227f) * a +
                1.4191712f);
}

float HitProbability(float range, float aimOffset, float targetWidth, float targetHeight, float angularDispersion,
                     const FiringCurve& curve) {
    // The aim offset is taken over the range: none at the muzzle.
    if (!(range > 0.0f)) return 0.0f;
    float elevation = 0.0f;
    std::uint32_t flightMs = 0;
    if (!curve.Solve(range, 0.0f, &elevation, &flightMs, nullptr, nullptr)) return 0.0f;
    const float w = std::max(targetWidth, kSmallestTarget);
    // The floor also lets the recursion below end: a height of 0 would stay 0 however often it is
    // multiplied by 4.
    const float h = std::max(targetHeight, kSmallestTarget);
    // A round is in flight for at least its first 1 ms step.
    const float ts = static_cast<float>(std::max<std::uint32_t>(flightMs, 1)) / 1000.0f;
    const float v = h / (kTwiceHalfGravity * ts * ts) - aimOffset / range;
    if (v <= 0.0f) {
        if (h > kTallestTarget) return 0.0f;
        // A 2 m target is retried at 8, 32 and 128 m, each level dividing by 4.
        return HitProbability(range, aimOffset, w, 4.0f * h, angularDispersion, curve) / 4.0f;
    }
    const float q = elevation * v;
    const float p = std::atan2(0.5f * w, range);
    const float d = angularDispersion;
    // The factors are one over the sine and cosine of 30, 45 and 60 degrees, so each min takes the
    // nearer window edge along that slant. The weights add up to 1.
    return 0.125f * Share(q, d) + 0.125f * Share(p, d) +
           0.25f * std::min(Share(2.0f * q, d), Share(1.1547005f * p, d)) +
           0.25f * std::min(Share(1.4142135f * q, d), Share(1.4142135f * p, d)) +
           0.25f * std::min(Share(1.1547005f * q, d), Share(2.0f * p, d));
}
