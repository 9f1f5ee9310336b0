// The ground of the battle map as it is drawn: each cell's ground texture
// (with the variants of the higher graphics qualities chosen per 2 m
// square), the terrain layers made from the textures in use, the road
// pieces laid as ground marks, and the whole-map picture that shows the
// ground from afar.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "app/QualityLevel.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Image.h"
#include "map/BattleMap.h"
#include "map/GroundTextures.h"
#include "map/LinearFeatures.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"

namespace {

constexpr std::int32_t kTileCells = 8;
constexpr const char* kCloudImage = "alpha clouds2";
constexpr float kCloudScale = 1400.0f;
constexpr float kCloudStrength = 0.22f;
constexpr float kRoadMarkSide = 8.0f;
constexpr float kRoadMarkOffset = 3.5f;

}  // namespace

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

void BattleMap::SetGraphicsQuality(const QualityLevel& quality) {
    groundVariants = std::max(quality.count, 0);
    groundTextureLimit = std::max(quality.textureSizeLimit, 1);
}

void BattleMap::CollectGroundTextures(const std::vector<MapTile>& tiles, std::set<std::int32_t>& rows,
                                      std::int32_t baseRow) {
    rows.insert(IsGroundTexture(baseRow) ? baseRow : 0);
    ForEachTileCell(tiles.size(), [&](std::size_t, std::int32_t x, std::int32_t y) { rows.insert(CellGroundTexture(x, y)); });
    const std::size_t mapTiles =
        static_cast<std::size_t>(locationGrid.tilesPerRow) * static_cast<std::size_t>(locationGrid.tilesPerColumn);
    for (std::size_t i = 0; i < tiles.size() && i < mapTiles; ++i) {
        const std::int32_t piece = tiles[i].featurePiece;
        if (piece == 0 || !IsLinearFeature(piece)) continue;
        const std::int32_t featureRow = kLinearFeatures[piece].groundTextureRow;
        if (IsGroundTexture(featureRow)) rows.insert(featureRow);
    }
}

void BattleMap::SetupTextureLayers(const std::set<std::int32_t>& rows, GroundLayerMap& layers, std::int32_t baseRow,
                                   const MapWeather& weather) {
    if (!IsGroundTexture(baseRow)) baseRow = 0;
    layers.clear();
    std::vector<std::string> names;
    std::vector<float> sizes;
    const auto add = [&](std::int32_t row) {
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
    static const Vector3 kAlong[4] = {{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    for (const MapTile& tile : tiles) {
        if (tile.featurePiece == 0 || !IsLinearFeature(tile.featurePiece)) continue;
        const LinearFeatureRow& feature = kLinearFeatures[tile.featurePiece];
        if (feature.groundTextureRow != kNoFeatureTexture || feature.wallType != 0) continue;
        const float m = tile.mirrored ? 1.0f : 0.0f;
        const Vector3 point(static_cast<float>(tile.column * kTileCells) + kRoadMarkOffset,
                            static_cast<float>(tile.row * kTileCells) + kRoadMarkOffset, 0.0f);
        AddDecal(m, 0.0f, 1.0f - m, 1.0f, point, kRoadMarkSide, kRoadMarkSide, 0, &kAlong[tile.rotation & 3],
                 std::string(feature.name) + feature.pieceName, 0);
    }
}

GroundTextureSize BattleMap::WholeMapSize() const {
    const std::int32_t display = gMaxTextureSize > 0 ? gMaxTextureSize : groundTextureLimit;
    return WholeMapTextureSize(cellGrid.width, cellGrid.height, gHasNonPowerOfTwo, groundTextureLimit, display);
}

std::vector<std::uint32_t> BattleMap::GroundTexels(const GroundTextureSize& size) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    // Keyed by row number, so the pictures load in a fixed order.
    std::map<std::int32_t, std::unique_ptr<Image>> minis;
    for (std::int32_t j = 0; j < size.height; ++j) {
        for (std::int32_t i = 0; i < size.width; ++i) {
            const std::int32_t x = i * size.stepX;
            const std::int32_t y = j * size.stepY;
            const std::int32_t g = CellAt(x, y) != nullptr ? CellGroundTexture(x, y) : 0;
            std::unique_ptr<Image>& mini = minis[g];
            if (mini == nullptr) mini = Image::FromResource("mini " + GroundTexture(g).name, Image::kNoRectangleTexture);
            const std::int32_t w = std::max(mini->Width(), 1);
            const std::int32_t h = std::max(mini->Height(), 1);
            texels[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * size.width] = mini->PixelAt(i % w, j % h);
        }
    }
    return texels;
}

void BattleMap::BuildGroundTexture() {
    const GroundTextureSize size = WholeMapSize();
    std::vector<std::uint32_t> texels = GroundTexels(size);
    if (overviewTexture != 0) glDeleteTextures(1, &overviewTexture);
    overviewTexture = 0;
    GLuint texture = 0;
    std::int32_t width = size.width;
    std::int32_t height = size.height;
    const GLenum internalFormat = gHasGl13 ? GL_COMPRESSED_RGBA : GL_RGBA8;
    CreateTexture(texture, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0.0f, internalFormat, width, height, GL_RGBA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, texels.data(), nullptr, true);
    overviewTexture = texture;
    overviewWidth = width;
    overviewHeight = height;
    overviewSamplesPerTexelX = static_cast<float>(size.stepX);
    overviewSamplesPerTexelY = static_cast<float>(size.stepY);
}
