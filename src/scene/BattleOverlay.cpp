// The map area overlay: the terrain's tint shows the mission's objective
// areas the local player knows of, his side's zones and the three highlighted
// locations, darkened by ground type. Painting multiplies the tint, so areas
// that overlap mix; the 16 m blocks painted are then refreshed.
//
// Objective areas and zones come from scenario files: their tiles are clipped
// to the map, so a tile off the map paints nothing and nothing is written
// past the tint.
#include <algorithm>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "map/BattleMap.h"
#include "map/LocationGrid.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "turns/MissionParameters.h"

namespace {

struct Tint {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

constexpr Tint kLocalObjectiveTint{152, 255, 153};
constexpr Tint kOtherObjectiveTint{255, 255, 50};
// Zones 1 to 6 (1 to 3 are side 0's, 4 to 6 side 1's).
constexpr Tint kZoneTints[6] = {{145, 180, 255}, {180, 210, 255}, {150, 214, 255},
                                {255, 170, 170}, {255, 193, 223}, {255, 191, 174}};
constexpr Tint kHighlightTints[3] = {{255, 238, 129}, {255, 203, 182}, {255, 196, 210}};

constexpr std::int32_t kTileCells = 8;
// A block of the overlay is 2 x 2 tiles, one 16 m terrain patch.
constexpr std::int32_t kBlockCells = 16;
// Refresh levels: a block with few painted tiles, or a forced flush, takes
// the finer level; one painted widely the cheaper.
constexpr std::int32_t kFineRefresh = 4;
constexpr std::int32_t kCoarseRefresh = 1;
constexpr std::int32_t kFewTiles = 4;

std::int32_t MapCellsX(const BattleMap& map) { return static_cast<std::int32_t>(map.width); }
std::int32_t MapCellsY(const BattleMap& map) { return static_cast<std::int32_t>(map.height); }

// The darkening of each terrain type: none of the project's ground types
// darkens the overlay.
std::uint8_t NoDarkening(std::int32_t /*terrainType*/) { return 0; }

bool AreaDisplayOn() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->CurrentPreferences().toggleJ : gBattle->viewSettings.toggleJ;
}

}  // namespace

namespace {

// Every cell from the last row to the first, the last column to the first:
// each channel less the darkening of its ground, down to black.
void DarkenOverlay(BattleMap& map, Battle::OverlayDarkening darkening) {
    const std::int32_t cellsX = MapCellsX(map);
    const std::int32_t cellsY = MapCellsY(map);
    for (std::int32_t y = cellsY - 1; y >= 0; --y) {
        for (std::int32_t x = cellsX - 1; x >= 0; --x) {
            const MapCell* cell = map.CellAt(x, y);
            if (cell == nullptr) continue;
            const std::int32_t d = darkening(cell->terrain);
            if (d == 0) continue;
            const std::size_t at = (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * map.samplesX) * 3;
            if (at + 2 >= map.tint.size()) continue;
            for (std::size_t c = 0; c < 3; ++c) {
                map.tint[at + c] = static_cast<std::uint8_t>(std::max(map.tint[at + c] - d, 0));
            }
        }
    }
}

}  // namespace

