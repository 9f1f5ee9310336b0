#pragma once
// The look of a labelled button: a ButtonLook whose label sits 6 pixels
// lower, may be broken into two lines, and may show a hotkey character in
// the top-left corner.
#include <string>

#include "app/ui/ButtonLook.h"

class LabelButtonLook : public ButtonLook {
public:
    // Fonts the hotkey character is drawn in.
    static constexpr int kHotkeyFont = 2;
    static constexpr int kHotkeyHighlightFont = 5;
    static constexpr int kHotkeyOtherFont = 3;

    // hotkey 0 for none. A label wider than the image width minus 10 (in the
    // normal font) is broken at the blank nearest its middle: the words
    // before it become the second line, drawn above the rest.
    LabelButtonLook(char hotkey, bool highlight, const ButtonLookSpec& spec);

    void Draw(bool enabled, int lookState) override;

    char Hotkey() const { return hotkey_; }
    bool Highlight() const { return highlight_; }
    const std::string& SecondLine() const { return secondLine_; }

    // Where a label of n bytes breaks: the index of the blank, -1 for none.
    // Positions from the middle index are tested moving right (i) and left
    // (i - 1) in turn, i first, until i reaches the last character.
    static int SplitIndex(const std::string& label);

private:
    char hotkey_;
    bool highlight_;
    std::string secondLine_;
};
