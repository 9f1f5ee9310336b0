#pragma once
// A scripted os backend for tests: display modes, messages, held keys and the
// cursor are plain data the test sets; what the program did (modes applied,
// windows made, messages shown, cursor changes) is recorded.
//
//   OsFakeBackend fake;            // installs itself
//   fake.desktop = {1280, 1024, 32, 60};
//   fake.messages.push_back(...);
//   ... run the code under test ...
//   // the destructor puts the SDL backend back
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "os/OsBackend.h"

class OsFakeBackend final : public OsBackend {
public:
    OsFakeBackend();  // installs itself as the backend
    ~OsFakeBackend() override;
    OsFakeBackend(const OsFakeBackend&) = delete;
    OsFakeBackend& operator=(const OsFakeBackend&) = delete;

    // ---- script ----
    bool desktopReadable = true;
    OsDisplayMode desktop{1280, 1024, 32, 60};
    std::vector<OsDisplayMode> modes;
    // Whether the display accepts a mode (tests and applies); all by default.
    std::function<bool(const OsDisplayMode&, bool withFrequency)> accepts;
    bool windowCreationFails = false;
    std::deque<OsMessage> messages;
    std::set<int> heldKeys;  // virtual-key codes
    std::int32_t cursorX = 0;  // from the bottom left, like every position here
    std::int32_t cursorY = 0;
    // Called by WaitMessage (after which at least one message must wait, or
    // the wait ends anyway so that tests never hang).
    std::function<void()> onWait;

    // ---- record ----
    int windowPumps = 0;  // PumpWindowEvents calls
    std::vector<OsDisplayMode> applied;  // every mode applied, in order
    OsDisplayMode current{};             // the mode in force (desktop until one is applied)
    std::vector<std::string> windowTitles;
    int liveWindows = 0;
    int minimised = 0;
    int waits = 0;
    std::vector<std::string> shownMessages;
    std::vector<bool> cursorVisibility;  // every change of the system cursor's visibility
    OsCursor* currentCursor = nullptr;
    int cursorsMade = 0;
    // The last cursor made: size and hot spot (from the bottom left).
    int cursorWidth = 0, cursorHeight = 0, cursorHotX = 0, cursorHotY = 0;

    // Convenience for scripting messages.
    void Push(OsMessageKind kind, std::int32_t key = 0, std::int32_t x = 0, std::int32_t y = 0);

    // ---- OsBackend ----
    bool DesktopDisplayMode(OsDisplayMode& mode) override;
    bool EnumDisplayMode(int index, OsDisplayMode& mode) override;
    bool TestDisplayMode(const OsDisplayMode& mode, bool withFrequency) override;
    bool ApplyDisplayMode(const OsDisplayMode& mode, bool withFrequency) override;
    void CurrentScreen(std::int32_t& width, std::int32_t& height, std::int32_t& bitsPerPixel) override;
    OsWindow* CreateWindow(const std::string& title) override;
    void DestroyWindow(OsWindow* window) override;
    SDL_Window* SdlWindow(OsWindow*) override { return nullptr; }
    void MinimiseWindow(OsWindow* window) override;
    OsWindow* MainWindow() override;
    bool PeekMessage(OsMessage& message) override;
    void WaitMessage() override;
    void PumpWindowEvents() override { ++windowPumps; }
    bool IsKeyDown(int vk) override;
    void CursorPos(std::int32_t& x, std::int32_t& y) override;
    void SetCursorVisible(bool visible) override;
    OsCursor* CreateColourCursor(const std::uint32_t* pixels, int width, int height, int hotX, int hotY) override;
    void SetCursor(OsCursor* cursor) override;
    void ShowErrorMessage(const std::string& text) override;

private:
    bool currentSet_ = false;
    std::vector<std::unique_ptr<OsWindow>> windows_;
    std::vector<std::unique_ptr<OsCursor>> cursors_;
};
