// The terrain's blend textures on a real (headless Mesa) context: the
// per-pass factors of each patch uploaded as 16 x 16 alpha or luminance
// textures for four texture units and for two, stored factors uploaded as
// they are, and no textures for a patch of one layer.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/CloudShadowTexture.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeClock.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "gfx/BmpWriter.h"
#include "gfx/TextureCache.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "support/GlTestContext.h"
#include "support/TempBaseFolder.h"

namespace {

struct Upload {
    GLint internalFormat = 0;
    GLint width = 0;
    GLint wrapS = 0;
    std::vector<std::uint8_t> texels;
};

Upload Read(GLuint texture, GLenum format) {
    Upload u;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &u.internalFormat);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &u.width);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &u.wrapS);
    u.texels.assign(256, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, u.texels.data());
    return u;
}

// Three layers over a 2 x 1 block map, weights 50 and 100 on every sample.
struct ThreeLayers {
    Terrain terrain{2, 1, 0, 1.0f, nullptr};
    explicit ThreeLayers(std::int32_t units) {
        terrain.textureUnits = units;
        terrain.SetLayers({"grass", "dirt", "sand"}, {8.0f, 16.0f, 32.0f}, "", 0.0f, 0.0f);
        const auto n = static_cast<std::size_t>(terrain.sampleCount);
        std::fill(terrain.blend.begin(), terrain.blend.begin() + n, 50);
        std::fill(terrain.blend.begin() + n, terrain.blend.end(), 100);
    }
};

class TerrainLayersGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ResetRandom();
    }
};

