/*
 * Holds the wind table, calmest row first, and clamps lookups: strength 7 reads row 4, strength -1
 * row 0.
 */
#include "combat/WindClasses.h"

#include <algorithm>

const std::array<WindClassRow, kWindClassCount> kWindClasses = {{
    {160, 1.0f, 11},
    {140, 0.85f, 9},
    {120, 0.7f, 7},
    {60, 0.35f, 4},
    {30, 0.15f, 2},
}};

const WindClassRow& WindClassAt(std::int32_t strength) {
    return kWindClasses[static_cast<std::size_t>(std::clamp(strength, 0, kWindClassCount - 1))];
}
