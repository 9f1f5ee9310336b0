// The shared GL helpers on a real (headless Mesa) context: texture creation
// with reduction and ready mip chains read back from GL, the box filter, the
// alpha-mode rule, constant alpha, fog, projection, the cull cache with its
// stale flag, texture units and polygon offset.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "support/GlTestContext.h"

namespace {

// Fixture for tests that need a GL context. The helpers keep state in globals such as gGlVendor,
// gTextureUnits and gShadowPassMode, which tests change freely, so that state is reset both before
// and after a test.
class GlHelpersTest : public GlTest {
protected:
    void SetUp() override {
        // The base class goes first, so the helper state is reset after the context has been set
        // up.
        GlTest::SetUp();
        ResetGlHelperState();
    }
    void TearDown() override {
        // Runs in the reverse order of SetUp, so the reset comes before the base class tears down.
        ResetGlHelperState();
        GlTest::TearDown();
    }

    // Reads the texture bound on the active unit, so the tests rely on CreateTexture leaving its
    // new texture bound. A level that was never defined reports a size of 0.
    static GLint LevelSize(GLint level, GLenum which) {
        GLint value = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, which, &value);
        return value;
    }
    static GLint TexParameter(GLenum which) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        return value;
    }
    // Level 0 of the bound texture as R, G, B, A pixels.
    static std::vector<std::uint32_t> Level0() {
        const GLint w = LevelSize(0, GL_TEXTURE_WIDTH), h = LevelSize(0, GL_TEXTURE_HEIGHT);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        // With this packed type red sits in the lowest byte of the 32-bit value whatever the byte
        // order of the machine, so pixels compare directly with Rgba().
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        return pixels;
    }
    static bool Enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }
};

