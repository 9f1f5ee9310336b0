#include "support/TestFont.h"

#include <vector>

#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "platform/MemoryStream.h"

std::unique_ptr<BitmapFont> MakeTestFont(int cellWidth, int cellHeight, const std::function<int(int)>& widthOf) {
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    constexpr std::uint32_t kBlack = 0xFF000000u;
    constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
    const int width = cellWidth * BitmapFont::kColumns;
    const int height = cellHeight * BitmapFont::kRows;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhite);
    for (int glyph = 0; glyph < BitmapFont::kGlyphCount; ++glyph) {
        const int character = glyph + BitmapFont::kFirstCharacter;
        const int advance = widthOf ? widthOf(character) : cellWidth;
        const int left = (glyph % BitmapFont::kColumns) * cellWidth;
        // Rows run from the bottom of the picture; the first row of cells is
        // at the top.
        const int bottom = (BitmapFont::kRows - 1 - glyph / BitmapFont::kColumns) * cellHeight;
        auto at = [&](int x, int y) -> std::uint32_t& {
            return pixels[static_cast<std::size_t>(bottom + y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(left + x)];
        };
        if (advance < cellWidth) at(advance, 0) = kMagenta;
        if (character == ' ') continue;
        for (int y = 2; y < cellHeight - 2; ++y) {
            for (int x = 0; x < advance; ++x) at(x, y) = kBlack;
        }
    }
    MemoryStream bmp;
    WriteBmp24(bmp, width, height, pixels.data());
    auto picture = Image::FromBytes(bmp.Data(), bmp.StoredBytes(), Image::kNoRectangleTexture);
    return std::make_unique<BitmapFont>(*picture, nullptr);
}
