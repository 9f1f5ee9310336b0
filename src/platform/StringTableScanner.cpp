#include "platform/StringTableScanner.h"

namespace {

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

StringTableScanner::StringTableScanner(const char* bytes, std::size_t size)
    : bytes_(bytes), size_(bytes ? size : 0) {}

TextToken StringTableScanner::Next() {
    return taggedText_ ? NextInTaggedText() : NextInMain();
}

TextToken StringTableScanner::NextInMain() {
    while (pos_ < size_) {
        const char c = bytes_[pos_];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++pos_;
            continue;
        }
        if (c == '/' && At(1, '/')) {
            // A line comment ends at LF, at CR LF, or at a CR alone, so that a
            // file with CR line ends reads like any other.
            pos_ += 2;
            while (pos_ < size_ && bytes_[pos_] != '\n' && bytes_[pos_] != '\r') ++pos_;
            continue;
        }
        if (c == '/' && At(1, '*')) {
            pos_ += 2;
            while (pos_ < size_ && !(bytes_[pos_] == '*' && At(1, '/'))) ++pos_;
            pos_ = pos_ < size_ ? pos_ + 2 : size_;
            continue;
        }
        const std::size_t start = pos_;
        if (IsKeyChar(c)) {
            // Longest run of key characters and blanks that ends in a key
            // character: trailing blanks are not part of the phrase.
            std::size_t end = pos_ + 1;
            std::size_t scan = end;
            while (scan < size_ && (IsKeyChar(bytes_[scan]) || bytes_[scan] == ' ')) {
                ++scan;
                if (IsKeyChar(bytes_[scan - 1])) end = scan;
            }
            pos_ = end;
            lexeme_ = std::string_view(bytes_ + start, end - start);
            return TextToken::Key;
        }
        if (c == '<') {
            std::size_t letters = 0;
            while (letters < 2 && start + 1 + letters < size_ && IsCapital(bytes_[start + 1 + letters])) ++letters;
            if (letters > 0 && start + 1 + letters < size_ && bytes_[start + 1 + letters] == '>') {
                pos_ = start + letters + 2;
                lexeme_ = std::string_view(bytes_ + start, pos_ - start);
                taggedText_ = true;
                return (letters == 1 && bytes_[start + 1] == 'E') ? TextToken::DefaultTag : TextToken::LanguageTag;
            }
        }
        ++pos_;
        lexeme_ = std::string_view(bytes_ + start, 1);
        return TextToken::Stray;
    }
    lexeme_ = std::string_view();
    return TextToken::End;
}

TextToken StringTableScanner::NextInTaggedText() {
    if (pos_ >= size_) {
        lexeme_ = std::string_view();
        return TextToken::End;
    }
    const std::size_t start = pos_;
    if (bytes_[pos_] == '\n' || bytes_[pos_] == '\r') {
        pos_ += (bytes_[pos_] == '\r' && At(1, '\n')) ? 2 : 1;
        lexeme_ = std::string_view(bytes_ + start, pos_ - start);
        taggedText_ = false;
        return TextToken::LineEnd;
    }
    while (pos_ < size_ && bytes_[pos_] != '\n' && bytes_[pos_] != '\r') ++pos_;
    lexeme_ = std::string_view(bytes_ + start, pos_ - start);
    return TextToken::Text;
}
