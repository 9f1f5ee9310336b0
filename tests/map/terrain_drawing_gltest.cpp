// The terrain pass on a real (headless Mesa) context: a small ground of
// three to five layers a block under drifting cloud shadows, drawn with the
// one-, two- and four-unit passes, gives one picture, with the sun's shadow
// of a floating caster darkening it and a ground mark on it, and one patch at full detail joined to its coarser neighbours; the
// pass culls only when the view or the terrain changed.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gfx/BmpWriter.h"
#include "gfx/GlCapabilities.h"
#include "gfx/LightSet.h"
#include "gfx/ShadowRenderer.h"
#include "map/CloudShadowTexture.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/Environment.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"
#include "support/TempBaseFolder.h"

namespace {

constexpr int kView = 128;

class TerrainDrawingGl : public SceneGlTest {
protected:
    TerrainDrawingGl() : SceneGlTest(kView) {}

    void SetUp() override {
        SceneGlTest::SetUp();
        ResetRandom();
        for (std::uint32_t colour : {0xff2828c8u, 0xff28c828u, 0xffc82828u, 0xff28c8c8u, 0xffc8c828u}) {
            layers_.push_back(SolidTexture(colour));
        }
        camera.SetEye(16, -6, 34);
        camera.LookAt(Vector3(16, 15, 0), nullptr);
        camera.SetFieldOfView(60.0f);
        camera.ApplyProjection(true);
        LightWith(0.35f, 0.65f, Vector3(1000, 2000, 20000));
    }

    // A 2 x 2 block ground, gently rolling, of five layers whose weights
    // change across it; the blend planes prepared for the given units. The
    // south-west block is marked to full detail so that it joins its
    // neighbours through the stitching fans.
    std::unique_ptr<Terrain> Ground(std::int32_t units, bool mark) {
        auto t = std::make_unique<Terrain>(2, 2, 0, 1.0f, nullptr);
        for (std::int32_t j = 0; j < t->samplesY; ++j) {
            for (std::int32_t i = 0; i < t->samplesX; ++i) {
                t->grid.Set(i, j, 0.3f * std::sin(0.2f * static_cast<float>(i)) + 0.02f * static_cast<float>(j));
            }
        }
        t->ComputeNormals(0, 0, t->samplesX - 1, t->samplesY - 1);
        for (TerrainPatch* p : t->patches) p->ComputeErrors();
        t->root->UpdateBounds();
        t->textureUnits = units;
        t->layerCount = 5;
        t->layerNames = {"a", "b", "c", "d", "e"};
        t->layerRepeat.assign(5, 1.0f);
        t->layerTextures = layers_;
        const auto n = static_cast<std::size_t>(t->sampleCount);
        t->blend.assign(4 * n, 0);
        for (std::int32_t j = 0; j < t->samplesY; ++j) {
            for (std::int32_t i = 0; i < t->samplesX; ++i) {
                const std::size_t s = static_cast<std::size_t>(i + j * t->samplesX);
                t->blend[s] = static_cast<std::uint8_t>(70 * i / 32);
                t->blend[n + s] = static_cast<std::uint8_t>(70 * j / 32);
                // The west blocks take three layers, the south-east four,
                // the north-east five.
                t->blend[2 * n + s] = i >= 24 ? 60 : 0;
                t->blend[3 * n + s] = i >= 24 && j >= 24 ? 50 : 0;
            }
        }
        t->PrepareLayers(false);
        if (mark) t->MarkBlockDetail(0, 0, 4);
        if (resources_ != nullptr) {
            // Drifting at random offsets: the same ones for every ground.
            ResetRandom();
            t->cloudShadow = std::make_unique<CloudShadowTexture>(resources_.get(), "alpha clouds2",
                                                                  t->blockSize / 8.0f, 8.0f, 0.5f);
        }
        return t;
    }

    // Cloud shadows of a 4 x 4 checker of clear and full alpha, one repeat
    // every 8 m, for the grounds made after this.
    void WithClouds() {
        std::uint32_t pixels[16];
        for (int i = 0; i < 16; ++i) pixels[i] = ((i + i / 4) % 2 == 0 ? 0xFF000000u : 0u) | 0x00FFFFFFu;
        MemoryStream bmp;
        ASSERT_TRUE(WriteBmp32(bmp, 4, 4, pixels));
        folder_.WriteFile("data/terrain/alpha clouds2.bmp",
                          std::string(reinterpret_cast<const char*>(bmp.Data()), bmp.StoredBytes()));
        files_.SetBaseFolder(FilePath(folder_.ProgramPath(), true));
        resources_ = std::make_unique<ResourceManager>(files_);
        resources_->BuildIndex();
    }

    void Forget(Terrain& t) { t.layerTextures.clear(); }  // the fixture owns the textures

