#pragma once
// The font pictures of the data set: every font the program loads at start,
// rendered from the DejaVu faces installed with the system's fonts through
// FreeType into the program's glyph-grid form. A picture holds 16 x 14 equal
// cells for the characters 32 to 255 (Windows-1252), the first row at the
// top; in each cell the glyph stands on the cell's baseline, and for a
// proportional font a magenta pixel in the cell's bottom row marks the
// advance width. Black-and-white fonts are rendered without antialiasing,
// the "aa" fonts with grey levels (the program tints them).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datamaker {

enum class FontInk { kBlackAndWhite, kGrey };

struct FontDesign {
    const char* name;      // resource name without ".bmp"
    const char* faceFile;  // file in the DejaVu folder
    int pixelSize;         // FreeType pixel size of the em
    FontInk ink;
    bool monospaced;       // no width markers: every glyph the cell width
};

// The fonts of the start-up set, one design per picture name.
const std::vector<FontDesign>& StartFontDesigns();

// The folder the DejaVu faces are read from.
std::filesystem::path DejaVuFolder();

// Windows-1252 code point to Unicode; 0 for the five codes the code page
// leaves undefined.
std::uint32_t Cp1252ToUnicode(std::uint8_t code);

// A rendered picture: width x height pixels, rows from the bottom up, each
// R | G << 8 | B << 16 | 255 << 24.
struct FontPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::vector<std::uint32_t> pixels;
    std::uint8_t advances[224] = {};
};

// Renders one design; false with error set when the face cannot be read.
bool RenderFontPicture(const FontDesign& design, const std::filesystem::path& faceFolder, FontPicture& picture,
                       std::string& error);

// Writes every start-up font as data/fonts/<name>.bmp (24-bit). False with a
// message on stderr when a face is missing or a file cannot be written.
bool MakeFonts(const std::filesystem::path& data);

}  // namespace datamaker
