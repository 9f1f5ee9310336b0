// The map build steps that turn the stored 8 m tiles into the terrain types
// of the 1 m cells and shape the height samples under them: tile
// coordinates, the tiles' ground with its blending, cliffs, building pieces
// and feature patterns, the smoothing of tile corners and the terrain types'
// height offsets.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "map/BattleMap.h"
#include "map/BlendPlanes.h"
#include "map/Building.h"
#include "map/DirectionOctants.h"
#include "map/EditorStructure.h"
#include "map/FootprintPieces.h"
#include "map/GroundCoverSetFlags.h"
#include "map/LinearFeatures.h"
#include "map/LoadProgress.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"

namespace {

constexpr std::int32_t kTileCells = 8;
constexpr std::int32_t kBlendPasses = 4;
// Tile centres are compared at eight samples' distance along an axis. The diagonal limit is this
// one times about 1.41421, because diagonal centres lie that much farther apart; change the two
// together.
constexpr float kCliffTileStep = 3.728f;
constexpr float kCliffTileDiagonalStep = 5.27219f;
constexpr float kNearCliffSlope = 0.577f;
constexpr float kFarCliffSlope = 0.839f;
constexpr float kDiagonalFactor = 1.41421f;
constexpr std::int32_t kCliffType = 44;
constexpr std::int32_t kCoveredCliffType = 45;
constexpr std::int32_t kStandingPieceType = 17;
constexpr std::int32_t kDestroyedPieceType = 15;
constexpr std::int32_t kFootprintType = 18;
// Both marks are negative so that they cannot be mistaken for a building's index, which starts at
// 0.
constexpr std::int32_t kNoBuilding = -1;
constexpr std::int32_t kSeveralBuildings = -2;

// A type outside the table reads row 0, so a stray terrain value in a cell does not index past the
// end.
const TerrainTypeRow& RowOf(std::int32_t type) { return kTerrainTypes[IsTerrainType(type) ? type : 0]; }

// A 30-bit value from two draws of the program's generator, the first the
// high part.
std::int32_t ThirtyBitDraw() {
    // The draws stand in two statements because the operands of a single | expression have no
    // fixed order of evaluation, and the same seed could then give different values. A high draw
    // of 1 and a low draw of 5 give 32768 + 5 = 32773.
    const std::int32_t high = RandomDraw();
    const std::int32_t low = RandomDraw();
    return (high << 15) | low;
}

}  // namespace

// Tiles are stored row by row with two to a block, so with blocksX = 3 a row holds 6 tiles and
// tile 14 gets column 2, row 2. The piece count is cleared here because RecordStructurePieces
// appends to it, and BuildZones later reads the coordinates, so this has to run before both.
void BattleMap::AssignTileCoordinates(std::vector<MapTile>& tiles) const {
    const std::int32_t perRow = 2 * blocksX;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        MapTile& t = tiles[i];
        t.column = static_cast<std::int32_t>(i % static_cast<std::size_t>(perRow));
        t.row = static_cast<std::int32_t>(i / static_cast<std::size_t>(perRow));
        t.recordedPieceCount = 0;
    }
}

void BattleMap::FillCellsFromTiles(const std::vector<MapTile>& tiles, std::int32_t blocksAcross,
                                   std::int32_t blocksDown) {
    const std::int32_t tilesX = 2 * blocksAcross;
    const std::int32_t tilesY = 2 * blocksDown;
    for (std::int32_t ty = 0; ty < tilesY; ++ty) {
        for (std::int32_t tx = 0; tx < tilesX; ++tx) {
            const std::size_t i = static_cast<std::size_t>(tx) + static_cast<std::size_t>(ty) * tilesX;
            if (i >= tiles.size()) continue;
            const auto type = static_cast<std::uint8_t>(tiles[i].TerrainType());
            for (std::int32_t r = 0; r < kTileCells; ++r) {
                for (std::int32_t c = 0; c < kTileCells; ++c) {
                    if (MapCell* cell = CellAt(tx * kTileCells + c, ty * kTileCells + r)) cell->terrain = type;
                }
            }
        }
    }
    // Blending comes before the cliffs: the swaps work on the ground the tiles laid, and
    // MarkCliffCells then chooses its cliff type from the blended type of the cell.
    BlendGroundTypes();
    MarkCliffTiles(tiles, tilesX, tilesY);
}

