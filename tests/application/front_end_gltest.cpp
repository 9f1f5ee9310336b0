// The front end drawn into a real GL context with the data maker's data: the
// demo splash over the menu, the menu after the splash's fade, and the file
// dialog over the menu with its white list and the warning above it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/DemoPicture.h"
#include "app/ui/FileDialog.h"
#include "app/ui/TextField.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "gfx/TextureCache.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"
#include "support/GlTestContext.h"

namespace {

class FrontEndDrawingTest : public ::testing::Test {
protected:
    // The order matters: the environment needs the made data and a current GL context, and the
    // application needs the environment.
    void SetUp() override {
        ASSERT_TRUE(rig.MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker"));
        ASSERT_TRUE(gl.Make(1024, 768)) << gl.Error();
        rig.StartEnvironment();
        app = new Application();
    }
    void TearDown() override {
        delete app;
        delete gBattle;
    }
    // As the main loop runs, with drawing at the end, so widgets closed in this frame are gone
    // before the picture is made.
    void Frame(std::uint32_t ms) {
        rig.clock.Advance(ms);
        rig.environment->PumpFrame();
        app->Poll(false, 0, 0);
        rig.environment->TickWidgets();
        rig.environment->DeleteClosedWidgets();
        rig.environment->DrawFrame(0, 0);
    }
    // Pixels hold red in the lowest byte: 0xff336699 gives red 153, green 102 and blue 51.
    static int Red(std::uint32_t p) { return static_cast<int>(p & 255); }
    static int Green(std::uint32_t p) { return static_cast<int>((p >> 8) & 255); }
    static int Blue(std::uint32_t p) { return static_cast<int>((p >> 16) & 255); }

    ApplicationTestRig rig;
    GlTestContext gl;
    Application* app = nullptr;
};

TEST_F(FrontEndDrawingTest, TheSplashThenTheMenuThenTheFileDialog) {
    for (int i = 0; i < 4; ++i) Frame(16);
    // The splash's warning stripes along the bottom.
    const std::uint32_t stripe = gl.Pixel(512, 20);
    const std::uint32_t splashButton = gl.Pixel(320, 420);

    app->KeyDown('A', false, false);
    // 70 frames of 16 ms are 1120 ms, time enough for the splash to fade and delete itself after
    // the key.
    for (int i = 0; i < 70; ++i) Frame(16);
    ASSERT_EQ(gDemoPicture, nullptr);
    // The first button's green where the splash was.
    const std::uint32_t button = gl.Pixel(390, 405);
    EXPECT_GT(Green(button), Red(button) + 40);
    EXPECT_NE(button, splashButton);
    EXPECT_NE(gl.Pixel(512, 20), stripe);

    const std::vector<std::string> scenarios = {"btt"};
    const FilePath start("games", true);
    auto* dialog = new FileDialog(nullptr, true, 900, 901, "Save the scenario", nullptr, &start, &scenarios);
    for (int i = 0; i < 4; ++i) Frame(16);
    // The list is white; the dialog's picture is drawn around it.
    const int x0 = dialog->X(), y0 = dialog->Y();
    // Measured from the dialog's corner, so the check holds wherever the dialog is placed. The
    // mask leaves alpha out.
    EXPECT_EQ(gl.Pixel(x0 + 400, y0 + 300) & 0xffffff, 0xffffffu);
    const std::uint32_t frame = gl.Pixel(x0 + 400, y0 + 600);
    EXPECT_NE(frame & 0xffffff, 0xffffffu);
    // Neither white nor black: the point shows the dialog's picture, not the list or an empty
    // background.
    EXPECT_NE(frame & 0xffffff, 0u);

    // A colon is not accepted in a file name, so OK raises the warning instead of closing the
    // dialog.
    dialog->NameField()->SetText("a:b");
    dialog->HandleCommand(FileDialog::kOkId);
    ASSERT_NE(dialog->Warning(), nullptr);
    for (int i = 0; i < 4; ++i) Frame(16);
    const std::uint32_t warning = gl.Pixel(512, 384 + 40);
    // High red and green with less blue make a pale yellow, which white would fail on the blue
    // limit.
    EXPECT_GT(Red(warning), 240);
    EXPECT_GT(Green(warning), 215);
    EXPECT_LT(Blue(warning), 200);

    if (const char* dump = std::getenv("FRONT_END_DRAWING_DUMP")) {
        const std::vector<std::uint8_t> pixels = gl.ReadPixels(0, 0, 1024, 768);
        if (FILE* out = std::fopen(dump, "wb")) {
            std::fprintf(out, "P6 1024 768 255\n");
            // GL counts rows from the bottom while the PPM format starts at the top, so the rows
            // go out from 767 down to 0. Three of each pixel's four bytes are written, which drops
            // alpha.
            for (int y = 767; y >= 0; --y)
                for (int x = 0; x < 1024; ++x) std::fwrite(&pixels[(static_cast<std::size_t>(y) * 1024 + x) * 4], 1, 3, out);
            std::fclose(out);
        }
    }
    dialog->Close();
    Frame(16);
}

TEST_F(FrontEndDrawingTest, ABattleMadeOrDeletedHasTheFrameEndPurgeTheTexturesNoOneHolds) {
    TextureCache& textures = rig.environment->Textures();
    const std::uint32_t held = textures.Texture("held");
    textures.Texture("dropped");
    // Gives up the use taken above but leaves the entry in the cache, where it stays until a
    // purge.
    textures.ReleaseTexture(textures.CachedTexture("dropped")->texture);
    app->EndFrame(false, 0, 0);
    ASSERT_NE(textures.CachedTexture("dropped"), nullptr) << "no purge without a request";

    // The constructor registers the battle in gBattle, through which DeleteBattle finds it, so the
    // pointer is not kept here.
    new Battle(1);
    app->DeleteBattle();
    EXPECT_EQ(gBattle, nullptr);
    app->EndFrame(false, 0, 0);
    EXPECT_EQ(textures.CachedTexture("dropped"), nullptr);
    ASSERT_NE(textures.CachedTexture("held"), nullptr);
    // The same texture number shows that the held one survived the purge and was not made again.
    EXPECT_EQ(textures.CachedTexture("held")->texture, held);
}

}  // namespace