void Battle::PaintTile(std::int32_t tileX, std::int32_t tileY, BattleMap& terrain, std::uint8_t red,
                       std::uint8_t green, std::uint8_t blue, OverlayBlocks& blocks, const MapLocation* location,
                       std::int32_t border) {
    const std::int32_t cellsX = std::min(MapCellsX(terrain), terrain.samplesX);
    const std::int32_t cellsY = std::min(MapCellsY(terrain), terrain.samplesY);
    if (tileX < 0 || tileY < 0 || tileX >= (cellsX + kTileCells - 1) / kTileCells ||
        tileY >= (cellsY + kTileCells - 1) / kTileCells) {
        return;
    }
    const std::uint8_t multipliers[3] = {red, green, blue};
    const std::int32_t x0 = tileX * kTileCells;
    const std::int32_t y0 = tileY * kTileCells;
    const std::int32_t xEnd = std::min(x0 + kTileCells - border, cellsX);
    for (std::int32_t y = std::min(y0 + kTileCells - 1 - border, cellsY - 1); y >= y0; --y) {
        for (std::int32_t x = x0; x < xEnd; ++x) {
            if (location != nullptr && terrain.locationGrid.At(x, y) != location) continue;
            const std::size_t at = (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * terrain.samplesX) * 3;
            if (at + 2 >= terrain.tint.size()) continue;
            for (std::size_t c = 0; c < 3; ++c) {
                terrain.tint[at + c] = static_cast<std::uint8_t>(terrain.tint[at + c] * multipliers[c] / 255);
            }
        }
    }
    ++blocks[{tileX / 2, tileY / 2}];
}

void Battle::PaintLocation(const MapLocation* location, std::int32_t which, BattleMap& terrain, OverlayBlocks& blocks) {
    if (location == nullptr || which < 0 || which > 2) return;
    const Tint& tint = kHighlightTints[which];
    // A building's storey, or a location the map does not hold, tints its
    // whole tile: no cell names it.
    const bool wholeTile = location->IsStorey() || location->index >= terrain.locationGrid.locations.size() ||
                           &terrain.locationGrid.locations[location->index] != location;
    PaintTile(location->blockX, location->blockY, terrain, tint.red, tint.green, tint.blue, blocks,
              wholeTile ? nullptr : location, 1);
}

void Battle::FlushOverlayBlocks(BattleMap& terrain, OverlayBlocks& blocks, bool force) {
    for (const auto& [block, count] : blocks) {
        const std::int32_t level = count < kFewTiles || force ? kFineRefresh : kCoarseRefresh;
        terrain.MarkDetailAt(block.first * kBlockCells, block.second * kBlockCells, level);
    }
    blocks.clear();
}

void Battle::RefreshObjectiveMarkers() { RefreshObjectiveMarkers(&NoDarkening); }

void Battle::RefreshObjectiveMarkers(OverlayDarkening darkening) {
    if (!viewDirty || map == nullptr) return;
    BattleMap& terrain = *map;
    terrain.ResetDetailMarks();
    BattleHost* host = GetBattleHost();
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    OverlayBlocks blocks;

    if (AreaDisplayOn() || WorldMode() == 0) {
        for (std::int32_t side = 0; side < 2; ++side) {
            const Tint& tint = side == localSide ? kLocalObjectiveTint : kOtherObjectiveTint;
            for (std::int32_t i = MissionParameters::kTerrainObjectives - 1; i >= 0; --i) {
                const TerrainObjective& area = gMissionParameters.terrainObjectives[side][i];
                if (area.area.empty()) continue;
                if (area.kind == TerrainObjective::kReachKind && area.reached != 0) continue;
                const bool known = area.value == 2 || (area.value == 0 && side == localSide) ||
                                   (area.value == 1 && side != localSide);
                if (!known) continue;
                for (const auto& [x, y] : area.area) {
                    PaintTile(x, y, terrain, tint.red, tint.green, tint.blue, blocks, nullptr, 0);
                }
                FlushOverlayBlocks(terrain, blocks, false);
            }
        }
    }

    for (const auto& [code, zone] : terrain.zones) {
        if (code < 3 * localSide + 1 || code > 3 * localSide + 3) continue;
        const Tint& tint = kZoneTints[code - 1];
        for (const auto& [x, y] : zone.tiles) PaintTile(x, y, terrain, tint.red, tint.green, tint.blue, blocks, nullptr, 0);
        FlushOverlayBlocks(terrain, blocks, false);
    }

    for (std::int32_t which = 0; which < 3; ++which) PaintLocation(highlighted[which], which, terrain, blocks);
    FlushOverlayBlocks(terrain, blocks, true);

    DarkenOverlay(terrain, darkening);
    viewDirty = false;
}
