/*
 * Keeps one location per tile, row by row, and finds the one a cell belongs to. Reset has to run
 * before MakeTileLocations, which takes its tile counts from it. Lookups return pointers into the
 * list, so remaking or growing it invalidates them.
 */
#include "map/LocationGrid.h"

#include <algorithm>

#include "map/BattleMap.h"

void LocationGrid::Reset(BattleMap& owner, std::int32_t blocksX, std::int32_t blocksY) {
    map = &owner;
    // Each block is two tiles wide and high.
    tilesPerRow = 2 * blocksX;
    tilesPerColumn = 2 * blocksY;
    locations.clear();
    tileHeights.assign(static_cast<std::size_t>(tilesPerRow) * static_cast<std::size_t>(tilesPerColumn), 0.0f);
}

void LocationGrid::MakeTileLocations() {
    // Emptied first so that resize builds every entry anew and no partner survives from an earlier
    // build.
    locations.clear();
    locations.resize(static_cast<std::size_t>(tilesPerRow) * static_cast<std::size_t>(tilesPerColumn));
    for (std::int32_t by = 0; by < tilesPerColumn; ++by) {
        for (std::int32_t bx = 0; bx < tilesPerRow; ++bx) {
            const std::size_t i = static_cast<std::size_t>(bx) + static_cast<std::size_t>(by) * tilesPerRow;
            MapLocation& l = locations[i];
            l.index = static_cast<std::uint32_t>(i);
            l.blockX = static_cast<std::uint16_t>(bx);
            l.blockY = static_cast<std::uint16_t>(by);
            // The tile's middle cell: were a tile 8 cells wide, column 2 would give 20.
            l.pointX = bx * kCellsPerTile + kCellsPerTile / 2;
            l.pointY = by * kCellsPerTile + kCellsPerTile / 2;
        }
    }
}

const MapLocation* LocationGrid::At(std::int32_t x, std::int32_t y) const {
    if (map == nullptr) return nullptr;
    const std::int32_t width = map->cellGrid.width;
    const std::int32_t height = map->cellGrid.height;
    // Below 2 the upper limit of the clamps, width - 2 or height - 2, would be negative and lie
    // under the lower one.
    if (width < 2 || height < 2) return nullptr;
    // Held to the grid, so not negative: the tile and the cell are found by
    // unsigned division and the cell list is read in place (it is the one
    // CellAt reads, and the cell is inside it whenever the list is whole).
    const auto cx = static_cast<std::uint32_t>(std::clamp(x, 0, width - 2));
    const auto cy = static_cast<std::uint32_t>(std::clamp(y, 0, height - 2));
    const std::uint32_t tx = cx / kCellsPerTile;
    const std::size_t tile =
        static_cast<std::size_t>(tx) + static_cast<std::size_t>(cy / kCellsPerTile) * static_cast<std::size_t>(tilesPerRow);
    // The column is checked by itself, because one past the row's end would otherwise index a tile
    // of the next row.
    if (static_cast<std::int64_t>(tx) >= tilesPerRow || tile >= locations.size()) return nullptr;
    const MapLocation& own = locations[tile];
    // A partner is an index into the same list; one outside it falls back to the tile's own
    // location.
    if (!own.HasPartner() || static_cast<std::size_t>(own.partner) >= locations.size()) return &own;
    const std::size_t at = static_cast<std::size_t>(cx) + static_cast<std::size_t>(cy) * static_cast<std::size_t>(width);
    const MapCell* cell = at < map->cells.size() ? &map->cells[at] : nullptr;
    if (cell != nullptr && cell->IsAlternate()) return &locations[static_cast<std::size_t>(own.partner)];
    return &own;
}

// Shares the const lookup; casting const away is valid because this object is not const.
MapLocation* LocationGrid::At(std::int32_t x, std::int32_t y) {
    return const_cast<MapLocation*>(static_cast<const LocationGrid&>(*this).At(x, y));
}

MapLocation* LocationGrid::AtIndex(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= locations.size()) return nullptr;
    return &locations[static_cast<std::size_t>(index)];
}
