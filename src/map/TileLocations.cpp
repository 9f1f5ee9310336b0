// The locations of the map's 8 m tiles: each tile's representative point and
// type from its ground and feature piece, the alternate location a feature
// may split off, rubble where a destroyed building covers the tile, and the
// tiles' reference heights.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "map/BattleMap.h"
#include "map/LinearFeatures.h"
#include "map/MapBuildWorkers.h"
#include "map/MapTile.h"
#include "map/PricedLinks.h"
#include "map/TerrainTypes.h"

namespace {

constexpr std::int32_t kTile = LocationGrid::kCellsPerTile;
// Maps of at least this many tiles find their tile heights on several threads.
constexpr std::size_t kThreadedTileHeights = 4096;
// Room kept beyond the tile locations for alternates and storeys, so the
// array rarely moves while the graph is built.
constexpr std::size_t kReservedLocations = 4000;
// A location turns to rubble when this share of its cells is rubble.
constexpr float kRubbleShare = 0.4f;

// The tile-local cell that shows pattern cell (px, py) under the tile's
// orientation (the cell whose pattern lookup lands there).
void TileCellOfPattern(const MapTile& tile, std::int32_t px, std::int32_t py, std::int32_t& cx,
                       std::int32_t& cy) {
    for (std::int32_t r = 0; r < kTile; ++r) {
        for (std::int32_t c = 0; c < kTile; ++c) {
            std::int32_t x = 0, y = 0;
            tile.PieceCell(kTile, c, r, false, x, y);
            if (x == px && y == py) {
                cx = c;
                cy = r;
                return;
            }
        }
    }
    cx = std::clamp(px, 0, kTile - 1);
    cy = std::clamp(py, 0, kTile - 1);
}

std::int32_t KnownType(std::int32_t type) { return IsTerrainType(type) ? type : 0; }

}  // namespace

std::uint32_t BattleMap::AddAlternateLocation(std::uint32_t tile, std::int32_t pointX, std::int32_t pointY) {
    std::vector<MapLocation>& all = locationGrid.locations;
    MapLocation alternate = all[tile];
    alternate.index = static_cast<std::uint32_t>(all.size());
    alternate.partner = static_cast<std::int32_t>(tile);
    alternate.pointX = pointX;
    alternate.pointY = pointY;
    alternate.linkCount = 0;
    for (LocationLink& link : alternate.links) link = LocationLink{};
    alternate.transient = nullptr;
    all.push_back(alternate);
    all[tile].partner = static_cast<std::int32_t>(alternate.index);
    return alternate.index;
}