// Types are exchanged and not copied, so the number of cells of a type stays as it was while the
// straight tile borders break up. The loops leave out the outermost cells as starting points,
// though one of these can still take part as the neighbour. Because cells are changed in place,
// one type can be carried over several cells within a pass.
void BattleMap::BlendGroundTypes() {
    const std::int32_t w = cellGrid.width;
    const std::int32_t h = cellGrid.height;
    for (std::int32_t pass = 0; pass < kBlendPasses; ++pass) {
        for (std::int32_t y = h - 2; y >= 1; --y) {
            for (std::int32_t x = w - 2; x >= 1; --x) {
                MapCell* cell = CellAt(x, y);
                if (RowOf(cell->terrain).blendable == 0) continue;
                // A draw is made for a blendable cell even when its neighbour then turns out not
                // to be blendable. The number and order of draws fix the ground that a seed gives
                // and also shift whatever is drawn later in the build, so reordering these tests
                // changes the maps.
                const std::int32_t r = ThirtyBitDraw();
                // The divisor is 128 more than 2^30, so the largest draw, 2^30 - 1, still gives
                // 7.999999 and is cut to 7. A draw of 536870912 gives just under 4 and so octant
                // 3.
                const auto k = static_cast<std::int32_t>(static_cast<double>(r) * 8.0 / 1073741952.0);
                const OctantDirection& d = kOctantDirections[k & 7];
                MapCell* other = CellAt(x + d.dx, y + d.dy);
                if (other == nullptr || RowOf(other->terrain).blendable == 0) continue;
                std::swap(cell->terrain, other->terrain);
            }
        }
    }
}

// This is a coarse test that picks the tiles worth a closer look; MarkCliffCells then decides cell
// by cell. Centres 4 m apart in height pass the straight limit of 3.728 but not the diagonal one
// of 5.27219. A tile with a feature piece is not marked itself, yet its centre still counts for
// its neighbours.
void BattleMap::MarkCliffTiles(const std::vector<MapTile>& tiles, std::int32_t tilesX, std::int32_t tilesY) {
    const auto centre = [this](std::int32_t tx, std::int32_t ty) {
        return Sample(tx * kTileCells + kTileCells / 2, ty * kTileCells + kTileCells / 2);
    };
    for (std::int32_t ty = 0; ty < tilesY; ++ty) {
        for (std::int32_t tx = 0; tx < tilesX; ++tx) {
            const std::size_t i = static_cast<std::size_t>(tx) + static_cast<std::size_t>(ty) * tilesX;
            if (i >= tiles.size() || tiles[i].featurePiece != 0) continue;
            const float h0 = centre(tx, ty);
            bool marked = false;
            for (std::int32_t pass = 0; pass < 2 && !marked; ++pass) {
                const float limit = pass == 0 ? kCliffTileStep : kCliffTileDiagonalStep;
                // Starting at the pass number and going up by two takes the even octants, the
                // straight ones, in the first pass and the odd, diagonal ones in the second.
                for (std::int32_t k = pass; k < 8 && !marked; k += 2) {
                    const std::int32_t nx = tx + kOctantDirections[k].dx;
                    const std::int32_t ny = ty + kOctantDirections[k].dy;
                    if (nx < 0 || ny < 0 || nx >= tilesX || ny >= tilesY) continue;
                    marked = std::fabs(h0 - centre(nx, ny)) >= limit;
                }
            }
            if (marked) MarkCliffCells(tx * kTileCells, ty * kTileCells, kTileCells, kTileCells, true);
        }
    }
}

// A cell becomes cliff when the ground differs by the limit on both sides of it along one axis.
// With the near limit, heights of 0, 0.6 and 1.2 in a row make the middle cell a cliff, while 0.6,
// 0.6 and 1.2 do not, so the foot and the top of a slope keep their ground. Absolute differences
// are used, so a sharp ridge or a narrow pit passes too.
void BattleMap::MarkCliffCells(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h, bool near) {
    const float t = near ? kNearCliffSlope : kFarCliffSlope;
    for (std::int32_t y = y0; y < y0 + h; ++y) {
        for (std::int32_t x = x0; x < x0 + w; ++x) {
            MapCell* cell = CellAt(x, y);
            if (cell == nullptr) continue;
            const float h0 = Sample(x, y);
            bool cliff = false;
            // Orthogonal axes first (octants 0 and 2), then the diagonal ones.
            for (std::int32_t pass = 0; pass < 2 && !cliff; ++pass) {
                const float limit = pass == 0 ? t : t * kDiagonalFactor;
                // Four octants are enough, since the opposite side is sampled with the offset
                // negated.
                for (std::int32_t k = pass; k < 4 && !cliff; k += 2) {
                    const OctantDirection& d = kOctantDirections[k];
                    cliff = std::fabs(h0 - Sample(x + d.dx, y + d.dy)) >= limit &&
                            std::fabs(h0 - Sample(x - d.dx, y - d.dy)) >= limit;
                }
            }
            if (!cliff) continue;
            // The old type has to be read before the next line overwrites it, as its ground cover
            // set chooses between the two cliff types.
            const bool covered = IsTerrainType(cell->terrain) && GroundCoverSetFlagged(RowOf(cell->terrain).groundCoverSet);
            cell->terrain = static_cast<std::uint8_t>(covered ? kCoveredCliffType : kCliffType);
        }
    }
}