TEST_F(GlHelpersTest, TextureWithoutChainIsReducedInPlaceAndReportsTheUploadedSize) {
    // Both are input and output: CreateTexture overwrites them with the size it uploads. Two
    // halvings take 256 x 128 to 128 x 64 and then 64 x 32.
    std::int32_t width = 256, height = 128;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, Rgba(200, 100, 50));
    GLuint texture = 0;
    CreateTexture(texture, 2, GL_CLAMP_TO_EDGE, GL_REPEAT, 0.0f, GL_RGBA8, width, height, GL_RGBA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data(), nullptr, false);
    // Ends the test on failure, because the queries below would otherwise describe the default
    // texture.
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(LevelSize(0, GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(LevelSize(0, GL_TEXTURE_HEIGHT), 32);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    // With level 0 alone, a mipmap filter would leave the texture incomplete and sampling would
    // not use it.
    EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    const std::vector<std::uint32_t> level = Level0();
    // Averaging a single colour must return it unchanged: for 200 the filter gives (4 * 200 + 3) /
    // 4 = 200. The first and last pixels cover both ends of the reduced image.
    EXPECT_EQ(level.front(), Rgba(200, 100, 50));
    EXPECT_EQ(level.back(), Rgba(200, 100, 50));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(GlHelpersTest, AutomaticMipmapsAreAskedOnlyWhenWanted) {
    ASSERT_TRUE(gHasGenerateMipmap);
    // Runs without automatic mipmaps first, then with them, on otherwise equal textures.
    for (const bool automatic : {false, true}) {
        std::int32_t width = 4, height = 4;
        std::vector<std::uint32_t> pixels(16, Rgba(10, 20, 30));
        GLuint texture = 0;
        CreateTexture(texture, 0, GL_REPEAT, GL_REPEAT, 0.0f, GL_RGBA8, width, height, GL_RGBA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data(), nullptr, automatic);
        EXPECT_EQ(TexParameter(GL_GENERATE_MIPMAP), automatic ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), automatic ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        // A 4 x 4 texture has levels of 4, 2 and 1 pixels. A width of 1 at level 2 proves that GL
        // built the chain, as a missing level would report 0.
        if (automatic) EXPECT_EQ(LevelSize(2, GL_TEXTURE_WIDTH), 1);
        glDeleteTextures(1, &texture);
    }
}

// A chain of 4 x 4, 2 x 2 and 1 x 1 buffers, each of its own colour.
struct Chain {
    // The buffers differ in colour so that reading back level 0 tells which of them was uploaded
    // there.
    std::vector<std::uint32_t> level0 = std::vector<std::uint32_t>(16, Rgba(255, 0, 0));
    std::vector<std::uint32_t> level1 = std::vector<std::uint32_t>(4, Rgba(0, 255, 0));
    std::vector<std::uint32_t> level2 = std::vector<std::uint32_t>(1, Rgba(0, 0, 255));
    // The entries point into this object's vectors and hold sizes counted in pixels, not bytes.
    // The Chain must outlive the list.
    std::vector<MipLevel> Levels() const {
        return {{level0.data(), level0.size()}, {level1.data(), level1.size()}, {level2.data(), level2.size()}};
    }
};

TEST_F(GlHelpersTest, MipChainSkipsLevelsUpToTheLastBuffer) {
    struct Case {
        int skip;
        std::int32_t size;
        std::uint32_t colour;
        GLint maxLevel;
    };
    // Skipping 1 makes the 2 x 2 buffer level 0 and leaves two levels, so the maximum level is 1.
    // Skipping 5 goes past the end and is held at the last buffer, which gives a single 1 x 1
    // level.
    for (const Case& c : {Case{0, 4, Rgba(255, 0, 0), 2}, Case{1, 2, Rgba(0, 255, 0), 1},
                          Case{5, 1, Rgba(0, 0, 255), 0}}) {
        SCOPED_TRACE(c.skip);
        Chain chain;
        const std::vector<MipLevel> levels = chain.Levels();
        // The full size of the first buffer is passed in, even when levels are skipped; the call
        // returns the size of the level it starts from.
        std::int32_t width = 4, height = 4;
        GLuint texture = 0;
        // The pixel pointer is null because the chain supplies the data.
        CreateTexture(texture, c.skip, GL_REPEAT, GL_REPEAT, 0.0f, GL_RGBA8, width, height, GL_RGBA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, nullptr, &levels, false);
        EXPECT_EQ(width, c.size);
        EXPECT_EQ(height, c.size);
        EXPECT_EQ(LevelSize(0, GL_TEXTURE_WIDTH), c.size);
        EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        // The maximum level has to match the levels uploaded. GL's default is far higher, and a
        // chain that ended before 1 x 1 would then count as incomplete.
        EXPECT_EQ(TexParameter(GL_TEXTURE_MAX_LEVEL), c.maxLevel);
        EXPECT_EQ(Level0().front(), c.colour);
        glDeleteTextures(1, &texture);
    }
}

TEST_F(GlHelpersTest, ShortChainBufferEndsTheChainInsteadOfBeingOverread) {
    // The second buffer holds 1 pixel where its level needs 4 x 2.
    const std::vector<std::uint32_t> level0(32, Rgba(1, 2, 3));
    const std::vector<std::uint32_t> shortLevel(1, Rgba(9, 9, 9));
    // This buffer has the right size for its 2 x 1 level, yet it isn't used: the chain ends at the
    // first buffer that is too short, so the maximum level below is 0.
    const std::vector<std::uint32_t> level2(2, Rgba(4, 5, 6));
    const std::vector<MipLevel> levels = {
        {level0.data(), level0.size()}, {shortLevel.data(), shortLevel.size()}, {level2.data(), level2.size()}};
    std::int32_t width = 8, height = 4;
    GLuint texture = 0;
    CreateTexture(texture, 0, GL_REPEAT, GL_REPEAT, 0.0f, GL_RGBA8, width, height, GL_RGBA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, nullptr, &levels, false);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MAX_LEVEL), 0);
    EXPECT_EQ(Level0().front(), Rgba(1, 2, 3));
    glDeleteTextures(1, &texture);

    // With the short buffer the first to upload, a usable 1 x 1 black texture.
    width = 8;
    height = 4;
    // Skipping one level starts at the short buffer, so no level can be uploaded. The caller still
    // gets a complete texture, and width and height change to match it.
    CreateTexture(texture, 1, GL_REPEAT, GL_REPEAT, 0.0f, GL_RGBA8, width, height, GL_RGBA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, nullptr, &levels, false);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(Level0().front(), Rgba(0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(GlHelpersTest, AnisotropyFollowsTheExtensionLimit) {
    // The extension is optional, and without it the limit query below would be an invalid enum.
    if (!gHasAnisotropy) GTEST_SKIP() << "no anisotropic filtering on this GL";
    struct Case {
        float asked;
        float expected;
    };
    // A negative request means the most the driver offers, and a larger one is cut to that limit.
    // 0.5 is raised to 1, since GL refuses values below 1.
    for (const Case& c : {Case{-1.0f, gMaxAnisotropy}, Case{1e6f, gMaxAnisotropy}, Case{2.0f, 2.0f},
                          Case{0.5f, 1.0f}}) {
        std::int32_t width = 2, height = 2;
        std::vector<std::uint32_t> pixels(4, 0);
        GLuint texture = 0;
        CreateTexture(texture, 0, GL_REPEAT, GL_REPEAT, c.asked, GL_RGBA8, width, height, GL_RGBA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data(), nullptr, false);
        GLfloat value = 0.0f;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
        EXPECT_FLOAT_EQ(value, c.expected) << c.asked;
        glDeleteTextures(1, &texture);
    }
}

// Vendor 2 is the number GlVendorKind gives for ATI. For it CreateTexture also uses the texture at
// once, which changes state that callers have to set again afterwards.
TEST_F(GlHelpersTest, AtiDriversHaveTheTextureUsedOnceAtCreation) {
    for (const std::int32_t vendor : {0, 1, 2}) {
        SCOPED_TRACE(vendor);
        gGlVendor = vendor;
        // Viewport, depth state and texturing start at the opposite of what that use leaves
        // behind, so a change shows and the other vendors can be seen to leave them alone.
        glViewport(0, 0, 64, 64);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_TEXTURE_2D);
        std::int32_t width = 2, height = 2;
        std::vector<std::uint32_t> pixels(4, Rgba(1, 2, 3));
        GLuint texture = 0;
        CreateTexture(texture, 0, GL_REPEAT, GL_REPEAT, 0.0f, GL_RGBA8, width, height, GL_RGBA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data(), nullptr, false);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        const bool used = vendor == 2;
        // After the use the viewport is 1 wide, depth testing and depth writes are off, and
        // texturing is on.
        EXPECT_EQ(viewport[2], used ? 1 : 64);
        EXPECT_EQ(Enabled(GL_DEPTH_TEST), !used);
        EXPECT_EQ(depthWrites == GL_TRUE, !used);
        EXPECT_EQ(Enabled(GL_TEXTURE_2D), used);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glDeleteTextures(1, &texture);
    }
    // The last pass, for vendor 2, leaves the small viewport and texturing behind, so both are put
    // back here.
    glViewport(0, 0, 64, 64);
    glDisable(GL_TEXTURE_2D);
}

// ---- the box filter, on plain pixels ----

TEST(HalveImageTest, AveragesBlocksPairsAndDropsOddEdges) {
    // Holds the size and pixels going in, then the size and pixels expected out. A plain number
    // such as 5 is a pixel whose lowest channel is 5 and whose others are 0.
    struct Case {
        std::int32_t w, h;
        std::vector<std::uint32_t> in;
        std::int32_t ow, oh;
        std::vector<std::uint32_t> out;
    };
    const std::vector<Case> cases = {
        // 2 x 2 blocks round with + 3: (1 + 2 + 3 + 5 + 3) / 4 = 3.
        {2, 2, {1, 2, 3, 5}, 1, 1, {3}},
        // A column of 4 averages rows 0 and 1, 2 and 3, with + 1.
        {1, 4, {10, 20, 30, 41}, 1, 2, {15, 36}},
        // A row of 3 drops the last pixel.
        {3, 1, {0, 255, 77}, 1, 1, {128}},
        // 3 x 3 drops the last row and column.
        {3, 3, {4, 4, 99, 4, 4, 99, 99, 99, 99}, 1, 1, {4}},
        {1, 1, {0x12345678}, 1, 1, {0x12345678}},
        // Channels average on their own.
        {2, 1, {Rgba(255, 0, 10, 255), Rgba(0, 255, 20, 0)}, 1, 1, {Rgba(128, 128, 15, 128)}},
    };
    for (const Case& c : cases) {
        // HalveImage changes the size through these, so they are copies of the constant case
        // values.
        std::int32_t w = c.w, h = c.h;
        // Sized for exactly the expected pixels and filled with a marker, so a pixel the filter
        // fails to write shows up in the comparison.
        std::vector<std::uint32_t> out(c.out.size(), 0xDEADBEEF);
        HalveImage(w, h, c.in.data(), out.data());
        EXPECT_EQ(w, c.ow) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.oh) << c.w << "x" << c.h;
        EXPECT_EQ(out, c.out) << c.w << "x" << c.h;
    }
}

TEST(HalveTextureTest, RepeatedHalvingStopsAtOnePixel) {
    std::int32_t w = 8, h = 2;
    std::vector<std::uint32_t> pixels(16, 40);
    pixels[0] = 200;
    // Works in place. Of the 10 halvings asked for, three take 8 x 2 to 1 x 1, and the rest must
    // change nothing.
    HalveTexture(10, w, h, pixels.data());
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    // 8 x 2 -> 4 x 1: (200 + 40 + 40 + 40 + 3) / 4 = 80; then pairs of the
    // row: (80 + 40 + 1) / 2 = 60, and (60 + 40 + 1) / 2 = 50.
    EXPECT_EQ(pixels[0], 50u);
    std::int32_t one = 1;
    std::int32_t alsoOne = 1;
    std::uint32_t single = 7;
    // An image that is already one pixel stays as it is, value included.
    HalveTexture(3, one, alsoOne, &single);
    EXPECT_EQ(single, 7u);
}

// ---- alpha modes and constant alpha ----

TEST_F(GlHelpersTest, AlphaModesSwitchTestAndBlendingWithTheShadowPass) {
    struct Case {
        int mode;
        int pass;
        bool additive;
        bool testOn, blendOn;      // after BeginAlphaMode
        bool testAfter, blendAfter;  // after EndAlphaMode
    };
    const Case cases[] = {
        {0, 0, false, false, false, false, false},
        {1, 0, false, true, false, false, false},
        {2, 0, false, true, true, false, false},
        // The depth pass never blends.
        {2, 1, false, true, false, false, false},
        {2, 2, false, true, true, false, false},
        // While the shadow renderer holds them, both stay on.
        {2, 2, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " pass " << c.pass << " additive " << c.additive);
        // Both start off, so whatever is on after BeginAlphaMode was switched on by it, and mode 0
        // is seen to touch neither.
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        gShadowPassMode = c.pass;
        // Off while the mode begins and set to the case's value just before it ends, so the
        // additive flag can affect EndAlphaMode alone.
        gShadowAdditiveDraw = false;
        BeginAlphaMode(c.mode);
        EXPECT_EQ(Enabled(GL_ALPHA_TEST), c.testOn);
        EXPECT_EQ(Enabled(GL_BLEND), c.blendOn);
        gShadowAdditiveDraw = c.additive;
        EndAlphaMode(c.mode);
        EXPECT_EQ(Enabled(GL_ALPHA_TEST), c.testAfter);
        EXPECT_EQ(Enabled(GL_BLEND), c.blendAfter);
    }
}

TEST_F(GlHelpersTest, ConstantAlphaFadesOnlyBelowOne) {
    // The blend colour is set through a function pointer loaded at run time, and the fade below
    // depends on it.
    ASSERT_NE(gGlBlendColor, nullptr);
    glDisable(GL_BLEND);
    // A blend function that the helper doesn't use itself. If GL_ONE is still there after the call
    // with alpha 1, the helper left the blend function alone.
    glBlendFunc(GL_ONE, GL_ZERO);
    SetConstantAlpha(true, 1.0f);
    EXPECT_FALSE(Enabled(GL_BLEND));
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_ONE);

    SetConstantAlpha(true, 0.25f);
    EXPECT_TRUE(Enabled(GL_BLEND));
    GLfloat colour[4] = {};
    glGetFloatv(GL_BLEND_COLOR, colour);
    // The alpha goes into the colour channels as well, because GL_CONSTANT_COLOR scales red, green
    // and blue by their own constants.
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[3], 0.25f);
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_CONSTANT_COLOR);

    // Drawn white over black at a quarter: a quarter grey.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    // With both matrices at identity the rectangle from -1 to 1 fills the viewport, so the pixel
    // read back is sure to be covered.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glRectf(-1, -1, 1, 1);
    const std::uint32_t pixel = gl_.Pixel(10, 10);
    // 0.25 * 255 = 63.75, which rounds to 64. The black background adds nothing, whatever the
    // destination factor is.
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 64, 1);

    // Switching off ignores the alpha passed. It doesn't bring back the earlier GL_ONE but sets
    // the source factor to GL_SRC_ALPHA, so code that needs another blend function must set it
    // again.
    SetConstantAlpha(false, 0.25f);
    EXPECT_FALSE(Enabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_SRC_ALPHA);
}

