#pragma once
// The tree groups a map tile names (7 bits of the tile record, row 0 none):
// how many trees or bushes of which species the tile gets, the terrain type
// of the cell under each, and whether the first stands on the tile's centre.
// Rows 1 to 36 come in fours per species, in species order: 1 tree, 2 trees,
// 3 trees, and 1 tree with the centre flag.
#include <cstdint>

#include "map/MapTile.h"

struct TreeGroupRow {
    std::int32_t id;
    std::int32_t count;    // 1 to 3
    std::int32_t species;  // 0 to 5 trees "tree1".."tree6", 6 to 8 bushes "bush1".."bush3"
    std::int32_t terrainType;  // 13 under trees, 14 under bushes
    std::uint8_t centre;
};

extern const TreeGroupRow kTreeGroups[kTreeGroupCount];

constexpr bool IsTreeGroup(std::int32_t g) { return g >= 1 && g < kTreeGroupCount; }
