// The battle map's ground on a real (headless Mesa) context: the layers set
// up from the textures its cells and features use, the cloud shadow the
// weather allows, the blend planes painted from the tiles and their
// features, the paved road pieces laid as ground marks, and the whole-map
// picture uploaded as the overview texture.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/QualityLevel.h"
#include "gfx/GlCapabilities.h"
#include "map/BattleMap.h"
#include "map/GroundTextures.h"
#include "map/LinearFeatures.h"
#include "map/MapTile.h"
#include "map/TerrainPatch.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"
#include "turns/MissionParameters.h"

namespace {

constexpr std::int32_t kGrass = 1;  // ground types
constexpr std::int32_t kDirt = 0;
constexpr std::int32_t kSand = 3;
constexpr std::int32_t kDirtRoad = 1;  // feature pieces
constexpr std::int32_t kPavedRoad = 3;
constexpr std::int32_t kStoneWall = 4;

// A map of blocks x blocks whose tiles are laid as given (row-major), each
// tile's cells of its ground's terrain type (no blending, so every cell is
// known), with the tiles' coordinates assigned.
struct HandMadeMap {
    BattleMap map;
    std::vector<MapTile> tiles;

    HandMadeMap(std::int32_t blocks, const std::vector<std::int32_t>& grounds) : map(blocks, blocks, nullptr) {
        tiles.resize(static_cast<std::size_t>(4 * blocks * blocks));
        for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i].groundType = grounds[i % grounds.size()];
        map.AssignTileCoordinates(tiles);
        for (const MapTile& t : tiles) {
            for (std::int32_t r = 0; r < 8; ++r) {
                for (std::int32_t c = 0; c < 8; ++c) {
                    map.CellAt(t.column * 8 + c, t.row * 8 + r)->terrain = static_cast<std::uint8_t>(t.TerrainType());
                }
            }
        }
    }
    // Collects the textures and sets the layers up under the weather.
    GroundLayerMap Layers(const MapWeather& weather = {}) {
        std::set<std::int32_t> rows;
        map.CollectGroundTextures(tiles, rows, 0);
        GroundLayerMap layers;
        map.SetupTextureLayers(rows, layers, 0, weather);
        return layers;
    }
};

class BattleMapGroundGl : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        SeedRandom(5);
    }
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
        SceneGlTest::TearDown();
    }
};

TEST_F(BattleMapGroundGl, LayersAreTheBaseThenTheRowsInUse) {
    HandMadeMap hand(1, {kGrass, kSand, kDirt, kGrass});
    hand.tiles[3].featurePiece = kDirtRoad;
    const GroundLayerMap layers = hand.Layers();
    // Dirt (row 0) is the base; sand 7, the dirt road's own texture 8 and
    // grass 9 follow in row order.
    EXPECT_EQ(layers, (GroundLayerMap{{0, 0}, {7, 1}, {8, 2}, {9, 3}}));
    EXPECT_EQ(hand.map.layerNames,
              (std::vector<std::string>{"ground dirt", "ground sand", "ground dirt road", "ground grass"}));
    ASSERT_EQ(hand.map.layerRepeat.size(), 4u);
    EXPECT_FLOAT_EQ(hand.map.layerRepeat[3], 16.0f / 7.36f);
    EXPECT_FLOAT_EQ(hand.map.layerRepeat[2], 16.0f / 1.92f);
    EXPECT_EQ(hand.map.blend.size(), 3u * 17u * 17u);
    // A paved road or a wall brings no texture of its own.
    HandMadeMap paved(1, {kGrass});
    paved.tiles[0].featurePiece = kPavedRoad;
    paved.tiles[1].featurePiece = kStoneWall;
    EXPECT_EQ(paved.Layers(), (GroundLayerMap{{0, 0}, {9, 1}}));
}

TEST_F(BattleMapGroundGl, VariantsOnlyAtTheTopQualitiesAndSharedByEveryUse) {
    for (const QualityLevel& quality : kQualityLevels) {
        SCOPED_TRACE(quality.index);
        HandMadeMap hand(1, {kGrass, kSand});
        hand.map.SetGraphicsQuality(quality);
        const GroundLayerMap layers = hand.Layers();
        const bool variants = quality.index >= 5;
        for (const auto& [row, layer] : layers) {
            if (row == 0) continue;  // the base
            EXPECT_EQ(row >= kBaseGroundTextureCount, variants) << row;
        }
        // Every cell's texture has its layer: the layers were collected from
        // the same choice the cells answer now.
        for (std::int32_t y = 0; y < 16; ++y) {
            for (std::int32_t x = 0; x < 16; ++x) EXPECT_EQ(layers.count(hand.map.CellGroundTexture(x, y)), 1u);
        }
    }
}

TEST_F(BattleMapGroundGl, CloudShadowOnlyWhenTheWeatherAllowsIt) {
    struct Case {
        std::int32_t weather;
        bool shadow;
    };
    // Clear; hazy and thick haze (a sky variant); overcast rows.
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {16, false}, {99, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weather);
        MissionParameters mission;
        mission.weather = c.weather;
        MapWeather weather;
        weather.cloudCover = mission.CloudCover(&weather.skyVariant);
        HandMadeMap hand(1, {kGrass});
        hand.Layers(weather);
        EXPECT_EQ(hand.map.cloudImage, c.shadow ? "alpha clouds2" : "");
        EXPECT_EQ(hand.map.cloudShadow != nullptr, c.shadow);
        if (c.shadow) {
            EXPECT_EQ(hand.map.cloudScale, 1400.0f);
            EXPECT_EQ(hand.map.cloudStrength, 0.22f);
        }
    }
}

