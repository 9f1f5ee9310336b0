#pragma once
// The program's full-screen window. There is one main window at a time; the
// GL context code creates its context on it and swaps its buffers.
#include <string>

struct SDL_Window;
struct OsWindow;  // opaque; made and destroyed only here

// Creates the full-screen window titled title (Windows-1252) at (0, 0) in the
// size of the current screen, in the display mode last applied (or the
// desktop mode), able to carry an OpenGL context. GL attributes set before
// this call decide its pixel format. Null when it cannot be made.
OsWindow* OsCreateWindow(const std::string& title);
void OsDestroyWindow(OsWindow* window);
// The SDL window behind window (null for the fake backend's windows and for
// null).
SDL_Window* OsSdlWindow(OsWindow* window);
// Minimises window.
void OsMinimiseWindow(OsWindow* window);
// The window that received the last message (the newest live window).
OsWindow* OsMainWindow();
