#pragma once
// What stands behind the os layer's windowing, display-mode, input, cursor
// and message-box functions. The default backend is SDL; tests install a
// scripted one (os/OsFakeBackend.h) to run start-up and message handling
// without a display.
#include <cstdint>
#include <string>

#include "os/OsDisplay.h"
#include "os/OsInput.h"
#include "os/OsWindow.h"

class OsBackend {
public:
    virtual ~OsBackend() = default;

    virtual bool DesktopDisplayMode(OsDisplayMode& mode) = 0;
    virtual bool EnumDisplayMode(int index, OsDisplayMode& mode) = 0;
    virtual bool TestDisplayMode(const OsDisplayMode& mode, bool withFrequency) = 0;
    virtual bool ApplyDisplayMode(const OsDisplayMode& mode, bool withFrequency) = 0;
    virtual void CurrentScreen(std::int32_t& width, std::int32_t& height, std::int32_t& bitsPerPixel) = 0;

    virtual OsWindow* CreateWindow(const std::string& title) = 0;
    virtual void DestroyWindow(OsWindow* window) = 0;
    virtual SDL_Window* SdlWindow(OsWindow* window) = 0;
    virtual void MinimiseWindow(OsWindow* window) = 0;
    virtual OsWindow* MainWindow() = 0;

    virtual bool PeekMessage(OsMessage& message) = 0;
    virtual void WaitMessage() = 0;
    // Lets the window system's events in (so that the desktop sees the
    // window answer) without taking any message out of the queue.
    virtual void PumpWindowEvents() = 0;
    virtual bool IsKeyDown(int vk) = 0;
    virtual void CursorPos(std::int32_t& x, std::int32_t& y) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual OsCursor* CreateColourCursor(const std::uint32_t* pixels, int width, int height, int hotX, int hotY) = 0;
    virtual void SetCursor(OsCursor* cursor) = 0;

    virtual void ShowErrorMessage(const std::string& text) = 0;
};

// The backend in use; the SDL backend unless a test installed another.
OsBackend& OsCurrentBackend();
// Installs backend (null: back to SDL). Also resets the cursor show counter.
// The caller keeps ownership.
void OsSetBackend(OsBackend* backend);
