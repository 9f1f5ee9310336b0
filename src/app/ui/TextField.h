#pragma once
// A one-line text entry with a blinking caret. Every text field takes part
// in the Environment's tab order from construction to destruction; the
// focused one receives typed characters (see TypeChar) and shows the caret.
#include <cstdint>
#include <string>

#include "app/ui/Widget.h"

class BitmapFont;

class TextField : public Widget {
public:
    // Caret blink phase in ms.
    static constexpr std::int32_t kCaretPeriod = 500;

    // maxLength of 0 or less means no limit; the initial text is cut to the
    // limit. textColour or null for grey 0.5 (text and caret); focusColour
    // or null: the fill of the inner area while the field has the focus.
    TextField(Widget* parent, int x, int y, int width, int height, const std::string& text, std::int32_t maxLength,
              BitmapFont* font, const float* textColour, const float* focusColour);
    ~TextField() override;

    void Draw() override;
    // A left press takes the focus.
    void MouseEvent(int code, int x, int y, int capture) override;
    // Flips the caret phase while the field accepts input.
    void Tick() override;

    // Backspace (8) takes off the last character; any other character is
    // appended while the text is shorter than the limit. Redraws.
    void TypeChar(std::uint8_t character);

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    bool CaretShown() const { return caretShown_; }
    // The stored limit: -2 (no limit, compared unsigned) for 0 or less.
    std::int32_t MaxLength() const { return maxLength_; }

private:
    std::string text_;
    BitmapFont* font_;
    float textColour_[3] = {0.5f, 0.5f, 0.5f};
    float focusColour_[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t maxLength_;
    bool hasFocusColour_ = false;
    bool caretShown_ = false;
};
