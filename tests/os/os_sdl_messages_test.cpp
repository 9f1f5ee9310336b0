// How the SDL backend turns host events into window messages.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "os/OsSdlBackend.h"
#include "os/VirtualKeys.h"

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

std::vector<OsMessage> Drain(OsSdlBackend& backend) {
    std::vector<OsMessage> out;
    OsMessage m;
    while (backend.PeekMessage(m)) out.push_back(m);
    return out;
}

TEST(OsSdlMessagesTest, KeysBecomeVirtualKeysAndSomeMakeTheirCharacter) {
    struct Case {
        SDL_Scancode scancode;
        int vk;
        int character;  // 0: none follows
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, 'A', 0},         {SDL_SCANCODE_0, '0', 0},          {SDL_SCANCODE_F5, vk::kF1 + 4, 0},
        {SDL_SCANCODE_HOME, vk::kHome, 0}, {SDL_SCANCODE_PAGEDOWN, vk::kNext, 0},
        {SDL_SCANCODE_RETURN, vk::kReturn, 13}, {SDL_SCANCODE_KP_ENTER, vk::kReturn, 13},
        {SDL_SCANCODE_ESCAPE, vk::kEscape, 27}, {SDL_SCANCODE_BACKSPACE, vk::kBack, 8},
        {SDL_SCANCODE_TAB, vk::kTab, 9},   {SDL_SCANCODE_APOSTROPHE, vk::kOem7, 0},
        {SDL_SCANCODE_LSHIFT, vk::kLeftShift, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        OsSdlBackend backend;
        backend.Translate(KeyEvent(SDL_KEYDOWN, c.scancode, 0));
        backend.Translate(KeyEvent(SDL_KEYUP, c.scancode, 0));
        const auto messages = Drain(backend);
        ASSERT_EQ(messages.size(), c.character != 0 ? 3u : 2u);
        EXPECT_EQ(messages[0].kind, OsMessageKind::kKeyDown);
        EXPECT_EQ(messages[0].key, c.vk);
        if (c.character != 0) {
            EXPECT_EQ(messages[1].kind, OsMessageKind::kChar);
            EXPECT_EQ(messages[1].key, c.character);
        }
        EXPECT_EQ(messages.back().kind, OsMessageKind::kKeyUp);
        EXPECT_EQ(messages.back().key, c.vk);
    }
}

TEST(OsSdlMessagesTest, KeypadKeysDependOnNumLock) {
    EXPECT_EQ(OsVirtualKeyOfScancode(SDL_SCANCODE_KP_7, true), vk::kNumpad0 + 7);
    EXPECT_EQ(OsVirtualKeyOfScancode(SDL_SCANCODE_KP_7, false), vk::kHome);
    EXPECT_EQ(OsVirtualKeyOfScancode(SDL_SCANCODE_KP_PERIOD, true), vk::kDecimal);
    EXPECT_EQ(OsVirtualKeyOfScancode(SDL_SCANCODE_KP_PERIOD, false), vk::kDelete);
    EXPECT_EQ(OsVirtualKeyOfScancode(SDL_SCANCODE_KP_MULTIPLY, false), vk::kMultiply);
}

TEST(OsSdlMessagesTest, AltWithAKeyIsASystemCharacter) {
    OsSdlBackend backend;
    backend.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LALT));
    const auto messages = Drain(backend);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, OsMessageKind::kSysChar);
    EXPECT_EQ(messages[0].key, 'q');
}

TEST(OsSdlMessagesTest, TypedTextArrivesInTheCodePage) {
    OsSdlBackend backend;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC", sizeof(e.text.text));
    backend.Translate(e);
    const auto messages = Drain(backend);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].key, 'a');
    EXPECT_EQ(messages[1].key, 0xE9);
    EXPECT_EQ(messages[2].key, 0x80);
    for (const auto& m : messages) EXPECT_EQ(m.kind, OsMessageKind::kChar);
}

TEST(OsSdlMessagesTest, TheSecondPressOfADoubleClickIsADoubleClick) {
    OsSdlBackend backend;
    backend.SetFlipHeight(768);
    backend.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 5, 6));
    backend.Translate(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 5, 6));
    backend.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 5, 6));
    backend.Translate(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 5, 6));
    backend.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 5, 6));
    backend.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 7, 8));
    backend.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 7, 8));
    const auto messages = Drain(backend);
    const std::vector<OsMessageKind> expected = {OsMessageKind::kLeftDown, OsMessageKind::kLeftUp,
                                                 OsMessageKind::kLeftDoubleClick, OsMessageKind::kLeftUp,
                                                 OsMessageKind::kLeftDown, OsMessageKind::kRightDoubleClick};
    ASSERT_EQ(messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(messages[i].kind, expected[i]) << i;
    // y is flipped to run from the bottom of the screen.
    EXPECT_EQ(messages[0].x, 5);
    EXPECT_EQ(messages[0].y, 768 - 6 - 1);
    EXPECT_EQ(messages[5].x, 7);
    EXPECT_EQ(messages[5].y, 768 - 8 - 1);
}

TEST(OsSdlMessagesTest, MovesAreFlippedToo) {
    OsSdlBackend backend;
    backend.SetFlipHeight(600);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 0;
    backend.Translate(e);
    e.motion.y = 599;
    backend.Translate(e);
    const auto messages = Drain(backend);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, OsMessageKind::kMouseMove);
    EXPECT_EQ(messages[0].y, 599);
    EXPECT_EQ(messages[1].y, 0);
}

TEST(OsSdlMessagesTest, TheWheelCountsOneHundredTwentyANotch) {
    OsSdlBackend backend;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    backend.Translate(e);
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    backend.Translate(e);
    e.wheel.y = 0;  // a sideways scroll
    backend.Translate(e);
    const auto messages = Drain(backend);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].wheel, -240);
    EXPECT_EQ(messages[1].wheel, -120);
}

TEST(OsSdlMessagesTest, QuitCloseAndFocusChanges) {
    OsSdlBackend backend;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;  // already active: no message
    backend.Translate(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    backend.Translate(e);
    backend.Translate(e);  // no change, no message
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    backend.Translate(e);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    backend.Translate(e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    backend.Translate(quit);
    const auto messages = Drain(backend);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].kind, OsMessageKind::kActivate);
    EXPECT_FALSE(messages[0].active);
    EXPECT_EQ(messages[1].kind, OsMessageKind::kActivate);
    EXPECT_TRUE(messages[1].active);
    EXPECT_EQ(messages[2].kind, OsMessageKind::kClose);
    EXPECT_EQ(messages[3].kind, OsMessageKind::kClose);
}

}  // namespace