// ---- fog, polygon offset ----

TEST_F(GlHelpersTest, FogSetsGlAndTheGlobals) {
    // Three components, while GL's fog colour has four; the helper must supply an alpha of 1,
    // which is checked below.
    const float colour[3] = {0.5f, 0.25f, 1.0f};
    for (const bool squared : {false, true}) {
        EnableFog(colour, 0.125f, squared);
        EXPECT_TRUE(Enabled(GL_FOG));
        EXPECT_TRUE(gFogEnabled);
        // The globals mirror what GL holds, so switching fog on or off has to update both.
        EXPECT_FLOAT_EQ(gFogDensity, 0.125f);
        GLint mode = 0;
        glGetIntegerv(GL_FOG_MODE, &mode);
        EXPECT_EQ(mode, squared ? GL_EXP2 : GL_EXP);
        GLfloat density = 0.0f, fogColour[4] = {};
        glGetFloatv(GL_FOG_DENSITY, &density);
        glGetFloatv(GL_FOG_COLOR, fogColour);
        EXPECT_FLOAT_EQ(density, 0.125f);
        EXPECT_FLOAT_EQ(fogColour[1], 0.25f);
        EXPECT_FLOAT_EQ(fogColour[3], 1.0f);
        GLint source = 0;
        glGetIntegerv(GL_FOG_COORDINATE_SOURCE, &source);
        // Fog must follow fragment depth. With the other source it would take a coordinate given
        // per vertex, which ordinary drawing doesn't supply.
        EXPECT_EQ(source, GL_FRAGMENT_DEPTH);
    }
    DisableFog();
    EXPECT_FALSE(Enabled(GL_FOG));
    EXPECT_FALSE(gFogEnabled);
}

