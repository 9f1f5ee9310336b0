#include "app/ui/Label.h"

#include <algorithm>

#include "gfx/BitmapFont.h"

namespace {

int CellHeightOf(const BitmapFont* font) { return font != nullptr ? font->CellHeight() : 0; }

}  // namespace

Label::Label(Widget* parent, int x, int y, int width, int height, const std::string& text, int alignment,
             BitmapFont* font, const float* colour, int margin, bool transparent)
    : Widget(parent, x, y, width, std::max(height, margin + CellHeightOf(font)), false, true, true),
      font_(font),
      alignment_(alignment),
      margin_(margin),
      text_(text) {
    if (colour != nullptr) std::copy(colour, colour + 3, textColour_);
    if (transparent) SetTransparent();
}

void Label::Draw() {
    Widget::Draw();
    if (font_ == nullptr) return;
    const int x = alignment_ < 0 ? 0 : (alignment_ > 0 ? Width() : Width() / 2);
    const int y = std::max(0, Height() - font_->CellHeight() - margin_);
    font_->DrawText(x, y, text_, alignment_, textColour_, 1.0f);
}

void Label::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (Transparent()) {
        OpaqueAncestor()->Invalidate();
    } else {
        Invalidate();
    }
}

void Label::SetTextColour(const float* colour) {
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    if (colour == nullptr) colour = grey;
    std::copy(colour, colour + 3, textColour_);
    if (Transparent()) {
        OpaqueAncestor()->Invalidate();
    } else {
        Invalidate();
    }
}
