#pragma once
// One 1 m cell of the battle map (8 bytes): its terrain type and its class
// byte. Cell (i, j) is the square around the point (i, j) (CellOf in
// CellIndex.h); the cell grid has the terrain's sample dimensions.
//
// Class byte: bit 0 the alternate flag (the cell belongs to its tile's
// alternate location), bits 1-3 the obstacle distance (1 to 7 m to the
// nearest cell that some vehicle class cannot enter, 0 none that close),
// bits 4-6 the cover class (a row of kCoverClasses), bit 7 unused.
#include <cstdint>

#include "map/TerrainTypes.h"

struct MapCell {
    std::uint8_t terrain = kNewCellTerrainType;  // a row of kTerrainTypes
    std::uint8_t classBits = 0;
    std::uint8_t spare[6] = {0, 0, 0, 0, 0, 0};

    bool IsAlternate() const { return (classBits & 1u) != 0; }
    std::int32_t ObstacleDistance() const { return (classBits >> 1) & 7; }
    std::int32_t CoverClass() const { return (classBits >> 4) & 7; }

    void SetAlternate(bool on) { classBits = static_cast<std::uint8_t>((classBits & ~1u) | (on ? 1u : 0u)); }
    // Values are cut to their 3 bits.
    void SetObstacleDistance(std::int32_t d) {
        classBits = static_cast<std::uint8_t>((classBits & ~0x0Eu) | ((static_cast<std::uint32_t>(d) & 7u) << 1));
    }
    void SetCoverClass(std::int32_t c) {
        classBits = static_cast<std::uint8_t>((classBits & ~0x70u) | ((static_cast<std::uint32_t>(c) & 7u) << 4));
    }
};
static_assert(sizeof(MapCell) == 8);

// The class byte as saved map layers hold it: a bit group written most
// significant bit first, alternate flag (1 bit), obstacle distance (3 bits),
// cover class (3 bits) and one zero bit; alternate, obstacle 3 and cover 2
// give 0xB4.
constexpr std::uint8_t SavedClassByte(std::uint8_t classBits) {
    const std::uint32_t alternate = classBits & 1u;
    const std::uint32_t obstacle = (classBits >> 1) & 7u;
    const std::uint32_t cover = (classBits >> 4) & 7u;
    return static_cast<std::uint8_t>(alternate << 7 | obstacle << 4 | cover << 1);
}
constexpr std::uint8_t ClassBitsOfSavedByte(std::uint8_t saved) {
    const std::uint32_t alternate = saved >> 7;
    const std::uint32_t obstacle = (saved >> 4) & 7u;
    const std::uint32_t cover = (saved >> 1) & 7u;
    return static_cast<std::uint8_t>(alternate | obstacle << 1 | cover << 4);
}

// The 4-bit edge feature code of octant direction d (0 east, counter-
// clockwise) in a cell's edge word: a row of kConcealmentClasses, 0 none.
constexpr std::int32_t EdgeCodeOf(std::uint32_t word, std::int32_t d) {
    return d < 0 || d > 7 ? 0 : static_cast<std::int32_t>((word >> (4 * d)) & 15u);
}
constexpr std::uint32_t WithEdgeCode(std::uint32_t word, std::int32_t d, std::int32_t code) {
    if (d < 0 || d > 7) return word;
    const std::uint32_t shift = 4u * static_cast<std::uint32_t>(d);
    return (word & ~(15u << shift)) | ((static_cast<std::uint32_t>(code) & 15u) << shift);
}
