#pragma once
// What a round is worth against a target: the value the weapons' choice of
// ammunition (Weapon::ChooseAmmo) compares between the rows of a weapon.
#include <cstdint>

struct AmmoType;

// The penetration law a value is judged by (combat/PenetrationModel.h's
// ComputePenetration; a test may give its own).
using PenetrationLaw = float (*)(bool random, float obliquity, float thickness, std::int32_t armourKind,
                                 std::int32_t hardness, const AmmoType& ammo, float speed, float range, bool inert);

// The armour a round in cover is judged against: kind 0, 200 mm, struck
// square at 150 m, hardness 300, without the model's draws.
inline constexpr float kCoverTestThickness = 200.0f;
inline constexpr float kCoverTestRange = 150.0f;
inline constexpr std::int32_t kCoverTestHardness = 300;

// The value of a round of the ammunition row against a target, arriving at
// arrivalSpeed (m/s): (filler mass + 0.2) x its warhead's effect in cover
// or in the open, halved for a round whose class has effect flag 4. In
// cover its penetration p against the test armour raises it: doubled at
// 300 mm or more, else times (p - 50) / 250 + 1 above 50 mm. In the open a
// warhead of lethality grade 2 takes 0.4 of it, above 2 0.1. 0 for a row
// that is no known round.
float RoundValue(std::int32_t row, bool inCover, float arrivalSpeed, PenetrationLaw penetration);
float RoundValue(std::int32_t row, bool inCover, float arrivalSpeed);
