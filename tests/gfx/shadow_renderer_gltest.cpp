// The shadow-map renderer on a real (headless Mesa) context: a box casting a
// sun shadow on the ground through the framebuffer-object target and through
// the copy of the back buffer, the choice of target from the capabilities,
// the shadow range and the refit rule, the light matrix's three cases and the
// texture-unit state the passes leave behind.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdint>

#include "gfx/GlCapabilities.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "gfx/QuadBatch.h"
#include "gfx/ShadowRenderer.h"
#include "gfx/TextureRef.h"
#include "platform/Environment.h"
#include "support/SceneGlTest.h"

namespace {

// A view as large as the copy mode's map, which the screen size bounds.
constexpr int kView = 256;

class ShadowRendererTest : public SceneGlTest {
protected:
    ShadowRendererTest() : SceneGlTest(kView) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        white = SolidTexture(0xffffffffu);
    }

    // Ambient 0.2 and a sun of 0.8 high in the west, a little to the south:
    // a shadowed surface is 0.44 as bright as a lit one.
    void LightTheScene() { LightWith(0.2f, 0.8f, Vector3(-3000, -1000, 3000)); }

    static BatchVertex V(float x, float y, float z) { return BatchVertex{Vector3(x, y, z), 0.0f, 0.0f}; }
    // The ground (40 m square at z = 0) and a 6 m box standing on it at the
    // origin, every face counter-clockwise seen from outside.
    void DrawGround() {
        BeginQuadBatch();
        SetBatchMaterial(white, 1.0f, false);
        DrawBatchQuad(V(-20, -20, 0), V(20, -20, 0), V(20, 20, 0), V(-20, 20, 0));
        EndQuadBatch();
    }
    void DrawBox() {
        const float h = 3.0f;
        const float t = 6.0f;
        BeginQuadBatch();
        SetBatchMaterial(white, 1.0f, false);
        DrawBatchQuad(V(-h, -h, t), V(h, -h, t), V(h, h, t), V(-h, h, t));      // top
        DrawBatchQuad(V(-h, -h, 0), V(-h, h, 0), V(h, h, 0), V(h, -h, 0));      // bottom
        DrawBatchQuad(V(-h, -h, 0), V(h, -h, 0), V(h, -h, t), V(-h, -h, t));    // south
        DrawBatchQuad(V(h, h, 0), V(-h, h, 0), V(-h, h, t), V(h, h, t));        // north
        DrawBatchQuad(V(h, -h, 0), V(h, h, 0), V(h, h, t), V(h, -h, t));        // east
        DrawBatchQuad(V(-h, h, 0), V(-h, -h, 0), V(-h, -h, t), V(-h, h, t));    // west
        EndQuadBatch();
    }
    // One frame in the order of the scene view: casters, receivers.
    void DrawShadowedFrame() {
        ClearView();
        glEnable(GL_TEXTURE_2D);
        LightTheScene();
        Shadows().BeginFrame();
        DrawBox();
        DrawGround();
        Shadows().EndDepthPass();
        Shadows().BeginShadowedPass();
        SetCullMode(1);
        DrawGround();
        DrawBox();
        Shadows().EndShadowedPass();
        Shadows().EndFrame();
    }
    int Brightness(float x, float y) { return RedAt(Vector3(x, y, 0)); }

    TextureRef white;
};

// Mesa offers what the renderer needs, so both of its targets are exercised
// for real.
TEST_F(ShadowRendererTest, MesaSupportsTheRenderer) {
    EXPECT_TRUE(ShadowRenderer::IsSupported());
    EXPECT_FALSE(gHasPbuffer);
    EXPECT_FALSE(gHasShadowAmbient) << "the two-pass receiver path is the one tested here";
}

