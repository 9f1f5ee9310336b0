// The battle map's everyday questions: where a point lies.
#include <algorithm>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/CellIndex.h"
#include "map/TerrainPatch.h"
#include "map/TerrainTypes.h"

namespace {
constexpr float kEdgeMargin = 0.001f;
}  // namespace

MapLocation* BattleMap::LocationAt(const Vector3& point) {
    Vector3 p = point;
    p.x = HoldIn(p.x, kEdgeMargin, std::max(kEdgeMargin, width - kEdgeMargin));
    p.y = HoldIn(p.y, kEdgeMargin, std::max(kEdgeMargin, height - kEdgeMargin));
    if (gBattleQueries != nullptr) {
        if (const Building* building = gBattleQueries->BuildingAt(p, true)) {
            if (MapLocation* storey = building->LocationAtHeight(p.z)) return storey;
        }
    }
    return locationGrid.At(CellOf(p.x), CellOf(p.y));
}

void BattleMap::SetGroundType(std::int32_t x, std::int32_t y, std::int32_t t) {
    MapCell* cell = CellAt(x, y);
    if (cell == nullptr || !IsTerrainType(t)) return;
    const std::int32_t column = std::clamp(x / kCellsPerBlock, 0, blocksX - 1);
    const std::int32_t row = std::clamp(y / kCellsPerBlock, 0, blocksY - 1);
    if (TerrainPatch* patch = PatchAt(column, row)) patch->near = 1;
    cell->terrain = static_cast<std::uint8_t>(t);
    if (coarseGrid) coarseGrid->Invalidate(x, y);
}
