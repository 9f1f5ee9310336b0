#pragma once
// The building types: footprint and storey height of each kind of building
// a map structure names. Row 0 is empty; rows 1 to 13 are buildings, 10 to
// 13 the diagonal ones (turned by 45 degrees, sides of units x 4 m x 1.41421).
#include <cstdint>

struct BuildingTypeRow {
    std::int32_t type;
    std::uint8_t diagonal;
    std::int32_t flagB;  // not read by the building code
    std::int32_t flagC;  // not read by the building code
    std::int32_t turned;  // the same building turned by 90 degrees
    std::int32_t width;   // in 4 m units
    std::int32_t depth;   // in 4 m units
    float storeyHeight;
    std::int32_t margin;  // interior grid margin
};

constexpr std::int32_t kBuildingTypeCount = 14;
extern const BuildingTypeRow kBuildingTypes[kBuildingTypeCount];

// A type a structure may name: 1 to 13 (row 0 has no footprint).
constexpr bool IsBuildingType(std::int32_t type) { return type >= 1 && type < kBuildingTypeCount; }
