#pragma once
// The location graph's container: the locations (tile locations first, row
// by row, then alternate and storey locations) and one reference ground
// height per 8 m tile.
#include <cstdint>
#include <vector>

#include "map/MapLocation.h"

class BattleMap;

class LocationGrid {
public:
    static constexpr std::int32_t kCellsPerTile = 8;

    std::vector<MapLocation> locations;
    std::vector<float> tileHeights;  // tilesPerRow x tilesPerColumn, row by row
    BattleMap* map = nullptr;        // the owner
    std::int32_t tilesPerRow = 0;
    std::int32_t tilesPerColumn = 0;

    // Sizes the tile heights for the map's tiles (2 per block each way), all
    // 0, and drops every location.
    void Reset(BattleMap& owner, std::int32_t blocksX, std::int32_t blocksY);
    // The tile locations, tile (bx, by) at index by x tilesPerRow + bx.
    void MakeTileLocations();

    // The location of cell (x, y): x clamped to 0 .. width - 2 and y to 0 ..
    // height - 2, the tile location of (x div 8, y div 8), or its partner when
    // the cell's alternate flag is set. Null while the tile locations are
    // not made; a partner that names no location leaves the tile location.
    MapLocation* At(std::int32_t x, std::int32_t y);
    const MapLocation* At(std::int32_t x, std::int32_t y) const;
    // The location at a list index (stored by records and orders); null for
    // an index the list does not have.
    MapLocation* AtIndex(std::int32_t index);
};
