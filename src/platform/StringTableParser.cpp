#include "platform/StringTableParser.h"

#include <string_view>

#include "platform/StringTable.h"
#include "platform/StringTableScanner.h"

namespace {

// Where the parser stands between tokens.
enum class ParseState {
    BetweenEntries,  // a key or the end may follow
    AfterKey,        // the first "<E>" line of the entry must follow
    AfterLine,       // "<E>", a language tag, a key or the end may follow
};

// Reads "TEXT LINE-END" or "LINE-END" after a tag. Answers false on a syntax
// error. textRequired is set for language lines.
bool ReadTaggedText(StringTableScanner& scanner, bool textRequired, std::string_view& text) {
    TextToken token = scanner.Next();
    text = std::string_view();
    if (token == TextToken::Text) {
        text = scanner.Lexeme();
        token = scanner.Next();
    } else if (textRequired) {
        return false;
    }
    return token == TextToken::LineEnd;
}

}  // namespace

int ParseTextBuffer(const char* bytes, std::size_t size, StringTable& table) {
    StringTableScanner scanner(bytes, size);
    ParseState state = ParseState::BetweenEntries;
    int lineIndex = -1;
    for (;;) {
        const TextToken token = scanner.Next();
        switch (token) {
        case TextToken::End:
            return state == ParseState::AfterKey ? kTextParseSyntaxError : kTextParseAccepted;
        case TextToken::Key:
            if (state == ParseState::AfterKey) return kTextParseSyntaxError;
            table.BeginEntry(scanner.Lexeme());
            lineIndex = -1;
            state = ParseState::AfterKey;
            break;
        case TextToken::DefaultTag: {
            if (state == ParseState::BetweenEntries) return kTextParseSyntaxError;
            std::string_view text;
            if (!ReadTaggedText(scanner, false, text)) return kTextParseSyntaxError;
            ++lineIndex;
            table.AddLine(std::string_view(), text, lineIndex);
            state = ParseState::AfterLine;
            break;
        }
        case TextToken::LanguageTag: {
            if (state != ParseState::AfterLine) return kTextParseSyntaxError;
            const std::string_view tag = scanner.Lexeme();
            std::string_view text;
            if (!ReadTaggedText(scanner, true, text)) return kTextParseSyntaxError;
            table.AddLine(tag, text, lineIndex);
            break;
        }
        case TextToken::Text:
        case TextToken::LineEnd:
        case TextToken::Stray:
            return kTextParseSyntaxError;
        }
    }
}
