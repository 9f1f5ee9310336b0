#pragma once
// Cover classes: bits 4-6 of a map cell's class byte name a row. The step
// costs are added to the terrain cost of a cell for each movement class; other
// pieces name them kCoverClassMoveCosts.
#include <cstdint>

struct CoverClassRow {
    std::int32_t blocking;      // the cell is no standing position
    std::int32_t blockingKind;  // 2 for the class whose obstacle distance counts from 1
    std::int32_t stepCosts[7];  // movement classes 0 to 6
    std::int32_t laterInt;      // no map rule reads it
    float aiValue;              // read by the computer opponent
};

// The 3-bit field could name 8 rows; only 0 to 4 exist, and readers of
// outside cells check the field against this count.
constexpr std::int32_t kCoverClassCount = 5;
extern const CoverClassRow kCoverClasses[kCoverClassCount];

constexpr bool IsCoverClass(std::int32_t c) { return c >= 0 && c < kCoverClassCount; }
