#pragma once
// Writes string-table texts that the string-table parser reads back: each
// entry is its key phrase on a line of its own, then for every line an "<E>"
// line with the default text and the lines tagged with other languages that
// translate it. Line ends are CR LF.
//
// The writer refuses what would not read back as written: a key that is not
// a key phrase (letters, digits, underscores and inner blanks) or is not in
// lower case, a text with a line end or trailing blanks, an empty
// translation, a language tag other than one or two capitals (and not "E"),
// a translation before the first line of its entry.
#include <string>
#include <string_view>

class Stream;

class StringTableWriter {
public:
    // A comment line ("// " and the text) between entries.
    bool Comment(std::string_view text);
    bool BeginEntry(std::string_view key);
    // The next line of the current entry, in the default language.
    bool AddLine(std::string_view text);
    // A translation of the line added last; letters is "D", "FR", ...
    bool AddTranslation(std::string_view letters, std::string_view text);

    const std::string& Text() const { return text_; }
    bool WriteTo(Stream& target) const;

    static bool IsKeyPhrase(std::string_view key);

private:
    std::string text_;
    bool inEntry_ = false;
    bool hasLine_ = false;
};
