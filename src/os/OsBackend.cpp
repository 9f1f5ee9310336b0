/*
 * Forwards the os layer's free functions for display, window, input and cursor to one backend,
 * looked up afresh on every call, so a swap takes effect from the next call. A window or cursor
 * handle therefore goes to whichever backend is current then, not to the one that made it. Only
 * the cursor show count is kept here, outside the backends.
 */
#include "os/OsBackend.h"

#include "os/OsSdlBackend.h"

namespace {

OsBackend* gInstalled = nullptr;
int gCursorCounter = 0;

// Built on the first call that finds nothing installed; a process that installs a backend
// beforehand and keeps it never constructs this one.
OsBackend& SdlBackend() {
    // Lives until the process ends, like the window system it stands for.
    static OsSdlBackend* backend = new OsSdlBackend();
    return *backend;
}

}  // namespace

OsBackend& OsCurrentBackend() { return gInstalled != nullptr ? *gInstalled : SdlBackend(); }

// The count restarts at 0, the visible state, but neither backend is told to show its cursor.
void OsSetBackend(OsBackend* backend) {
    gInstalled = backend;
    gCursorCounter = 0;
}

bool OsGetDesktopDisplayMode(OsDisplayMode& mode) { return OsCurrentBackend().DesktopDisplayMode(mode); }
bool OsEnumDisplayMode(int index, OsDisplayMode& mode) { return OsCurrentBackend().EnumDisplayMode(index, mode); }
bool OsTestDisplayMode(const OsDisplayMode& mode, bool withFrequency) {
    return OsCurrentBackend().TestDisplayMode(mode, withFrequency);
}
bool OsApplyDisplayMode(const OsDisplayMode& mode, bool withFrequency) {
    return OsCurrentBackend().ApplyDisplayMode(mode, withFrequency);
}
void OsCurrentScreen(std::int32_t& width, std::int32_t& height, std::int32_t& bitsPerPixel) {
    OsCurrentBackend().CurrentScreen(width, height, bitsPerPixel);
}

OsWindow* OsCreateWindow(const std::string& title) { return OsCurrentBackend().CreateWindow(title); }
void OsDestroyWindow(OsWindow* window) {
    if (window != nullptr) OsCurrentBackend().DestroyWindow(window);
}
SDL_Window* OsSdlWindow(OsWindow* window) { return OsCurrentBackend().SdlWindow(window); }
void OsMinimiseWindow(OsWindow* window) { OsCurrentBackend().MinimiseWindow(window); }
OsWindow* OsMainWindow() { return OsCurrentBackend().MainWindow(); }

bool OsPeekMessage(OsMessage& message) { return OsCurrentBackend().PeekMessage(message); }
void OsWaitMessage() { OsCurrentBackend().WaitMessage(); }
void OsPumpWindowEvents() { OsCurrentBackend().PumpWindowEvents(); }
bool OsIsKeyDown(int vk) { return OsCurrentBackend().IsKeyDown(vk); }
void OsGetCursorPos(std::int32_t& x, std::int32_t& y) { OsCurrentBackend().CursorPos(x, y); }

// Calls nest, and the backend hears only of crossings between -1 and 0. From 0, two hides give -1
// (hidden) and -2 (no call); two shows then give -1 (no call) and 0 (visible).
int OsShowCursor(bool show) {
    const bool wasVisible = gCursorCounter >= 0;
    gCursorCounter += show ? 1 : -1;
    const bool visible = gCursorCounter >= 0;
    if (visible != wasVisible) OsCurrentBackend().SetCursorVisible(visible);
    return gCursorCounter;
}

OsCursor* OsCreateColourCursor(const std::uint32_t* pixels, int width, int height, int hotX, int hotY) {
    return OsCurrentBackend().CreateColourCursor(pixels, width, height, hotX, hotY);
}
void OsSetCursor(OsCursor* cursor) { OsCurrentBackend().SetCursor(cursor); }
