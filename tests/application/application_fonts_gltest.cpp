// The application's fonts over the data maker's font pictures, built in a
// real GL context once the intro is over.
#include <gtest/gtest.h>

#include "application/Application.h"
#include "gfx/BitmapFont.h"
#include "support/ApplicationTestRig.h"
#include "support/GlTestContext.h"

namespace {

TEST(ApplicationFonts, TheFourteenFontsAreBuiltFromTheirPictures) {
    GlTestContext gl;
    ASSERT_TRUE(gl.Make()) << gl.Error();
    ApplicationTestRig rig;
    ASSERT_TRUE(rig.MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker"));
    Application& app = rig.Start();
    for (int i = 0; i < Application::kFontCount; ++i) {
        ASSERT_NE(app.fonts[i], nullptr) << i;
        EXPECT_GT(app.fonts[i]->CellHeight(), 0) << app.FontName(i);
        EXPECT_GT(app.fonts[i]->TextWidth("Hill 203"), 0) << app.FontName(i);
    }
    // Black-and-white pictures become bitmap glyphs, grey ones tinted textures.
    EXPECT_EQ(app.fonts[0]->Mode(), BitmapFont::kBitmapGlyphs);
    EXPECT_EQ(app.fonts[2]->Mode(), BitmapFont::kTexturedGlyphs);
    // Loading again replaces them.
    app.LoadFonts();
    EXPECT_NE(app.fonts[13], nullptr);
    rig.StopApplication();
}

TEST(ApplicationFonts, WithoutAGlContextNoFontIsBuilt) {
    ApplicationTestRig rig;
    Application& app = rig.Start();
    for (BitmapFont* font : app.fonts) EXPECT_EQ(font, nullptr);
}

}  // namespace
