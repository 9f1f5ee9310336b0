#pragma once
// Test helper: a flat map of dirt made ready for the queries of a battle
// (cells, tile locations and the coarse grid) and made the current map. The
// caller keeps the map and clears gBattleMap at its end.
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