TEST_F(TerrainLayersGl, BlendTexturesHoldThePerPassFactors) {
    struct Case {
        std::int32_t units;
        GLenum first;
        GLenum second;
    };
    // Four units: entry 1 is the mix of layer 1 into the base (luminance),
    // entry 2 the last layer's alpha. Fewer: every entry is an alpha.
    const Case cases[] = {{4, GL_LUMINANCE8, GL_ALPHA8}, {2, GL_ALPHA8, GL_ALPHA8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        ThreeLayers layers(c.units);
        layers.terrain.PrepareLayers(false);
        for (const TerrainPatch* patch : layers.terrain.patches) {
            ASSERT_EQ(patch->layers, (std::vector<std::uint32_t>{0, 1, 2}));
            ASSERT_EQ(patch->blendTextures.size(), 2u);
            const Upload first = Read(patch->blendTextures[0], c.first == GL_ALPHA8 ? GL_ALPHA : GL_LUMINANCE);
            const Upload second = Read(patch->blendTextures[1], GL_ALPHA);
            EXPECT_EQ(first.internalFormat, static_cast<GLint>(c.first));
            EXPECT_EQ(second.internalFormat, static_cast<GLint>(c.second));
            EXPECT_EQ(first.width, 16);
            EXPECT_EQ(first.wrapS, GL_CLAMP_TO_EDGE);
            EXPECT_EQ(first.texels, std::vector<std::uint8_t>(256, 82));  // 50 x 255 / 155
            EXPECT_EQ(second.texels, std::vector<std::uint8_t>(256, 100));
        }
        EXPECT_EQ(layers.terrain.layerRepeat, (std::vector<float>{2.0f, 1.0f, 0.5f}));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TerrainLayersGl, StoredFactorsAreUploadedAsTheyAre) {
    ThreeLayers layers(4);
    for (TerrainPatch* patch : layers.terrain.patches) patch->layers = {0, 1, 2};
    layers.terrain.PrepareLayers(true);
    const TerrainPatch& patch = *layers.terrain.patches[1];
    ASSERT_EQ(patch.blendTextures.size(), 2u);
    EXPECT_EQ(Read(patch.blendTextures[0], GL_LUMINANCE).texels, std::vector<std::uint8_t>(256, 50));
    EXPECT_EQ(Read(patch.blendTextures[1], GL_ALPHA).texels, std::vector<std::uint8_t>(256, 100));
    EXPECT_EQ(layers.terrain.blend[0], 50);

    // Preparing again replaces the textures instead of adding to them.
    layers.terrain.PrepareLayers(true);
    EXPECT_EQ(patch.blendTextures.size(), 2u);

    // A layer list naming a layer the terrain lacks makes no textures.
    layers.terrain.patches[0]->layers = {0, 1, 7};
    layers.terrain.PrepareLayers(true);
    EXPECT_TRUE(layers.terrain.patches[0]->blendTextures.empty());
}

TEST_F(TerrainLayersGl, ASingleLayerPatchHasNoBlendTextures) {
    ThreeLayers layers(4);
    std::fill(layers.terrain.blend.begin(), layers.terrain.blend.end(), 0);
    const auto n = static_cast<std::size_t>(layers.terrain.sampleCount);
    std::fill(layers.terrain.blend.begin() + n, layers.terrain.blend.end(), 255);  // all sand
    layers.terrain.PrepareLayers(false);
    for (const TerrainPatch* patch : layers.terrain.patches) {
        EXPECT_EQ(patch->layers, std::vector<std::uint32_t>{2});
        EXPECT_TRUE(patch->blendTextures.empty());
    }
    // A terrain of one layer lists the base alone.
    Terrain one(1, 1, 0, 1.0f, nullptr);
    one.SetLayers({"grass"}, {8.0f}, "", 0.0f, 0.0f);
    EXPECT_TRUE(one.blend.empty());
    one.PrepareLayers(false);
    EXPECT_EQ(one.patches[0]->layers, std::vector<std::uint32_t>{0});
}

TEST_F(TerrainLayersGl, SetLayersTakesRepeatsPlanesAndTheCloudShadow) {
    Terrain terrain(1, 2, 0, 1.0f, nullptr);
    // A tiling size that is not a positive number tiles once per block.
    terrain.SetLayers({"grass", "dirt"}, {8.0f, -1.0f}, "alpha clouds2", 0.0f, 0.22f);
    EXPECT_EQ(terrain.layerCount, 2);
    EXPECT_EQ(terrain.layerRepeat, (std::vector<float>{2.0f, 1.0f}));
    EXPECT_EQ(terrain.blend.size(), static_cast<std::size_t>(terrain.sampleCount));
    EXPECT_EQ(terrain.cloudShadow, nullptr);  // scale 0: no shadow

    terrain.SetLayers({"grass", "dirt"}, {8.0f, 8.0f}, "alpha clouds2", 1400.0f, 0.22f);
    ASSERT_NE(terrain.cloudShadow, nullptr);
    EXPECT_FLOAT_EQ(terrain.cloudShadow->Repeat(), 16.0f / 1400.0f);

    // Seams are made equal before smoothing: a seam row alone is copied over
    // from the row below and nothing is left to smooth.
    for (std::int32_t x = 0; x < terrain.samplesX; ++x) terrain.blend[16 * terrain.samplesX + x] = 200;
    terrain.PrepareLayers(false);
    EXPECT_TRUE(std::all_of(terrain.blend.begin(), terrain.blend.end(), [](std::uint8_t w) { return w == 0; }));
    EXPECT_EQ(terrain.patches[0]->layers, std::vector<std::uint32_t>{0});

    // Binding scales the texture matrix: a layer by its repeats, the overview
    // picture so that it spans the map (16 / (64 texels x 0.5 samples)).
    float m[16];
    terrain.BindLayerTexture(0);
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[5], 2.0f);
    terrain.overviewWidth = 64;
    terrain.overviewHeight = 128;
    terrain.overviewSamplesPerTexelX = 0.5f;
    terrain.overviewSamplesPerTexelY = 0.25f;
    terrain.BindLayerTexture(-1);
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 0.5f);
    EXPECT_FLOAT_EQ(m[5], 0.5f);
    terrain.BindLayerTexture(9);  // no such layer: identity
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 1.0f);

    terrain.SetLayers(std::vector<std::string>(300, "grass"), {}, "", 1400.0f, 0.22f);
    EXPECT_EQ(terrain.layerCount, 255);  // one byte in files
    EXPECT_EQ(terrain.cloudShadow, nullptr);
    terrain.SetLayers({}, {}, "", 0.0f, 0.0f);
    EXPECT_EQ(terrain.layerCount, 0);
    EXPECT_TRUE(terrain.blend.empty());
}

