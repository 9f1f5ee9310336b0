// The data maker's ground pictures under the map that uses them: a texture
// and a "mini " picture for every ground texture row a cell or a feature
// can name (with the variants the qualities reach), the paved road's mark,
// and a hand-made map whose layers, road marks and whole-map picture come
// from them. The whole-map picture is written beside the test as
// "whole-map ground.bmp" for a look by eye.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "app/QualityLevel.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "map/BattleMap.h"
#include "map/EditorStructure.h"
#include "map/GroundTextures.h"
#include "map/LinearFeatures.h"
#include "map/MapTile.h"
#include "map/TerrainPatch.h"
#include "map/TerrainTypes.h"
#include "platform/Environment.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "support/MadeDataGlTest.h"

namespace {

class MadeGroundGl : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        SeedRandom(17);
    }
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
        MadeDataGlTest::TearDown();
    }
};

TEST_F(MadeGroundGl, EveryGroundTextureACellCanNameIsMade) {
    ResourceManager& resources = gEnvironment->Resources();
    std::int32_t variants = 0;
    for (const QualityLevel& q : kQualityLevels) variants = std::max(variants, q.count);
    std::set<std::int32_t> rows;
    for (const TerrainTypeRow& t : kTerrainTypes) rows.insert(t.groundTextureRow);
    for (const LinearFeatureRow& f : kLinearFeatures) {
        if (f.groundTextureRow != kNoFeatureTexture) rows.insert(f.groundTextureRow);
        if (f.name[0] != '\0' && f.groundTextureRow == kNoFeatureTexture && f.wallType == 0) {
            EXPECT_TRUE(resources.HasImage(std::string(f.name) + f.pieceName)) << f.name << f.pieceName;
        }
    }
    for (const std::int32_t row : rows) {
        const GroundTextureRow& base = GroundTexture(row);
        std::vector<std::string> names{base.name};
        for (std::int32_t v = 0; v < std::min(variants, base.variantCount); ++v) {
            names.push_back(GroundTexture(base.firstVariant + v).name);
        }
        for (const std::string& name : names) {
            const std::unique_ptr<Image> texture = Image::FromResource(name, Image::kNoRectangleTexture);
            const std::unique_ptr<Image> mini = Image::FromResource("mini " + name, Image::kNoRectangleTexture);
            ASSERT_TRUE(texture->IsLoaded()) << name;
            ASSERT_TRUE(mini->IsLoaded()) << "mini " << name;
            EXPECT_EQ(texture->Width(), 256);
            EXPECT_EQ(texture->Height(), 256);
            EXPECT_EQ(texture->AlphaMode(), Image::kOpaque);
            EXPECT_EQ(mini->Width(), 16);
            // Tileable: the picture's opposite edges differ no more than its
            // neighbouring rows do.
            const auto step = [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
                const std::uint32_t a = texture->PixelAt(x0, y0), b = texture->PixelAt(x1, y1);
                std::int32_t d = 0;
                for (int c = 0; c < 3; ++c) {
                    d = std::max(d, std::abs(static_cast<std::int32_t>((a >> (8 * c)) & 255) -
                                             static_cast<std::int32_t>((b >> (8 * c)) & 255)));
                }
                return d;
            };
            std::int32_t wrap = 0, inside = 0;
            for (std::int32_t i = 0; i < 256; ++i) {
                wrap = std::max({wrap, step(255, i, 0, i), step(i, 255, i, 0)});
                inside = std::max({inside, step(127, i, 128, i), step(i, 127, i, 128)});
            }
            EXPECT_LE(wrap, inside + 16) << name;
        }
    }
}

