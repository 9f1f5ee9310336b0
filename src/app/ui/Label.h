#pragma once
// One line of text in a bitmap font, left aligned, centred or right aligned
// inside the label, with a margin kept free above it.
#include <string>

#include "app/ui/Widget.h"

class BitmapFont;

class Label : public Widget {
public:
    // alignment: -1 left, 0 centred, 1 right. colour (red, green, blue) or
    // null for grey 0.5. The height becomes at least margin + the font's
    // cell height. A transparent label is drawn over its parent's pixels.
    Label(Widget* parent, int x, int y, int width, int height, const std::string& text, int alignment,
          BitmapFont* font, const float* colour, int margin, bool transparent);

    void Draw() override;

    const std::string& Text() const { return text_; }
    // A changed text redraws the label (its opaque ancestor when transparent).
    void SetText(const std::string& text);
    void SetTextColour(const float* colour);
    const float* TextColour() const { return textColour_; }
    int Alignment() const { return alignment_; }
    int Margin() const { return margin_; }
    BitmapFont* Font() const { return font_; }

private:
    BitmapFont* font_;
    float textColour_[3] = {0.5f, 0.5f, 0.5f};
    int alignment_;
    int margin_;
    std::string text_;
};
