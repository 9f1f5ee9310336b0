// Bitmap fonts built from small fixture pictures on a real GL: the glyph
// grid and its width markers, the choice between glBitmap and textured
// glyphs, measuring and fitting text, and where drawn text leaves ink.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/BitmapFont.h"
#include "gfx/BmpWriter.h"
#include "gfx/GlCapabilities.h"
#include "gfx/Image.h"
#include "platform/MemoryStream.h"
#include "support/GlTestContext.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;

// A font picture of 16 x 14 cells, white, drawn on cell by cell.
class FontPicture {
public:
    FontPicture(int cellWidth, int cellHeight)
        : cellWidth_(cellWidth), cellHeight_(cellHeight), width_(16 * cellWidth), height_(14 * cellHeight),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kWhite) {}

    // Pixel (x, y) of a character's cell, y from the cell's bottom.
    std::uint32_t& At(std::uint8_t c, int x, int y) {
        const int i = c - 32;
        const int px = (i % 16) * cellWidth_ + x;
        const int py = (13 - i / 16) * cellHeight_ + y;
        return pixels_[static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px)];
    }
    void Marker(std::uint8_t c, int offset) { At(c, offset, 0) = kMagenta; }
    void Block(std::uint8_t c, int x0, int y0, int x1, int y1, std::uint32_t colour = kBlack) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) At(c, x, y) = colour;
        }
    }
    std::unique_ptr<Image> ToImage() const {
        MemoryStream bmp(1024);
        EXPECT_TRUE(WriteBmp24(bmp, width_, height_, pixels_.data()));
        auto image = Image::FromBytes(bmp.Data(), bmp.Size(), Image::kNoRectangleTexture);
        EXPECT_TRUE(image->IsLoaded());
        return image;
    }

private:
    int cellWidth_;
    int cellHeight_;
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

// The fixture font: 8 x 10 cells; blank 4 wide, "A" 7 (all of it ink), "i"
// 3 (one column of ink), every other glyph the full 8.
FontPicture FixturePicture() {
    FontPicture picture(8, 10);
    picture.Marker(' ', 4);
    picture.Marker('A', 7);
    picture.Block('A', 0, 0, 6, 9);
    picture.Marker('i', 3);
    picture.Block('i', 1, 0, 1, 6);
    return picture;
}

class BitmapFontTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The 2D set-up of a widget: pixel projection offset by 0.375.
        SetUpPixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Columns of row y whose pixel is not the black background.
    std::vector<int> InkColumns(int y) const {
        std::vector<int> columns;
        for (int x = 0; x < 64; ++x) {
            if ((gl_.Pixel(x, y) & 0xFFFFFFu) != 0) columns.push_back(x);
        }
        return columns;
    }
    int InkCount() const {
        int count = 0;
        for (int y = 0; y < 64; ++y) count += static_cast<int>(InkColumns(y).size());
        return count;
    }
};

TEST_F(BitmapFontTest, CellsAreTheSixteenthAndFourteenthOfThePicture) {
    // 256 x 224: 16 x 16 cells; "A" (65) lies in column 1, row 2 from the
    // top, its cell starting at (16, 176) in bottom-up rows.
    FontPicture picture(16, 16);
    picture.Marker('A', 7);
    const auto image = picture.ToImage();
    ASSERT_EQ(image->PixelAt(16 + 7, 176), kMagenta);
    BitmapFont font(*image, nullptr);
    EXPECT_EQ(font.CellWidth(), 16);
    EXPECT_EQ(font.CellHeight(), 16);
    EXPECT_FALSE(font.Monospaced());
    EXPECT_EQ(font.GlyphWidth('A'), 7);
    EXPECT_EQ(font.GlyphWidth('B'), 16);
    EXPECT_EQ(font.GlyphWidth(' '), 16);
}

TEST_F(BitmapFontTest, APictureWithoutMarkersIsMonospaced) {
    FontPicture picture(6, 9);
    picture.Block('x', 0, 0, 2, 2);
    const auto image = picture.ToImage();
    BitmapFont font(*image, nullptr);
    EXPECT_TRUE(font.Monospaced());
    EXPECT_EQ(font.GlyphWidth('x'), 6);
    EXPECT_EQ(font.GlyphWidth(200), 6);
    EXPECT_EQ(font.TextWidth("abc\n"), 24);
}

TEST_F(BitmapFontTest, TheColoursOfThePictureChooseTheGlyphKind) {
    struct Case {
        const char* what;
        std::uint32_t pixel;  // one pixel of "B"
        int mode;
    };
    for (const Case& c : {Case{"black and white", kBlack, BitmapFont::kBitmapGlyphs},
                          Case{"one grey pixel", 0xFF808080u, BitmapFont::kTexturedGlyphs},
                          Case{"one colour pixel", 0xFF0000FFu, BitmapFont::kTexturedGlyphs}}) {
        FontPicture picture = FixturePicture();  // its magenta markers are no colour
        picture.At('B', 2, 2) = c.pixel;
        const auto image = picture.ToImage();
        BitmapFont font(*image, nullptr);
        EXPECT_EQ(font.Mode(), c.mode) << c.what;
        for (int glyph : {0, 33, 223}) {
            EXPECT_NE(font.DisplayList(glyph), 0u) << c.what;
            EXPECT_EQ(font.Texture(glyph) != 0, c.mode == BitmapFont::kTexturedGlyphs) << c.what;
        }
    }
}

