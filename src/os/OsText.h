#pragma once
// The program's text is Windows-1252; the host speaks UTF-8.
#include <string>

// Windows-1252 to UTF-8.
std::string OsCp1252ToUtf8(const std::string& text);
// UTF-8 to Windows-1252; characters it cannot hold become '?', malformed
// bytes too.
std::string OsUtf8ToCp1252(const std::string& text);
