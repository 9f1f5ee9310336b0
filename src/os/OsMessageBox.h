#pragma once
// Error messages for the user (system-modal, error icon, no caption).
#include <string>

// Shows text (Windows-1252) and returns when the user has closed it; where
// no box can be shown the text goes to the standard error stream.
void OsShowErrorMessage(const std::string& text);

// Shows text like OsShowErrorMessage and ends the process at once with a
// failure status (the program's fatal exit).
[[noreturn]] void OsFatalExit(const std::string& text);
