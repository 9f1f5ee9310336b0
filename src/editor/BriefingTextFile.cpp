/*
 * Joins the briefing sections into one text with a caret line between them, and splits such a text
 * back into sections.
 */
#include "editor/BriefingTextFile.h"

namespace {

constexpr char kSeparator[] = "\r\n\r\n^\r\n\r\n";
constexpr std::uint8_t kCaret = '^';

bool KeptControl(std::uint8_t byte) { return byte == '\t' || byte == '\n' || byte == '\r'; }

bool SkippedAfterCaret(std::uint8_t byte) { return byte == kCaret || byte == ' ' || KeptControl(byte); }

}  // namespace

std::string BriefingTextFileBytes(const BriefingTexts& texts) {
    std::string bytes;
    for (int i = 0; i < kBriefingTextSections; ++i) {
        bytes += texts[static_cast<std::size_t>(i)];
        if (i + 1 < kBriefingTextSections) bytes += kSeparator;
    }
    return bytes;
}

// Sections the bytes do not reach stay empty, and size 0 reads nothing. Control bytes other than
// tab and line breaks are dropped.
BriefingTexts ParseBriefingTextFile(const std::uint8_t* bytes, std::size_t size) {
    BriefingTexts texts;
    std::size_t at = 0;
    for (int section = 0; section < kBriefingTextSections && at < size; ++section) {
        std::string& text = texts[static_cast<std::size_t>(section)];
        while (at < size) {
            const std::uint8_t byte = bytes[at++];
            if (byte < 32 && !KeptControl(byte)) continue;
            if (byte == kCaret) {
                // A caret in the last section ends the parse; whatever follows it is ignored.
                if (section + 1 == kBriefingTextSections) return texts;
                while (at < size && SkippedAfterCaret(bytes[at])) ++at;
                break;
            }
            text.push_back(static_cast<char>(byte));
        }
    }
    return texts;
}
