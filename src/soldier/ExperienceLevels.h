#pragma once
// The experience levels (kExperienceLevels, rows 0 least to 5 most
// experienced): the six temperament factors of a level by motivation 0 to
// 5, then 27 values numbered 0 to 26 by which every caller names a column.
// Columns 0, 1, 2, 11 and 19 are whole numbers (milliseconds or seconds);
// the others are factors.
#include <array>
#include <cstdint>

inline constexpr std::int32_t kExperienceLevelCount = 6;
inline constexpr std::int32_t kExperienceColumns = 27;

// The columns the weapons read: the aiming-time factor, the mortar laying
// time (ms) and the reload factor. The weapon notes name the aiming factor
// but not its column; column 9 (3.0 at level 0 to 0.5 at level 5, 1.0 at
// level 2) is the project's choice.
inline constexpr std::int32_t kAimFactorColumn = 9;
inline constexpr std::int32_t kMortarLayingColumn = 11;
inline constexpr std::int32_t kReloadFactorColumn = 13;
// The factor on the chance that a vehicle crew loses its nerve under its
// leader's experience (2.0 at level 0 to 0.33 at level 5).
inline constexpr std::int32_t kNerveFactorColumn = 22;

struct ExperienceLevel {
    std::int32_t level = 0;
    float temperament[6] = {};
    float values[kExperienceColumns] = {};
};
extern const std::array<ExperienceLevel, kExperienceLevelCount> kExperienceLevels;

// The level's row, held to 0..5.
const ExperienceLevel& ExperienceLevelAt(std::int32_t level);
// A column of the level's row (0 for a column outside 0..26).
float ExperienceValue(std::int32_t level, std::int32_t column);
