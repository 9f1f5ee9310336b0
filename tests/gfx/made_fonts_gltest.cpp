// The fonts the data maker renders, loaded by name from its output as the
// program loads them at start, and drawn on a real GL.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gfx/BitmapFont.h"
#include "os/OsFiles.h"
#include "platform/FileServices.h"
#include "platform/ResourceManager.h"
#include "support/GlTestContext.h"

#ifndef WARGAME_DATAMAKER
#define WARGAME_DATAMAKER WARGAME_BINARY_DIR "/tools/datamaker/datamaker"
#endif

namespace fs = std::filesystem;

namespace {

struct StartFont {
    const char* name;
    int mode;
    bool monospaced;
};

// The start-up set: two black-and-white fonts, the "aa" ones grey (tinted).
const StartFont kStartFonts[] = {
    {"font monaco 12", BitmapFont::kBitmapGlyphs, true},
    {"font geneva 9", BitmapFont::kBitmapGlyphs, false},
    {"font kq 7 aa", BitmapFont::kTexturedGlyphs, false},
    {"font kq 9 bold aa", BitmapFont::kTexturedGlyphs, false},
    {"font modern 12 aa", BitmapFont::kTexturedGlyphs, false},
    {"font modern big aa", BitmapFont::kTexturedGlyphs, false},
};

class MadeFontsTest : public GlTest {
protected:
    static void SetUpTestSuite() {
        base_ = new fs::path(fs::temp_directory_path() /
                             ("wargame_made_fonts_" + std::to_string(std::random_device()())));
        fs::remove_all(*base_);
        fs::create_directories(*base_);
        const std::string command =
            std::string("\"") + WARGAME_DATAMAKER + "\" \"" + (*base_ / "data").string() + "\"";
        made_ = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*base_);
        delete base_;
        base_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(made_) << "the data maker " << WARGAME_DATAMAKER << " failed or is not built";
        GlTest::SetUp();
        files_.SetBaseFolder(FilePath(OsToProgramPath(base_->string()), true));
        resources_ = std::make_unique<ResourceManager>(files_);
        resources_->BuildIndex();
        SetUpPixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        resources_.reset();
        GlTest::TearDown();
    }
    // Pixels in the rectangle that are not the black background.
    int InkIn(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) count += (gl_.Pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
        }
        return count;
    }

    static fs::path* base_;
    static bool made_;
    FileServices files_;
    std::unique_ptr<ResourceManager> resources_;
};

fs::path* MadeFontsTest::base_ = nullptr;
bool MadeFontsTest::made_ = false;

TEST_F(MadeFontsTest, EveryStartFontLoadsByNameWithItsGlyphKind) {
    const float white[3] = {1.0f, 1.0f, 1.0f};
    for (const StartFont& start : kStartFonts) {
        ASSERT_TRUE(resources_->HasImage(start.name)) << start.name;
        BitmapFont font(*resources_, start.name, white);
        EXPECT_EQ(font.Mode(), start.mode) << start.name;
        EXPECT_EQ(font.Monospaced(), start.monospaced) << start.name;
        EXPECT_GE(font.CellHeight(), 9) << start.name;
        EXPECT_GT(font.GlyphWidth(' '), 0) << start.name;
        if (!start.monospaced) {
            EXPECT_GT(font.GlyphWidth('W'), font.GlyphWidth('i')) << start.name;
            EXPECT_LT(font.GlyphWidth('W'), font.CellWidth()) << start.name;
        }
        // Every glyph of the code page was made, bullet (149) and euro (128) too.
        for (std::uint8_t c : {std::uint8_t{'A'}, std::uint8_t{128}, std::uint8_t{149}, std::uint8_t{255}}) {
            EXPECT_GT(font.GlyphWidth(c), 0) << start.name << " " << int{c};
        }
    }
}

TEST_F(MadeFontsTest, DrawnTextHasInkWhereItsGlyphsAre) {
    const float white[3] = {1.0f, 1.0f, 1.0f};
    for (const StartFont& start : kStartFonts) {
        if (std::string(start.name) == "font modern big aa") continue;  // too tall for the view
        BitmapFont font(*resources_, start.name, white);
        glClear(GL_COLOR_BUFFER_BIT);
        const int x = 4;
        const int y = 20;
        const int width = font.TextWidth("Hi");
        font.DrawText(x, y, "Hi", -1, white, 1.0f);
        // Ink inside the text's box, in both glyphs, and none outside it.
        const int top = y + font.CellHeight() - 1;
        const int split = x + font.GlyphWidth('H');
        EXPECT_GT(InkIn(x, y, split - 1, top), 10) << start.name;
        EXPECT_GT(InkIn(split, y, x + width - 1, top), 3) << start.name;
        EXPECT_EQ(InkIn(0, 0, 63, y - 1), 0) << start.name;
        EXPECT_EQ(InkIn(0, top + 1, 63, 63), 0) << start.name;
        EXPECT_EQ(InkIn(x + width, 0, 63, 63), 0) << start.name;
        EXPECT_EQ(InkIn(0, 0, x - 1, 63), 0) << start.name;
        // A blank draws nothing.
        glClear(GL_COLOR_BUFFER_BIT);
        font.DrawText(x, y, "   ", -1, white, 1.0f);
        EXPECT_EQ(InkIn(0, 0, 63, 63), 0) << start.name;
    }
}

TEST_F(MadeFontsTest, GreyFontsDrawInTheirTint) {
    const float green[3] = {0.0f, 1.0f, 0.0f};
    BitmapFont font(*resources_, "font modern 12 aa", green);
    font.DrawText(2, 10, "HHH", -1, nullptr, 1.0f);
    int greenest = 0;
    int reddest = 0;
    for (int yy = 10; yy < 10 + font.CellHeight(); ++yy) {
        for (int xx = 0; xx < 64; ++xx) {
            const std::uint32_t p = gl_.Pixel(xx, yy);
            greenest = std::max(greenest, static_cast<int>(p >> 8 & 0xFF));
            reddest = std::max(reddest, static_cast<int>(p & 0xFF));
        }
    }
    EXPECT_GE(greenest, 240);
    EXPECT_LE(reddest, 8);
}

}  // namespace