    // A square floating 4 m above the ground over x 4..12, y 6..14, drawn
    // into the depth pass only, in both windings (the depth pass culls the
    // faces turned to the sun).
    static void DrawCaster() {
        glBegin(GL_QUADS);
        glVertex3f(4, 6, 4);
        glVertex3f(12, 6, 4);
        glVertex3f(12, 14, 4);
        glVertex3f(4, 14, 4);
        glVertex3f(4, 6, 4);
        glVertex3f(4, 14, 4);
        glVertex3f(12, 14, 4);
        glVertex3f(12, 6, 4);
        glEnd();
    }

    std::vector<std::uint8_t> Picture(Terrain& t, bool shadow) {
        ClearView();
        camera.ApplyProjection(true);
        if (shadow) {
            ShadowRenderer& shadows = Shadows();
            shadows.BeginFrame();
            DrawCaster();
            shadows.EndDepthPass();
            shadows.BeginShadowedPass();
            shadows.EndShadowedPass();
            t.Draw();
            shadows.EndFrame();
        } else {
            t.Draw();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return gl_.ReadPixels(0, 0, kView, kView);
    }

    int Channel(const std::vector<std::uint8_t>& picture, const Vector3& p, int channel) {
        int x = 0;
        int y = 0;
        if (!WindowOf(p, x, y) || x < 0 || y < 0 || x >= kView || y >= kView) return -1;
        return picture[static_cast<std::size_t>(4 * (x + y * kView) + channel)];
    }

    std::vector<TextureRef> layers_;
    TempBaseFolder folder_;
    FileServices files_;
    std::unique_ptr<ResourceManager> resources_;
};

struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    long total = 0;
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (i % 4 == 3) continue;
        const int diff = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        d.largest = std::max(d.largest, diff);
        total += diff;
        ++count;
    }
    d.mean = count > 0 ? static_cast<double>(total) / count : 0;
    return d;
}

TEST_F(TerrainDrawingGl, EveryTextureUnitSchemeGivesThePicture) {
    ASSERT_GE(gTextureUnits, 4);
    ASSERT_TRUE(Shadows().Create());
    WithClouds();
    {
        // The light matrix of a frame takes the shadow distance fitted in
        // the frame before: every compared frame comes after a first one.
        std::unique_ptr<Terrain> first = Ground(4, true);
        Picture(*first, true);
        Forget(*first);
    }
    struct Drawn {
        std::int32_t units;
        std::vector<std::uint8_t> plain;
        std::vector<std::uint8_t> marked;
        std::vector<std::uint8_t> unshadowed;
    };
    std::vector<Drawn> drawn;
    for (std::int32_t units : {4, 2, 1}) {
        SCOPED_TRACE(units);
        std::unique_ptr<Terrain> t = Ground(units, true);
        Drawn d{units, Picture(*t, true), {}};
        ResetRandom();  // the mark turns at random: the same way for each
        t->AddDecal(0, 0, 1, 1, Vector3(22, 20, t->HeightAt(22, 20)), 5, 5, 1, nullptr, "crater", 1);
        d.marked = Picture(*t, true);
        d.unshadowed = Picture(*t, false);
        Forget(*t);
        drawn.push_back(std::move(d));
    }
    const std::vector<std::uint8_t>& four = drawn[0].plain;

    // The layers show: the west of the ground is mostly the base (blue
    // over red here), the east carries the later layers.
    const int westRed = Channel(four, Vector3(2, 8, 0), 0);
    const int eastRed = Channel(four, Vector3(30, 24, 0), 0);
    ASSERT_GE(westRed, 0);
    ASSERT_GE(eastRed, 0);
    EXPECT_GT(std::abs(westRed - eastRed), 20) << "no layer shows";

    // The caster's shadow, down-sun of it, darkens the ground by the
    // renderer's brightness; a point beside it stays lit.
    const float brightness = Lights().ShadowBrightness();
    ASSERT_LT(brightness, 0.9f);
    const Vector3 shaded(8.0f - 0.2f, 10.0f - 0.4f, 0);
    const Vector3 beside(8.0f, 18.5f, 0);
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.units);
        // The shadow's inside, seen through the test's small depth map, is
        // a dense stipple of darkened pixels: around its centre the darkest
        // share of the same pixel drawn without shadows is the brightness.
        float darkest = 1.0f;
        for (float dx = -1.0f; dx <= 1.0f; dx += 0.5f) {
            for (float dy = -1.0f; dy <= 1.0f; dy += 0.5f) {
                const Vector3 p(shaded.x + dx, shaded.y + dy, 0);
                const int inShadow = Channel(d.plain, p, 1);
                const int inLight = Channel(d.unshadowed, p, 1);
                ASSERT_GT(inLight, 20);
                darkest = std::min(darkest, static_cast<float>(inShadow) / static_cast<float>(inLight));
            }
        }
        EXPECT_NEAR(darkest, brightness, 0.08f);
        EXPECT_EQ(Channel(d.plain, beside, 1), Channel(d.unshadowed, beside, 1));
        // The ground mark changes the ground where it lies and nowhere far
        // from it.
        const Vector3 mark(22, 20, 0);
        EXPECT_GT(std::abs(Channel(d.marked, mark, 1) - Channel(d.plain, mark, 1)), 10) << "no ground mark";
        EXPECT_EQ(Channel(d.marked, Vector3(6, 20, 0), 1), Channel(d.plain, Vector3(6, 20, 0), 1));
    }

    for (std::size_t k = 1; k < drawn.size(); ++k) {
        SCOPED_TRACE(drawn[k].units);
        const Difference plain = Compare(four, drawn[k].plain);
        EXPECT_LE(plain.largest, 24);
        EXPECT_LT(plain.mean, 2.0);
        const Difference marked = Compare(drawn[0].marked, drawn[k].marked);
        EXPECT_LE(marked.largest, 24);
        EXPECT_LT(marked.mean, 2.0);
    }
}

