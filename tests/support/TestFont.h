#pragma once
// Bitmap fonts made in memory for widget tests: a black-and-white font
// picture whose glyph advance widths are chosen by the test. Each glyph
// other than the blank is a solid black block over its advance width (rows
// 2 to cell height - 3), so drawn text shows up as blocks of the text colour.
// Works with or without a GL context (without one, only the measures exist).
#include <functional>
#include <memory>

#include "gfx/BitmapFont.h"

// widthOf(character) for the characters 32 to 255, 1 to cellWidth; null
// makes every glyph cellWidth wide (a monospaced font).
std::unique_ptr<BitmapFont> MakeTestFont(int cellWidth, int cellHeight,
                                         const std::function<int(int)>& widthOf = nullptr);
