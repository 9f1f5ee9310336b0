#pragma once
// Text helpers over the program's byte strings (std::string, 8-bit text).
#include <string>
#include <string_view>

// The destination gets the source, with stripQuotes first without a leading
// double quote, then without a trailing double quote, then without a trailing
// underscore; then trailing blanks and tabs are removed and A to Z
// lower-cased (bytes from 128 up stay as they are). Source and destination
// may be the same string.
void NormalizeKey(const std::string& source, std::string& destination, bool stripQuotes);

// True when text begins with prefix (equal texts included). A null prefix
// counts as empty.
bool TextStartsWith(std::string_view text, const char* prefix);
bool TextStartsWith(std::string_view text, std::string_view prefix);

// The name under which model code asks for a prefix test: the same test, not
// a comparison of whole texts.
inline bool TextEquals(std::string_view text, const char* prefix) { return TextStartsWith(text, prefix); }
inline bool TextEquals(std::string_view text, std::string_view prefix) { return TextStartsWith(text, prefix); }
