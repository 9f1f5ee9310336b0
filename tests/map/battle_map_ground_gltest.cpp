// The battle map's ground on a real (headless Mesa) context: the layers set
// up from the textures its cells and features use, the cloud shadow the
// weather allows, the blend planes painted from the tiles and their
// features, the paved road pieces laid as ground marks, and the whole-map
// picture uploaded as the overview texture; cells repainted in a battle.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/QualityLevel.h"
#include "gfx/GlCapabilities.h"
#include "gfx/OrientedBox.h"
#include "map/BattleMap.h"
#include "map/BlendPlanes.h"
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

// ---- repainting in a battle ----

// The layers' weights of the whole map as the patches' factors stand for
// them now.
std::vector<std::uint8_t> Weights(BattleMap& map) {
    std::vector<std::uint8_t> copy = map.blend;
    const BlendPlanes planes{copy.data(), map.layerCount - 1, map.samplesX, map.samplesY};
    for (std::int32_t row = 0; row < map.blocksY; ++row) {
        for (std::int32_t col = 0; col < map.blocksX; ++col) {
            RestoreBlockWeights(planes, map.PatchAt(col, row)->layers, col * 16, row * 16, map.textureUnits);
        }
    }
    return copy;
}

std::uint8_t WeightAt(const BattleMap& map, const std::vector<std::uint8_t>& weights, std::int32_t layer,
                      std::int32_t x, std::int32_t y) {
    return weights[(static_cast<std::size_t>(layer - 1) * map.samplesY + y) * map.samplesX + x];
}

// The bytes of block (col, row)'s own samples in every plane of the first
// `planes`.
std::vector<std::uint8_t> BlockBytes(const BattleMap& map, std::int32_t col, std::int32_t row, std::int32_t planes) {
    std::vector<std::uint8_t> out;
    for (std::int32_t p = 0; p < planes; ++p) {
        for (std::int32_t y = row * 16; y < row * 16 + 16; ++y) {
            for (std::int32_t x = col * 16; x < col * 16 + 16; ++x) {
                out.push_back(map.blend[(static_cast<std::size_t>(p) * map.samplesY + y) * map.samplesX + x]);
            }
        }
    }
    return out;
}

constexpr std::uint8_t kRedDirtType = 9;  // ground texture row 2, which no tile uses