void BattleMap::BuildTileLocations(const std::vector<MapTile>& tiles) {
    locationGrid.MakeTileLocations();
    std::vector<MapLocation>& all = locationGrid.locations;
    const std::size_t tileCount = all.size();
    all.reserve(tileCount + kReservedLocations);
    const MapTile newTile;

    for (std::size_t i = 0; i < tileCount; ++i) {
        const MapTile& tile = i < tiles.size() ? tiles[i] : newTile;
        const std::int32_t bx = static_cast<std::int32_t>(i % static_cast<std::size_t>(locationGrid.tilesPerRow));
        const std::int32_t by = static_cast<std::int32_t>(i / static_cast<std::size_t>(locationGrid.tilesPerRow));
        const std::int32_t ox = bx * kTile;
        const std::int32_t oy = by * kTile;
        const std::int32_t ownType = KnownType(tile.TerrainType());
        const std::uint32_t index = static_cast<std::uint32_t>(i);

        // Alternate flags come from this build only.
        for (std::int32_t r = 0; r < kTile; ++r) {
            for (std::int32_t c = 0; c < kTile; ++c) {
                if (MapCell* cell = CellAt(ox + c, oy + r)) cell->SetAlternate(false);
            }
        }

        if (tile.featurePiece != 0 && IsLinearFeature(tile.featurePiece)) {
            const LinearFeatureRow& row = kLinearFeatures[tile.featurePiece];
            std::int32_t cx = 0, cy = 0;
            TileCellOfPattern(tile, row.representativeCell[0], row.representativeCell[1], cx, cy);
            all[i].pointX = ox + cx;
            all[i].pointY = oy + cy;
            all[i].type = static_cast<std::uint8_t>(row.locationType == kTileOwnType ? ownType
                                                                                    : KnownType(row.locationType));
            if (row.alternate != 0) {
                TileCellOfPattern(tile, row.alternateCell[0], row.alternateCell[1], cx, cy);
                AddAlternateLocation(index, ox + cx, oy + cy);
                for (std::int32_t r = 0; r < kTile; ++r) {
                    for (std::int32_t c = 0; c < kTile; ++c) {
                        std::int32_t px = 0, py = 0;
                        tile.PieceCell(kTile, c, r, false, px, py);
                        if (row.alternateMask[py * kTile + px] == 0) continue;
                        if (MapCell* cell = CellAt(ox + c, oy + r)) cell->SetAlternate(true);
                    }
                }
            }
        } else {
            all[i].pointX = ox + 3;
            all[i].pointY = oy + 3;
            all[i].type = static_cast<std::uint8_t>(ownType);
        }

        if (tile.HasDestroyedPiece()) {
            // Each of the two locations counts its own cells.
            std::int32_t own[2] = {0, 0};
            std::int32_t rubble[2] = {0, 0};
            for (std::int32_t r = 0; r < kTile; ++r) {
                for (std::int32_t c = 0; c < kTile; ++c) {
                    const MapCell* cell = CellAt(ox + c, oy + r);
                    if (cell == nullptr) continue;
                    const std::int32_t side = cell->IsAlternate() ? 1 : 0;
                    ++own[side];
                    if (cell->terrain == kRubbleTerrainType) ++rubble[side];
                }
            }
            const auto turnsToRubble = [&](std::int32_t side) {
                return own[side] > 0 && static_cast<float>(rubble[side]) >= kRubbleShare * static_cast<float>(own[side]);
            };
            if (turnsToRubble(0)) all[i].type = kRubbleTerrainType;
            if (all[i].partner >= 0 && turnsToRubble(1)) {
                all[static_cast<std::size_t>(all[i].partner)].type = kRubbleTerrainType;
            }
        }
    }
    ComputeTileHeights();
}

void BattleMap::ComputeTileHeights() {
    // Each row of tiles reads only the heights and writes only its own
    // tiles' entries.
    const auto rows = [this](std::size_t begin, std::size_t end) {
        std::array<float, kTile * kTile> samples{};
        for (auto by = static_cast<std::int32_t>(begin); by < static_cast<std::int32_t>(end); ++by) {
            for (std::int32_t bx = 0; bx < locationGrid.tilesPerRow; ++bx) {
                std::size_t n = 0;
                for (std::int32_t r = 0; r < kTile; ++r) {
                    for (std::int32_t c = 0; c < kTile; ++c) samples[n++] = Sample(bx * kTile + c, by * kTile + r);
                }
                // The 49th lowest: a tile's height ignores its few highest cells.
                std::nth_element(samples.begin(), samples.begin() + 48, samples.end());
                locationGrid.tileHeights[static_cast<std::size_t>(bx) +
                                         static_cast<std::size_t>(by) *
                                             static_cast<std::size_t>(locationGrid.tilesPerRow)] = samples[48];
            }
        }
    };
    const auto tileRows = static_cast<std::size_t>(std::max(locationGrid.tilesPerColumn, 0));
    const std::size_t tiles = tileRows * static_cast<std::size_t>(std::max(locationGrid.tilesPerRow, 0));
    ForEachRange(tileRows, tiles >= kThreadedTileHeights ? LinkPricingThreads() : 1, rows);
}
