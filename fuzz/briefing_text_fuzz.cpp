// A side's briefing texts as the editor imports them from a text file
// another author wrote. Whatever the bytes, the six texts hold no caret and
// no control byte but TAB, LF and CR, sections 2 to 6 start with no white
// space and they take no more bytes than the file has; written out and
// read again they come back with the separator's first half after texts 1
// to 5, the empty ones after the first leaving no section.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "editor/BriefingTextFile.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    const BriefingTexts texts = ParseBriefingTextFile(data, size);
    std::size_t total = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        total += text.size();
        for (const char c : text) {
            const auto byte = static_cast<std::uint8_t>(c);
            FUZZ_CHECK(byte != '^');
            FUZZ_CHECK(byte >= 32 || byte == '\t' || byte == '\r' || byte == '\n');
        }
        if (i > 0 && !text.empty()) FUZZ_CHECK(!Blank(text.front()));
    }
    FUZZ_CHECK(total <= size);

    const std::string file = BriefingTextFileBytes(texts);
    const BriefingTexts again =
        ParseBriefingTextFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    // Text 1 keeps its place; an empty later text takes no section, so the
    // others move up. Every text but the sixth brings the separator's first
    // half along.
    BriefingTexts expected;
    std::size_t next = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0 && texts[i].empty()) continue;
        expected[next++] = texts[i] + (i + 1 < texts.size() ? "\r\n\r\n" : "");
    }
    FUZZ_CHECK(again == expected);
    return 0;
}
