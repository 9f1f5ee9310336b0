#pragma once
// The table of every text the player sees: lower-case key phrases, each with
// numbered lines in the default language and, where the loaded files give
// one, in the table's language. A missing key or line answers three blanks.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/TextLine.h"

class ResourceManager;

// Language codes: one letter c is c * 256, two letters c1 c2 are
// c1 * 256 + c2, the empty text is 0. English ("E") is the default.
std::uint16_t LanguageCode(std::string_view letters);
constexpr std::uint16_t DefaultLanguageCode() { return 0x4500; }

class StringTable {
public:
    StringTable();

    // 0 selects the default language.
    void SetLanguage(std::uint16_t code);
    std::uint16_t Language() const { return language_; }

    // Loads the text resource name + ".txt" through the resource index. A
    // missing resource leaves the table as it was; a file with a syntax error
    // is kept up to the error. Answers whether the resource was found.
    bool Load(ResourceManager& resources, std::string_view name);
    // The same through the Environment's resource index (false without one).
    bool Load(std::string_view name);
    // The same for a text already in memory; answers the parser's result
    // (0 accepted, 1 syntax error, 2 parser stack exhausted).
    int LoadText(const char* bytes, std::size_t size);

    // The text of a key's line; three blanks for a missing key, a negative
    // line or a line beyond the key's lines. Keys are looked up exactly as
    // given (lower case).
    const std::string& Lookup(std::string_view key, int line, bool wantDefault = false) const;
    // 1 + the further lines of the key's entry; 0 for a missing key.
    int LineCount(std::string_view key) const;
    // The translation when the line has one and wantDefault is clear, else
    // the default text.
    static const std::string& ChooseText(const TextLine& line, bool wantDefault);

    const std::string& MissingText() const { return missingText_; }
    using EntryMap = std::map<std::string, StringEntry, std::less<>>;
    const EntryMap& Entries() const { return entries_; }

    // Building operations, called by the parser while a text is read.
    void BeginEntry(std::string_view key);
    // tag is empty for a default-language line, else "<" letters ">".
    void AddLine(std::string_view tag, std::string_view text, int line);
    void CommitEntry();
    void ClearEntry();

    const std::string& KeyInProgress() const { return keyInProgress_; }

private:
    std::uint16_t language_ = DefaultLanguageCode();
    StringEntry entryInProgress_;
    std::string keyInProgress_;
    std::string missingText_;
    EntryMap entries_;
};