// Pieces are kept in the order of the structures, which matters later: ApplyTileFeatures lets the
// last one covering a cell win, and a tile that is already full drops further pieces. A piece off
// the map is dropped alone, so a structure across the border keeps its other pieces. The tile grid
// must already be allocated.
void BattleMap::RecordStructurePieces(std::vector<MapTile>& tiles, const std::vector<MapStructure>& structures) const {
    const std::int32_t tilesX = locationGrid.tilesPerRow;
    const std::int32_t tilesY = locationGrid.tilesPerColumn;
    std::vector<FootprintPiece> pieces;
    for (const MapStructure& s : structures) {
        BuildingLayoutPieces(s.buildingType, s.x, s.y, pieces);
        for (const FootprintPiece& p : pieces) {
            if (p.tileX < 0 || p.tileY < 0 || p.tileX >= tilesX || p.tileY >= tilesY) continue;
            const std::size_t i = static_cast<std::size_t>(p.tileX) + static_cast<std::size_t>(p.tileY) * tilesX;
            if (i >= tiles.size()) continue;
            MapTile& tile = tiles[i];
            if (tile.recordedPieceCount >= MapTile::kMostRecordedPieces) continue;
            tile.recordedPieces[tile.recordedPieceCount++] = {p.code, s.startsAsRubble != 0};
        }
    }
}

namespace {

// The planes of the map's ground layers, or none when they do not match its
// samples or no layers were set up.
BlendPlanes GroundPlanes(BattleMap& map, const GroundLayerMap& layers) {
    // There is one plane fewer than there are layers. The result points into map.blend, so it
    // holds only until that vector is resized; callers recognise the empty result by its null
    // bytes.
    const std::int32_t planes = map.layerCount - 1;
    if (planes < 1 || layers.empty() ||
        map.blend.size() != static_cast<std::size_t>(planes) * static_cast<std::size_t>(map.sampleCount)) {
        return {};
    }
    return {map.blend.data(), planes, map.samplesX, map.samplesY};
}

// The layer of a ground texture row; -1 for a row without one.
std::int32_t LayerOf(const GroundLayerMap& layers, std::int32_t row) {
    const auto it = layers.find(row);
    return it != layers.end() ? it->second : -1;
}

}  // namespace

