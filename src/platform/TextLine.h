#pragma once
// One numbered line of a string-table entry, and the entry itself.
#include <string>
#include <string_view>
#include <vector>

// A line holds its text in the default language (English) and, when the
// loaded files gave one, its translation into the table's language.
struct TextLine {
    std::string defaultText;
    bool hasTranslation = false;
    std::string translation;

    // With asDefault the text becomes the default text; otherwise it becomes
    // the translation and the line is marked as translated.
    void SetText(bool asDefault, std::string_view text);
    void Clear();
};

// An entry of the string table: line 0, then lines 1, 2, ... in order.
struct StringEntry {
    TextLine first;
    std::vector<TextLine> further;  // further[0] is line 1

    int LineCount() const { return 1 + static_cast<int>(further.size()); }
    void Clear();
};
