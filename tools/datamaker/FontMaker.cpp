#include "FontMaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "gfx/BmpWriter.h"
#include "platform/MemoryStream.h"

namespace fs = std::filesystem;

namespace datamaker {

namespace {

constexpr int kFirst = 32;
constexpr int kGlyphs = 224;
constexpr int kColumns = 16;
constexpr int kRows = 14;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;

// 0x80 to 0x9F of Windows-1252; 0 where the code page defines nothing.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// FreeType's library and one face, released together.
class Face {
public:
    ~Face() {
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    bool Open(const fs::path& file, int pixelSize, std::string& error) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            error = "FreeType cannot start";
            return false;
        }
        if (FT_New_Face(library_, file.string().c_str(), 0, &face_) != 0) {
            face_ = nullptr;
            error = "cannot read the face " + file.string();
            return false;
        }
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            error = "the face " + file.string() + " has no size " + std::to_string(pixelSize);
            return false;
        }
        return true;
    }
    FT_Face Get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// One glyph's coverage (0 to 255, rows from the top) and placement.
struct RenderedGlyph {
    int advance = 0;
    int left = 0;  // ink's offset from the pen position
    int top = 0;   // ink's top row above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

bool RenderGlyph(FT_Face face, std::uint32_t unicode, FontInk ink, RenderedGlyph& glyph) {
    const FT_UInt index = unicode != 0 ? FT_Get_Char_Index(face, unicode) : 0;
    if (index == 0) return false;
    const FT_Int32 flags = ink == FontInk::kBlackAndWhite ? (FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)
                                                          : (FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    if (ink == FontInk::kBlackAndWhite && slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows), 0);
    for (int row = 0; row < glyph.rows; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            std::uint8_t value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                value = (line[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                value = line[x];
            }
            glyph.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) +
                           static_cast<std::size_t>(x)] = value;
        }
    }
    return true;
}

bool WriteBytes(const fs::path& path, const std::uint8_t* bytes, std::size_t size) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    out.close();
    return out.good();
}

}  // namespace

const std::vector<FontDesign>& StartFontDesigns() {
    static const std::vector<FontDesign> designs = {
        {"font monaco 12", "DejaVuSansMono.ttf", 12, FontInk::kBlackAndWhite, true},
        {"font geneva 9", "DejaVuSans.ttf", 10, FontInk::kBlackAndWhite, false},
        {"font kq 7 aa", "DejaVuSans.ttf", 9, FontInk::kGrey, false},
        {"font kq 9 bold aa", "DejaVuSans-Bold.ttf", 11, FontInk::kGrey, false},
        {"font modern 12 aa", "DejaVuSansCondensed.ttf", 12, FontInk::kGrey, false},
        {"font modern big aa", "DejaVuSans-Bold.ttf", 24, FontInk::kGrey, false},
    };
    return designs;
}

fs::path DejaVuFolder() { return fs::path("/usr/share/fonts/truetype/dejavu"); }

std::uint32_t Cp1252ToUnicode(std::uint8_t code) {
    if (code >= 0x80 && code <= 0x9F) return kCp1252High[code - 0x80];
    return code;
}

bool RenderFontPicture(const FontDesign& design, const fs::path& faceFolder, FontPicture& picture,
                       std::string& error) {
    Face face;
    if (!face.Open(faceFolder / design.faceFile, design.pixelSize, error)) return false;
    const FT_Size_Metrics& metrics = face.Get()->size->metrics;
    // The face's line extents, grown where a glyph of the code page reaches
    // beyond them (accents on capitals), so that no ink is cut off.
    int ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    int descent = static_cast<int>((-metrics.descender + 63) >> 6);

    RenderedGlyph glyphs[kGlyphs];
    RenderedGlyph blank;
    RenderGlyph(face.Get(), 0x20, design.ink, blank);
    int widest = 1;
    for (int i = 0; i < kGlyphs; ++i) {
        const std::uint8_t code = static_cast<std::uint8_t>(kFirst + i);
        // The no-break space and codes without a glyph draw as the blank.
        const std::uint32_t unicode = code == 0xA0 ? 0x20 : Cp1252ToUnicode(code);
        if (!RenderGlyph(face.Get(), unicode, design.ink, glyphs[i])) {
            glyphs[i] = blank;
            glyphs[i].coverage.clear();
            glyphs[i].width = 0;
            glyphs[i].rows = 0;
        }
        RenderedGlyph& glyph = glyphs[i];
        // Ink left of the pen moves right; ink past the advance widens the
        // glyph, so that all of it lies inside the advance.
        if (glyph.left < 0) {
            glyph.advance -= glyph.left;
            glyph.left = 0;
        }
        glyph.advance = std::max({glyph.advance, glyph.left + glyph.width, 1});
        widest = std::max(widest, glyph.advance);
        if (glyph.rows > 0) {
            ascent = std::max(ascent, glyph.top);
            descent = std::max(descent, glyph.rows - glyph.top);
        }
    }

    // A proportional font's cells keep one column beyond the widest glyph
    // for the marker.
    picture.cellWidth = std::min(design.monospaced ? widest : widest + 1, 255);
    picture.cellHeight = ascent + descent;
    picture.width = picture.cellWidth * kColumns;
    picture.height = picture.cellHeight * kRows;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), kWhite);
    for (int i = 0; i < kGlyphs; ++i) {
        const RenderedGlyph& glyph = glyphs[i];
        const int advance = design.monospaced ? picture.cellWidth : std::min(glyph.advance, picture.cellWidth - 1);
        picture.advances[i] = static_cast<std::uint8_t>(advance);
        const int cellX = (i % kColumns) * picture.cellWidth;
        const int cellY = (kRows - 1 - i / kColumns) * picture.cellHeight;
        for (int row = 0; row < glyph.rows; ++row) {
            // Bitmap row 0 is the ink's top, glyph.top rows above the baseline.
            const int y = descent + glyph.top - 1 - row;
            if (y < 0 || y >= picture.cellHeight) continue;
            for (int x = 0; x < glyph.width; ++x) {
                const int column = glyph.left + x;
                if (column < 0 || column >= advance) continue;
                const std::uint8_t coverage =
                    glyph.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) +
                                   static_cast<std::size_t>(x)];
                const std::uint32_t level = 255u - coverage;
                picture.pixels[static_cast<std::size_t>(cellY + y) * static_cast<std::size_t>(picture.width) +
                               static_cast<std::size_t>(cellX + column)] =
                    level | level << 8 | level << 16 | 0xFF000000u;
            }
        }
        if (!design.monospaced) {
            picture.pixels[static_cast<std::size_t>(cellY) * static_cast<std::size_t>(picture.width) +
                           static_cast<std::size_t>(cellX + advance)] = kMagenta;
        }
    }
    return true;
}

bool MakeFonts(const fs::path& data) {
    for (const FontDesign& design : StartFontDesigns()) {
        FontPicture picture;
        std::string error;
        if (!RenderFontPicture(design, DejaVuFolder(), picture, error)) {
            std::fprintf(stderr, "datamaker: font \"%s\": %s\n", design.name, error.c_str());
            return false;
        }
        MemoryStream bmp(4096);
        if (!WriteBmp24(bmp, picture.width, picture.height, picture.pixels.data())) {
            std::fprintf(stderr, "datamaker: font \"%s\" cannot be written as BMP\n", design.name);
            return false;
        }
        const fs::path file = data / "fonts" / (std::string(design.name) + ".bmp");
        if (!WriteBytes(file, bmp.Data(), bmp.Size())) {
            std::fprintf(stderr, "datamaker: cannot write %s\n", file.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace datamaker
