#pragma once
// How the mission's wind strength (0 calm to 4 strong) treats smoke laid on
// the ground: how long its puffs last, how dense they are and how often a
// screen puts out a new one. A strength beyond the table reads its nearest
// row.
#include <array>
#include <cstdint>

struct WindClassRow {
    // Multiplies the weather's smoke factor into a puff's life (x 1250 ms).
    std::int32_t lifeFactor;
    float densityFactor;
    // Seconds between the puffs of a smoke screen.
    std::int32_t puffIntervalS;
};

inline constexpr std::int32_t kWindClassCount = 5;
extern const std::array<WindClassRow, kWindClassCount> kWindClasses;

// The row of a wind strength, held to 0 .. 4.
const WindClassRow& WindClassAt(std::int32_t strength);