TEST_F(BattleMapGroundGl, RepaintedCellsShowTheirNewGroundAndTheRestKeepTheirs) {
    // Sand and grass tiles over a dirt base: every block blends sand and grass.
    HandMadeMap hand(2, {kGrass, kSand});
    hand.map.ApplyTileFeatures(hand.tiles, hand.Layers());
    ASSERT_EQ(hand.map.layerCount, 3);
    ASSERT_EQ(hand.map.PatchAt(0, 1)->layers, (std::vector<std::uint32_t>{1, 2}));
    const std::vector<std::uint8_t> before = Weights(hand.map);
    const std::vector<std::uint8_t> untouched = BlockBytes(hand.map, 1, 1, 2);

    for (std::int32_t y = 20; y <= 22; ++y) {
        for (std::int32_t x = 5; x <= 7; ++x) hand.map.SetGroundType(x, y, kRedDirtType);
    }
    hand.map.RepaintGround(5, 20, 7, 22);
    // The red dirt had no layer: it gets one after the others.
    ASSERT_EQ(hand.map.layerCount, 4);
    EXPECT_EQ(hand.map.layerNames[3], GroundTexture(2).name);
    EXPECT_EQ(hand.map.layerTextures.size(), 4u);
    EXPECT_EQ(hand.map.GroundLayerOf(2), 3);
    EXPECT_EQ(hand.map.blend.size(), 3u * 33u * 33u);
    const TerrainPatch* patch = hand.map.PatchAt(0, 1);
    EXPECT_EQ(patch->layers, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(patch->blendTextures.size(), 2u);

    const std::vector<std::uint8_t> after = Weights(hand.map);
    for (std::int32_t y = 20; y <= 22; ++y) {
        for (std::int32_t x = 5; x <= 7; ++x) {
            EXPECT_EQ(WeightAt(hand.map, after, 3, x, y), 255) << x << ", " << y;
            EXPECT_EQ(WeightAt(hand.map, after, 1, x, y), 0) << x << ", " << y;
            EXPECT_EQ(WeightAt(hand.map, after, 2, x, y), 0) << x << ", " << y;
        }
    }
    // The block's other samples keep their weights as near as the factors'
    // rounding allows; blocks that do not see the cells keep every byte.
    for (std::int32_t layer = 1; layer <= 2; ++layer) {
        for (const auto [x, y] : {std::pair{2, 18}, std::pair{12, 30}, std::pair{8, 21}}) {
            EXPECT_NEAR(WeightAt(hand.map, after, layer, x, y), WeightAt(hand.map, before, layer, x, y), 2)
                << layer << ": " << x << ", " << y;
        }
    }
    EXPECT_EQ(BlockBytes(hand.map, 1, 1, 2), untouched);
    EXPECT_EQ(hand.map.PatchAt(1, 1)->layers, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(hand.map.PatchAt(0, 0)->layers, (std::vector<std::uint32_t>{1, 2}));

    // The same again changes nothing.
    const std::vector<std::uint8_t> once = hand.map.blend;
    hand.map.RepaintGround(5, 20, 7, 22);
    EXPECT_EQ(hand.map.blend, once);
    EXPECT_EQ(hand.map.layerCount, 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BattleMapGroundGl, ARepaintOnABlockSeamReachesTheBlockBeyond) {
    HandMadeMap hand(2, {kGrass, kSand});
    hand.map.ApplyTileFeatures(hand.tiles, hand.Layers());
    // Column 15 is the last of block 0; the seam column 16 copies it.
    hand.map.SetGroundType(15, 4, kRedDirtType);
    hand.map.RepaintGround(15, 4, 15, 4);
    EXPECT_EQ(hand.map.PatchAt(0, 0)->layers, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(hand.map.PatchAt(1, 0)->layers, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(hand.map.PatchAt(0, 1)->layers, (std::vector<std::uint32_t>{1, 2}));
    const std::vector<std::uint8_t> after = Weights(hand.map);
    EXPECT_EQ(WeightAt(hand.map, after, 3, 15, 4), 255);
    EXPECT_EQ(WeightAt(hand.map, after, 3, 16, 4), 255);
    EXPECT_EQ(WeightAt(hand.map, after, 3, 17, 4), 0);
    // The map's last column, a seam too, keeps weights, not factors.
    hand.map.SetGroundType(31, 10, kRedDirtType);
    hand.map.SetGroundType(32, 10, kRedDirtType);
    hand.map.RepaintGround(31, 10, 32, 10);
    EXPECT_EQ(hand.map.blend[(2u * 33u + 10u) * 33u + 32u], 255);
}

TEST_F(BattleMapGroundGl, AWallsRubbleRepaintsTheGroundUnderIt) {
    HandMadeMap hand(2, {kGrass, kSand});
    hand.map.ApplyTileFeatures(hand.tiles, hand.Layers());
    constexpr std::uint8_t kWallGround = 12;  // takes a wall's rubble
    for (std::int32_t y = 8; y <= 10; ++y) {
        for (std::int32_t x = 8; x <= 10; ++x) hand.map.CellAt(x, y)->terrain = kWallGround;
    }
    OrientedBox box;
    box.Set({9.0f, 9.0f, 1.0f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.4f, 0.4f, 1.0f);
    hand.map.CrushWalls(box, kRedDirtType);
    EXPECT_EQ(hand.map.CellAt(9, 9)->terrain, kRedDirtType);
    const std::vector<std::uint8_t> after = Weights(hand.map);
    for (std::int32_t y = 8; y <= 10; ++y) {
        for (std::int32_t x = 8; x <= 10; ++x) EXPECT_EQ(WeightAt(hand.map, after, 3, x, y), 255) << x << ", " << y;
    }
    EXPECT_EQ(WeightAt(hand.map, after, 3, 11, 9), 0);
}

}  // namespace
