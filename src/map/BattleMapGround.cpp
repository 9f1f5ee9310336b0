// The ground of the battle map as it is drawn: each cell's ground texture
// (with the variants of the higher graphics qualities chosen per 2 m
// square), the terrain layers made from the textures in use, the road
// pieces laid as ground marks, and the whole-map picture that shows the
// ground from afar.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/QualityLevel.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Image.h"
#include "map/BattleMap.h"
#include "map/BlendPlanes.h"
#include "map/GroundTextures.h"
#include "map/LinearFeatures.h"
#include "map/TerrainPatch.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"

namespace {

constexpr std::int32_t kTileCells = 8;
constexpr const char* kCloudImage = "alpha clouds2";
constexpr float kCloudScale = 1400.0f;
constexpr float kCloudStrength = 0.22f;
constexpr float kRoadMarkSide = 8.0f;
// The middle of a tile's cells 0 to 7, so a mark in column 2 is placed at 2 * 8 + 3.5 = 19.5.
constexpr float kRoadMarkOffset = 3.5f;

}  // namespace

// Not a plain lookup: the first call for a square with variants takes two random draws and stores
// the result, so later calls give the same texture. The order of first visits decides which square
// gets which draw.
std::int32_t BattleMap::CellGroundTexture(std::int32_t x, std::int32_t y) {
    const MapCell* cell = CellAt(x, y);
    // A cell off the map or with an unknown terrain number counts as terrain type 0, which keeps
    // the table index in range.
    const std::int32_t type = cell != nullptr && IsTerrainType(cell->terrain) ? cell->terrain : 0;
    std::int32_t g = kTerrainTypes[type].groundTextureRow;
    if (!IsGroundTexture(g)) g = 0;
    const GroundTextureRow& row = GroundTexture(g);
    // Leaves before any draw, so textures without variants, and a quality of 0 variants, use up no
    // random numbers.
    if (row.variantCount <= 0 || groundVariants <= 0) return g;
    // Cells (6, 4) and (7, 5) both give square (3, 2) and so share one draw.
    const MapCellKey square{x / 2, y / 2};
    auto it = variantDraws.find(square);
    if (it == variantDraws.end()) {
        // Two statements fix which draw becomes the high part; within one expression the order of
        // the two calls would be unspecified.
        const std::int32_t high = RandomDraw();
        const std::int32_t low = RandomDraw();
        const std::int32_t r = (high << 15) | low;
        // The product is taken in double because r * 32767 can exceed 32 bits. With high 1 and low
        // 0, r is 32768 and the quotient 0.99997, cut to 0.
        const auto d = static_cast<std::int32_t>(static_cast<double>(r) * 32767.0 / 1073741952.0);
        it = variantDraws.emplace(square, d).first;
    }
    // The square keeps the raw draw, not the row, so cells of different terrain in it can each
    // reduce the draw to their own variants. A draw of 10 with 3 variants allowed, 4 in the row
    // and firstVariant 20 gives 10 % 3 + 20 = 21. The test above keeps the divisor at 1 or more.
    return it->second % std::min(groundVariants, row.variantCount) + row.firstVariant;
}

void BattleMap::SetGraphicsQuality(const QualityLevel& quality) {
    // A negative count becomes 0, which turns variants off. Draws already stored stay, and are
    // reduced by the new count when next read.
    groundVariants = std::max(quality.count, 0);
    groundTextureLimit = std::max(quality.textureSizeLimit, 1);
}

// Gathers the row numbers that need a terrain layer: the base row, each tile cell's texture and
// the textures of linear features. Asking for the cells' textures also settles their variant
// draws.
void BattleMap::CollectGroundTextures(const std::vector<MapTile>& tiles, std::set<std::int32_t>& rows,
                                      std::int32_t baseRow) {
    rows.insert(IsGroundTexture(baseRow) ? baseRow : 0);
    ForEachTileCell(tiles.size(), [&](std::size_t, std::int32_t x, std::int32_t y) { rows.insert(CellGroundTexture(x, y)); });
    const std::size_t mapTiles =
        static_cast<std::size_t>(locationGrid.tilesPerRow) * static_cast<std::size_t>(locationGrid.tilesPerColumn);
    // Tiles beyond the location grid's own count are left out.
    for (std::size_t i = 0; i < tiles.size() && i < mapTiles; ++i) {
        const std::int32_t piece = tiles[i].featurePiece;
        if (piece == 0 || !IsLinearFeature(piece)) continue;
        const std::int32_t featureRow = kLinearFeatures[piece].groundTextureRow;
        if (IsGroundTexture(featureRow)) rows.insert(featureRow);
    }
}

