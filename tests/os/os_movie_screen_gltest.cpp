// Movie pictures drawn into a real GL context: the picture lands in its
// rectangle given from the top left (the window's y runs down, GL's up),
// upright, on a cleared black screen, and the GL state around it is kept.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "os/OsMovieScreen.h"
#include "support/GlTestContext.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

// A 16 x 8 picture: the top half red, the bottom half blue.
std::vector<std::uint8_t> TopRedBottomBlue() {
    std::vector<std::uint8_t> rgb(16 * 8 * 3);
    for (int row = 0; row < 8; ++row)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = &rgb[(row * 16 + x) * 3];
            p[0] = row < 4 ? 255 : 0;
            p[2] = row < 4 ? 0 : 255;
        }
    return rgb;
}

TEST(OsMovieScreenGlTest, APictureLandsUprightInItsRectangleOnBlack) {
    GlTestContext gl;
    ASSERT_TRUE(gl.Make(kW, kH)) << gl.Error();
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLuint own = 0;
    glGenTextures(1, &own);
    glBindTexture(GL_TEXTURE_2D, own);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(3.0f, 0.0f, 0.0f);

    OsMovieScreen screen;
    const std::vector<std::uint8_t> picture = TopRedBottomBlue();
    // Columns 10 to 25, rows 20 to 27 from the top: GL rows 20 to 27 from
    // the bottom of a 48-row screen.
    const OsScreenRect rect{10, 20, 26, 28};
    ASSERT_TRUE(screen.Show(nullptr, picture.data(), 16, 8, rect, kW, kH));

    auto at = [&](int x, int rowFromTop) { return gl.Pixel(x, kH - 1 - rowFromTop) & 0xffffff; };
    EXPECT_EQ(at(11, 21), 0x0000ffu);  // red at the top
    EXPECT_EQ(at(24, 26), 0xff0000u);  // blue at the bottom
    // Black around it: the screen was cleared.
    for (auto [x, row] : {std::pair{9, 24}, {26, 24}, {15, 19}, {15, 28}, {0, 0}, {63, 47}}) {
        EXPECT_EQ(at(x, row), 0u) << x << ", " << row;
    }

    // The program's own state is as it was.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), own);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 3.0f);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[1], 1.0f);

    // A larger picture next time grows the texture.
    std::vector<std::uint8_t> wide(40 * 30 * 3, 255);
    ASSERT_TRUE(screen.Show(nullptr, wide.data(), 40, 30, OsScreenRect{0, 0, 40, 30}, kW, kH));
    EXPECT_EQ(at(39, 29), 0xffffffu);
    EXPECT_EQ(at(40, 29), 0u);
    glDeleteTextures(1, &own);
}

TEST(OsMovieScreenGlTest, WithoutAContextNothingIsDrawn) {
    OsMovieScreen screen;
    const std::vector<std::uint8_t> picture = TopRedBottomBlue();
    EXPECT_FALSE(screen.Show(nullptr, picture.data(), 16, 8, OsScreenRect{0, 0, 16, 8}, kW, kH));
}

}  // namespace