TEST_F(TerrainDrawingGl, AFullDetailPatchMeetsItsCoarseNeighboursWithoutCracks) {
    // Against a clear colour no ground has, a crack between blocks shows as
    // a pixel of that colour inside the ground's outline.
    std::unique_ptr<Terrain> coarse = Ground(4, false);
    std::unique_ptr<Terrain> joined = Ground(4, true);
    const std::vector<std::uint8_t> a = Picture(*coarse, false);
    const std::vector<std::uint8_t> b = Picture(*joined, false);
    EXPECT_EQ(joined->PatchAt(0, 0)->level, 4);
    EXPECT_LT(joined->PatchAt(1, 0)->level, 4);
    int coveredA = 0;
    int coveredB = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        coveredA += (a[i] | a[i + 1] | a[i + 2]) != 0 ? 1 : 0;
        coveredB += (b[i] | b[i + 1] | b[i + 2]) != 0 ? 1 : 0;
    }
    EXPECT_GT(coveredA, kView * kView / 3);
    EXPECT_EQ(coveredA, coveredB) << "the joined ground leaves gaps";
    Forget(*coarse);
    Forget(*joined);
}

TEST_F(TerrainDrawingGl, FarBlocksShowTheWholeMapPicture) {
    // A flat 8 x 8 block ground seen from far enough for every block to be a
    // single quad, under a whole-map picture whose west half is red and east
    // half green.
    auto t = std::make_unique<Terrain>(8, 8, 0, 1.0f, nullptr);
    t->ComputeNormals(0, 0, t->samplesX - 1, t->samplesY - 1);
    for (TerrainPatch* p : t->patches) p->ComputeErrors();
    t->root->UpdateBounds();
    t->textureUnits = 4;
    const std::uint32_t texels[4] = {0xff0000ffu, 0xff00ff00u, 0xff0000ffu, 0xff00ff00u};
    GLuint picture = 0;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    t->overviewTexture = picture;
    t->overviewWidth = t->overviewHeight = 2;
    t->overviewSamplesPerTexelX = t->overviewSamplesPerTexelY = 64.0f;
    camera.SetEye(64, -180, 260);
    camera.LookAt(Vector3(64, 64, 0), nullptr);
    const std::vector<std::uint8_t> drawn = Picture(*t, false);
    EXPECT_EQ(t->singleQuadList.size(), t->patches.size());
    struct Probe {
        Vector3 at;
        bool red;
    } probes[] = {{{20, 30, 0}, true}, {{44, 100, 0}, true}, {{84, 30, 0}, false}, {{108, 100, 0}, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.at.x);
        const int r = Channel(drawn, p.at, 0);
        const int g = Channel(drawn, p.at, 1);
        ASSERT_GE(r, 0);
        EXPECT_GT(p.red ? r : g, 60);
        EXPECT_LT(p.red ? g : r, 20);
    }
    // Off the ground the clear colour stays.
    EXPECT_EQ(Channel(drawn, Vector3(-40, 64, 0), 0) + Channel(drawn, Vector3(-40, 64, 0), 1), 0);
    glDeleteTextures(1, &picture);
    t->overviewTexture = 0;
}

TEST_F(TerrainDrawingGl, CullsOnlyWhenTheViewOrTheTerrainChanged) {
    std::unique_ptr<Terrain> t = Ground(4, false);
    Picture(*t, false);
    EXPECT_TRUE(t->culledLastDraw);
    // A level set by hand survives a frame with the same view.
    t->PatchAt(1, 1)->level = 3;
    Picture(*t, false);
    EXPECT_FALSE(t->culledLastDraw);
    EXPECT_EQ(t->PatchAt(1, 1)->level, 3);
    t->viewCacheInvalid = 1;
    Picture(*t, false);
    EXPECT_TRUE(t->culledLastDraw);
    camera.SetEye(16, -6.001f, 34);
    Picture(*t, false);
    EXPECT_TRUE(t->culledLastDraw);
    // Without a current camera nothing is drawn.
    environment->SetCurrentCamera(nullptr);
    ClearView();
    t->Draw();
    EXPECT_FALSE(t->culledLastDraw);
    const std::vector<std::uint8_t> empty = gl_.ReadPixels(0, 0, kView, kView);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](std::uint8_t v) { return v == 0 || v == 255; }));
    Forget(*t);
}

}  // namespace
