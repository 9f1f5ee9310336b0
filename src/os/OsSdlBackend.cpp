#include "os/OsSdlBackend.h"

#include <cstdio>

#include <SDL.h>

#include "os/OsGl.h"
#include "os/OsProcess.h"
#include "os/OsText.h"
#include "os/OsWindowInternal.h"
#include "os/VirtualKeys.h"

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    int vk;
};

constexpr ScancodeKey kKeys[] = {
    {SDL_SCANCODE_RETURN, vk::kReturn},
    {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_BACKSPACE, vk::kBack},
    {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_SPACE, vk::kSpace},
    {SDL_SCANCODE_MINUS, vk::kOemMinus},
    {SDL_SCANCODE_EQUALS, vk::kOemPlus},
    {SDL_SCANCODE_LEFTBRACKET, vk::kOem4},
    {SDL_SCANCODE_RIGHTBRACKET, vk::kOem6},
    {SDL_SCANCODE_BACKSLASH, vk::kOem5},
    {SDL_SCANCODE_NONUSHASH, vk::kOem5},
    {SDL_SCANCODE_SEMICOLON, vk::kOem1},
    {SDL_SCANCODE_APOSTROPHE, vk::kOem7},
    {SDL_SCANCODE_GRAVE, vk::kOem3},
    {SDL_SCANCODE_COMMA, vk::kOemComma},
    {SDL_SCANCODE_PERIOD, vk::kOemPeriod},
    {SDL_SCANCODE_SLASH, vk::kOem2},
    {SDL_SCANCODE_CAPSLOCK, vk::kCapital},
    {SDL_SCANCODE_PRINTSCREEN, vk::kSnapshot},
    {SDL_SCANCODE_SCROLLLOCK, vk::kScroll},
    {SDL_SCANCODE_PAUSE, vk::kPause},
    {SDL_SCANCODE_INSERT, vk::kInsert},
    {SDL_SCANCODE_HOME, vk::kHome},
    {SDL_SCANCODE_PAGEUP, vk::kPrior},
    {SDL_SCANCODE_DELETE, vk::kDelete},
    {SDL_SCANCODE_END, vk::kEnd},
    {SDL_SCANCODE_PAGEDOWN, vk::kNext},
    {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_UP, vk::kUp},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::kNumLock},
    {SDL_SCANCODE_KP_DIVIDE, vk::kDivide},
    {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply},
    {SDL_SCANCODE_KP_MINUS, vk::kSubtract},
    {SDL_SCANCODE_KP_PLUS, vk::kAdd},
    {SDL_SCANCODE_KP_ENTER, vk::kReturn},
    {SDL_SCANCODE_APPLICATION, vk::kApps},
    {SDL_SCANCODE_LCTRL, vk::kLeftControl},
    {SDL_SCANCODE_LSHIFT, vk::kLeftShift},
    {SDL_SCANCODE_LALT, vk::kLeftMenu},
    {SDL_SCANCODE_LGUI, vk::kLeftWindows},
    {SDL_SCANCODE_RCTRL, vk::kRightControl},
    {SDL_SCANCODE_RSHIFT, vk::kRightShift},
    {SDL_SCANCODE_RALT, vk::kRightMenu},
    {SDL_SCANCODE_RGUI, vk::kRightWindows},
};

// Keypad keys: with Num Lock on, without it.
struct KeypadKey {
    SDL_Scancode scancode;
    int withNumLock;
    int withoutNumLock;
};

constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, vk::kNumpad0 + 0, vk::kInsert}, {SDL_SCANCODE_KP_1, vk::kNumpad0 + 1, vk::kEnd},
    {SDL_SCANCODE_KP_2, vk::kNumpad0 + 2, vk::kDown},   {SDL_SCANCODE_KP_3, vk::kNumpad0 + 3, vk::kNext},
    {SDL_SCANCODE_KP_4, vk::kNumpad0 + 4, vk::kLeft},   {SDL_SCANCODE_KP_5, vk::kNumpad0 + 5, 0x0C},
    {SDL_SCANCODE_KP_6, vk::kNumpad0 + 6, vk::kRight},  {SDL_SCANCODE_KP_7, vk::kNumpad0 + 7, vk::kHome},
    {SDL_SCANCODE_KP_8, vk::kNumpad0 + 8, vk::kUp},     {SDL_SCANCODE_KP_9, vk::kNumpad0 + 9, vk::kPrior},
    {SDL_SCANCODE_KP_PERIOD, vk::kDecimal, vk::kDelete},
};

