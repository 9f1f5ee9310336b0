#pragma once
// The display mode the program runs in: the request kept in
// "display size.txt" beside the program, the choice and application of a
// full-screen mode at start, the check of the screen, and the desktop mode
// given back at exit.
#include <cstdint>
#include <string>

#include "os/OsDisplay.h"

class Stream;

constexpr std::int32_t kMinDisplayWidth = 1024;
constexpr std::int32_t kMinDisplayHeight = 768;
constexpr std::int32_t kMinDisplayBits = 32;

// Shown when the screen is too small or has too few colours.
extern const char kDisplayTooSmallMessage[];

// What "display size.txt" asks for; 0 means automatic (any frequency).
struct DisplayRequest {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t frequency = 0;
};

extern DisplayRequest gDisplayRequest;
extern OsDisplayMode gDesktopMode;  // in force when the program started
extern OsDisplayMode gGameMode;     // the mode start-up applied
extern bool gDisplayModeChanged;    // start-up applied gGameMode

extern const char kDisplaySizeFileName[];

// Reads the display size file into gDisplayRequest (kept when the file does
// not open). Widths below 1024 and heights below 768 become 0.
void ReadDisplaySizeFile();
// Writes gDisplayRequest as three numbers separated by single blanks, no
// line end. Failures are silent.
void WriteDisplaySizeFile();
// The reading rules on a stream with remaining bytes left: SkipBlanks passes
// blanks, tabs, carriage returns and line feeds; ReadDecimal reads digits up
// to and including the first other byte.
void SkipBlanks(Stream& stream, std::uint32_t& remaining);
std::int32_t ReadDecimal(Stream& stream, std::uint32_t& remaining);
// Reads three numbers from stream and applies the minimums.
void ReadDisplayRequest(Stream& stream, DisplayRequest& request);

// 32 bits per pixel, at least 1024 x 768.
bool IsUsableDisplayMode(const OsDisplayMode& mode);
// Tests, then applies mode full-screen (its frequency counts when a minimum
// frequency is requested).
bool ApplyDisplayMode(const OsDisplayMode& mode);
// Chooses and applies the start-up mode; true when the mode was changed.
bool ChooseDisplayMode();
// The screen after the choice: false (after the message box) when it is
// below 1024 x 768 or below 32-bit colour.
bool CheckDesktopDisplay();

// The folder (program form) that holds the display size file: the program's
// folder unless a test named another.
std::string DisplaySizeFolder();
// Tests: keep the file in folder instead (empty: the program's folder).
void SetDisplaySizeFolder(const std::string& folder);
// Back to the load state: request zero, modes empty, not changed.
void ResetDisplayState();