TEST_F(GlHelpersTest, PolygonOffsetGoesWithItsGlState) {
    // One number serves as both factor and units, and 0 switches the offset off altogether.
    SetPolygonOffset(3);
    EXPECT_EQ(gPolygonOffset, 3);
    EXPECT_TRUE(Enabled(GL_POLYGON_OFFSET_FILL));
    GLfloat factor = 0.0f, units = 0.0f;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_FLOAT_EQ(factor, 3.0f);
    EXPECT_FLOAT_EQ(units, 3.0f);
    SetPolygonOffset(0);
    EXPECT_EQ(gPolygonOffset, 0);
    EXPECT_FALSE(Enabled(GL_POLYGON_OFFSET_FILL));
}

// ---- projection ----

TEST_F(GlHelpersTest, ProjectionRoundsWindowPositionsAndHonoursTheViewportOrigin) {
    glViewport(10, 20, 200, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit in x and y equals one pixel of the 200 x 100 viewport, so the expected positions
    // can be read straight from the coordinates.
    glOrtho(0, 200, 0, 100, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::int32_t wx = 0, wy = 0;
    // Starts outside the 0 to 1 range of window depth, so a depth that was never written would
    // fail.
    float depth = -1.0f;
    // With true the position is relative to the viewport: 99.6 rounds to 100 and 40.4 to 40. With
    // false the origin is included, so the second call gives 110 and 60.
    ASSERT_TRUE(ProjectToScreen(true, 99.6, 40.4, 0.0, wx, wy, depth));
    EXPECT_EQ(wx, 100);
    EXPECT_EQ(wy, 40);
    EXPECT_NEAR(depth, 0.5f, 1e-6f);
    ASSERT_TRUE(ProjectToScreen(false, 99.6, 40.4, 1.0, wx, wy, depth));
    EXPECT_EQ(wx, 110);
    EXPECT_EQ(wy, 60);
    EXPECT_NEAR(depth, 0.0f, 1e-6f);  // z = 1 is the near plane of glOrtho(-1, 1)

    float x = 0, y = 0, z = 0;
    // The inverse takes window positions with the viewport origin included, as false did above. It
    // starts from the rounded pixel, so it returns 100 and 40, not 99.6 and 40.4.
    ASSERT_TRUE(UnprojectFromScreen(false, 110.0, 60.0, 0.5, x, y, z));
    EXPECT_NEAR(x, 100.0f, 1e-3f);
    EXPECT_NEAR(y, 40.0f, 1e-3f);
    EXPECT_NEAR(z, 0.0f, 1e-4f);
    glViewport(0, 0, 64, 64);
}

// ---- culling ----

TEST_F(GlHelpersTest, CullCacheFiltersChangesUntilMarkedStale) {
    // CurrentCullMode answers from the cache unless gCullModeStale is set, while ReadCullMode asks
    // GL. The test compares the two to show when they agree.
    glDisable(GL_CULL_FACE);
    EXPECT_EQ(CurrentCullMode(), 0);
    SetCullMode(1);
    EXPECT_TRUE(Enabled(GL_CULL_FACE));
    EXPECT_EQ(ReadCullMode(), 1);
    SetCullMode(2);
    EXPECT_EQ(ReadCullMode(), 2);
    EXPECT_EQ(CurrentCullMode(), 2);

    // Changed behind the cache: the cache still says 2, and asking for 2
    // sends nothing.
    glCullFace(GL_BACK);
    EXPECT_EQ(CurrentCullMode(), 2);
    SetCullMode(2);
    // GL still culls back faces, mode 1, although 2 was just asked for. Code that calls glCullFace
    // directly must therefore set gCullModeStale, or later requests may be dropped.
    EXPECT_EQ(ReadCullMode(), 1);

    // Marked stale, the next query reads what GL has.
    gCullModeStale = true;
    EXPECT_EQ(CurrentCullMode(), 1);
    // The query that rereads GL also clears the flag, so the next ones come from the cache again.
    EXPECT_FALSE(gCullModeStale);
    gCullModeStale = true;
    SetCullMode(2);
    EXPECT_EQ(ReadCullMode(), 2);

    SetCullMode(7);  // any other mode: culling off
    EXPECT_FALSE(Enabled(GL_CULL_FACE));
    // The cache keeps the 7 as it was given, not 0, so callers that test for culling being off
    // can't compare with 0 alone.
    EXPECT_EQ(CurrentCullMode(), 7);
    // Coming from an unknown mode, culling has to be enabled again; setting the face would not be
    // enough.
    SetCullMode(1);
    EXPECT_TRUE(Enabled(GL_CULL_FACE));
}

// ---- texture units ----

TEST_F(GlHelpersTest, TextureUnitsBeyondThoseInUseAreIgnored) {
    ASSERT_NE(gGlActiveTextureARB, nullptr);
    GLint available = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &available);
    // The driver must really have a unit 3. Then the request below can be ignored for one reason
    // alone, the limit of 2 in gTextureUnits.
    ASSERT_GE(available, 4);
    gTextureUnits = 2;
    EnableTextureUnit(3);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // The ignored call must not even switch the active unit, or later texture calls would go to
    // the wrong one.
    EXPECT_EQ(active, GL_TEXTURE0);
    // Texturing is enabled per unit, so unit 3 has to be made active before its state can be read.
    gGlActiveTextureARB(GL_TEXTURE3);
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
    gGlActiveTextureARB(GL_TEXTURE0);

    EnableTextureUnit(1);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_TRUE(Enabled(GL_TEXTURE_2D));
    DisableTextureUnit(1);
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // Disabling a unit leaves it active. Callers have to go back to unit 0 themselves, as the next
    // line does.
    EXPECT_EQ(active, GL_TEXTURE1);
    gGlActiveTextureARB(GL_TEXTURE0);
}

}  // namespace