OsDisplayMode ToOsMode(const SDL_DisplayMode& m) {
    OsDisplayMode mode;
    mode.width = m.w;
    mode.height = m.h;
    // 4 bytes per pixel is 32-bit colour even when the depth reads 24.
    mode.bitsPerPixel = SDL_BYTESPERPIXEL(m.format) == 4 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(m.format));
    mode.frequency = m.refresh_rate;
    return mode;
}

bool Matches(const OsDisplayMode& a, const OsDisplayMode& b, bool withFrequency) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
           (!withFrequency || a.frequency == b.frequency);
}

}  // namespace

int OsVirtualKeyOfScancode(int scancode, bool numLock) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return vk::kF1 + (scancode - SDL_SCANCODE_F1);
    for (const KeypadKey& k : kKeypad) {
        if (k.scancode == scancode) return numLock ? k.withNumLock : k.withoutNumLock;
    }
    for (const ScancodeKey& k : kKeys) {
        if (k.scancode == scancode) return k.vk;
    }
    return 0;
}

OsSdlBackend::OsSdlBackend() = default;

OsSdlBackend::~OsSdlBackend() {
    for (auto& c : cursors_) {
        if (c->sdl != nullptr) SDL_FreeCursor(c->sdl);
    }
    for (auto& w : windows_) {
        if (w->sdl != nullptr) SDL_DestroyWindow(w->sdl);
    }
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OsSdlBackend::EnsureVideo() {
    if (!videoTried_) {
        videoTried_ = true;
        // The program handles termination signals itself (os/OsProcess.h) and
        // decides itself when to minimise.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    return videoReady_;
}

bool OsSdlBackend::DesktopDisplayMode(OsDisplayMode& mode) {
    SDL_DisplayMode m;
    if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
    mode = ToOsMode(m);
    return true;
}

bool OsSdlBackend::EnumDisplayMode(int index, OsDisplayMode& mode) {
    SDL_DisplayMode m;
    if (!EnsureVideo() || index < 0 || index >= SDL_GetNumDisplayModes(0) || SDL_GetDisplayMode(0, index, &m) != 0)
        return false;
    mode = ToOsMode(m);
    return true;
}

bool OsSdlBackend::FindMode(const OsDisplayMode& mode, bool withFrequency, int& index) {
    if (!EnsureVideo()) return false;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0 && Matches(ToOsMode(m), mode, withFrequency)) {
            index = i;
            return true;
        }
    }
    return false;
}

bool OsSdlBackend::TestDisplayMode(const OsDisplayMode& mode, bool withFrequency) {
    int index = 0;
    return FindMode(mode, withFrequency, index);
}

bool OsSdlBackend::ApplyDisplayMode(const OsDisplayMode& mode, bool withFrequency) {
    OsDisplayMode desktop;
    if (DesktopDisplayMode(desktop) && Matches(desktop, mode, withFrequency)) {
        modeApplied_ = false;
    } else {
        int index = 0;
        if (!FindMode(mode, withFrequency, index)) return false;
        modeApplied_ = true;
        appliedIndex_ = index;
        applied_ = mode;
    }
    for (auto& w : windows_) ShowInAppliedMode(w.get());
    if (!windows_.empty()) {
        std::int32_t width = 0, height = 0, bits = 0;
        CurrentScreen(width, height, bits);
        flipHeight_ = height;
    }
    return true;
}

