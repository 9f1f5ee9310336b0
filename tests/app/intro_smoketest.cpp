// Starts the real program as a new user would (no preferences file) with the
// data maker's data under a virtual X server (1024 x 768, depth 24): the
// intro movie plays centred on a black screen; a click ends it long before
// its end and the main menu follows (a second click skips the demo splash
// over it). The menu's fade takes longer on a loaded machine or under the
// sanitizers, so its screen is taken several times and the first that shows
// the whole menu is checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/Image.h"
#include "support/ScreenShot.h"
#include "support/TempBaseFolder.h"

namespace fs = std::filesystem;

namespace {

struct Mean {
    int r = 0, g = 0, b = 0;
};

// The mean colour of a rectangle given in rows from the top of the screen.
Mean MeanColour(const Shot& shot, int left, int top, int w, int h) {
    long sum[3] = {0, 0, 0};
    for (int row = top; row < top + h; ++row)
        for (int x = left; x < left + w; ++x) {
            const std::uint32_t c = shot.At(x, kShotHeight - 1 - row);
            for (int k = 0; k < 3; ++k) sum[k] += (c >> (8 * k)) & 255;
        }
    const long n = static_cast<long>(w) * h;
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

bool IsAmber(const Mean& m) { return m.r > 150 && m.r > m.b + 100; }

TEST(IntroSmokeTest, TheIntroPlaysAndAClickGivesWayToTheMainMenu) {
#ifndef WARGAME_SMOKE_CLICK
    GTEST_SKIP() << "the click helper was not built (no Xlib)";
#else
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "import is not installed";
    TempBaseFolder folder;
    const fs::path game = fs::path(WARGAME_BINARY_DIR) / "game";
    ASSERT_TRUE(fs::exists(game / "wargame"));
    ASSERT_TRUE(fs::exists(game / "data" / "movies" / "intro.wmv"));
    CopyProgramAndData(folder);

    const std::string dir = folder.HostPath().string();
    const std::string click = std::string("'") + WARGAME_SMOKE_CLICK + "' 900 700";
    const std::string script =
        "cd '" + dir + "' && export XDG_RUNTIME_DIR='" + dir + "/run' && unset SDL_VIDEODRIVER && "
        "timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' sh -c \""
        "./wargame & pid=\\$!; "
        "sleep 3; import -window root -depth 8 rgb:intro.rgb; " + click + "; "
        "sleep 1; import -window root -depth 8 rgb:skipped.rgb; " + click + "; "
        "for i in 0 1 2 3 4 5 6 7; do sleep 1.5; import -window root -depth 8 rgb:menu\\$i.rgb; done; "
        "kill -TERM \\$pid; wait \\$pid; echo \\$? > exit_code\" > log.txt 2>&1";
    std::system(script.c_str());
    const std::string log = ReadFileBytes(folder.Host("log.txt"));
    SCOPED_TRACE(log);

    // The movie (640 x 480) centred: columns 192 to 831, rows 143 to 622
    // from the top; black around it.
    const Shot intro{ReadFileBytes(folder.Host("intro.rgb"))};
    ASSERT_TRUE(intro.Valid()) << "no screenshot of the intro";
    const Mean left = MeanColour(intro, 20, 200, 150, 300);
    EXPECT_LT(left.r + left.g + left.b, 15);
    const Mean above = MeanColour(intro, 300, 20, 400, 100);
    EXPECT_LT(above.r + above.g + above.b, 15);
    // Its gradient: night blue at the top, amber at the bottom.
    const Mean top = MeanColour(intro, 200, 150, 620, 30);
    EXPECT_GT(top.b, top.r + 25);
    EXPECT_GT(top.b, 40);
    const Mean bottom = MeanColour(intro, 200, 590, 620, 25);
    EXPECT_TRUE(IsAmber(bottom)) << bottom.r << " " << bottom.g << " " << bottom.b;

    // A second later, still well inside the six-second movie, the click has
    // ended it: the demo splash covers the screen.
    const Shot skipped{ReadFileBytes(folder.Host("skipped.rgb"))};
    ASSERT_TRUE(skipped.Valid()) << "no screenshot after the click";
    const Mean after = MeanColour(skipped, 200, 590, 620, 25);
    EXPECT_FALSE(IsAmber(after)) << after.r << " " << after.g << " " << after.b;

    // Then the main menu over its background: the buttons stand out, the
    // rest is the background picture (in the first screen where the fade is
    // over, within 12 s).
    const std::string backgroundBytes = ReadFileBytes(folder.Host("data/frontend/splash background.bmp"));
    auto background = Image::FromBytes(reinterpret_cast<const std::uint8_t*>(backgroundBytes.data()),
                                       backgroundBytes.size(), 0);
    ASSERT_EQ(background->Width(), kShotWidth);
    Shot menu{std::string()};
    double differing = 1.0;
    for (int i = 0; i < 8 && !(differing < 0.02); ++i) {
        menu = Shot{ReadFileBytes(folder.Host("menu" + std::to_string(i) + ".rgb"))};
        ASSERT_TRUE(menu.Valid()) << "no screenshot " << i << " of the menu";
        differing = DifferingShare(menu, *background, 760, 150, 200, 300);
    }
    EXPECT_LT(differing, 0.02);
    EXPECT_GT(DifferingShare(menu, *background, 512 - 213 + 4, 400 + 4, 174, 32), 0.8);
    EXPECT_GT(DifferingShare(menu, *background, 512 + 31 + 4, 262 + 4, 174, 32), 0.8);

    EXPECT_EQ(ReadFileBytes(folder.Host("exit_code")), "0\n");
#endif
}

}  // namespace