// The base row takes layer 0 and the others follow in ascending order, as the set yields them.
// Base 5 with rows 2, 5 and 9 gives 5 layer 0, 2 layer 1 and 9 layer 2.
void BattleMap::SetupTextureLayers(const std::set<std::int32_t>& rows, GroundLayerMap& layers, std::int32_t baseRow,
                                   const MapWeather& weather) {
    if (!IsGroundTexture(baseRow)) baseRow = 0;
    layers.clear();
    std::vector<std::string> names;
    std::vector<float> sizes;
    const auto add = [&](std::int32_t row) {
        // The number is read before the name is pushed, so it is the index the name is about to
        // get. Names and sizes grow together and share that index.
        layers[row] = static_cast<std::int32_t>(names.size());
        names.push_back(GroundTexture(row).name);
        sizes.push_back(GroundTexture(row).repeat * cell);
    };
    add(baseRow);
    for (const std::int32_t row : rows) {
        if (row != baseRow && IsGroundTexture(row)) add(row);
    }
    const bool clouds = weather.cloudCover != 1.0f && weather.skyVariant == 0;
    SetLayers(names, sizes, clouds ? kCloudImage : "", kCloudScale, kCloudStrength);
}

void BattleMap::AddFeatureOverlays(const std::vector<MapTile>& tiles) {
    // Unit directions, each a quarter turn counterclockwise from the one before. They are static,
    // so the address handed to AddDecal stays valid after this method returns.
    static const Vector3 kAlong[4] = {{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    for (const MapTile& tile : tiles) {
        if (tile.featurePiece == 0 || !IsLinearFeature(tile.featurePiece)) continue;
        const LinearFeatureRow& feature = kLinearFeatures[tile.featurePiece];
        // Only pieces with neither a ground texture nor a wall become marks; those with a texture
        // were given a layer through CollectGroundTextures.
        if (feature.groundTextureRow != kNoFeatureTexture || feature.wallType != 0) continue;
        // Mirroring swaps the first and third arguments of AddDecal, 0 and 1 becoming 1 and 0,
        // which flips the picture along one axis.
        const float m = tile.mirrored ? 1.0f : 0.0f;
        const Vector3 point(static_cast<float>(tile.column * kTileCells) + kRoadMarkOffset,
                            static_cast<float>(tile.row * kTileCells) + kRoadMarkOffset, 0.0f);
        AddDecal(m, 0.0f, 1.0f - m, 1.0f, point, kRoadMarkSide, kRoadMarkSide, 0, &kAlong[tile.rotation & 3],
                 std::string(feature.name) + feature.pieceName, 0);
    }
}

GroundTextureSize BattleMap::WholeMapSize() const {
    // While no maximum texture size is known, the quality's own limit stands in for it.
    const std::int32_t display = gMaxTextureSize > 0 ? gMaxTextureSize : groundTextureLimit;
    return WholeMapTextureSize(cellGrid.width, cellGrid.height, gHasNonPowerOfTwo, groundTextureLimit, display);
}

std::vector<std::uint32_t> BattleMap::GroundTexels(const GroundTextureSize& size) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    // Keyed by row number, so the pictures load in a fixed order.
    std::map<std::int32_t, std::unique_ptr<Image>> minis;
    for (std::int32_t j = 0; j < size.height; ++j) {
        for (std::int32_t i = 0; i < size.width; ++i) {
            // One texel stands for stepX by stepY cells and shows the first of them: with a step
            // of 2, texel 3 samples cell 6.
            const std::int32_t x = i * size.stepX;
            const std::int32_t y = j * size.stepY;
            const std::int32_t g = CellAt(x, y) != nullptr ? CellGroundTexture(x, y) : 0;
            // A reference into the map, so the picture loaded below is stored there and each row's
            // picture is loaded once.
            std::unique_ptr<Image>& mini = minis[g];
            if (mini == nullptr) mini = Image::FromResource("mini " + GroundTexture(g).name, Image::kNoRectangleTexture);
            // A width or height of at least 1 keeps the remainders below from dividing by zero.
            const std::int32_t w = std::max(mini->Width(), 1);
            const std::int32_t h = std::max(mini->Height(), 1);
            // The small picture repeats by texels, not cells: with a width of 64, texel 70 takes
            // column 6.
            texels[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * size.width] = mini->PixelAt(i % w, j % h);
        }
    }
    return texels;
}

// Needs a current GL context. The old texture is deleted and its name cleared before the new one
// is made, so a rebuild does not pile up textures.
void BattleMap::BuildGroundTexture() {
    const GroundTextureSize size = WholeMapSize();
    std::vector<std::uint32_t> texels = GroundTexels(size);
    if (overviewTexture != 0) glDeleteTextures(1, &overviewTexture);
    overviewTexture = 0;
    GLuint texture = 0;
    std::int32_t width = size.width;
    std::int32_t height = size.height;
    const GLenum internalFormat = gHasGl13 ? GL_COMPRESSED_RGBA : GL_RGBA8;
    // With GL_RGBA and this packed type, the lowest byte of each 32-bit texel is red and the
    // highest is alpha.
    CreateTexture(texture, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0.0f, internalFormat, width, height, GL_RGBA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, texels.data(), nullptr, true);
    overviewTexture = texture;
    overviewWidth = width;
    overviewHeight = height;
    overviewSamplesPerTexelX = static_cast<float>(size.stepX);
    overviewSamplesPerTexelY = static_cast<float>(size.stepY);
}

// ---- repainting during a battle ----

std::int32_t BattleMap::GroundLayerOf(std::int32_t g) const {
    if (!IsGroundTexture(g)) return -1;
    const GroundTextureRow& row = GroundTexture(g);
    // Two rows may share a name with different tilings.
    const float repeat = row.repeat * cell > 0.0f ? blockSize / (row.repeat * cell) : 1.0f;
    for (std::size_t i = 0; i < layerNames.size() && i < layerRepeat.size(); ++i) {
        // The tiling is compared with a relative tolerance because it comes from float division: 4
        // repeats per block match within 0.0004.
        if (layerNames[i] == row.name && std::fabs(layerRepeat[i] - repeat) <= 1e-4f * repeat) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

namespace {

constexpr std::int32_t kBlock = 16;

// A copy of the planes over a rectangle of samples, with marks for the
// samples that changed.
struct PlaneWindow {
    // The window's first sample in map coordinates. Holds, Changed and CopySeam take map
    // coordinates, while view is indexed from this corner.
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> changed;
    BlendPlanes view;

    // Both corners are inclusive and must lie inside the source planes, as nothing is clamped
    // here. Corners 0 and 32 give 33 samples.
    PlaneWindow(const BlendPlanes& from, std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by)
        : x0(ax), y0(ay) {
        const std::int32_t w = bx - ax + 1;
        const std::int32_t h = by - ay + 1;
        bytes.resize(static_cast<std::size_t>(from.planeCount) * static_cast<std::size_t>(w) *
                     static_cast<std::size_t>(h));
        changed.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        // Taken after the resize, since resizing could move the bytes and leave the view pointing
        // at freed memory.
        view = {bytes.data(), from.planeCount, w, h};
        for (std::int32_t p = 0; p < from.planeCount; ++p) {
            for (std::int32_t y = 0; y < h; ++y) {
                for (std::int32_t x = 0; x < w; ++x) view.At(p, x, y) = from.At(p, ax + x, ay + y);
            }
        }
    }
    PlaneWindow(const PlaneWindow& other)
        : x0(other.x0), y0(other.y0), bytes(other.bytes), changed(other.changed), view(other.view) {
        // The copied view still points at the other window's bytes; without this, writes to the
        // copy would change the original.
        view.bytes = bytes.data();
    }
    PlaneWindow& operator=(const PlaneWindow&) = delete;
    bool Holds(std::int32_t x, std::int32_t y) const {
        return x >= x0 && y >= y0 && x < x0 + view.samplesX && y < y0 + view.samplesY;
    }
    std::uint8_t& Changed(std::int32_t x, std::int32_t y) {
        return changed[static_cast<std::size_t>(x - x0) + static_cast<std::size_t>(y - y0) * view.samplesX];
    }
    // Sample (x, y) takes the values of (fromX, fromY) when either changed,
    // as the build made each block seam equal to the samples before it.
    void CopySeam(std::int32_t x, std::int32_t y, std::int32_t fromX, std::int32_t fromY) {
        if (!Holds(x, y) || !Holds(fromX, fromY) || (Changed(x, y) == 0 && Changed(fromX, fromY) == 0)) return;
        for (std::int32_t p = 0; p < view.planeCount; ++p) {
            view.At(p, x - x0, y - y0) = view.At(p, fromX - x0, fromY - y0);
        }
        // Marking the copy lets the later column pass carry it on and makes the write-back include
        // it.
        Changed(x, y) = 1;
    }
};

}  // namespace

// Repaints an inclusive rectangle of cells in stages: choose layers, turn the stored factors back
// into weights in a window, paint, copy seams, then convert and write back block by block.
void BattleMap::RepaintGround(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, samplesX - 1);
    y1 = std::min(y1, samplesY - 1);
    if (x0 > x1 || y0 > y1 || layerCount < 1 || cellGrid.width != samplesX || cellGrid.height != samplesY) return;

    // Each cell's new layer; a texture without one gets a layer first, so
    // the planes below are the final ones. -1: the layer list is full and
    // the cell keeps what it showed.
    const std::int32_t w = x1 - x0 + 1;
    std::vector<std::int32_t> newLayers;
    newLayers.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(y1 - y0 + 1));
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            const MapCell* c = CellAt(x, y);
            const std::int32_t type = c != nullptr && IsTerrainType(c->terrain) ? c->terrain : 0;
            std::int32_t g = kTerrainTypes[type].groundTextureRow;
            if (!IsGroundTexture(g)) g = 0;
            const GroundTextureRow& row = GroundTexture(g);
            // Looks up the stored draw but never makes one, unlike CellGroundTexture, so a repaint
            // uses up no random numbers. A square without a draw shows the plain row.
            const auto drawn = variantDraws.find({x / 2, y / 2});
            if (row.variantCount > 0 && groundVariants > 0 && drawn != variantDraws.end()) {
                g = drawn->second % std::min(groundVariants, row.variantCount) + row.firstVariant;
            }
            std::int32_t layer = GroundLayerOf(g);
            if (layer < 0) layer = AddLayer(GroundTexture(g).name, GroundTexture(g).repeat * cell);
            newLayers.push_back(layer);
        }
    }
    // The planes number one fewer than the layers, so a single layer has nothing to paint. This is
    // tested after the loop above, which may have added layers.
    if (layerCount < 2 || blend.size() != BlendPlaneBytes()) return;
    const BlendPlanes planes{blend.data(), layerCount - 1, samplesX, samplesY};

    // The blocks whose 17 x 17 samples hold a changed one, and a window of
    // their samples with the blocks that own their last row and column.
    const std::int32_t bx0 = std::max((x0 - 1) / kBlock, 0);
    // Sample 16 is the last row of block 0 and the first of block 1, so y0 = 16 gives 15 / 16 = 0
    // and starts at block 0.
    const std::int32_t by0 = std::max((y0 - 1) / kBlock, 0);
    // A change on a block's last row or column reaches the seam beyond.
    const std::int32_t bx1 = std::min((x1 + 1) / kBlock, blocksX - 1);
    // For y1 = 15 this gives 16 / 16 = 1, since the seam row 16 belongs to block 1.
    const std::int32_t by1 = std::min((y1 + 1) / kBlock, blocksY - 1);
    PlaneWindow window(planes, bx0 * kBlock, by0 * kBlock, (bx1 + 1) * kBlock, (by1 + 1) * kBlock);
    // Goes one block further than those rebuilt, because the window's last row and column are
    // owned by the next blocks and were stored as factors under their layer lists.
    for (std::int32_t row = by0; row <= std::min(by1 + 1, blocksY - 1); ++row) {
        for (std::int32_t col = bx0; col <= std::min(bx1 + 1, blocksX - 1); ++col) {
            if (const TerrainPatch* patch = PatchAt(col, row)) {
                RestoreBlockWeights(window.view, patch->layers, col * kBlock - window.x0, row * kBlock - window.y0,
                                    textureUnits);
            }
        }
    }

    std::size_t next = 0;
    for (std::int32_t y = y0; y <= y1; ++y) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            // The index advances for skipped cells too, keeping it in step with the row-by-row
            // order in which the list was filled.
            const std::int32_t layer = newLayers[next++];
            if (layer < 0) continue;
            // Clears the old layers' weights first, so the new layer does not mix with them.
            for (std::int32_t p = 0; p < planes.planeCount; ++p) window.view.At(p, x - window.x0, y - window.y0) = 0;
            PaintFullWeight(window.view, layer, x - window.x0, y - window.y0);
            window.Changed(x, y) = 1;
        }
    }
    // The seams as the build left them: rows first, then columns.
    for (std::int32_t y = ((y0 + kBlock - 1) / kBlock) * kBlock; y <= y1 + 1; y += kBlock) {
        if (y == 0) continue;
        for (std::int32_t x = x0; x <= x1; ++x) window.CopySeam(x, y, x, y - 1);
    }
    for (std::int32_t x = ((x0 + kBlock - 1) / kBlock) * kBlock; x <= x1 + 1; x += kBlock) {
        if (x == 0) continue;
        // Runs to y1 + 1 to include the row the first pass may have filled. A change at (15, 15)
        // goes to (15, 16) there, then to (16, 15) and (16, 16) here.
        for (std::int32_t y = y0; y <= y1 + 1; ++y) window.CopySeam(x, y, x - 1, y);
    }

    // Each block lists its layers again and turns its weights into factors;
    // the samples it owns take them where they changed, or all of them when
    // its list changed. The map's last row and column keep weights.
    PlaneWindow factors = window;
    for (std::int32_t row = by0; row <= by1; ++row) {
        for (std::int32_t col = bx0; col <= bx1; ++col) {
            TerrainPatch* patch = PatchAt(col, row);
            if (patch == nullptr) continue;
            const std::int32_t lx = col * kBlock - window.x0;
            const std::int32_t ly = row * kBlock - window.y0;
            // Layers are listed from the window, which keeps weights throughout; neighbouring
            // blocks share edge samples, so converting in place would give the next block factors
            // to read.
            std::vector<std::uint32_t> listed = ListBlockLayers(window.view, lx, ly);
            ConvertBlockWeights(factors.view, listed, lx, ly, textureUnits);
            const bool relisted = listed != patch->layers;
            const bool lastCol = col == blocksX - 1;
            const bool lastRow = row == blocksY - 1;
            // A block owns its first 16 rows, and the last block also the closing one: with 4
            // blocks, the last owns rows 48 to 64.
            for (std::int32_t y = row * kBlock; y < (row + 1) * kBlock + (lastRow ? 1 : 0); ++y) {
                for (std::int32_t x = col * kBlock; x < (col + 1) * kBlock + (lastCol ? 1 : 0); ++x) {
                    const bool edge = x == samplesX - 1 || y == samplesY - 1;
                    if (!relisted && window.Changed(x, y) == 0) continue;
                    // Weights on the map's last row and column do not depend on the block's list,
                    // so a new list alone is no reason to write them.
                    if (edge && window.Changed(x, y) == 0) continue;
                    const PlaneWindow& from = edge ? window : factors;
                    for (std::int32_t p = 0; p < planes.planeCount; ++p) {
                        planes.At(p, x, y) = from.view.At(p, x - window.x0, y - window.y0);
                    }
                }
            }
            // Moved only after the comparison and the conversion have used the list, and before
            // the textures are built from the patch.
            patch->layers = std::move(listed);
            patch->BuildBlendTextures(true);
        }
    }
    viewCacheInvalid = 1;
}