TEST_F(TerrainLayersGl, CloudShadowIsALuminanceTextureOfTheAlpha) {
    // 5 x 2 pixels: an odd row length, so the upload must not assume rows of
    // whole words.
    const std::uint32_t alphas[10] = {0, 51, 102, 153, 255, 255, 204, 153, 102, 0};
    std::uint32_t pixels[10];
    for (int i = 0; i < 10; ++i) pixels[i] = 0x00FFFFFFu | (alphas[i] << 24);
    MemoryStream bmp;
    ASSERT_TRUE(WriteBmp32(bmp, 5, 2, pixels));
    TempBaseFolder folder;
    folder.WriteFile("data/terrain/alpha clouds2.bmp",
                     std::string(reinterpret_cast<const char*>(bmp.Data()), bmp.StoredBytes()));
    FileServices files;
    files.SetBaseFolder(FilePath(folder.ProgramPath(), true));
    ResourceManager resources(files);
    resources.BuildIndex();

    CloudShadowTexture clouds(&resources, "alpha clouds2", 2.0f, 1400.0f, 0.5f);
    ASSERT_NE(clouds.Texture(), 0u);
    EXPECT_EQ(clouds.Width(), 5);
    glBindTexture(GL_TEXTURE_2D, clouds.Texture());
    GLint format = 0;
    GLint wrap = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(format, GL_LUMINANCE8);
    EXPECT_EQ(wrap, GL_REPEAT);
    std::vector<std::uint8_t> texels(10, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels, (std::vector<std::uint8_t>{255, 229, 204, 178, 127, 127, 153, 178, 204, 255}));

    // Bound, the texture matrix scrolls by the offset and repeats.
    clouds.Bind();
    float m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[12], clouds.U());
    EXPECT_FLOAT_EQ(m[13], clouds.V());

    // A missing picture makes no texture, and the terrain binds none.
    CloudShadowTexture missing(&resources, "no such clouds", 2.0f, 1400.0f, 0.5f);
    EXPECT_EQ(missing.Texture(), 0u);
    Terrain terrain(1, 1, 0, 1.0f, nullptr);
    EXPECT_FALSE(terrain.BindCloudShadow(1));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TerrainLayersGl, LayerTexturesComeFromTheResourcesAndGoBackWithTheTerrain) {
    TempBaseFolder folder;
    OsFakeBackend fake;
    FakeClock clock;
    auto environment = std::make_unique<Environment>(nullptr);
    environment->SetFilesBaseFolder(FilePath(folder.ProgramPath(), true));
    auto write = [&](const std::string& name, std::int32_t w, std::int32_t h, std::uint32_t pixel, bool alpha) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, pixel);
        MemoryStream bmp;
        ASSERT_TRUE(alpha ? WriteBmp32(bmp, w, h, pixels.data()) : WriteBmp24(bmp, w, h, pixels.data()));
        folder.WriteFile("data/" + name + ".bmp",
                         std::string(reinterpret_cast<const char*>(bmp.Data()), bmp.StoredBytes()));
    };
    write("grass", 8, 8, 0xFF00FF00u, false);
    write("alpha clouds2", 4, 4, 0x80FFFFFFu, true);
    environment->Resources().BuildIndex();
    {
        Terrain terrain(1, 1, 0, 1.0f, nullptr);
        terrain.SetLayers({"grass", "no such ground"}, {8.0f, 8.0f}, "alpha clouds2", 1400.0f, 0.5f);
        ASSERT_EQ(terrain.layerTextures.size(), 2u);
        const TextureRef& grass = terrain.layerTextures[0];
        ASSERT_NE(grass.texture, 0u);
        EXPECT_EQ(grass.width, 8);
        glBindTexture(GL_TEXTURE_2D, grass.texture);
        GLint wrap = 0;
        GLint minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(wrap, GL_REPEAT);
        EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_NE(terrain.layerTextures[1].texture, 0u);  // the missing-file picture
        EXPECT_EQ(environment->Textures().CachedTexture("grass")->refCount, 1);
        // Loading again gives the old textures back first.
        terrain.LoadLayerTextures();
        EXPECT_EQ(environment->Textures().CachedTexture("grass")->refCount, 1);

        ASSERT_NE(terrain.cloudShadow, nullptr);
        EXPECT_NE(terrain.cloudShadow->Texture(), 0u);
        EXPECT_TRUE(terrain.BindCloudShadow(0));
    }
    EXPECT_EQ(environment->Textures().CachedTexture("grass")->refCount, 0);
    environment.reset();
    ResetFileServices();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