TEST_F(MadeGroundGl, AHandMadeMapTakesItsGroundFromTheMadePictures) {
    // 8 x 8 blocks: fields of grass, tall grass and grain, a sandy and a
    // rocky corner, a muddy pond with water, a dirt road across and a paved
    // road up the middle.
    BattleMap map(8, 8, nullptr);
    map.SetGraphicsQuality(kQualityLevels[5]);
    std::vector<MapTile> tiles(16 * 16);
    for (std::int32_t ty = 0; ty < 16; ++ty) {
        for (std::int32_t tx = 0; tx < 16; ++tx) {
            MapTile& t = tiles[static_cast<std::size_t>(ty * 16 + tx)];
            t.groundType = (tx + ty) % 7 < 3 ? 1 : (ty < 8 ? 2 : 8);
            if (tx < 4 && ty < 4) t.groundType = 3;
            if (tx > 11 && ty > 11) t.groundType = 6;
            if (tx > 10 && tx < 14 && ty > 2 && ty < 6) t.groundType = (tx == 12 && ty == 4) ? 10 : 4;
            if (ty == 9) {
                t.featurePiece = 1;
                t.rotation = 1;
            }
            if (tx == 7) t.featurePiece = ty == 9 ? 0 : 3;
        }
    }
    map.AssignTileCoordinates(tiles);
    map.FillCellsFromTiles(tiles, 8, 8);
    std::set<std::int32_t> rows;
    map.CollectGroundTextures(tiles, rows, 0);
    GroundLayerMap layers;
    map.SetupTextureLayers(rows, layers, 0, MapWeather{});
    map.RecordStructurePieces(tiles, {});
    map.ApplyTileFeatures(tiles, layers);
    map.AddFeatureOverlays(tiles);
    map.BuildGroundTexture();

    // The layers hold the made textures, not the placeholder.
    ASSERT_EQ(map.layerTextures.size(), layers.size());
    for (std::size_t i = 0; i < map.layerTextures.size(); ++i) {
        EXPECT_NE(map.layerTextures[i].texture, 0u) << map.layerNames[i];
        EXPECT_EQ(map.layerTextures[i].width, 256) << map.layerNames[i];
    }
    EXPECT_NE(map.cloudShadow, nullptr);
    // Fifteen paved road pieces, each a mark with the made picture.
    std::set<std::int32_t> marked;
    for (const TerrainPatch* p : map.patches) {
        for (const DecalRecord& r : p->decalRecords) {
            EXPECT_EQ(r.texture, "paved road 1a");
            marked.insert(static_cast<std::int32_t>(r.box.Centre().y));
        }
    }
    EXPECT_EQ(marked.size(), 15u);
    EXPECT_TRUE(gEnvironment->Resources().HasImage("paved road 1a"));

    // The whole-map picture: the mini picture of each cell's texture (the
    // variant the layers chose) at one pixel per cell.
    const GroundTextureSize size = map.WholeMapSize();
    const std::vector<std::uint32_t> texels = map.GroundTexels(size);
    std::map<std::int32_t, std::unique_ptr<Image>> minis;
    std::int32_t wrong = 0;
    for (std::int32_t j = 0; j < size.height; ++j) {
        for (std::int32_t i = 0; i < size.width; ++i) {
            const std::int32_t x = i * size.stepX, y = j * size.stepY;
            const std::int32_t g = map.CellAt(x, y) != nullptr ? map.CellGroundTexture(x, y) : 0;
            // Cells the features re-typed after the layers were made (the
            // paved road's pavement, under its mark) may have no layer.
            const bool featureTile = x < 128 && y < 128 && tiles[static_cast<std::size_t>(y / 8 * 16 + x / 8)].featurePiece != 0;
            if (x < 128 && y < 128 && !featureTile) {
                EXPECT_EQ(layers.count(g), 1u) << x << ", " << y;
            }
            auto& mini = minis[g];
            if (mini == nullptr) mini = Image::FromResource("mini " + GroundTexture(g).name, Image::kNoRectangleTexture);
            ASSERT_TRUE(mini->IsLoaded()) << GroundTexture(g).name;
            if (texels[static_cast<std::size_t>(j * size.width + i)] != mini->PixelAt(i % 16, j % 16)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    ASSERT_NE(map.overviewTexture, 0u);
    EXPECT_EQ(map.overviewWidth, size.width);

    MemoryStream bmp(texels.size() * 3 + 64);
    ASSERT_TRUE(WriteBmp24(bmp, size.width, size.height, texels.data()));
    FILE* file = std::fopen("whole-map ground.bmp", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bmp.Data(), 1, bmp.Size(), file);
    std::fclose(file);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
