// The frame loop and the window procedure over the fake os backend: key
// codes, characters, auto-repeat, mouse buttons, activation and the end of
// the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/MainLoop.h"
#include "os/OsFakeBackend.h"
#include "os/VirtualKeys.h"
#include "platform/Environment.h"
#include "support/FakeClock.h"

namespace {

struct KeyCall {
    std::int32_t code;
    bool numpad;
    bool repeat;
    bool operator==(const KeyCall& o) const { return code == o.code && numpad == o.numpad && repeat == o.repeat; }
};

void PrintTo(const KeyCall& k, std::ostream* os) {
    *os << "{" << k.code << (k.numpad ? " numpad" : "") << (k.repeat ? " repeat" : "") << "}";
}

class RecordingController final : public AppController {
public:
    bool KeyDown(std::int32_t code, bool numpad, bool repeat) override {
        keys.push_back({code, numpad, repeat});
        return acceptKeys;
    }
    bool MouseEvent(std::int32_t code, std::int32_t x, std::int32_t y) override {
        if (code != 0) mouse.push_back({code, x, y});
        return false;
    }
    void SystemKey(std::int32_t letter) override { systemKeys.push_back(letter); }
    void MouseWheel(std::int32_t delta) override { wheel.push_back(delta); }
    void Activate(bool active) override { activations.push_back(active); }
    void Update(std::uint32_t) override {
        ++updates;
        if (updates == stopAtUpdate) gEnvironment->SetRunning(false);
    }
    void Poll(bool, std::int32_t, std::int32_t) override { ++polls; }
    void PrepareDraw() override { ++draws; }
    void EndFrame(bool, std::int32_t, std::int32_t) override { ++endFrames; }
    bool CanSleepWhenMinimised() override { return canSleep; }