// The sun stands high in the west, so the box's shadow falls to the east of
// it: a ground point there is darker than one in the open, by
// about the shadow brightness 0.44, through both targets, and both agree.
TEST_F(ShadowRendererTest, ABoxCastsItsShadowOnTheGround) {
    int inShadow[2] = {};
    int inOpen[2] = {};
    for (int copy = 0; copy < 2; ++copy) {
        Shadows().Recreate();
        gHasFramebufferObject = copy == 0;
        ASSERT_TRUE(Shadows().Create());
        ASSERT_EQ(Shadows().RenderTarget(),
                  copy == 0 ? ShadowRenderer::Target::kFramebuffer : ShadowRenderer::Target::kCopy);
        // Two frames: the first fits the light camera and the shadow
        // distance that the second frame's light matrix uses.
        DrawShadowedFrame();
        DrawShadowedFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        environment->Lights().Enable(false);
        inShadow[copy] = Brightness(6.0f, 1.0f);
        inOpen[copy] = Brightness(-6.0f, -6.0f);
        SCOPED_TRACE(copy == 0 ? "framebuffer object" : "copy of the back buffer");
        EXPECT_GT(inOpen[copy], 150);
        EXPECT_LT(inShadow[copy], inOpen[copy] * 0.6);
        EXPECT_GT(inShadow[copy], inOpen[copy] * 0.3);
    }
    // The copy's smaller map filters the shadow's edge a little differently.
    EXPECT_NEAR(inShadow[0], inShadow[1], 20);
    EXPECT_NEAR(inOpen[0], inOpen[1], 8);
}

struct SupportCase {
    const char* name;
    std::int32_t units;
    bool crossbar;
    std::int32_t maxTexture;
    bool shadowCompare;
    bool expected;
};

TEST_F(ShadowRendererTest, SupportNeedsFourUnitsTheCrossbarAndLargeTextures) {
    const SupportCase cases[] = {
        {"everything", 4, true, 2048, true, true},
        {"three units", 3, true, 2048, true, false},
        {"no crossbar", 4, false, 2048, true, false},
        {"256 texels", 4, true, 256, true, false},
        {"512 texels", 4, true, 512, true, true},
        {"no shadow compare", 8, true, 4096, false, false},
    };
    for (const SupportCase& c : cases) {
        gTextureUnits = c.units;
        gHasCrossbar = c.crossbar;
        gMaxTextureSize = c.maxTexture;
        gHasShadowCompare = c.shadowCompare;
        EXPECT_EQ(ShadowRenderer::IsSupported(), c.expected) << c.name;
    }
    gTextureUnits = 4;
    gHasCrossbar = false;
    ShadowRenderer renderer;
    EXPECT_FALSE(renderer.Create());
    EXPECT_FALSE(renderer.Created());
    EXPECT_EQ(renderer.RenderTarget(), ShadowRenderer::Target::kNone);
    // Not created: a frame changes no pass.
    renderer.BeginFrame();
    EXPECT_EQ(gShadowPassMode, 0);
}

// The framebuffer object takes the largest map up to 2048; without one (and
// never a pbuffer here) the copy mode's 1024 is halved to fit the screen.
TEST_F(ShadowRendererTest, TargetsFallBackFromFramebufferToCopy) {
    ASSERT_TRUE(gHasFramebufferObject);
    ASSERT_TRUE(Shadows().Create());
    EXPECT_EQ(Shadows().RenderTarget(), ShadowRenderer::Target::kFramebuffer);
    EXPECT_EQ(Shadows().Size(), std::min<std::int32_t>(gMaxTextureSize, 2048));
    EXPECT_NE(Shadows().DepthTexture(), 0u);
    EXPECT_TRUE(Shadows().Create()) << "created once";

    struct CopyCase {
        int width;
        int height;
        std::int32_t expected;
    } const copies[] = {{1024, 768, 512}, {kView, kView, kView}, {1280, 1024, 1024}};
    for (const CopyCase& c : copies) {
        delete environment;
        fake.desktop = {c.width, c.height, 32, 60};
        environment = new Environment(nullptr);
        gHasFramebufferObject = false;
        ASSERT_TRUE(Shadows().Create());
        EXPECT_EQ(Shadows().RenderTarget(), ShadowRenderer::Target::kCopy);
        EXPECT_EQ(Shadows().Size(), c.expected) << c.width << " x " << c.height;
        EXPECT_NE(Shadows().DepthTexture(), 0u);
    }
    // The pbuffer never comes about on this platform.
    ShadowPbuffer pbuffer;
    gHasPbuffer = gHasArbPixelFormat = gHasRenderTexture = gHasRenderDepthTexture = true;
    EXPECT_EQ(pbuffer.Create(), 0);
    EXPECT_FALSE(pbuffer.Exists());
}

