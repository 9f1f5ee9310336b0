// The ground texture of each cell, with the variants of the higher graphics
// qualities chosen per 2 m square.
#include <algorithm>
#include <cstdint>

#include "map/BattleMap.h"
#include "map/GroundTextures.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"

std::int32_t BattleMap::CellGroundTexture(std::int32_t x, std::int32_t y) {
    const MapCell* cell = CellAt(x, y);
    const std::int32_t type = cell != nullptr && IsTerrainType(cell->terrain) ? cell->terrain : 0;
    std::int32_t g = kTerrainTypes[type].groundTextureRow;
    if (!IsGroundTexture(g)) g = 0;
    const GroundTextureRow& row = GroundTexture(g);
    if (row.variantCount <= 0 || groundVariants <= 0) return g;
    const MapCellKey square{x / 2, y / 2};
    auto it = variantDraws.find(square);
    if (it == variantDraws.end()) {
        const std::int32_t high = RandomDraw();
        const std::int32_t low = RandomDraw();
        const std::int32_t r = (high << 15) | low;
        const auto d = static_cast<std::int32_t>(static_cast<double>(r) * 32767.0 / 1073741952.0);
        it = variantDraws.emplace(square, d).first;
    }
    return it->second % std::min(groundVariants, row.variantCount) + row.firstVariant;
}
