// The lens flare on the GL context: its occlusion read from the depth
// buffer (with a horizon drawn into it by a fixture sky), the darkening, the
// elements that stop at a missing texture, the state it leaves, the drawer
// the Environment calls, and the glare rays.
#include "app/ui/LensFlare.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app/ui/GlareRays.h"
#include "app/ui/SceneLayers.h"
#include "app/ui/Widget.h"
#include "gfx/TextureRef.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"

namespace {

// A sky whose horizon is everything in the window below a given height: it
// writes the depth there and leaves the colours alone.
class HorizonSky final : public SceneSky {
public:
    explicit HorizonSky(int top) : top_(top) {}
    void Draw(Camera&) override {}
    void DrawGroundPlane(Camera&) override {}
    void DrawHorizonDepth() override {
        SetUpPixelProjection();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glBegin(GL_QUADS);
        glVertex3f(0, 0, 0);
        glVertex3f(64, 0, 0);
        glVertex3f(64, static_cast<float>(top_), 0);
        glVertex3f(0, static_cast<float>(top_), 0);
        glEnd();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        ++draws;
    }
    int draws = 0;

private:
    int top_;
};

constexpr int kGrey = 200;

class LensFlareTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        SeedRandom(11);
        InitGlareRays();
        environment->RestartFrameClock(16);
        glClearColor(kGrey / 255.0f, kGrey / 255.0f, kGrey / 255.0f, 1.0f);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        for (int i = 0; i < Environment::kLensFlareTextures; ++i) environment->LensFlareTexture(i).texture = 0;
        SceneGlTest::TearDown();
    }
    // Nine samples around (x, y), 4 pixels apart.
    static std::vector<std::int32_t> SamplesAround(int x, int y) {
        std::vector<std::int32_t> points;
        for (int row = -1; row <= 1; ++row) {
            for (int column = -1; column <= 1; ++column) {
                points.push_back(x + 4 * column);
                points.push_back(y + 4 * row);
            }
        }
        return points;
    }
    int Red(int x, int y) { return static_cast<int>(gl_.Pixel(x, y) & 0xff); }
    void GiveTextures(std::initializer_list<int> which) {
        const TextureRef white = SolidTexture(0xffffffffu);
        for (int i : which) environment->LensFlareTexture(i).texture = white.texture;
    }
};

