#include "app/ui/TextField.h"

#include <GL/gl.h>

#include <algorithm>

#include "gfx/BitmapFont.h"
#include "gfx/Draw2D.h"
#include "platform/Environment.h"

namespace {

constexpr std::int32_t kNoLimit = -2;

std::uint32_t Limit(std::int32_t maxLength) { return static_cast<std::uint32_t>(maxLength); }

}  // namespace

TextField::TextField(Widget* parent, int x, int y, int width, int height, const std::string& text,
                     std::int32_t maxLength, BitmapFont* font, const float* textColour, const float* focusColour)
    : Widget(parent, x, y, width, height, false, true, true),
      text_(text),
      font_(font),
      maxLength_(maxLength <= 0 ? kNoLimit : maxLength) {
    if (text_.size() > Limit(maxLength_)) text_.resize(Limit(maxLength_));
    if (textColour != nullptr) std::copy(textColour, textColour + 3, textColour_);
    if (focusColour != nullptr) {
        std::copy(focusColour, focusColour + 3, focusColour_);
        hasFocusColour_ = true;
    }
    colour_[0] = colour_[1] = colour_[2] = 1.0f;
    SetFilled(true);
    SetTickPeriod(kCaretPeriod);
    if (gEnvironment != nullptr) gEnvironment->AddTextField(this);
}

TextField::~TextField() {
    if (gEnvironment != nullptr) gEnvironment->RemoveTextField(this);
}

void TextField::Draw() {
    Widget::Draw();
    if (font_ == nullptr) return;
    const int textWidth = font_->TextWidth(text_);
    const int caretWidth = font_->GlyphWidth('A');
    const int innerWidth = Width() - 4;
    const int innerHeight = Height() - 4;
    // Everything that follows is clipped to the inner area. The viewport
    // alone does not clip bitmap text, so the scissor box does it.
    if (innerWidth <= 0 || innerHeight <= 0) return;
    Begin2DOn(X() + 2, Y() + 2, innerWidth, innerHeight);
    glScissor(X() + 2, Y() + 2, innerWidth, innerHeight);
    glEnable(GL_SCISSOR_TEST);
    const bool overflow = textWidth + caretWidth > innerWidth;
    if (AcceptsInput() && gEnvironment != nullptr && gEnvironment->FocusedTextField() == this) {
        if (hasFocusColour_) FillRect2D(0, 0, innerWidth, innerHeight, focusColour_, 1.0f);
        if (caretShown_) {
            const int caretX = overflow ? innerWidth - caretWidth : textWidth;
            FillRect2D(caretX, 0, caretWidth, 2, textColour_, 1.0f);
        }
    }
    if (overflow) {
        font_->DrawText(innerWidth - caretWidth, 1, text_, 1, textColour_, 1.0f);
    } else {
        font_->DrawText(0, 1, text_, -1, textColour_, 1.0f);
    }
    glDisable(GL_SCISSOR_TEST);
}

void TextField::MouseEvent(int code, int, int, int) {
    if (code == kLeftPress && gEnvironment != nullptr) gEnvironment->SetFocusedTextField(this);
}

void TextField::Tick() {
    if (!AcceptsInput()) return;
    caretShown_ = !caretShown_;
    Invalidate();
}

void TextField::TypeChar(std::uint8_t character) {
    if (character == 8) {
        if (!text_.empty()) text_.pop_back();
    } else if (text_.size() < Limit(maxLength_)) {
        text_ += static_cast<char>(character);
    }
    Invalidate();
}

void TextField::SetText(const std::string& text) {
    text_ = text;
    if (text_.size() > Limit(maxLength_)) text_.resize(Limit(maxLength_));
    Invalidate();
}
