#pragma once
// The program's one full-screen window, titled with the program file's base
// name, and the guard that lets one instance of the program run.
#include <string>

struct OsWindow;

// The program file's name without its folder and cut before its last dot.
std::string ProgramBaseName();
// The base-name rule on a path in program form (backslashes).
std::string BaseNameOfPath(const std::string& path);

// True when another instance holds the single-instance lock named after
// baseName (the lock is then taken for this process when free).
bool IsAnotherInstanceRunning(const std::string& baseName);

// Creates the full-screen window in the current display mode. Only the
// first call checks for another instance (and fails when one runs). False
// when the window cannot be made.
bool CreateMainWindow(OsWindow** window);

// Tests: the next CreateMainWindow is a first call again.
void ResetMainWindowState();
