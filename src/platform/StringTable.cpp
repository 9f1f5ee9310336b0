#include "platform/StringTable.h"

#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "platform/StringTableParser.h"
#include "platform/TextHelpers.h"

std::uint16_t LanguageCode(std::string_view letters) {
    if (letters.empty()) return 0;
    const auto first = static_cast<unsigned char>(letters[0]);
    const unsigned second = letters.size() > 1 ? static_cast<unsigned char>(letters[1]) : 0u;
    return static_cast<std::uint16_t>(first * 256u + second);
}

StringTable::StringTable() : missingText_("   ") {}

void StringTable::SetLanguage(std::uint16_t code) {
    language_ = code == 0 ? DefaultLanguageCode() : code;
}

bool StringTable::Load(ResourceManager& resources, std::string_view name) {
    std::string fileName(name);
    fileName += ".txt";
    std::uint32_t size = 0;
    const FileHandle handle = resources.Open(fileName, size, true);
    if (handle == kInvalidFileHandle) return false;
    MemoryStream bytes(handle, size);
    resources.CloseHandle(handle);
    LoadText(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    return true;
}

bool StringTable::Load(std::string_view name) {
    return gEnvironment != nullptr && Load(gEnvironment->Resources(), name);
}

int StringTable::LoadText(const char* bytes, std::size_t size) {
    ClearEntry();
    const int result = ParseTextBuffer(bytes, size, *this);
    // Also after a syntax error: the entry begun last keeps the lines read.
    CommitEntry();
    return result;
}

const std::string& StringTable::Lookup(std::string_view key, int line, bool wantDefault) const {
    if (line < 0) return missingText_;
    const auto found = entries_.find(key);
    if (found == entries_.end()) return missingText_;
    const StringEntry& entry = found->second;
    if (line == 0) return ChooseText(entry.first, wantDefault);
    if (static_cast<std::size_t>(line) > entry.further.size()) return missingText_;
    return ChooseText(entry.further[static_cast<std::size_t>(line) - 1], wantDefault);
}

int StringTable::LineCount(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? 0 : found->second.LineCount();
}

const std::string& StringTable::ChooseText(const TextLine& line, bool wantDefault) {
    return (line.hasTranslation && !wantDefault) ? line.translation : line.defaultText;
}

void StringTable::BeginEntry(std::string_view key) {
    CommitEntry();
    // Trailing blanks and tabs go, A to Z are lower-cased.
    NormalizeKey(std::string(key), keyInProgress_, false);
}

void StringTable::AddLine(std::string_view tag, std::string_view text, int line) {
    const bool isDefault = tag.empty();
    if (!isDefault) {
        std::string_view letters = tag;
        if (!letters.empty() && letters.front() == '<') letters.remove_prefix(1);
        if (!letters.empty() && letters.back() == '>') letters.remove_suffix(1);
        if (LanguageCode(letters) != language_) return;
    }
    while (!text.empty()) {
        const char last = text.back();
        if (last != '\r' && last != '\n' && last != '\t' && last != ' ') break;
        text.remove_suffix(1);
    }
    if (line <= 0) {
        entryInProgress_.first.SetText(isDefault, text);
        return;
    }
    const auto index = static_cast<std::size_t>(line);
    if (index > entryInProgress_.further.size()) {
        entryInProgress_.further.emplace_back();
        entryInProgress_.further.back().SetText(true, text);
    } else {
        entryInProgress_.further[index - 1].SetText(false, text);
    }
}

void StringTable::CommitEntry() {
    if (!keyInProgress_.empty() && entries_.find(keyInProgress_) == entries_.end()) {
        entries_.emplace(keyInProgress_, entryInProgress_);
    }
    ClearEntry();
}

void StringTable::ClearEntry() { entryInProgress_.Clear(); }