TEST_F(BitmapFontTest, TextWidthSumsTheGlyphWidthsWithLowCharactersAsTheBlank) {
    const auto image = FixturePicture().ToImage();
    BitmapFont font(*image, nullptr);
    ASSERT_FALSE(font.Monospaced());
    struct Case {
        std::string text;
        int width;
    };
    for (const Case& c : {Case{"", 0}, Case{"A", 7}, Case{"AiA", 17}, Case{"A W", 19}, Case{"\n", 4},
                          Case{std::string(1, '\0'), 4}, Case{"\xC8", 8}, Case{"i\ti", 10}}) {
        EXPECT_EQ(font.TextWidth(c.text), c.width) << '"' << c.text << '"';
    }
    EXPECT_EQ(font.GlyphWidth('\n'), 4);
}

TEST_F(BitmapFontTest, FitTextTakesCharactersOffTheEndUntilTheRestFits) {
    const auto image = FixturePicture().ToImage();
    BitmapFont font(*image, nullptr);
    struct Case {
        std::string text;
        int maxWidth;
        bool shortened;
        std::string result;
    };
    for (const Case& c : {Case{"AiA", 17, false, "AiA"}, Case{"AiA", 100, false, "AiA"},
                          Case{"AiA", 16, true, "Ai"}, Case{"AiA", 10, true, "Ai"},
                          Case{"AiA", 9, true, "A"}, Case{"A", 6, true, ""}, Case{"AiA", 0, true, ""},
                          Case{"", 0, false, ""}}) {
        std::string text = c.text;
        EXPECT_EQ(font.FitText(text, c.maxWidth), c.shortened) << c.text << " in " << c.maxWidth;
        EXPECT_EQ(text, c.result) << c.text << " in " << c.maxWidth;
    }
}

TEST_F(BitmapFontTest, BitmapTextInksTheGlyphsInTheGivenColour) {
    const auto image = FixturePicture().ToImage();
    BitmapFont font(*image, nullptr);
    ASSERT_EQ(font.Mode(), BitmapFont::kBitmapGlyphs);
    const float red[3] = {1.0f, 0.0f, 0.0f};
    font.DrawText(10, 20, "AiA", -1, red, 1.0f);
    // "A" covers 10..16, "i" has its ink in its second column (18), the
    // second "A" 20..26; all ten rows of "A" are inked.
    std::vector<int> expected;
    for (int x = 10; x <= 16; ++x) expected.push_back(x);
    expected.push_back(18);
    for (int x = 20; x <= 26; ++x) expected.push_back(x);
    EXPECT_EQ(InkColumns(22), expected);
    EXPECT_EQ(gl_.Pixel(10, 20), Rgba(255, 0, 0));
    EXPECT_EQ(gl_.Pixel(26, 29), Rgba(255, 0, 0));
    EXPECT_EQ(InkColumns(30), std::vector<int>{});
    EXPECT_EQ(InkColumns(19), std::vector<int>{});
    EXPECT_EQ(InkCount(), 2 * 7 * 10 + 7);
}

TEST_F(BitmapFontTest, AlignmentPlacesTheTextAroundX) {
    const auto image = FixturePicture().ToImage();
    BitmapFont font(*image, nullptr);
    struct Case {
        int x;
        int alignment;
        int firstInk;
    };
    // "AA" is 14 wide.
    for (const Case& c : {Case{30, -1, 30}, Case{30, 1, 16}, Case{30, 0, 23}, Case{5, 1, 0}, Case{5, 0, 0}}) {
        glClear(GL_COLOR_BUFFER_BIT);
        const float white[3] = {1.0f, 1.0f, 1.0f};
        font.DrawText(c.x, 10, "AA", c.alignment, white, 1.0f);
        const std::vector<int> ink = InkColumns(12);
        ASSERT_EQ(ink.size(), 14u) << c.x << " " << c.alignment;
        EXPECT_EQ(ink.front(), c.firstInk) << c.x << " " << c.alignment;
    }
}

