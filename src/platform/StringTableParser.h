#pragma once
// The parser of string-table texts. A text is zero or more entries; an entry
// is a key phrase followed by one or more lines; a line is an "<E>" line
// (default text, possibly empty) followed by zero or more lines tagged with
// another language ("<D>", "<FR>", ...) whose text is required. Each tagged
// line ends at its line end.
//
// The parser calls the table's building operations as it goes: BeginEntry
// right after a key, AddLine right after each line end. It stops at the
// first syntax error; what was built before it stays.
#include <cstddef>

class StringTable;

enum TextParseResult : int {
    kTextParseAccepted = 0,
    kTextParseSyntaxError = 1,
    // Kept for callers that tell the answers apart: this grammar is read
    // with a fixed, shallow stack, so the limit is never reached.
    kTextParseStackExhausted = 2,
};

int ParseTextBuffer(const char* bytes, std::size_t size, StringTable& table);