TEST_F(BattleMapGroundGl, TheTilesGroundAndFeaturesPaintTheBlendPlanes) {
    // Four grass tiles over a dirt base: grass covers every sample (the
    // seams copy the tiles' edge into the last row and column), so the
    // block lists grass alone.
    HandMadeMap grass(1, {kGrass});
    grass.map.ApplyTileFeatures(grass.tiles, grass.Layers());
    EXPECT_EQ(grass.map.patches[0]->layers, std::vector<std::uint32_t>{1});

    // A dirt road through one tile blends its own texture in; the block
    // then shows grass and road.
    HandMadeMap road(1, {kGrass});
    road.tiles[0].featurePiece = kDirtRoad;
    const GroundLayerMap layers = road.Layers();
    road.map.ApplyTileFeatures(road.tiles, layers);
    EXPECT_EQ(road.map.patches[0]->layers, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(road.map.CellAt(3, 3)->terrain, 5);

    // A piece whose cells take a new type without a weight (the paved road)
    // leaves the planes as the ground alone painted them.
    HandMadeMap paved(1, {kGrass, kSand});
    HandMadeMap plain(1, {kGrass, kSand});
    paved.tiles[0].featurePiece = kPavedRoad;
    paved.map.ApplyTileFeatures(paved.tiles, paved.Layers());
    plain.map.ApplyTileFeatures(plain.tiles, plain.Layers());
    EXPECT_EQ(paved.map.CellAt(3, 3)->terrain, 30);
    EXPECT_EQ(paved.map.blend, plain.map.blend);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BattleMapGroundGl, PavedRoadsBecomeGroundMarksAlongTheirQuarterTurn) {
    struct Case {
        std::int32_t rotation;
        bool mirrored;
        Vector3 along;
    };
    const Case cases[] = {
        {0, false, {0, 1, 0}}, {1, false, {-1, 0, 0}}, {2, false, {0, -1, 0}}, {3, false, {1, 0, 0}},
        {0, true, {0, 1, 0}},  {1, true, {-1, 0, 0}},  {2, true, {0, -1, 0}},  {3, true, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << c.rotation << (c.mirrored ? " mirrored" : ""));
        HandMadeMap hand(1, {kGrass});
        MapTile& tile = hand.tiles[1];  // column 1, row 0
        tile.featurePiece = kPavedRoad;
        tile.rotation = c.rotation;
        tile.mirrored = c.mirrored;
        hand.tiles[2].featurePiece = kDirtRoad;   // has its own texture
        hand.tiles[3].featurePiece = kStoneWall;  // a wall
        hand.map.AddFeatureOverlays(hand.tiles);
        const std::vector<DecalRecord>& records = hand.map.patches[0]->decalRecords;
        ASSERT_EQ(records.size(), 1u);
        const DecalRecord& r = records[0];
        EXPECT_EQ(r.texture, "paved road 1a");
        EXPECT_EQ(r.uMin, c.mirrored ? 1.0f : 0.0f);
        EXPECT_EQ(r.uMax, c.mirrored ? 0.0f : 1.0f);
        EXPECT_EQ(r.vMin, 0.0f);
        EXPECT_EQ(r.vMax, 1.0f);
        EXPECT_EQ(r.priority, 0);
        EXPECT_EQ(r.textureKind, 0);
        const Vector3 centre = r.box.Centre();
        EXPECT_NEAR(centre.x, 11.5f, 1e-3f);
        EXPECT_NEAR(centre.y, 3.5f, 1e-3f);
        EXPECT_NEAR(r.box.Axis(1).x, c.along.x, 1e-5f);
        EXPECT_NEAR(r.box.Axis(1).y, c.along.y, 1e-5f);
        EXPECT_NEAR(r.box.sides[0], 8.0f, 1e-4f);
        EXPECT_NEAR(r.box.sides[1], 8.0f, 1e-4f);
    }
}

TEST_F(BattleMapGroundGl, TheWholeMapPictureBecomesTheOverviewTexture) {
    HandMadeMap hand(2, {kGrass, kSand});
    hand.map.groundTextureLimit = 16;  // 33 cells: halved to 16 with a step of 2 or 4
    const GroundTextureSize size = hand.map.WholeMapSize();
    EXPECT_EQ(size.width, 16);
    EXPECT_EQ(size.stepX, gHasNonPowerOfTwo ? 2 : 4);
    hand.map.BuildGroundTexture();
    ASSERT_NE(hand.map.overviewTexture, 0u);
    EXPECT_EQ(hand.map.overviewWidth, 16);
    EXPECT_EQ(hand.map.overviewHeight, 16);
    EXPECT_EQ(hand.map.overviewSamplesPerTexelX, static_cast<float>(size.stepX));
    glBindTexture(GL_TEXTURE_2D, hand.map.overviewTexture);
    GLint width = 0, wrapS = 0, wrapT = 0, minFilter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    // Built again, the old texture is replaced, not leaked.
    const GLuint first = hand.map.overviewTexture;
    hand.map.BuildGroundTexture();
    EXPECT_FALSE(glIsTexture(first) && first != hand.map.overviewTexture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
