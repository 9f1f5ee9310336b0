#pragma once
// Test helper: a flat map of dirt made ready for the queries of a battle
// (cells, tile locations and the coarse grid) and made the current map. The
// caller keeps the map and clears gBattleMap at its end.
#include <cstdint>
#include <memory>

#include "map/BattleMap.h"
#include "map/CoarseGrid.h"
#include "map/GridCostTables.h"
#include "platform/Random.h"

inline void PrepareFlatMap(BattleMap& map) {
    ResetRandom();
    BuildTerrainMoveCosts();
    map.AllocateCells(true);
    map.AllocateLocations();
    map.BuildTileLocations({});
    map.coarseGrid = std::make_unique<CoarseGrid>(map.width, map.height);
    gBattleMap = &map;
}

// Links every tile location of the map to its neighbours.
inline void LinkFlatMapTiles(BattleMap& map) {
    const auto tiles = static_cast<std::uint32_t>(map.locationGrid.tilesPerRow * map.locationGrid.tilesPerColumn);
    for (std::uint32_t i = 0; i < tiles; ++i) map.LinkTileNeighbours(i);
}