namespace {

// ---- debug markers ----

float Length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST(DebugSphereTest, IsTheSubdividedUnitIcosahedronWithACornerOnTop) {
    const DebugSphereMesh& mesh = DebugSphere();
    // The ring below the top corner lies at height 1 / sqrt(5) = 0.4472 with radius 2 / sqrt(5) =
    // 0.8944. The third corner is turned by 72 degrees: x = 0.8944 * 0.3090 = 0.2764 and z =
    // -0.8507.
    const float first[3][3] = {{0, 1, 0}, {0.8944f, 0.4472f, 0}, {0.2764f, 0.4472f, -0.8507f}};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mesh.vertices[i][k], first[i][k], 1e-4f) << i << "," << k;
    }
    // Corner 11 is the bottom one, opposite corner 0. Corners take indices 0 to 11, and edge
    // midpoints follow from 12.
    EXPECT_NEAR(mesh.vertices[11][1], -1.0f, 1e-6f);
    for (const auto& v : mesh.vertices) EXPECT_NEAR(Length(v), 1.0f, 1e-5f);
    // Each fan: five distinct midpoints near its corner, turning outward.
    for (int c = 0; c < 12; ++c) {
        for (int k = 0; k < 5; ++k) {
            const int m = mesh.fans[c][k];
            // Checked before the index is used, and fatal, so that a wrong entry isn't followed
            // into the vertex array.
            ASSERT_GE(m, 12);
            const float* p = mesh.vertices[m];
            // The index wraps, so the fifth midpoint is paired with the first and the fan closes
            // round its corner.
            const float* q = mesh.vertices[mesh.fans[c][(k + 1) % 5]];
            const float* o = mesh.vertices[c];
            const float d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
            // A midpoint of one of the corner's own edges, pushed out to the sphere, is about 0.55
            // away. The next nearest midpoints are about 0.97 away, so 0.6 separates them.
            EXPECT_LT(Length(d), 0.6f);
            const float e1[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
            const float e2[3] = {q[0] - o[0], q[1] - o[1], q[2] - o[2]};
            const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
            // The cross product of the two edges must point the same way as the corner itself.
            // That means counterclockwise seen from outside, so back-face culling keeps the near
            // side.
            EXPECT_GT(n[0] * o[0] + n[1] * o[1] + n[2] * o[2], 0.0f) << c << " " << k;
        }
    }
    for (const auto& t : mesh.inner) {
        // The middle triangle of a subdivided face joins three midpoints, so no original corner
        // may appear in it.
        for (const std::uint8_t v : t) EXPECT_GE(v, 12);
        const float* a = mesh.vertices[t[0]];
        const float* b = mesh.vertices[t[1]];
        const float* c = mesh.vertices[t[2]];
        const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        EXPECT_GT(n[0] * a[0] + n[1] * a[1] + n[2] * a[2], 0.0f);
    }
}

