/*
 * Checks the movement class and both row numbers, then adds two table costs, with a blocking part
 * deciding the result before any sum is made.
 */
#include "map/CellMoveCost.h"

#include "map/CoverClasses.h"
#include "map/GridCostTables.h"
#include "map/MapCell.h"

std::int32_t TileMoveCost(const MapCell& cell, std::int32_t movementClass) {
    if (movementClass < 0 || movementClass >= kMovementClassCount) return kImpassableCost;
    if (!IsTerrainType(cell.terrain) || !IsCoverClass(cell.CoverClass())) return kImpassableCost;
    const std::int32_t terrain = kTerrainMoveCosts[cell.terrain][movementClass];
    const std::int32_t cover = kCoverClasses[cell.CoverClass()].stepCosts[movementClass];
    if (terrain >= kImpassableCost || cover >= kImpassableCost) return kImpassableCost;
    // This must come before the sum: 9999 + 200 would give 10199, neither prohibitive nor
    // impassable.
    if (terrain == kProhibitiveCost || cover == kProhibitiveCost) return kProhibitiveCost;
    const std::int64_t sum = std::int64_t(terrain) + cover;
    return sum >= kImpassableCost ? kImpassableCost : static_cast<std::int32_t>(sum);
}
