#pragma once
// Test helpers: a building's footprint painted on the map as building
// ground, as the map build leaves it, so that exits probe past it; and an
// 8 m house laid out on it with every wall of one layout.
#include <cstdint>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"

inline void PaintBuildingGround(BattleMap& map, const Building& b) {
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    b.FootprintCellBounds(x0, x1, y1, y0);
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            if (MapCell* cell = map.CellAt(x, y)) cell->terrain = kStoreyCellTerrainType;
        }
    }
}

// An 8 m house (type 1) with its south-west corner at (4 x, 4 y) m: the
// storeys and roof, every side but the roof level's of the layout, its
// bounds and its ground painted. False when the building refuses them.
inline bool MakeTestHouse(BattleMap& map, Building& b, std::int32_t x, std::int32_t y, std::int32_t storeys,
                          std::int32_t roof, std::int32_t layout) {
    if (!b.LayOutFootprint(1, x, y) || !b.MakeLevels(storeys, roof, false)) return false;
    b.RefreshBounds();
    for (BuildingStorey& s : b.storeys) {
        for (BuildingSide& side : s.sides) {
            if (side.layout != kRoofLevelLayout) side.layout = layout;
        }
    }
    PaintBuildingGround(map, b);
    return true;
}
