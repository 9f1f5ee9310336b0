#pragma once
// Test helper: a building's footprint painted on the map as building
// ground, as the map build leaves it, so that exits probe past it.
#include <cstdint>

#include "map/BattleMap.h"
#include "map/Building.h"

inline void PaintBuildingGround(BattleMap& map, const Building& b) {
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    b.FootprintCellBounds(x0, x1, y1, y0);
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            if (MapCell* cell = map.CellAt(x, y)) cell->terrain = kStoreyCellTerrainType;
        }
    }
}
