#pragma once
// The ground types a map tile names (6 bits of the tile record): each paints
// the tile's cells with one cell terrain type. The rows are the project's
// own set; the README's data section lists them.
#include <cstdint>

struct GroundTypeRow {
    std::uint8_t terrainType;  // a row of kTerrainTypes (a value above 58 reads as 0)
    const char* name;
};

constexpr std::int32_t kGroundTypeCount = 11;
extern const GroundTypeRow kGroundTypes[kGroundTypeCount];

constexpr bool IsGroundType(std::int32_t g) { return g >= 0 && g < kGroundTypeCount; }
