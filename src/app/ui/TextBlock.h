#pragma once
// A block of text broken into lines by pixel width when it is built, drawn
// top to bottom in a bitmap font. The block's height shrinks (or grows) to
// its lines; its top edge stays where it was asked to be.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/Widget.h"

class BitmapFont;

class TextBlock : public Widget {
public:
    // topY is the top edge relative to the parent; margin is kept free on
    // every side. colour (red, green, blue) or null for grey 0.5.
    TextBlock(Widget* parent, int x, int topY, int width, int height, int margin, const std::string& text,
              BitmapFont* font, const float* colour);
    // The same for length bytes of raw text.
    TextBlock(Widget* parent, int x, int topY, int width, int height, int margin, int length, const char* bytes,
              BitmapFont* font, const float* colour);

    void Draw() override;

    // Breaks length bytes of text into as many lines as the current height
    // holds (see the .cpp for the rules) and resizes the block to them.
    void Wrap(const char* bytes, int length);

    const std::vector<std::string>& Lines() const { return lines_; }
    // Bytes of the source text used by the lines.
    std::int32_t Consumed() const { return consumed_; }
    bool AllFitted() const { return allFitted_; }
    int Margin() const { return margin_; }

private:
    BitmapFont* font_;
    float textColour_[3] = {0.5f, 0.5f, 0.5f};
    std::vector<std::string> lines_;
    std::int32_t consumed_ = 0;
    int margin_;
    bool allFitted_ = true;
};
