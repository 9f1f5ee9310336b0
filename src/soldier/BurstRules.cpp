/*
 * Turns a weapon class, a target class and a range into burst lengths and a burst count by
 * weighted rules. Each input becomes a row of set weights, the rule table sends their products to
 * output sets, and three means over those strengths give the answer. The rate curve stands apart
 * from this path.
 */
#include "soldier/BurstRules.h"

#include <algorithm>

#include "map/WeightedRules.h"

// Weapon classes 0 rifle, 1 automatic rifle, 2 marksman, 3 mounted or set-up
// weapon without a short load, 4 mounted with a short load, 5 mounted heavy;
// target classes 0 other, 1 soldier on foot, 2 vehicle or crew weapon.
constinit const std::array<int, kBurstWeaponClasses * kBurstTargetClasses * kBurstRangeSets> kBurstRules = {
    3, 3, 1, 1, 1,  //
    4, 4, 1, 1, 1,  //
    5, 4, 1, 1, 1,  //
    3, 3, 2, 1, 0,  //
    4, 3, 2, 1, 0,  //
    5, 4, 3, 1, 0,  //
    3, 3, 1, 0, 0,  //
    4, 3, 1, 0, 0,  //
    5, 4, 1, 0, 0,  //
    4, 4, 3, 3, 2,  //
    5, 5, 4, 3, 2,  //
    5, 5, 5, 4, 3,  //
    4, 3, 2, 2, 2,  //
    4, 3, 3, 2, 2,  //
    4, 4, 4, 3, 3,  //
    5, 5, 4, 4, 3,  //
    5, 5, 4, 4, 3,  //
    5, 5, 5, 4, 4,  //
};

constinit const std::array<float, kBurstOutputSets> kBurstMinimumRounds = {1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 3.0f};
constinit const std::array<float, kBurstOutputSets> kBurstMaximumRounds = {1.0f, 1.0f, 3.0f, 4.5f, 7.0f, 10.0f};
constinit const std::array<float, kBurstOutputSets> kBurstCounts = {1.0f, 1.5f, 2.0f, 3.0f, 3.5f, 4.0f};

namespace {

// Rising from a, 1 at b, falling to 0 at c.
float Triangle(float r, float a, float b, float c) {
    // Both outer ends give 0, and returning here keeps the two slopes below within 0 to 1.
    if (r <= a || r >= c) return 0.0f;
    if (r <= b) return (r - a) / (b - a);
    return 1.0f - (r - b) / (c - b);
}

}  // namespace

std::array<float, kBurstRangeSets> BurstRangeMemberships(float r) {
    std::array<float, kBurstRangeSets> m{};
    // Neighbouring sets overlap and need not add up to 1: at 100 m the weights are 0.3, 0.857,
    // 0.286, 0 and 0. No range is left without a set, since the first reaches 130, the third spans
    // 60 to 500 and the last begins at 300.
    m[0] = r <= 30.0f ? 1.0f : r < 130.0f ? 1.0f - (r - 30.0f) / 100.0f : 0.0f;
    m[1] = Triangle(r, 30.0f, 80.0f, 220.0f);
    m[2] = Triangle(r, 60.0f, 200.0f, 500.0f);
    m[3] = Triangle(r, 150.0f, 400.0f, 700.0f);
    m[4] = r >= 600.0f ? 1.0f : r > 300.0f ? (r - 300.0f) / 300.0f : 0.0f;
    return m;
}

float BurstRateFactor(float rate) {
    if (rate >= 850.0f) return 2.8f * rate / 850.0f;
    const double x = rate;
    // Nested evaluation in double, as the highest coefficients are tiny; at 850 it comes to about
    // 2.8, so the curve meets the straight line without a visible jump.
    const double t =
        ((((((1.9966917e-17 * x + -2.4861774e-14) * x + -6.0612734e-12) * x + 1.3117533e-08) * x + 3.898607e-07) * x +
          0.00015042254) *
             x +
         0.9994134);
    return static_cast<float>(t);
}

BurstRuleResult ApplyBurstRules(std::int32_t weaponClass, std::int32_t targetClass, float range) {
    std::array<float, kBurstWeaponClasses> weaponSets{};
    // Tested before the clamp, which would turn 6 into 5. For target class 0 at 20 m, class 1
    // gives output set 3 and class 3 gives set 4, half each: 1.5 to 5.75 rounds in 3.25 bursts.
    if (weaponClass == kBurstSplitClass) {
        weaponSets[1] = 0.5f;
        weaponSets[3] = 0.5f;
    } else {
        weaponSets[static_cast<std::size_t>(std::clamp(weaponClass, 0, kBurstWeaponClasses - 1))] = 1.0f;
    }
    std::array<float, kBurstTargetClasses> targetSets{};
    targetSets[static_cast<std::size_t>(std::clamp(targetClass, 0, kBurstTargetClasses - 1))] = 1.0f;
    const std::array<float, kBurstRangeSets> rangeSets = BurstRangeMemberships(range);
    std::array<float, kBurstOutputSets> strengths{};
    ScatterAddWeighted3(kBurstRules, weaponSets, targetSets, rangeSets, strengths);
    return {WeightedMean(strengths, kBurstMinimumRounds), WeightedMean(strengths, kBurstMaximumRounds),
            WeightedMean(strengths, kBurstCounts)};
}