void OsSdlBackend::ShowInAppliedMode(OsWindow* window) {
    if (window == nullptr || window->sdl == nullptr) return;
    SDL_DisplayMode m;
    if (modeApplied_ && SDL_GetDisplayMode(0, appliedIndex_, &m) == 0) {
        SDL_SetWindowDisplayMode(window->sdl, &m);
        SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN);
    } else {
        SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void OsSdlBackend::CurrentScreen(std::int32_t& width, std::int32_t& height, std::int32_t& bitsPerPixel) {
    OsDisplayMode mode;
    if (modeApplied_) {
        mode = applied_;
    } else if (!DesktopDisplayMode(mode)) {
        mode = OsDisplayMode{};
    }
    width = mode.width;
    height = mode.height;
    bitsPerPixel = mode.bitsPerPixel;
}

OsWindow* OsSdlBackend::CreateWindow(const std::string& title) {
    if (!EnsureVideo()) return nullptr;
    std::int32_t width = 0, height = 0, bits = 0;
    CurrentScreen(width, height, bits);
    if (width <= 0 || height <= 0) return nullptr;
    const std::string utf8 = OsCp1252ToUtf8(title);
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_INPUT_FOCUS;
    // The pixel format the GL code asked for.
    OsGlApplyRequestedPixelFormat();
    SDL_Window* sdl = SDL_CreateWindow(utf8.c_str(), 0, 0, width, height, flags | SDL_WINDOW_OPENGL);
    if (sdl == nullptr) sdl = SDL_CreateWindow(utf8.c_str(), 0, 0, width, height, flags);
    if (sdl == nullptr) return nullptr;
    windows_.push_back(std::make_unique<OsWindow>());
    OsWindow* window = windows_.back().get();
    window->sdl = sdl;
    window->title = title;
    ShowInAppliedMode(window);
    flipHeight_ = height;
    SDL_ShowWindow(sdl);
    SDL_RaiseWindow(sdl);
    SDL_StartTextInput();
    return window;
}

void OsSdlBackend::DestroyWindow(OsWindow* window) {
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->get() == window) {
            if (window->sdl != nullptr) SDL_DestroyWindow(window->sdl);
            windows_.erase(it);
            return;
        }
    }
}

SDL_Window* OsSdlBackend::SdlWindow(OsWindow* window) { return window != nullptr ? window->sdl : nullptr; }

void OsSdlBackend::MinimiseWindow(OsWindow* window) {
    if (window != nullptr && window->sdl != nullptr) SDL_MinimizeWindow(window->sdl);
}

OsWindow* OsSdlBackend::MainWindow() { return windows_.empty() ? nullptr : windows_.back().get(); }

void OsSdlBackend::Post(OsMessageKind kind, std::int32_t key, std::int32_t x, std::int32_t y) {
    OsMessage m;
    m.kind = kind;
    m.key = key;
    m.x = x;
    m.y = y;
    queue_.push_back(m);
}

void OsSdlBackend::TakeTerminationRequest() {
    if (OsTerminationRequested()) {
        OsClearTerminationRequest();
        Post(OsMessageKind::kClose);
    }
}

void OsSdlBackend::Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Post(OsMessageKind::kClose);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            Post(OsMessageKind::kClose);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            const bool active = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // Only changes count, as with the activation of a whole program.
            if (active != active_) {
                active_ = active;
                OsMessage m;
                m.kind = OsMessageKind::kActivate;
                m.active = active;
                queue_.push_back(m);
            }
        }
        break;
    case SDL_KEYDOWN: {
        const Uint16 mods = e.key.keysym.mod;
        const int key = OsVirtualKeyOfScancode(e.key.keysym.scancode, (mods & KMOD_NUM) != 0);
        if ((mods & KMOD_ALT) != 0 && (mods & KMOD_CTRL) == 0) {
            // A key typed with Alt held is a system character.
            const SDL_Keycode code = e.key.keysym.sym;
            if (code >= 32 && code < 127) Post(OsMessageKind::kSysChar, static_cast<std::int32_t>(code));
            break;
        }
        if (key != 0) Post(OsMessageKind::kKeyDown, key);
        // These characters come from their keys, not from text input.
        if (key == vk::kBack || key == vk::kTab || key == vk::kReturn || key == vk::kEscape)
            Post(OsMessageKind::kChar, key == vk::kReturn ? 13 : key);
        break;
    }
    case SDL_KEYUP: {
        const int key = OsVirtualKeyOfScancode(e.key.keysym.scancode, (e.key.keysym.mod & KMOD_NUM) != 0);
        if (key != 0) Post(OsMessageKind::kKeyUp, key);
        break;
    }
    case SDL_TEXTINPUT: {
        const SDL_Keymod mods = SDL_GetModState();
        if ((mods & KMOD_ALT) != 0 && (mods & KMOD_CTRL) == 0) break;  // sent as a system character
        const std::string text = OsUtf8ToCp1252(e.text.text);
        for (unsigned char c : text) {
            if (c >= 32) Post(OsMessageKind::kChar, c);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const bool second = down && e.button.clicks >= 2 && e.button.clicks % 2 == 0;
        if (e.button.button == SDL_BUTTON_LEFT) {
            Post(down ? (second ? OsMessageKind::kLeftDoubleClick : OsMessageKind::kLeftDown) : OsMessageKind::kLeftUp,
                 0, e.button.x, flipHeight_ - e.button.y - 1);
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            Post(down ? (second ? OsMessageKind::kRightDoubleClick : OsMessageKind::kRightDown)
                      : OsMessageKind::kRightUp,
                 0, e.button.x, flipHeight_ - e.button.y - 1);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        Post(OsMessageKind::kMouseMove, 0, e.motion.x, flipHeight_ - e.motion.y - 1);
        break;
    case SDL_MOUSEWHEEL: {
        std::int32_t notches = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches != 0) {
            OsMessage m;
            m.kind = OsMessageKind::kMouseWheel;
            m.wheel = notches * 120;
            queue_.push_back(m);
        }
        break;
    }
    default:
        break;
    }
}