TEST_F(BitmapFontTest, BitmapTextWithoutColourIsMidGreyAndFadesWithConstantAlpha) {
    const auto image = FixturePicture().ToImage();
    BitmapFont font(*image, nullptr);
    font.DrawText(0, 0, "A", -1, nullptr, 1.0f);
    const std::uint32_t grey = gl_.Pixel(3, 3);
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 128, 1);
    if (gGlBlendColor != nullptr) {
        glClear(GL_COLOR_BUFFER_BIT);
        const float white[3] = {1.0f, 1.0f, 1.0f};
        font.DrawText(0, 0, "A", -1, white, 0.25f);
        EXPECT_NEAR(static_cast<int>(gl_.Pixel(3, 3) & 0xFF), 64, 2);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

TEST_F(BitmapFontTest, TextBelowTheViewOrEmptyDrawsNothing) {
    const auto image = FixturePicture().ToImage();
    BitmapFont font(*image, nullptr);
    const float white[3] = {1.0f, 1.0f, 1.0f};
    font.DrawText(0, -10, "AAA", -1, white, 1.0f);
    font.DrawText(0, 5, "", -1, white, 1.0f);
    EXPECT_EQ(InkCount(), 0);
}

TEST_F(BitmapFontTest, GreyGlyphsTakeTheTintWithTheirDarknessAsOpacity) {
    FontPicture picture = FixturePicture();
    picture.Block('i', 1, 0, 1, 6, 0xFF808080u);  // half-grey ink
    const auto image = picture.ToImage();
    const float green[3] = {0.0f, 1.0f, 0.0f};
    BitmapFont font(*image, green);
    ASSERT_EQ(font.Mode(), BitmapFont::kTexturedGlyphs);
    const float red[3] = {1.0f, 0.0f, 0.0f};
    font.DrawText(10, 20, "Ai", -1, red, 1.0f);  // textured text ignores the colour
    const std::uint32_t solid = gl_.Pixel(12, 25);
    EXPECT_LE(static_cast<int>(solid & 0xFF), 8);
    EXPECT_GE(static_cast<int>(solid >> 8 & 0xFF), 247);
    const std::uint32_t half = gl_.Pixel(18, 22);  // 127/255 opaque green over black
    EXPECT_NEAR(static_cast<int>(half >> 8 & 0xFF), 127, 8);
    EXPECT_EQ(InkColumns(30), std::vector<int>{});
    std::vector<int> expected;
    for (int x = 10; x <= 16; ++x) expected.push_back(x);
    expected.push_back(18);
    EXPECT_EQ(InkColumns(22), expected);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(BitmapFontTest, ColourGlyphsKeepTheirColours) {
    FontPicture picture = FixturePicture();
    picture.Block('A', 0, 0, 6, 9, 0xFFFF0000u);  // blue "A"
    const auto image = picture.ToImage();
    const float green[3] = {0.0f, 1.0f, 0.0f};
    BitmapFont font(*image, green);
    ASSERT_EQ(font.Mode(), BitmapFont::kTexturedGlyphs);
    font.DrawText(0, 0, "A", -1, nullptr, 1.0f);
    const std::uint32_t pixel = gl_.Pixel(3, 3);
    EXPECT_GE(static_cast<int>(pixel >> 16 & 0xFF), 247);
    EXPECT_LE(static_cast<int>(pixel >> 8 & 0xFF), 8);
}

TEST_F(BitmapFontTest, TextAtAWorldPointLandsAtItsWindowPositionAndDepth) {
    const auto image = FixturePicture().ToImage();
    BitmapFont font(*image, nullptr);
    // The 3D set-up: identity matrices, so the origin projects to the
    // viewport's centre at depth 0.5.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    const float white[3] = {1.0f, 1.0f, 1.0f};
    font.DrawAtWorldPoint(0.0f, 0.0f, 0.0f, "A", -1, white);
    const std::vector<int> ink = InkColumns(34);
    ASSERT_EQ(ink.size(), 7u);
    EXPECT_EQ(ink.front(), 32);
    EXPECT_EQ(gl_.Pixel(32, 32), Rgba(255, 255, 255));
    EXPECT_EQ(gl_.Pixel(32, 31), Rgba(0, 0, 0));

    // Behind nearer scene depth the text is hidden.
    glClearDepth(0.25);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    font.DrawAtWorldPoint(0.0f, 0.0f, 0.0f, "A", -1, white);
    EXPECT_EQ(InkCount(), 0);
    glClearDepth(1.0);
    glDisable(GL_DEPTH_TEST);
    // The matrices are as they were.
    GLfloat m[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[12], 0.0f);
}

TEST_F(BitmapFontTest, AMissingPictureGivesAFontThatDrawsNothing) {
    const Image placeholder;
    BitmapFont font(placeholder, nullptr);
    EXPECT_EQ(font.CellWidth(), 0);
    EXPECT_EQ(font.CellHeight(), 0);
    EXPECT_EQ(font.TextWidth("hello"), 0);
    std::string text = "hello";
    EXPECT_FALSE(font.FitText(text, 0));
    const float white[3] = {1.0f, 1.0f, 1.0f};
    font.DrawText(5, 5, "hello", 1, white, 1.0f);
    EXPECT_EQ(InkCount(), 0);
    BitmapFont named("no such font", nullptr);
    EXPECT_EQ(named.TextWidth("hello"), 0);
}

TEST_F(BitmapFontTest, DestroyingAFontFreesItsListsAndTextures) {
    FontPicture picture = FixturePicture();
    picture.At('B', 1, 1) = 0xFF808080u;
    const auto image = picture.ToImage();
    GLuint list = 0;
    GLuint texture = 0;
    {
        BitmapFont font(*image, nullptr);
        list = font.DisplayList(33);
        texture = font.Texture(33);
        ASSERT_TRUE(glIsList(list));
        ASSERT_TRUE(glIsTexture(texture));
    }
    EXPECT_FALSE(glIsList(list));
    EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