// The order within a cell matters: the building piece sets the terrain first, and the feature
// pattern then tests that new type, so a piece whose row has featureProtect set keeps the feature
// out. The full-weight painting of the plain ground must be finished before this, because the
// features blend their own layer over it.
void BattleMap::ApplyTileFeatures(const std::vector<MapTile>& tiles, const GroundLayerMap& layers) {
    const std::int32_t tilesX = locationGrid.tilesPerRow;
    const std::int32_t tilesY = locationGrid.tilesPerColumn;
    const BlendPlanes planes = GroundPlanes(*this, layers);
    // The ground as the tiles laid it, before the features change it.
    if (planes.bytes != nullptr) {
        ForEachTileCell(tiles.size(), [&](std::size_t, std::int32_t x, std::int32_t y) {
            if (CellAt(x, y) != nullptr) PaintFullWeight(planes, LayerOf(layers, CellGroundTexture(x, y)), x, y);
        });
    }
    for (std::int32_t ty = 0; ty < tilesY; ++ty) {
        for (std::int32_t tx = 0; tx < tilesX; ++tx) {
            const std::size_t i = static_cast<std::size_t>(tx) + static_cast<std::size_t>(ty) * tilesX;
            if (i >= tiles.size()) continue;
            const MapTile& tile = tiles[i];
            const std::int32_t pieces = std::min(tile.recordedPieceCount, MapTile::kMostRecordedPieces);
            const LinearFeatureRow* feature =
                tile.featurePiece != 0 && IsLinearFeature(tile.featurePiece) ? &kLinearFeatures[tile.featurePiece] : nullptr;
            const std::int32_t featureLayer =
                feature != nullptr && planes.bytes != nullptr ? LayerOf(layers, feature->groundTextureRow) : -1;
            for (std::int32_t r = 0; r < kTileCells; ++r) {
                for (std::int32_t c = 0; c < kTileCells; ++c) {
                    MapCell* cell = CellAt(tx * kTileCells + c, ty * kTileCells + r);
                    if (cell == nullptr) continue;
                    // The last recorded piece that covers the cell decides.
                    for (std::int32_t p = pieces - 1; p >= 0; --p) {
                        if (!FootprintPieceCoversCell(tile.recordedPieces[p].code, c, r)) continue;
                        cell->terrain = tile.recordedPieces[p].destroyed ? kDestroyedPieceType : kStandingPieceType;
                        break;
                    }
                    if (feature == nullptr) continue;
                    std::int32_t px = 0;
                    std::int32_t py = 0;
                    // The position in the pattern is asked of the tile, and the same px and py
                    // index both the cell types and the blend weights, so the two stay aligned.
                    tile.PieceCell(kTileCells, c, r, false, px, py);
                    const std::uint8_t type = feature->cellTypes[py * kTileCells + px];
                    // A cell refused here skips the blending as well, which keeps the painted
                    // ground in step with the terrain type.
                    if (type == kKeepCell || !IsTerrainType(type) || RowOf(cell->terrain).featureProtect != 0) continue;
                    cell->terrain = type;
                    BlendLayerIn(planes, featureLayer, feature->blend[py * kTileCells + px], tx * kTileCells + c,
                                 ty * kTileCells + r);
                }
            }
        }
    }
    LoadProgressStep();
    // The last column and row belong to no tile: they copy their neighbours.
    const std::int32_t w = cellGrid.width;
    const std::int32_t h = cellGrid.height;
    // CellAt is used unchecked below, and this test allows it: with a width of 1, w - 2 would be
    // -1 and there would be no cell to copy from.
    if (w >= 2 && h >= 2) {
        for (std::int32_t y = 0; y < h - 1; ++y) CellAt(w - 1, y)->terrain = CellAt(w - 2, y)->terrain;
        for (std::int32_t x = 0; x < w - 1; ++x) CellAt(x, h - 1)->terrain = CellAt(x, h - 2)->terrain;
        CellAt(w - 1, h - 1)->terrain = CellAt(w - 2, h - 2)->terrain;
    }
    FillTileCorners();
    PrepareLayers(false);
}

// Looks at the four cells around each inner point where four tiles meet. At x = 8, y = 8 these are
// u (8,8), d (7,7), l (7,8) and r (8,7). When one diagonal pair shares a type with cornerFill, the
// other pair takes that type unless protected, so ground that touched only at a corner becomes
// joined. A map one tile wide or high has no such point.
void BattleMap::FillTileCorners() {
    const std::int32_t lastX = (locationGrid.tilesPerRow - 1) * kTileCells;
    const std::int32_t lastY = (locationGrid.tilesPerColumn - 1) * kTileCells;
    for (std::int32_t y = lastY; y >= kTileCells; y -= kTileCells) {
        for (std::int32_t x = lastX; x >= kTileCells; x -= kTileCells) {
            MapCell* u = CellAt(x, y);
            MapCell* l = CellAt(x - 1, y);
            MapCell* r = CellAt(x, y - 1);
            MapCell* d = CellAt(x - 1, y - 1);
            if (u == nullptr || l == nullptr || r == nullptr || d == nullptr) continue;
            if (RowOf(u->terrain).cornerFill != 0 && u->terrain == d->terrain) {
                if (RowOf(l->terrain).cornerProtect == 0) l->terrain = u->terrain;
                if (RowOf(r->terrain).cornerProtect == 0) r->terrain = u->terrain;
            }
            // This test sees the result of the one above. If both pairs could fill, u and d win,
            // because l and r have by then taken their type unless protected.
            if (RowOf(l->terrain).cornerFill != 0 && l->terrain == r->terrain) {
                if (RowOf(u->terrain).cornerProtect == 0) u->terrain = l->terrain;
                if (RowOf(d->terrain).cornerProtect == 0) d->terrain = l->terrain;
            }
        }
    }
}

