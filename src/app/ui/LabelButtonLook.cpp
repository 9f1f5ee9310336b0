#include "app/ui/LabelButtonLook.h"

#include "app/ui/InterfaceFonts.h"
#include "gfx/BitmapFont.h"
#include "gfx/Image.h"

LabelButtonLook::LabelButtonLook(char hotkey, bool highlight, const ButtonLookSpec& spec)
    : ButtonLook(spec), hotkey_(hotkey), highlight_(highlight) {
    BitmapFont* font = SlotFont(kNormalSlot);
    const std::string& label = Label();
    if (font == nullptr || font->TextWidth(label) <= ImageWidth() - 10) return;
    const int split = SplitIndex(label);
    if (split < 0) return;
    secondLine_ = label.substr(0, static_cast<std::size_t>(split));
    SetLabel(label.substr(static_cast<std::size_t>(split) + 1));
}

int LabelButtonLook::SplitIndex(const std::string& label) {
    const int n = static_cast<int>(label.size());
    int i = n / 2;
    int c = i - 1;
    while (i < n - 1) {
        if (label[static_cast<std::size_t>(i)] == ' ') return i;
        if (c >= 0 && label[static_cast<std::size_t>(c)] == ' ') return c;
        ++i;
        --c;
    }
    return -1;
}

void LabelButtonLook::Draw(bool enabled, int lookState) {
    const LookChoice choice = DrawLook(enabled, lookState, -6);
    BitmapFont* font = choice.font;
    if (font == nullptr) return;
    const int width = choice.image->Width();
    const int height = choice.image->Height();
    if (!secondLine_.empty()) {
        font->DrawText(width / 2 + choice.dx + 8, choice.dy + font->CellHeight() + 2, secondLine_, 0, choice.colour,
                       1.0f);
    }
    if (hotkey_ != 0) {
        const int index = enabled && lookState == kNormal ? (highlight_ ? kHotkeyHighlightFont : kHotkeyFont)
                                                          : kHotkeyOtherFont;
        BitmapFont* hotkeyFont = InterfaceFont(index);
        if (hotkeyFont != nullptr) {
            hotkeyFont->DrawText(choice.dx + 9, height + choice.dy - 2 - hotkeyFont->CellHeight(), std::string(1, hotkey_),
                                 -1, choice.colour, 1.0f);
        }
    }
}