// 750 m at 38 degrees is a half-width of 258.2 m, which a 22.5-degree main
// camera reaches at 1298 m and a 30-degree one at 964 m. Nothing changed,
// no refit; SetRange with the same values refits.
TEST_F(ShadowRendererTest, RangeGivesTheShadowDistanceAndRefitsOnlyOnChange) {
    EXPECT_NEAR(Shadows().HalfWidth(), 258.2f, 0.1f);
    ASSERT_TRUE(Shadows().Create());
    camera.SetFieldOfView(22.5f);
    camera.ApplyProjection(true);
    Shadows().BeginFrame();
    EXPECT_EQ(Shadows().PassMode(), 1);
    EXPECT_EQ(gShadowPassMode, 1);
    EXPECT_NEAR(std::sqrt(Shadows().ShadowDistanceSquared()), 1298.0f, 1.0f);
    EXPECT_NEAR(camera.shadowDistance, 1298.0f, 1.0f);
    Shadows().EndDepthPass();
    EXPECT_EQ(gShadowPassMode, 2);
    Shadows().EndFrame();
    EXPECT_EQ(gShadowPassMode, 0);
    EXPECT_EQ(Shadows().RefitCount(), 1u);

    for (int frame = 0; frame < 3; ++frame) {
        Shadows().BeginFrame();
        Shadows().EndDepthPass();
        Shadows().EndFrame();
    }
    EXPECT_EQ(Shadows().RefitCount(), 1u) << "neither the camera nor the range changed";

    Shadows().SetRange(750, 38);
    Shadows().BeginFrame();
    Shadows().EndDepthPass();
    Shadows().EndFrame();
    EXPECT_EQ(Shadows().RefitCount(), 2u) << "every SetRange counts as a change";

    camera.SetFieldOfView(30.0f);
    camera.ApplyProjection(true);
    Shadows().BeginFrame();
    Shadows().EndDepthPass();
    Shadows().EndFrame();
    EXPECT_EQ(Shadows().RefitCount(), 3u);
    EXPECT_NEAR(std::sqrt(Shadows().ShadowDistanceSquared()), 964.0f, 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Without a current camera there is no main view: the frame does no shadow
// work, and the rest of the frame's calls leave GL's matrices alone.
TEST_F(ShadowRendererTest, AFrameWithoutACameraDoesNoShadowWork) {
    ASSERT_TRUE(Shadows().Create());
    environment->SetCurrentCamera(nullptr);
    GLint depthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    Shadows().BeginFrame();
    EXPECT_EQ(Shadows().PassMode(), 0);
    EXPECT_EQ(gShadowPassMode, 0);
    Shadows().EndDepthPass();
    Shadows().BeginShadowedPass();
    Shadows().EndShadowedPass();
    Shadows().EndFrame();
    GLint depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(Shadows().RefitCount(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The sun's position in the main camera's clip space chooses the light
// view: in front of the viewer a perspective, behind it a perspective with
// depth flipped, on the eye plane (w about 0) a parallel view whose matrix
// keeps the main matrix's last row.
TEST_F(ShadowRendererTest, TheSunsClipPositionChoosesTheLightView) {
    // A main matrix with w = -z (looking down -z from the origin).
    float main[16] = {};
    main[0] = 1;
    main[5] = 1;
    main[10] = -1;
    main[11] = -1;
    main[14] = -0.2f;
    struct SunCase {
        const char* name;
        Vector3 sun;
        bool flipped;
        bool parallel;
    } const cases[] = {
        {"ahead", Vector3(3, 5, -40), false, false},
        {"behind", Vector3(3, 5, 40), true, false},
        {"on the eye plane", Vector3(3, 5, 0.0005f), false, true},
    };
    for (const SunCase& c : cases) {
        gSunDirection = c.sun;
        EXPECT_EQ(Shadows().ComputeLightMatrix(main), c.flipped) << c.name;
        const float* light = Shadows().LightMatrix();
        const bool keepsLastRow = std::fabs(light[3] - main[3]) < 1e-6f && std::fabs(light[7] - main[7]) < 1e-6f &&
                                  std::fabs(light[11] - main[11]) < 1e-6f &&
                                  std::fabs(light[15] - main[15]) < 1e-6f;
        EXPECT_EQ(keepsLastRow, c.parallel) << c.name;
    }
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

// After the shadowed pass units 1 and 2 are off, unit 1 generates no
// coordinates, and unit 0 modulates again; the terrain set-up acts only in
// the shadowed pass.
TEST_F(ShadowRendererTest, PassesLeaveTheTextureUnitsAsTheyFoundThem) {
    ASSERT_TRUE(Shadows().Create());
    auto onUnit = [](int unit, GLenum cap) {
        gGlActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + unit));
        const bool on = glIsEnabled(cap) == GL_TRUE;
        gGlActiveTextureARB(GL_TEXTURE0);
        return on;
    };
    auto envMode = [](int unit) {
        gGlActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + unit));
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        gGlActiveTextureARB(GL_TEXTURE0);
        return mode;
    };

    Shadows().BeginTerrainShadowUnits();
    EXPECT_FALSE(onUnit(1, GL_TEXTURE_2D)) << "outside the shadowed pass nothing changes";
    EXPECT_EQ(envMode(0), GL_MODULATE);

    Shadows().BeginFrame();
    Shadows().EndDepthPass();
    Shadows().BeginShadowedPass();
    EXPECT_TRUE(onUnit(1, GL_TEXTURE_GEN_S));
    EXPECT_FALSE(onUnit(1, GL_TEXTURE_2D)) << "a receiver enables unit 1";
    Shadows().BeginShadowedDraw();
    EXPECT_TRUE(onUnit(1, GL_TEXTURE_2D));
    EXPECT_TRUE(gShadowAdditiveDraw);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    Shadows().EndShadowedDraw();
    EXPECT_FALSE(gShadowAdditiveDraw);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    Shadows().BeginTerrainShadowUnits();
    EXPECT_TRUE(onUnit(1, GL_TEXTURE_2D));
    EXPECT_TRUE(onUnit(2, GL_TEXTURE_2D));
    EXPECT_EQ(envMode(0), GL_COMBINE);
    Shadows().EndTerrainShadowUnits();
    EXPECT_FALSE(onUnit(1, GL_TEXTURE_2D));
    EXPECT_FALSE(onUnit(2, GL_TEXTURE_2D));
    EXPECT_FALSE(onUnit(1, GL_TEXTURE_GEN_S));

    Shadows().BeginShadowedPass();
    Shadows().EndShadowedPass();
    for (GLenum gen : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
        EXPECT_FALSE(onUnit(1, gen));
    }
    EXPECT_FALSE(onUnit(1, GL_TEXTURE_2D));
    EXPECT_FALSE(onUnit(2, GL_TEXTURE_2D));
    EXPECT_EQ(envMode(0), GL_MODULATE);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);

    // The darkening pair restores the matrix mode and unit 0.
    Shadows().BeginDarkenPass();
    Shadows().EndDarkenPass();
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(envMode(0), GL_MODULATE);
    Shadows().EndFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