// The offsets are added to the stored heights, so a second run would add them again. It follows
// ApplyTileFeatures, which settles the types, and precedes SetBuildingFootprints, which must level
// the ground with the offsets already in it. The outermost samples are left alone.
void BattleMap::ApplyTerrainHeightOffsets() {
    const std::int32_t w = cellGrid.width;
    const std::int32_t h = cellGrid.height;
    for (std::int32_t y = 1; y < h - 1; ++y) {
        for (std::int32_t x = 1; x < w - 1; ++x) {
            const float offset = RowOf(CellAt(x, y)->terrain).heightOffset;
            if (offset != 0.0f) grid.Set(x, y, grid.At(x, y) + offset);
        }
    }
}

// Works in two passes because levelling a building's margin needs to know the cells of buildings
// later in the list. Heights in a footprint are changed by its own building alone, and shared
// cells by none, so the lowest height found for a building does not depend on the order of the
// list.
void BattleMap::SetBuildingFootprints(const std::vector<Building*>& buildings) {
    const std::int32_t w = cellGrid.width;
    const std::int32_t h = cellGrid.height;
    // Each building's footprint cells, and for every cell which footprint
    // holds it (one building's number, or several).
    std::vector<std::vector<MapCellKey>> footprints(buildings.size());
    std::vector<std::int32_t> owner(cells.size(), kNoBuilding);
    for (std::size_t b = 0; b < buildings.size(); ++b) {
        const Building* building = buildings[b];
        if (building == nullptr) continue;
        float x0 = building->corners[0].x, x1 = x0, y0 = building->corners[0].y, y1 = y0;
        for (const Vector3& c : building->corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        // The box is rounded outwards and clamped to the grid, and ContainsPoint then decides for
        // each cell. With 1 m cells, corners from 2.3 to 5.6 give columns 2 to 6.
        const auto lowX = std::max(static_cast<std::int32_t>(std::floor(x0 * invCell)), 0);
        const auto highX = std::min(static_cast<std::int32_t>(std::ceil(x1 * invCell)), w - 1);
        const auto lowY = std::max(static_cast<std::int32_t>(std::floor(y0 * invCell)), 0);
        const auto highY = std::min(static_cast<std::int32_t>(std::ceil(y1 * invCell)), h - 1);
        for (std::int32_t y = lowY; y <= highY; ++y) {
            for (std::int32_t x = lowX; x <= highX; ++x) {
                if (!building->ContainsPoint(static_cast<float>(x) * cell, static_cast<float>(y) * cell, false)) continue;
                footprints[b].emplace_back(x, y);
                std::int32_t& o = owner[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w];
                o = o == kNoBuilding ? static_cast<std::int32_t>(b) : kSeveralBuildings;
            }
        }
    }
    for (std::size_t b = 0; b < buildings.size(); ++b) {
        Building* building = buildings[b];
        // A building with no cell on the map is left as it is and gets no base height here.
        if (building == nullptr || footprints[b].empty()) continue;
        float lowest = grid.At(footprints[b][0].first, footprints[b][0].second);
        for (const MapCellKey& k : footprints[b]) lowest = std::min(lowest, grid.At(k.first, k.second));
        for (const MapCellKey& k : footprints[b]) {
            // The footprint is levelled together with a margin of one cell around it. Ground is
            // only ever lowered here, so a margin cell between two buildings ends no higher than
            // the lower of their two levels.
            for (std::int32_t y = std::max(k.second - 1, 0); y <= std::min(k.second + 1, h - 1); ++y) {
                for (std::int32_t x = std::max(k.first - 1, 0); x <= std::min(k.first + 1, w - 1); ++x) {
                    const std::int32_t o = owner[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w];
                    if (o != kNoBuilding && o != static_cast<std::int32_t>(b)) continue;
                    if (grid.At(x, y) > lowest) grid.Set(x, y, lowest);
                }
            }
        }
        building->SetBaseHeight(lowest);
        // Rubble has its ground levelled and its base height set like the others, but its cells
        // keep the terrain types they already have.
        if (building->IsRubble()) continue;
        for (const MapCellKey& k : footprints[b]) CellAt(k.first, k.second)->terrain = kFootprintType;
    }
}

// Code 0 means that the tile is in no zone. The first tile of a code creates its zone, and the
// tiles are stored as column and row, so AssignTileCoordinates must have run.
void BattleMap::BuildZones(const std::vector<MapTile>& tiles) {
    for (const MapTile& tile : tiles) {
        if (tile.zone == 0) continue;
        MapZone& zone = zones[tile.zone];
        zone.code = tile.zone;
        zone.tiles.insert({tile.column, tile.row});
    }
}
