#pragma once
// The scanner of string-table texts. Between entries and lines it skips
// blanks, tabs, line ends and comments ("//" to the line end, "/*" to "*/"),
// and reads key phrases and tags; after a tag it reads the rest of the line
// as one text, comment marks included.
#include <cstddef>
#include <string_view>

enum class TextToken {
    End,          // end of the buffer
    Key,          // a key phrase
    DefaultTag,   // "<E>"
    LanguageTag,  // "<" one or two capitals ">", other than "<E>"
    Text,         // the bytes after a tag up to the line end
    LineEnd,      // LF, CR or CR LF after a tag
    Stray,        // any other byte; no rule accepts it
};

class StringTableScanner {
public:
    StringTableScanner(const char* bytes, std::size_t size);

    // The next token; Lexeme() then holds its bytes.
    TextToken Next();
    std::string_view Lexeme() const { return lexeme_; }

private:
    TextToken NextInMain();
    TextToken NextInTaggedText();
    bool At(std::size_t offset, char c) const {
        return pos_ + offset < size_ && bytes_[pos_ + offset] == c;
    }

    const char* bytes_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool taggedText_ = false;
    std::string_view lexeme_;
};
