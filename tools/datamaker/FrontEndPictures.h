#pragma once
// The pictures of the main menu, the demo pictures, the module icons, the
// cursors, the file dialog, the chooser of games (with the icons of the
// scenario headers' values and the module lights), the load progress screen
// and the briefing screen's panel, and the texts those screens read. Everything is drawn here from gradients, shapes and a
// small block alphabet.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class StringTableWriter;

namespace datamaker {

// width x height pixels, rows from the bottom up, R | G << 8 | B << 16 |
// A << 24; with alpha the picture is written as a 32-bit BMP.
struct FrontEndPicture {
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool hasAlpha = false;
    std::vector<std::uint32_t> pixels;
};

std::vector<FrontEndPicture> FrontEndPictures();
// The main menu's title picture alone ("vrax title", with alpha).
FrontEndPicture TitlePicture();

// Writes them as data/frontend/<name>.bmp; false with a message on stderr.
bool MakeFrontEndPictures(const std::filesystem::path& data);

// The front end's keys of the "strings" table.
bool MakeFrontEndStrings(StringTableWriter& writer);

}  // namespace datamaker
