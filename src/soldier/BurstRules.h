#pragma once
// The burst rules a soldier plans his fire by: memberships of the range to
// the target in five sets (very close, close, medium, far, very far), the
// output set (0 to 5) of every weapon class (6), target class (3) and range
// set, the minimum and maximum burst and number of bursts of each output
// set, and the rate curve that sets an automatic weapon's least burst.
#include <array>
#include <cstdint>

class Soldier;
class Weapon;

inline constexpr std::int32_t kBurstWeaponClasses = 6;
inline constexpr std::int32_t kBurstTargetClasses = 3;
inline constexpr std::int32_t kBurstRangeSets = 5;
inline constexpr std::int32_t kBurstOutputSets = 6;

// Row-major over weapon class, target class and range set (the last
// fastest), as the weighted rule tables take them (map/WeightedRules.h).
extern const std::array<int, kBurstWeaponClasses * kBurstTargetClasses * kBurstRangeSets> kBurstRules;

// By output set: the least and most rounds of a burst and the bursts.
extern const std::array<float, kBurstOutputSets> kBurstMinimumRounds;
extern const std::array<float, kBurstOutputSets> kBurstMaximumRounds;
extern const std::array<float, kBurstOutputSets> kBurstCounts;

// The memberships of a range (metres) in the five sets: very close 1 up to
// 30 m and 0 from 130; close (30, 80, 220), medium (60, 200, 500) and far
// (150, 400, 700) triangles; very far 0 up to 300 and 1 from 600.
std::array<float, kBurstRangeSets> BurstRangeMemberships(float r);

// The least burst of an automatic weapon by its rate (rounds per minute): a
// polynomial below 850 (about 1.0 at 0, 1.97 at 500, 2.8 at 850), 2.8 x
// rate / 850 from there.
float BurstRateFactor(float rate);

// The burst rule weapon class of the soldier's weapon: 4 mounted (on a
// vehicle or set up) with a load of 2 to 44, else 5 heavy or 3; 2 with a
// sight or in a marksman's hands; else by the default round's reach R and
// the load m: 0 below 350 m, 6 (half 1, half 3) from 75 rounds, 1 up to 30,
// 6 beyond 600 m, else 1 (soldier/SoldierBurstPlan.cpp).
std::int32_t BurstWeaponClass(const Soldier& soldier, const Weapon& weapon);
inline constexpr std::int32_t kBurstSplitClass = 6;

// The rules' answer for a weapon class (0 to 6), a target class (0 to 2)
// and a range: the least and most rounds of a burst and the bursts, each the
// mean of the output sets' values weighted by their strengths.
struct BurstRuleResult {
    float leastRounds = 1.0f;
    float mostRounds = 1.0f;
    float bursts = 1.0f;
};
BurstRuleResult ApplyBurstRules(std::int32_t weaponClass, std::int32_t targetClass, float range);
