#include "os/OsFakeBackend.h"

#include "os/OsWindowInternal.h"
#include "os/VirtualKeys.h"

OsFakeBackend::OsFakeBackend() { OsSetBackend(this); }

OsFakeBackend::~OsFakeBackend() {
    if (&OsCurrentBackend() == this) OsSetBackend(nullptr);
}

void OsFakeBackend::Push(OsMessageKind kind, std::int32_t key, std::int32_t x, std::int32_t y) {
    OsMessage m;
    m.kind = kind;
    m.key = key;
    m.x = x;
    m.y = y;
    messages.push_back(m);
}

bool OsFakeBackend::DesktopDisplayMode(OsDisplayMode& mode) {
    if (!desktopReadable) return false;
    mode = desktop;
    return true;
}

bool OsFakeBackend::EnumDisplayMode(int index, OsDisplayMode& mode) {
    if (index < 0 || static_cast<std::size_t>(index) >= modes.size()) return false;
    mode = modes[static_cast<std::size_t>(index)];
    return true;
}

bool OsFakeBackend::TestDisplayMode(const OsDisplayMode& mode, bool withFrequency) {
    return !accepts || accepts(mode, withFrequency);
}

bool OsFakeBackend::ApplyDisplayMode(const OsDisplayMode& mode, bool withFrequency) {
    if (!TestDisplayMode(mode, withFrequency)) return false;
    applied.push_back(mode);
    current = mode;
    currentSet_ = true;
    return true;
}

void OsFakeBackend::CurrentScreen(std::int32_t& width, std::int32_t& height, std::int32_t& bitsPerPixel) {
    const OsDisplayMode& m = currentSet_ ? current : desktop;
    width = m.width;
    height = m.height;
    bitsPerPixel = m.bitsPerPixel;
}

OsWindow* OsFakeBackend::CreateWindow(const std::string& title) {
    if (windowCreationFails) return nullptr;
    windows_.push_back(std::make_unique<OsWindow>());
    windows_.back()->title = title;
    windowTitles.push_back(title);
    ++liveWindows;
    return windows_.back().get();
}

void OsFakeBackend::DestroyWindow(OsWindow* window) {
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->get() == window) {
            windows_.erase(it);
            --liveWindows;
            return;
        }
    }
}

void OsFakeBackend::MinimiseWindow(OsWindow*) { ++minimised; }

OsWindow* OsFakeBackend::MainWindow() { return windows_.empty() ? nullptr : windows_.back().get(); }

bool OsFakeBackend::PeekMessage(OsMessage& message) {
    if (messages.empty()) return false;
    message = messages.front();
    messages.pop_front();
    return true;
}

void OsFakeBackend::WaitMessage() {
    ++waits;
    if (onWait) onWait();
}

bool OsFakeBackend::IsKeyDown(int vk) {
    auto held = [this](int k) { return heldKeys.count(k) != 0; };
    switch (vk) {
    case vk::kShift: return held(vk::kShift) || held(vk::kLeftShift) || held(vk::kRightShift);
    case vk::kControl: return held(vk::kControl) || held(vk::kLeftControl) || held(vk::kRightControl);
    case vk::kMenu: return held(vk::kMenu) || held(vk::kLeftMenu) || held(vk::kRightMenu);
    default: return held(vk);
    }
}

void OsFakeBackend::CursorPos(std::int32_t& x, std::int32_t& y) {
    x = cursorX;
    y = cursorY;
}

void OsFakeBackend::SetCursorVisible(bool visible) { cursorVisibility.push_back(visible); }

OsCursor* OsFakeBackend::CreateColourCursor(const std::uint32_t* pixels, int width, int height, int hotX,
                                            int hotY) {
    if (pixels == nullptr || width <= 0 || height <= 0) return nullptr;
    auto cursor = std::make_unique<OsCursor>();
    cursor->width = width;
    cursor->height = height;
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    cursor->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    cursors_.push_back(std::move(cursor));
    ++cursorsMade;
    cursorWidth = width;
    cursorHeight = height;
    cursorHotX = hotX;
    cursorHotY = hotY;
    return cursors_.back().get();
}

void OsFakeBackend::SetCursor(OsCursor* cursor) { currentCursor = cursor; }

void OsFakeBackend::ShowErrorMessage(const std::string& text) { shownMessages.push_back(text); }
