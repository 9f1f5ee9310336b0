#include "platform/TextLine.h"

void TextLine::SetText(bool asDefault, std::string_view text) {
    if (asDefault) {
        defaultText.assign(text);
    } else {
        translation.assign(text);
        hasTranslation = true;
    }
}

void TextLine::Clear() {
    defaultText.clear();
    hasTranslation = false;
    translation.clear();
}

void StringEntry::Clear() {
    first.Clear();
    further.clear();
}
