// Starts the real program with the data maker's data under a virtual X
// server (1024 x 768, depth 24): the demo splash shows first; once it has
// faded by itself the main menu's title and its eight buttons are drawn over
// the menu's background; SIGTERM then ends the program with exit code 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gfx/Image.h"
#include "support/TempBaseFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A screenshot as raw RGB rows from the top.
struct Shot {
    std::string rgb;
    bool Valid() const { return rgb.size() == static_cast<std::size_t>(kWidth) * kHeight * 3; }
    // x from the left, y from the bottom, as the program places widgets.
    std::uint32_t At(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 3;
        return static_cast<std::uint8_t>(rgb[at]) | static_cast<std::uint8_t>(rgb[at + 1]) << 8 |
               static_cast<std::uint8_t>(rgb[at + 2]) << 16;
    }
};

int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) d += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
    return d;
}

// The share of the rectangle's pixels that differ clearly from the picture.
double DifferingShare(const Shot& shot, const Image& background, int x0, int y0, int w, int h) {
    int differing = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (Distance(shot.At(x, y), background.PixelAt(x, y) & 0xffffff) > 40) ++differing;
        }
    return static_cast<double>(differing) / (w * h);
}

TEST(MainMenuSmokeTest, TheMenuIsDrawnAfterTheSplashAndSigtermEndsTheProgram) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "import is not installed";
    TempBaseFolder folder;
    const fs::path game = fs::path(WARGAME_BINARY_DIR) / "game";
    ASSERT_TRUE(fs::exists(game / "wargame"));
    ASSERT_TRUE(fs::exists(game / "data" / "frontend" / "splash background.bmp"));
    fs::copy_file(game / "wargame", folder.Host("wargame"));
    fs::copy(game / "data", folder.Host("data"), fs::copy_options::recursive);
    fs::create_directories(folder.Host("run"));

    const std::string dir = folder.HostPath().string();
    const std::string script =
        "cd '" + dir + "' && export XDG_RUNTIME_DIR='" + dir + "/run' && unset SDL_VIDEODRIVER && "
        "timeout 90 xvfb-run -a -s '-screen 0 1024x768x24' sh -c '"
        "./wargame & pid=$!; "
        "sleep 4; import -window root -depth 8 rgb:splash.rgb; "
        "sleep 11; import -window root -depth 8 rgb:menu.rgb; import -window root menu.png; "
        "kill -TERM $pid; wait $pid; echo $? > exit_code' > log.txt 2>&1";
    std::system(script.c_str());
    const std::string log = ReadBytes(folder.Host("log.txt"));
    SCOPED_TRACE(log);

    const std::string backgroundBytes = ReadBytes(folder.Host("data/frontend/splash background.bmp"));
    auto background = Image::FromBytes(reinterpret_cast<const std::uint8_t*>(backgroundBytes.data()),
                                       backgroundBytes.size(), 0);
    ASSERT_EQ(background->Width(), kWidth);
    ASSERT_EQ(background->Height(), kHeight);

    const Shot splash{ReadBytes(folder.Host("splash.rgb"))};
    ASSERT_TRUE(splash.Valid()) << "no screenshot of the splash";
    const Shot menu{ReadBytes(folder.Host("menu.rgb"))};
    ASSERT_TRUE(menu.Valid()) << "no screenshot of the menu";
    // The splash covered the menu: where the buttons stand it showed
    // something else.
    int changed = 0;
    for (int y = 262; y < 440; ++y)
        for (int x = 299; x < 725; ++x) changed += Distance(splash.At(x, y), menu.At(x, y)) > 40 ? 1 : 0;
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

    EXPECT_EQ(ReadBytes(folder.Host("exit_code")), "0\n");
}

}  // namespace
