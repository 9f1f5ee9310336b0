#pragma once
// The os backend over SDL2 (video, keyboard, mouse, message boxes).
#include <deque>
#include <memory>
#include <vector>

#include "os/OsBackend.h"

union SDL_Event;

class OsSdlBackend final : public OsBackend {
public:
    OsSdlBackend();
    ~OsSdlBackend() override;

    bool DesktopDisplayMode(OsDisplayMode& mode) override;
    bool EnumDisplayMode(int index, OsDisplayMode& mode) override;
    bool TestDisplayMode(const OsDisplayMode& mode, bool withFrequency) override;
    bool ApplyDisplayMode(const OsDisplayMode& mode, bool withFrequency) override;
    void CurrentScreen(std::int32_t& width, std::int32_t& height, std::int32_t& bitsPerPixel) override;
    OsWindow* CreateWindow(const std::string& title) override;
    void DestroyWindow(OsWindow* window) override;
    SDL_Window* SdlWindow(OsWindow* window) override;
    void MinimiseWindow(OsWindow* window) override;
    OsWindow* MainWindow() override;
    bool PeekMessage(OsMessage& message) override;
    void WaitMessage() override;
    void PumpWindowEvents() override;
    bool IsKeyDown(int vk) override;
    void CursorPos(std::int32_t& x, std::int32_t& y) override;
    void SetCursorVisible(bool visible) override;
    OsCursor* CreateColourCursor(const std::uint32_t* pixels, int width, int height, int hotX, int hotY) override;
    void SetCursor(OsCursor* cursor) override;
    void ShowErrorMessage(const std::string& text) override;

    // Turns one SDL event into the messages it stands for (none, one or two).
    void Translate(const SDL_Event& event);
    // The height that window positions are flipped against (the main
    // window's; set when a window is made or the mode changes).
    void SetFlipHeight(int height) { flipHeight_ = height; }

private:
    bool EnsureVideo();
    bool FindMode(const OsDisplayMode& mode, bool withFrequency, int& index);
    void ShowInAppliedMode(OsWindow* window);
    void Post(OsMessageKind kind, std::int32_t key = 0, std::int32_t x = 0, std::int32_t y = 0);
    void TakeTerminationRequest();

    bool videoTried_ = false;
    bool videoReady_ = false;
    bool modeApplied_ = false;
    int appliedIndex_ = -1;
    OsDisplayMode applied_{};
    bool active_ = true;
    int flipHeight_ = 0;
    std::deque<OsMessage> queue_;
    std::vector<std::unique_ptr<OsWindow>> windows_;
    std::vector<std::unique_ptr<OsCursor>> cursors_;
};

// The virtual-key code of an SDL scancode (0 when the key has none); keypad
// keys give their navigation key while Num Lock is off.
int OsVirtualKeyOfScancode(int scancode, bool numLock);
