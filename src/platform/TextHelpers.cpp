#include "platform/TextHelpers.h"

void NormalizeKey(const std::string& source, std::string& destination, bool stripQuotes) {
    std::string result = source;  // a copy, so that source may be destination
    if (stripQuotes) {
        if (!result.empty() && result.front() == '"') result.erase(0, 1);
        if (!result.empty() && result.back() == '"') result.pop_back();
        if (!result.empty() && result.back() == '_') result.pop_back();
    }
    while (!result.empty() && (result.back() == ' ' || result.back() == '\t')) result.pop_back();
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    destination = std::move(result);
}

bool TextStartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool TextStartsWith(std::string_view text, const char* prefix) {
    return TextStartsWith(text, prefix ? std::string_view(prefix) : std::string_view());
}
