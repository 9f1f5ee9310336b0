#pragma once
// The program's OpenGL rendering context: made on the main window at start-up
// (single-buffered, where the GL capabilities are recorded), replaced once
// after the intro by a new window and a double-buffered, optionally
// multisampled context, and released at exit. Every context gets the default
// GL state of SetDefaultGlState (gfx/GlDefaultState.h).
//
// The context is always a compatibility-profile context (never core): the
// drawing code uses immediate mode, display lists and selection-buffer
// picking.
struct OsWindow;     // the program's window (os layer)
struct OsGlContext;  // a GL rendering context (os layer)

// Shown (system-modal error box, no caption) when no context can be made, and
// the text of the fatal exit when the re-creation after the intro fails.
extern const char kGlInitFailureMessage[];

// The window whose buffers the frame loop swaps (it stands for the window's
// device context): set by CreateGlContext and RecreateWindowAndGlContext.
extern OsWindow* gMainDc;

// The antialiasing preference as stored in "Preferences.pfc" beside the
// program, read before the first context exists; ranks multisampled pixel
// formats first when true.
extern bool gEarlyAntialias;

// Start-up: makes the first context on window (single-buffered format), makes
// it current, looks up the window-system and GL extensions and records the GL
// capabilities (GlCapabilities.h). On any failure shows kGlInitFailureMessage
// and answers false (the program then exits with -1). deviceContext receives
// the window on which frames are swapped, context the new context.
bool CreateGlContext(OsWindow* window, OsWindow** deviceContext, OsGlContext** context);

// After the intro: releases the current context, creates a new main window
// (through the window code's CreateMainWindow), chooses a double-buffered
// pixel format (multisampled first when gEarlyAntialias), makes a new context
// current on it, sets the default GL state and destroys the old window. The
// new window replaces the old one in window. Answers false when no window or
// context could be made (the old window is destroyed in every case); the
// caller then ends the program with kGlInitFailureMessage. Capabilities and
// extension caches of the first context stay in force.
bool RecreateWindowAndGlContext(OsWindow*& window);

// At exit: makes no context current, deletes context and lets go of the
// window's device context.
void ReleaseGlContext(OsWindow* window, OsWindow* deviceContext, OsGlContext* context);

// Reads the multisample flag of "Preferences.pfc" in the program's folder;
// false when the file is missing, is a folder or cannot be read.
bool ReadEarlyAntialiasPreference();

// Shows the frame drawn into the back buffer of gMainDc.
void SwapMainBuffers();

// Back to the state at program load (no context, gMainDc null,
// gEarlyAntialias false); for tests.
void ResetGlContextState();