    bool acceptKeys = true;
    bool canSleep = true;
    int stopAtUpdate = -1;
    int updates = 0, polls = 0, draws = 0, endFrames = 0;
    std::vector<KeyCall> keys;
    std::vector<std::vector<std::int32_t>> mouse;
    std::vector<std::int32_t> systemKeys;
    std::vector<std::int32_t> wheel;
    std::vector<bool> activations;
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        ResetMainLoopState();
        environment = new Environment(nullptr);
        controller = new RecordingController();
        gWindowProcActive = true;
    }
    void TearDown() override {
        delete controller;
        delete environment;
        ResetMainLoopState();
    }
    // Runs the loop until pass n has taken its message step.
    void RunPasses(int n) {
        controller->stopAtUpdate = n;
        RunMainLoop();
    }
    void Send(OsMessageKind kind, std::int32_t key = 0, std::int32_t x = 0, std::int32_t y = 0) {
        OsMessage m;
        m.kind = kind;
        m.key = key;
        m.x = x;
        m.y = y;
        WindowProc(m);
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment* environment = nullptr;
    RecordingController* controller = nullptr;
};

TEST_F(MainLoopTest, KeysThatTypeNothingHaveProgramCodes) {
    struct Case {
        int vk;
        std::int32_t code;
    };
    const Case cases[] = {{vk::kHome, 1},   {vk::kEnd, 4},     {vk::kInsert, 5},    {vk::kPrior, 11},
                          {vk::kNext, 12},  {vk::kLeft, 28},   {vk::kRight, 29},    {vk::kUp, 30},
                          {vk::kDown, 31},  {vk::kDelete, 127}, {vk::kF1, 256},     {vk::kF1 + 4, 260},
                          {vk::kF1 + 11, 267}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        controller->keys.clear();
        Send(OsMessageKind::kKeyDown, c.vk);
        ASSERT_EQ(controller->keys.size(), 1u);
        EXPECT_EQ(controller->keys[0], (KeyCall{c.code, false, false}));
        EXPECT_FALSE(gTakeAnotherMessage);
    }
    // Every other key waits for its character.
    for (int vk : {int('A'), vk::kEscape, vk::kReturn, vk::kShift, vk::kF1 + 12}) {
        controller->keys.clear();
        gTakeAnotherMessage = false;
        Send(OsMessageKind::kKeyDown, vk);
        EXPECT_TRUE(controller->keys.empty());
        EXPECT_TRUE(gTakeAnotherMessage);
    }
}

TEST_F(MainLoopTest, ATypedCharacterFollowsItsKeyInTheSamePass) {
    fake.Push(OsMessageKind::kKeyDown, '7');
    fake.Push(OsMessageKind::kChar, '7');
    controller->acceptKeys = false;
    RunPasses(1);
    ASSERT_EQ(controller->keys.size(), 1u);
    EXPECT_EQ(controller->keys[0], (KeyCall{'7', false, false}));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(MainLoopTest, KeypadCharactersCarryTheNumpadFlag) {
    struct Case {
        std::int32_t c;
        int heldKey;
        bool numpad;
    };
    const Case cases[] = {
        {'7', vk::kNumpad0 + 7, true}, {'7', '7', false},         {'*', vk::kMultiply, true},
        {'+', vk::kAdd, true},         {'-', vk::kSubtract, true}, {'.', vk::kDecimal, true},
        {'/', vk::kDivide, true},      {',', vk::kDecimal, false}, {'0', vk::kNumpad0 + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        fake.heldKeys = {c.heldKey};
        controller->keys.clear();
        Send(OsMessageKind::kChar, c.c);
        ASSERT_EQ(controller->keys.size(), 1u);
        EXPECT_EQ(controller->keys[0], (KeyCall{c.c, c.numpad, false}));
    }
}

TEST_F(MainLoopTest, EnterEscapeAndControlCharactersReachTheController) {
    for (std::int32_t c : {13, 27, 8, 9, int('a'), 0xE9}) {
        controller->keys.clear();
        Send(OsMessageKind::kChar, c);
        ASSERT_EQ(controller->keys.size(), 1u);
        EXPECT_EQ(controller->keys[0].code, c);
    }
}

TEST_F(MainLoopTest, AHeldKeyRepeatsEveryPassWithoutMessages) {
    fake.heldKeys = {vk::kHome};
    fake.Push(OsMessageKind::kKeyDown, vk::kHome);
    RunPasses(3);
    const std::vector<KeyCall> expected = {{1, false, false}, {1, false, true}, {1, false, true}};
    EXPECT_EQ(controller->keys, expected);
}

TEST_F(MainLoopTest, AnyMessageEndsTheRepeat) {
    fake.heldKeys = {vk::kHome};
    fake.Push(OsMessageKind::kKeyDown, vk::kHome);
    fake.Push(OsMessageKind::kMouseMove, 0, 3, 3);
    RunPasses(4);
    ASSERT_EQ(controller->keys.size(), 1u);
    // The window system's own repeat starts it again.
    controller->keys.clear();
    fake.Push(OsMessageKind::kKeyDown, vk::kHome);
    environment->SetRunning(true);
    controller->updates = 0;
    RunPasses(2);
    const std::vector<KeyCall> expected = {{1, false, false}, {1, false, true}};
    EXPECT_EQ(controller->keys, expected);
}

TEST_F(MainLoopTest, ARefusedOrReleasedKeyIsNotRepeated) {
    fake.heldKeys = {vk::kHome};
    controller->acceptKeys = false;
    fake.Push(OsMessageKind::kKeyDown, vk::kHome);
    RunPasses(3);
    EXPECT_EQ(controller->keys.size(), 1u);

    controller->keys.clear();
    controller->acceptKeys = true;
    controller->updates = 0;
    environment->SetRunning(true);
    fake.heldKeys.clear();
    fake.Push(OsMessageKind::kKeyDown, vk::kHome);
    RunPasses(3);
    EXPECT_EQ(controller->keys.size(), 1u);
    EXPECT_EQ(gHeldKey, 0);
}

TEST_F(MainLoopTest, AHeldLetterRepeatsAsItsCharacter) {
    fake.heldKeys = {'A'};
    fake.Push(OsMessageKind::kKeyDown, 'A');
    fake.Push(OsMessageKind::kChar, 'a');
    RunPasses(2);
    const std::vector<KeyCall> expected = {{'a', false, false}, {'a', false, true}};
    EXPECT_EQ(controller->keys, expected);
}

TEST_F(MainLoopTest, AltLettersAreUpperCasedSystemKeys) {
    Send(OsMessageKind::kSysChar, 'q');
    Send(OsMessageKind::kSysChar, 'Q');
    Send(OsMessageKind::kSysChar, '1');
    const std::vector<std::int32_t> expected = {'Q', 'Q', '1'};
    EXPECT_EQ(controller->systemKeys, expected);
    EXPECT_TRUE(controller->keys.empty());
}

TEST_F(MainLoopTest, MouseButtonsFollowTheButtonState) {
    using M = OsMessageKind;
    struct Case {
        const char* name;
        std::vector<M> messages;
        std::vector<std::int32_t> codes;
    };
    const Case cases[] = {
        {"double click", {M::kLeftDown, M::kLeftUp, M::kLeftDoubleClick, M::kLeftUp}, {2, 4, 3, 4}},
        {"right while left held", {M::kLeftDown, M::kRightDown, M::kRightUp, M::kLeftUp}, {2, 4}},
        {"left while right held", {M::kRightDown, M::kLeftDown, M::kLeftUp, M::kRightUp}, {5, 6}},
        {"right double click", {M::kRightDown, M::kRightUp, M::kRightDoubleClick, M::kRightUp}, {5, 6, 5, 6}},
        {"release without press", {M::kLeftUp, M::kRightUp}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->mouse.clear();
        gMouseButtonState = 0;
        for (M m : c.messages) Send(m, 0, 100, 10);
        std::vector<std::int32_t> codes;
        for (const auto& e : controller->mouse) {
            codes.push_back(e[0]);
            EXPECT_EQ(e[1], 100);
            EXPECT_EQ(e[2], 10);
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(gMouseButtonState, 0);
    }
}

TEST_F(MainLoopTest, DeactivationReleasesAHeldButtonFirstAndMinimises) {
    fake.cursorX = 40;
    fake.cursorY = 700;
    Send(OsMessageKind::kRightDown, 0, 10, 10);
    OsMessage m;
    m.kind = OsMessageKind::kActivate;
    m.active = false;
    WindowProc(m);
    ASSERT_EQ(controller->mouse.size(), 2u);
    EXPECT_EQ(controller->mouse[1], (std::vector<std::int32_t>{6, 40, 700}));
    EXPECT_EQ(controller->activations, std::vector<bool>{false});
    EXPECT_TRUE(environment->Inactive());
    EXPECT_EQ(fake.minimised, 1);

    m.active = true;
    WindowProc(m);
    EXPECT_FALSE(environment->Inactive());
    EXPECT_EQ(environment->RedrawCountdown(), Environment::kRedrawFrames);
    EXPECT_EQ(fake.minimised, 1);
}

TEST_F(MainLoopTest, TheWheelIsPassedOn) {
    OsMessage m;
    m.kind = OsMessageKind::kMouseWheel;
    m.wheel = -240;
    WindowProc(m);
    EXPECT_EQ(controller->wheel, std::vector<std::int32_t>{-240});
}

TEST_F(MainLoopTest, MessagesAreIgnoredWhileTheProcedureIsPassive) {
    gWindowProcActive = false;
    Send(OsMessageKind::kKeyDown, vk::kHome);
    Send(OsMessageKind::kClose);
    EXPECT_TRUE(controller->keys.empty());
    EXPECT_TRUE(environment->Running());
}

TEST_F(MainLoopTest, ThePassThatClearsTheRunningFlagEndsWithoutDrawing) {
    RunPasses(3);
    EXPECT_EQ(controller->updates, 3);
    EXPECT_EQ(controller->polls, 2);
    EXPECT_EQ(controller->draws, 2);
    EXPECT_EQ(controller->endFrames, 2);
}

TEST_F(MainLoopTest, CloseEndsTheLoopInItsPass) {
    fake.Push(OsMessageKind::kMouseMove);
    fake.Push(OsMessageKind::kClose);
    fake.Push(OsMessageKind::kMouseMove);
    RunMainLoop();
    EXPECT_FALSE(environment->Running());
    EXPECT_EQ(controller->updates, 2);
    EXPECT_EQ(controller->draws, 1);
    EXPECT_EQ(fake.messages.size(), 1u);
}

TEST_F(MainLoopTest, AnInactiveProgramWaitsForMessagesAndDrawsNothing) {
    environment->SetActive(false);
    fake.onWait = [this] { fake.Push(OsMessageKind::kMouseMove); };
    RunPasses(3);
    EXPECT_EQ(fake.waits, 2);  // passes 1 and 3 wait; pass 2 takes the message the wait brought
    EXPECT_EQ(controller->draws, 0);
    EXPECT_EQ(controller->polls, 2);

    controller->canSleep = false;
    controller->updates = 0;
    fake.waits = 0;
    environment->SetRunning(true);
    RunPasses(3);
    EXPECT_EQ(fake.waits, 0);
}

TEST_F(MainLoopTest, TheLoopReadsTheModifierKeys) {
    fake.heldKeys = {vk::kLeftShift, vk::kRightMenu};
    RunPasses(1);
    EXPECT_TRUE(environment->Shift());
    EXPECT_FALSE(environment->Ctrl());
    EXPECT_TRUE(environment->Alt());
    // While inactive they read as released.
    environment->SetActive(false);
    controller->updates = 0;
    environment->SetRunning(true);
    fake.Push(OsMessageKind::kMouseMove);
    RunPasses(1);
    EXPECT_FALSE(environment->Shift());
    EXPECT_FALSE(environment->Alt());
}

TEST_F(MainLoopTest, DrainingDropsClicksButKeepsAClose) {
    fake.Push(OsMessageKind::kLeftDown);
    fake.Push(OsMessageKind::kLeftUp);
    DrainWindowMessages();
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(controller->mouse.empty());
    EXPECT_TRUE(environment->Running());
    for (int i = 0; i < 120; ++i) fake.Push(OsMessageKind::kMouseMove);
    DrainWindowMessages();
    EXPECT_EQ(fake.messages.size(), 21u);  // at most 99 at a time
    fake.messages.clear();
    fake.Push(OsMessageKind::kClose);
    DrainWindowMessages();
    EXPECT_FALSE(environment->Running());
}

int gSwaps = 0;

TEST_F(MainLoopTest, AFrameOutsideTheLoopDrawsAndSwapsButTakesNoMessage) {
    gSwaps = 0;
    gSwapFrameBuffers = [] { ++gSwaps; };
    fake.Push(OsMessageKind::kClose);
    fake.heldKeys = {vk::kLeftControl};
    RenderFrameWithoutInput();
    EXPECT_EQ(controller->draws, 1);
    EXPECT_EQ(gSwaps, 1);
    EXPECT_TRUE(environment->Ctrl());
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(controller->updates + controller->polls + controller->endFrames, 0);
    environment->SetActive(false);
    RenderFrameWithoutInput();
    EXPECT_EQ(gSwaps, 1);  // nothing drawn, nothing swapped
}

}  // namespace