TEST_F(LensFlareTest, TheSceneDarkensWithTheClearShareOfTheSamples) {
    // Samples in rows at y = 12, 16 and 20: a horizon up to y = 18 covers
    // two rows, one up to 64 all of them; none leaves them all clear.
    struct Case {
        const char* name;
        int horizonTop;  // 0: no sky
        float clearShare;
    } cases[] = {{"three of nine clear", 18, 3.0f / 9.0f}, {"all covered", 64, 0.0f}, {"all clear", 0, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Widget view(nullptr, 0, 0, 64, 64, true, false, false);
        HorizonSky sky(c.horizonTop);
        environment->SetLensFlareView(&view, c.horizonTop > 0 ? &sky : nullptr);
        EXPECT_EQ(sky.draws, c.horizonTop > 0 ? 1 : 0);
        EXPECT_EQ(DrawLensFlare(view, 44, 16, SamplesAround(44, 16)), 0);  // no textures
        // Far from the sun and its rays: the scene times 1 - 0.14 x share.
        EXPECT_NEAR(Red(2, 60), kGrey * (1.0f - 0.14f * c.clearShare), 1.0f);
        if (c.clearShare == 3.0f / 9.0f) {
            EXPECT_NEAR(Red(2, 60), 190.7f, 1.0f);  // 4.7 % darker
        }
        // The rays start at the sun, brightening it, whenever any flare shows.
        if (c.clearShare > 0.0f) {
            EXPECT_GT(Red(44, 16), Red(2, 60));
        } else {
            EXPECT_EQ(Red(44, 16), kGrey);
        }
    }
}

TEST_F(LensFlareTest, SamplesOutsideTheViewOrBeyondTheReadBlockCountAsCovered) {
    Widget view(nullptr, 0, 0, 64, 64, true, false, false);
    // Three samples in the view, one off each edge, and three more than 240
    // pixels beyond the lowest: 3 of 9 count.
    std::vector<std::int32_t> points = {10, 10, 12, 10, 14, 10, -5, 10, 70, 10, 10, -3, 500, 500, 10, 300, 300, 10};
    DrawLensFlare(view, 10, 10, points);
    EXPECT_NEAR(Red(60, 60), kGrey * (1.0f - 0.14f / 3.0f), 1.0f);
}

TEST_F(LensFlareTest, ElementsStopAtTheFirstMissingTexture) {
    Widget view(nullptr, 0, 0, 64, 64, true, false, false);
    struct Case {
        const char* name;
        std::initializer_list<int> textures;
        int drawn;
    } cases[] = {
        {"pinpoint missing", {0, 2, 3}, 1},  // element 1 is the first pinpoint
        {"ring missing", {1, 2, 3}, 6},      // element 6 is the first ring
        {"all four", {0, 1, 2, 3}, kLensFlareElementCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < Environment::kLensFlareTextures; ++i) environment->LensFlareTexture(i).texture = 0;
        GiveTextures(c.textures);
        EXPECT_EQ(DrawLensFlare(view, 20, 40, SamplesAround(20, 40)), c.drawn);
        // Whatever was drawn, the state is left as drawing expects it.
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(source, GL_SRC_ALPHA);
        EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        EXPECT_EQ(writes, GL_TRUE);
    }
}

TEST_F(LensFlareTest, TheElementsLieOnTheLineFromTheSunThroughTheCentre) {
    // Without the ring the elements end at element 6. Element 3, the
    // largest (680 pixels at 1100, so about 40 here, tinted 0.086), lies
    // 1.78 sun-to-centre lengths from the centre toward the sun: with the
    // sun 8 pixels right of the centre, about 14 pixels right, on the far
    // side of the sun. Nothing lands on the other side of the centre.
    Widget view(nullptr, 0, 0, 64, 64, true, false, false);
    GiveTextures({1, 2, 3});
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(DrawLensFlare(view, 40, 32, SamplesAround(40, 32)), 6);
    EXPECT_NEAR(Red(60, 32), 0.0863f * 255, 3.0f);
    EXPECT_EQ(Red(60, 58), 0);
    EXPECT_EQ(Red(4, 32), 0);
}

TEST_F(LensFlareTest, TheEnvironmentsDrawerTurnsWindowPositionsIntoTheViews) {
    InstallLensFlareDrawer();
    // A view at (16, 16); the samples at window rows 30, 36 and 42, of which
    // the horizon up to window row 40 covers two.
    Widget view(nullptr, 16, 16, 32, 32, true, false, false);
    HorizonSky sky(40);
    environment->PumpFrame();
    environment->SetLensFlareView(&view, &sky);
    SetUpPixelProjection();
    for (int row = 30; row <= 42; row += 6) {
        for (int column = 20; column <= 28; column += 4) environment->AddLensFlareSource(column, row, 0);
    }
    ASSERT_EQ(environment->LensFlarePoints().size(), 18u);
    EXPECT_EQ(environment->LensFlarePoints()[0], 20);
    EXPECT_EQ(environment->LensFlarePoints()[1], 30);
    environment->SetSunScreenPosition(24, 36);
    environment->RestartFrameClock(0);
    environment->DrawLensFlares();
    EXPECT_NEAR(Red(46, 18), kGrey * (1.0f - 0.14f / 3.0f), 1.0f);  // inside the view
    EXPECT_EQ(Red(2, 2), kGrey);                                      // outside it
    EXPECT_GT(Red(24, 36), Red(46, 18));                              // the rays at the sun
}

TEST_F(LensFlareTest, GlareRaysStartEvenlySpreadAndDriftOnlyWithTheFrameStep) {
    SeedRandom(3);
    InitGlareRays();
    const GlareRays first = gGlareRays;
    for (int i = 0; i < kGlareRayCount; ++i) {
        EXPECT_FLOAT_EQ(first.angle[i], static_cast<float>(i) * 6.2831853f / kGlareRayCount);
        EXPECT_GE(first.length[i], -1.0f);
        EXPECT_LE(first.length[i], 1.0f);
        EXPECT_EQ(first.angularVelocity[i], 0.0f);
        EXPECT_EQ(first.lengthVelocity[i], 0.0f);
    }
    SeedRandom(3);
    InitGlareRays();
    EXPECT_EQ(std::memcmp(&first, &gGlareRays, sizeof first), 0);

    SetUpPixelProjection();
    // A paused frame changes the velocities, never the rays themselves.
    environment->RestartFrameClock(0);
    DrawGlareRays(32, 32, 1.0f, 64);
    for (int i = 0; i < kGlareRayCount; ++i) {
        EXPECT_EQ(gGlareRays.angle[i], first.angle[i]);
        EXPECT_EQ(gGlareRays.length[i], first.length[i]);
    }
    environment->RestartFrameClock(40);
    DrawGlareRays(32, 32, 1.0f, 64);
    int moved = 0;
    for (int i = 0; i < kGlareRayCount; ++i) {
        if (gGlareRays.angle[i] != first.angle[i]) ++moved;
        // A turn of at most 0.0012 radians per ms.
        EXPECT_LE(std::fabs(gGlareRays.angle[i] - first.angle[i]), 40 * 0.0012217f + 1e-6f);
    }
    EXPECT_GT(moved, kGlareRayCount / 2);
}

}  // namespace
