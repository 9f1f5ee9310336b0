// The 2D primitives and textured quads on a real GL, in the widgets' pixel
// set-up: which pixels each one covers and how alpha fades it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "gfx/Draw2D.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Material.h"
#include "gfx/TexturedQuad.h"
#include "support/GlTestContext.h"

namespace {

class Draw2DTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ResetMaterialCache();
        SetUpPixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        ResetMaterialCache();
        GlTest::TearDown();
    }
    bool Lit(int x, int y) const { return (gl_.Pixel(x, y) & 0xFFFFFFu) != 0; }
    // The lit box: lowest and highest x and y with light.
    struct Box {
        int x0 = 64, y0 = 64, x1 = -1, y1 = -1;
        int count = 0;
    };
    Box LitBox() const {
        Box box;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (!Lit(x, y)) continue;
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
                ++box.count;
            }
        }
        return box;
    }
};

TEST_F(Draw2DTest, FrameRectLiesOnTheRectanglesOutermostPixels) {
    glColor3f(1, 1, 1);
    FrameRect2D(0, 0, 10, 5);
    const Box box = LitBox();
    EXPECT_EQ(box.x0, 0);
    EXPECT_EQ(box.x1, 9);
    EXPECT_EQ(box.y0, 0);
    EXPECT_EQ(box.y1, 4);
    EXPECT_FALSE(Lit(4, 2));  // an outline, not a fill
    EXPECT_TRUE(Lit(9, 2));
    EXPECT_TRUE(Lit(5, 4));
}

TEST_F(Draw2DTest, FillRectCoversWidthByHeightPixelsInItsColourAndLeavesWhite) {
    const float red[3] = {1.0f, 0.0f, 0.0f};
    FillRect2D(3, 4, 10, 6, red, 1.0f);
    const Box box = LitBox();
    EXPECT_EQ(box.x0, 3);
    EXPECT_EQ(box.x1, 12);
    EXPECT_EQ(box.y0, 4);
    EXPECT_EQ(box.y1, 9);
    EXPECT_EQ(box.count, 60);
    EXPECT_EQ(gl_.Pixel(5, 5), Rgba(255, 0, 0));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 1.0f);
}

TEST_F(Draw2DTest, AlphaBelowOneFadesThroughTheBlendColour) {
    if (gGlBlendColor == nullptr) GTEST_SKIP() << "no glBlendColor";
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const float white[3] = {1.0f, 1.0f, 1.0f};
    FillRect2D(0, 0, 8, 8, white, 0.25f);
    const std::uint32_t pixel = gl_.Pixel(4, 4);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 64, 2);
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 255, 1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    // Alpha 1 draws opaque, blending untouched.
    const int xs[4] = {10, 20, 20, 10};
    const int ys[4] = {10, 10, 20, 20};
    DrawQuad2D(xs, ys, white, 1.0f);
    EXPECT_EQ(gl_.Pixel(15, 15), Rgba(255, 255, 255));
    EXPECT_FALSE(Lit(21, 15) && gl_.Pixel(21, 15) == Rgba(255, 255, 255));
}

TEST_F(Draw2DTest, ViewportAspectReadsTheViewport) {
    glViewport(2, 3, 40, 20);
    std::int32_t viewport[4] = {};
    EXPECT_FLOAT_EQ(ViewportAspect(viewport), 2.0f);
    EXPECT_EQ(viewport[0], 2);
    EXPECT_EQ(viewport[1], 3);
    EXPECT_EQ(viewport[3], 20);
    EXPECT_FLOAT_EQ(ViewportAspect(), 2.0f);
}

// A 2 x 1 texture: left texel red, right texel green.
GLuint TwoTexelTexture() {
    std::uint32_t pixels[2] = {0xFF0000FFu, 0xFF00FF00u};
    GLuint texture = 0;
    std::int32_t width = 2;
    std::int32_t height = 1;
    CreateTexture(texture, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0.0f, GL_RGBA8, width, height, GL_RGBA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, pixels, nullptr, false);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

TEST_F(Draw2DTest, ATexturedQuadIsCentredWithTheOddPixelOnTheRight) {
    TexturedQuad quad;
    quad.texture.texture = TwoTexelTexture();
    quad.texture.width = 2;
    quad.texture.height = 1;
    quad.width = 5;
    quad.height = 4;
    quad.Draw(20.0f, 30.0f, 1.0f);
    // Width 5 spans x - 2 to x + 3, height 4 y - 2 to y + 2.
    const Box box = LitBox();
    EXPECT_EQ(box.x0, 18);
    EXPECT_EQ(box.x1, 22);
    EXPECT_EQ(box.y0, 28);
    EXPECT_EQ(box.y1, 31);
    EXPECT_EQ(gl_.Pixel(18, 29), Rgba(255, 0, 0));
    EXPECT_EQ(gl_.Pixel(22, 29), Rgba(0, 255, 0));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLboolean arrays = GL_FALSE;
    glGetBooleanv(GL_VERTEX_ARRAY, &arrays);
    EXPECT_TRUE(arrays);

    glClear(GL_COLOR_BUFFER_BIT);
    quad.mirrored = true;
    quad.Draw(20.0f, 30.0f, 1.0f);
    EXPECT_EQ(gl_.Pixel(18, 29), Rgba(0, 255, 0));
    EXPECT_EQ(gl_.Pixel(22, 29), Rgba(255, 0, 0));

    // A quarter turn counter-clockwise puts the texture's left side at the bottom.
    glClear(GL_COLOR_BUFFER_BIT);
    quad.mirrored = false;
    quad.width = 8;
    quad.height = 8;
    quad.rotation = 1.5707964f;
    quad.Draw(32.0f, 32.0f, 1.0f);
    EXPECT_EQ(gl_.Pixel(32, 29), Rgba(255, 0, 0));
    EXPECT_EQ(gl_.Pixel(32, 34), Rgba(0, 255, 0));
    const GLuint texture = quad.texture.texture;
    glDeleteTextures(1, &texture);
}

TEST_F(Draw2DTest, AFadedTexturedQuadIsBlendedAndSwitchesBlendingOffAfterwards) {
    TexturedQuad quad;
    quad.texture.texture = TwoTexelTexture();
    quad.width = 4;
    quad.height = 4;
    quad.Draw(10.0f, 10.0f, 0.5f);
    const std::uint32_t pixel = gl_.Pixel(8, 9);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 128, 2);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[3], 1.0f);
    const GLuint texture = quad.texture.texture;
    glDeleteTextures(1, &texture);
}

}  // namespace

namespace {

TEST_F(Draw2DTest, LinesAndPointsUseTheCurrentColour) {
    glColor3f(0.0f, 1.0f, 0.0f);
    DrawLine2D(5.0f, 10.0f, 25.0f, 10.0f);
    const Box line = LitBox();
    EXPECT_EQ(line.y0, 10);
    EXPECT_EQ(line.y1, 10);
    EXPECT_EQ(line.x0, 5);
    EXPECT_EQ(line.x1, 24);
    EXPECT_EQ(gl_.Pixel(12, 10), Rgba(0, 255, 0));

    glClear(GL_COLOR_BUFFER_BIT);
    DrawPoint3D(40.0f, 40.0f, 0.0f, 3.0f, false);
    const Box point = LitBox();
    EXPECT_EQ(point.count, 9);
    EXPECT_EQ(point.x1 - point.x0, 2);
    DrawPoint3D(10.0f, 40.0f, 0.0f, 4.0f, true);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
    glColor3f(1.0f, 1.0f, 1.0f);
}

}  // namespace