bool OsSdlBackend::PeekMessage(OsMessage& message) {
    TakeTerminationRequest();
    if (queue_.empty() && videoReady_) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) Translate(e);
    }
    if (queue_.empty()) return false;
    message = queue_.front();
    queue_.pop_front();
    return true;
}

void OsSdlBackend::PumpWindowEvents() {
    // SDL answers the window manager's pings while it pumps; the events
    // stay in SDL's queue until a message is taken.
    if (videoReady_) SDL_PumpEvents();
}

void OsSdlBackend::WaitMessage() {
    while (queue_.empty()) {
        TakeTerminationRequest();
        if (!queue_.empty()) break;
        if (!videoReady_) {
            SDL_Delay(50);
            continue;
        }
        SDL_Event e;
        // A short timeout so that a termination signal is seen promptly.
        if (SDL_WaitEventTimeout(&e, 100) != 0) Translate(e);
    }
}

bool OsSdlBackend::IsKeyDown(int vk) {
    if (!videoReady_) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
    for (int sc = 0; sc < count; ++sc) {
        if (state[sc] == 0) continue;
        const int key = OsVirtualKeyOfScancode(sc, numLock);
        if (key == vk) return true;
        if (vk == vk::kShift && (key == vk::kLeftShift || key == vk::kRightShift)) return true;
        if (vk == vk::kControl && (key == vk::kLeftControl || key == vk::kRightControl)) return true;
        if (vk == vk::kMenu && (key == vk::kLeftMenu || key == vk::kRightMenu)) return true;
    }
    return false;
}

void OsSdlBackend::CursorPos(std::int32_t& x, std::int32_t& y) {
    int cx = 0, cy = 0;
    if (videoReady_) SDL_GetMouseState(&cx, &cy);
    x = cx;
    y = flipHeight_ - cy - 1;
}

void OsSdlBackend::SetCursorVisible(bool visible) {
    if (EnsureVideo()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

OsCursor* OsSdlBackend::CreateColourCursor(const std::uint32_t* pixels, int width, int height, int hotX, int hotY) {
    if (pixels == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024 || !EnsureVideo())
        return nullptr;
    auto cursor = std::make_unique<OsCursor>();
    cursor->width = width;
    cursor->height = height;
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    cursor->pixels.assign(pixels, pixels + w * h);
    // SDL wants rows from the top down.
    std::vector<std::uint32_t> topDown(w * h);
    for (std::size_t row = 0; row < h; ++row) {
        for (std::size_t col = 0; col < w; ++col) topDown[row * w + col] = pixels[(h - 1 - row) * w + col];
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    cursor->sdl = SDL_CreateColorCursor(surface, hotX, height - hotY - 1);
    SDL_FreeSurface(surface);
    if (cursor->sdl == nullptr) return nullptr;
    cursors_.push_back(std::move(cursor));
    return cursors_.back().get();
}

void OsSdlBackend::SetCursor(OsCursor* cursor) {
    if (cursor != nullptr && cursor->sdl != nullptr) SDL_SetCursor(cursor->sdl);
}

void OsSdlBackend::ShowErrorMessage(const std::string& text) {
    const std::string utf8 = OsCp1252ToUtf8(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "", utf8.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s\n", utf8.c_str());
}