TEST_F(GlHelpersTest, DebugMarkersDrawInTheirColourAndRestoreTheArrays) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Enabled beforehand so that the check after drawing can tell whether the helper left the
    // vertex array on.
    glEnableClientState(GL_VERTEX_ARRAY);
    // Null position and colour select the defaults: the sphere sits at the origin and is drawn in
    // magenta, with red and blue near full and green at 0.
    DrawDebugSphere(0.5f, nullptr, nullptr, 1.0f);
    const std::uint32_t centre = gl_.Pixel(32, 32);
    EXPECT_GE(centre & 0xFF, 249u) << std::hex << centre;
    EXPECT_EQ((centre >> 8) & 0xFF, 0u);
    EXPECT_GE((centre >> 16) & 0xFF, 249u);
    EXPECT_EQ(gl_.Pixel(2, 2), Rgba(0, 0, 0));  // outside the radius
    EXPECT_TRUE(Enabled(GL_VERTEX_ARRAY));
    // The test enabled the vertex array alone. Callers should expect the texture coordinate array
    // and 2D texturing to be on after a marker is drawn.
    EXPECT_TRUE(Enabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(Enabled(GL_TEXTURE_2D));
    glDisable(GL_TEXTURE_2D);

    // Depth testing is off, so clearing the colour is enough before the next marker.
    glClear(GL_COLOR_BUFFER_BIT);
    const float green[3] = {0.0f, 1.0f, 0.0f};
    DrawDebugPyramid(1.5f, 1.0f, nullptr, green, 1.0f);
    // Without depth testing the base, drawn last at 0.85 of the colour,
    // covers the centre.
    const std::uint32_t base = gl_.Pixel(32, 32);
    EXPECT_EQ(base & 0xFF, 0u);
    // 0.85 * 255 = 216.75, which rounds to 217; the margin of 1 allows for rounding in the driver.
    EXPECT_NEAR(static_cast<int>((base >> 8) & 0xFF), 217, 1) << std::hex << base;
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
