#pragma once
// Display modes of the screen the program runs on: the desktop mode, the
// modes the display offers, and switching the full-screen mode.
//
// A mode's colour depth is its bits per pixel as the program counts them: a
// mode stored in 4 bytes per pixel counts as 32-bit colour, since X11
// desktops report depth 24 in 32-bit pixels.
#include <cstdint>

struct OsDisplayMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t frequency = 0;  // Hz, 0 when unknown
};

inline bool operator==(const OsDisplayMode& a, const OsDisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
           a.frequency == b.frequency;
}

// The mode in force when the program started; false when it cannot be read.
bool OsGetDesktopDisplayMode(OsDisplayMode& mode);
// Mode number index of the display's list (0, 1, 2, ...); false past the end.
bool OsEnumDisplayMode(int index, OsDisplayMode& mode);
// Whether the display would accept mode (exact size and depth, and the
// frequency too when withFrequency).
bool OsTestDisplayMode(const OsDisplayMode& mode, bool withFrequency);
// Makes mode the full-screen mode (the main window shows in it); false when
// refused. Applying the desktop mode gives the desktop back.
bool OsApplyDisplayMode(const OsDisplayMode& mode, bool withFrequency);
// The size and depth of the screen as it is now (after any applied mode).
void OsCurrentScreen(std::int32_t& width, std::int32_t& height, std::int32_t& bitsPerPixel);
