// Starts the real program with the data maker's data under a virtual X
// server (1024 x 768, depth 24): the demo splash shows first; once it has
// faded by itself the main menu's title and its eight buttons are drawn over
// the menu's background; SIGTERM then ends the program with exit code 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/Image.h"
#include "support/PreferencesFile.h"
#include "support/ScreenShot.h"
#include "support/TempBaseFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(MainMenuSmokeTest, TheMenuIsDrawnAfterTheSplashAndSigtermEndsTheProgram) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "import is not installed";
    TempBaseFolder folder;
    const fs::path game = fs::path(WARGAME_BINARY_DIR) / "game";
    ASSERT_TRUE(fs::exists(game / "wargame"));
    ASSERT_TRUE(fs::exists(game / "data" / "frontend" / "splash background.bmp"));
    CopyProgramAndData(folder);
    folder.WriteFile("Preferences.pfc", SkipIntroPreferencesFile());

    const std::string dir = folder.HostPath().string();
    const std::string script =
        "cd '" + dir + "' && export XDG_RUNTIME_DIR='" + dir + "/run' && unset SDL_VIDEODRIVER && "
        "timeout 90 xvfb-run -a -s '-screen 0 1024x768x24' sh -c '"
        "./wargame & pid=$!; "
        "sleep 4; import -window root -depth 8 rgb:splash.rgb; "
        // The splash shows for 12 s and fades for 1 s from when the program
        // made it, after its start-up: a slow start-up (a sanitizer build on
        // a busy machine) needs the margin.
        "sleep 16; import -window root -depth 8 rgb:menu.rgb; import -window root menu.png; "
        "kill -TERM $pid; wait $pid; echo $? > exit_code' > log.txt 2>&1";
    std::system(script.c_str());
    const std::string log = ReadFileBytes(folder.Host("log.txt"));
    SCOPED_TRACE(log);

    const std::string backgroundBytes = ReadFileBytes(folder.Host("data/frontend/splash background.bmp"));
    auto background = Image::FromBytes(reinterpret_cast<const std::uint8_t*>(backgroundBytes.data()),
                                       backgroundBytes.size(), 0);
    ASSERT_EQ(background->Width(), kShotWidth);
    ASSERT_EQ(background->Height(), kShotHeight);

    const Shot splash{ReadFileBytes(folder.Host("splash.rgb"))};
    ASSERT_TRUE(splash.Valid()) << "no screenshot of the splash";
    const Shot menu{ReadFileBytes(folder.Host("menu.rgb"))};
    ASSERT_TRUE(menu.Valid()) << "no screenshot of the menu";
    // The splash covered the menu: where the buttons stand it showed
    // something else.
    int changed = 0;
    for (int y = 262; y < 440; ++y)
        for (int x = 299; x < 725; ++x) changed += ColourDistance(splash.At(x, y), menu.At(x, y)) > 40 ? 1 : 0;
    EXPECT_GT(changed, (440 - 262) * (725 - 299) / 2);
    // Away from the title, buttons, icons and label the background shows.
    EXPECT_LT(DifferingShare(menu, *background, 760, 150, 200, 300), 0.02);
    // The eight buttons (182 x 40 pictures) at their places.
    const int xs[2] = {512 - 213, 512 + 31};
    const int ys[4] = {400, 354, 308, 262};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(DifferingShare(menu, *background, xs[i / 4] + 4, ys[i % 4] + 4, 174, 32), 0.8);
    }
    // The title: 750 x 64 pixels centred at (512, 695), shaken a little.
    EXPECT_GT(DifferingShare(menu, *background, 512 - 300, 695 - 20, 600, 40), 0.6);

    EXPECT_EQ(ReadFileBytes(folder.Host("exit_code")), "0\n");
}

}  // namespace
