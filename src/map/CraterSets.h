#pragma once
// The crater sets a map tile may name: the craters blown into the tile when
// the battle starts, of sizes between the set's smallest and largest and in
// one of seven counts drawn per tile. Row 0 is no set.
#include <cstdint>

#include "map/MapTile.h"

struct CraterSetRow {
    std::int32_t id;  // equal to the row number
    float smallest;   // crater size, metres
    float largest;
    std::int32_t counts[7];
};

extern const CraterSetRow kCraterSets[kCraterSetCount];

constexpr bool IsCraterSet(std::int32_t set) { return set > 0 && set < kCraterSetCount; }
