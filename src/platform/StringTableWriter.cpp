#include "platform/StringTableWriter.h"

#include <limits>

#include "platform/Stream.h"

namespace {

bool IsKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

bool IsWritableText(std::string_view text) {
    for (char c : text) {
        if (c == '\r' || c == '\n') return false;
    }
    if (!text.empty()) {
        const char last = text.back();
        if (last == ' ' || last == '\t') return false;
    }
    return true;
}

}  // namespace

bool StringTableWriter::IsKeyPhrase(std::string_view key) {
    if (key.empty() || !IsKeyChar(key.front()) || !IsKeyChar(key.back())) return false;
    for (char c : key) {
        if (!IsKeyChar(c) && c != ' ') return false;
    }
    return true;
}

bool StringTableWriter::Comment(std::string_view text) {
    if (!IsWritableText(text)) return false;
    text_ += "// ";
    text_ += text;
    text_ += "\r\n";
    return true;
}

bool StringTableWriter::BeginEntry(std::string_view key) {
    if (!IsKeyPhrase(key)) return false;
    if (inEntry_ && !hasLine_) return false;  // an entry needs at least one line
    if (inEntry_) text_ += "\r\n";
    text_ += key;
    text_ += "\r\n";
    inEntry_ = true;
    hasLine_ = false;
    return true;
}

bool StringTableWriter::AddLine(std::string_view text) {
    if (!inEntry_ || !IsWritableText(text)) return false;
    text_ += "<E>";
    text_ += text;
    text_ += "\r\n";
    hasLine_ = true;
    return true;
}

bool StringTableWriter::AddTranslation(std::string_view letters, std::string_view text) {
    if (!hasLine_ || letters.empty() || letters.size() > 2 || letters == "E") return false;
    for (char c : letters) {
        if (c < 'A' || c > 'Z') return false;
    }
    // An empty text (or blanks only) would not read back.
    if (!IsWritableText(text) || text.find_first_not_of(" \t") == std::string_view::npos) return false;
    text_ += "<";
    text_ += letters;
    text_ += ">";
    text_ += text;
    text_ += "\r\n";
    return true;
}

bool StringTableWriter::WriteTo(Stream& target) const {
    if (inEntry_ && !hasLine_) return false;
    if (text_.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    const auto size = static_cast<std::uint32_t>(text_.size());
    return size == 0 || target.Write(text_.data(), size) == size;
}
