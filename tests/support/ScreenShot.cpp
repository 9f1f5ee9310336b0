#include "support/ScreenShot.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "gfx/Image.h"
#include "support/TempBaseFolder.h"

void CopyProgramAndData(const TempBaseFolder& folder) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(WARGAME_BINARY_DIR) / "game";
    fs::copy_file(game / "wargame", folder.Host("wargame"));
    fs::copy(game / "data", folder.Host("data"), fs::copy_options::recursive);
    // The game folders the build filled (the data maker's scenarios).
    if (fs::exists(game / "games")) fs::copy(game / "games", folder.Host("games"), fs::copy_options::recursive);
    fs::create_directories(folder.Host("run"));
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint32_t Shot::At(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(kShotHeight - 1 - y) * kShotWidth + x) * 3;
    return static_cast<std::uint8_t>(rgb[at]) | static_cast<std::uint8_t>(rgb[at + 1]) << 8 |
           static_cast<std::uint8_t>(rgb[at + 2]) << 16;
}

int ColourDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) d += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
    return d;
}

double DifferingShare(const Shot& shot, const Image& picture, int x0, int y0, int w, int h) {
    int differing = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (ColourDistance(shot.At(x, y), picture.PixelAt(x, y) & 0xffffff) > 40) ++differing;
        }
    return static_cast<double>(differing) / (w * h);
}
