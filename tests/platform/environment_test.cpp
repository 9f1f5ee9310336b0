// The Environment's clocks, frame history, held-key map, pointer routing to
// the controller and drawing gates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/AppController.h"
#include "gfx/Image.h"
#include "os/OsFakeBackend.h"
#include "os/VirtualKeys.h"
#include "platform/Environment.h"
#include "support/FakeClock.h"

namespace {

class EdgeController final : public AppController {
public:
    bool MouseEvent(std::int32_t code, std::int32_t, std::int32_t) override {
        events.push_back(code);
        return false;
    }
    void ScreenEdge(std::int32_t edge, std::int32_t position) override { edges.push_back({edge, position}); }
    void PrepareDraw() override { ++draws; }
    std::vector<std::int32_t> events;
    std::vector<std::pair<std::int32_t, std::int32_t>> edges;
    int draws = 0;
};

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        environment = new Environment(nullptr);
    }
    void TearDown() override { delete environment; }

    OsFakeBackend fake;
    FakeClock clock;
    Environment* environment = nullptr;
};

TEST_F(EnvironmentTest, ConstructionSetsTheGlobalAndTheScreen) {
    EXPECT_EQ(gEnvironment, environment);
    EXPECT_EQ(environment->ScreenWidth(), 1024);
    EXPECT_EQ(environment->ScreenHeight(), 768);
    EXPECT_TRUE(environment->Running());
    EXPECT_TRUE(environment->ClockRunning());
    EXPECT_EQ(environment->RealTime(), clock.tick);
}

TEST_F(EnvironmentTest, AStallAdvancesTheGameClockByAtMostOneSecond) {
    const std::uint32_t real = environment->RealTime();
    const std::uint32_t game = environment->GameTime();
    clock.Advance(5000);
    environment->AdvanceFrameClock();
    EXPECT_EQ(environment->RealTime(), real + 5000);
    EXPECT_EQ(environment->FrameDelta(), 1000u);
    EXPECT_EQ(environment->FrameStep(), 1000u);
    EXPECT_EQ(environment->GameTime(), game + 1000);

    clock.Advance(17);
    environment->AdvanceFrameClock();
    EXPECT_EQ(environment->FrameStep(), 17u);
    EXPECT_EQ(environment->GameTime(), game + 1017);
}

TEST_F(EnvironmentTest, AStoppedClockStandsWhileRealTimeAndHistoryGoOn) {
    environment->SetClockRunning(false);
    const std::uint32_t game = environment->GameTime();
    const std::uint32_t index = environment->HistoryIndex();
    clock.Advance(40);
    environment->AdvanceFrameClock();
    EXPECT_EQ(environment->FrameStep(), 0u);
    EXPECT_EQ(environment->GameTime(), game);
    EXPECT_EQ(environment->FrameDelta(), 40u);
    EXPECT_EQ(environment->HistoryIndex(), (index + 1) % Environment::kFrameHistoryLength);
    EXPECT_EQ(environment->HistoryEntry(static_cast<int>(environment->HistoryIndex())), environment->RealTime());
}

TEST_F(EnvironmentTest, TheGameClockIsNeverSetToZero) {
    environment->SetGameTime(0);
    EXPECT_EQ(environment->GameTime(), 1u);
    environment->SetGameTime(12345);
    EXPECT_EQ(environment->GameTime(), 12345u);
}

TEST_F(EnvironmentTest, RestartingTheFrameClockCountsTheGivenStep) {
    clock.Advance(3000);
    environment->RestartFrameClock(50);
    EXPECT_EQ(environment->FrameStep(), 50u);
    environment->AdvanceFrameClock();
    EXPECT_EQ(environment->FrameDelta(), 50u);
}

TEST_F(EnvironmentTest, TheFreshHistoryShowsThirtyFiveFramesASecond) {
    EXPECT_FLOAT_EQ(environment->FrameRateOverFrames(10), 10.0f * 1000.0f / 280.0f);
    EXPECT_FLOAT_EQ(environment->FrameRateOverFrames(0), 1000.0f / 28.0f);      // one frame
    EXPECT_FLOAT_EQ(environment->FrameRateOverFrames(500), 100000.0f / 2800.0f);  // a hundred
    // Frames until 100 ms are covered: four frames of 28 ms.
    EXPECT_FLOAT_EQ(environment->FrameRateOverTime(100), 4.0f / 0.112f);
    // No span reached within 99 frames.
    EXPECT_FLOAT_EQ(environment->FrameRateOverTime(60000), 99.0f / (99.0f * 28.0f / 1000.0f));
}

TEST_F(EnvironmentTest, FramesWithinOneMillisecondDoNotDivideByZero) {
    for (int i = 0; i < 101; ++i) environment->AdvanceFrameClock();
    EXPECT_TRUE(std::isfinite(environment->FrameRateOverFrames(1)));
    EXPECT_TRUE(std::isfinite(environment->FrameRateOverFrames(100)));
    EXPECT_TRUE(std::isfinite(environment->FrameRateOverTime(0)));
    EXPECT_TRUE(std::isfinite(environment->FrameRateOverTime(100)));
    environment->ResetFrameHistory(0.0f);
    EXPECT_TRUE(std::isfinite(environment->FrameRateOverFrames(5)));
}

TEST_F(EnvironmentTest, ProgramKeyCodesMapToTheKeysThatMakeThem) {
    struct Case {
        std::int32_t code;
        bool numpad;
        int vk;
    };
    const Case cases[] = {
        {'"', false, vk::kOem7},      {'\'', false, vk::kOem7},    {256, false, vk::kF1},
        {267, false, vk::kF1 + 11},   {'a', false, 'A'},           {'A', false, 'A'},
        {'7', false, '7'},            {'7', true, vk::kNumpad0 + 7}, {'*', true, vk::kMultiply},
        {'+', true, vk::kAdd},        {'-', true, vk::kSubtract},  {'.', true, vk::kDecimal},
        {'/', true, vk::kDivide},     {',', true, 0},              {'a', true, 0},
        {1, false, vk::kHome},        {4, false, vk::kEnd},        {5, false, vk::kInsert},
        {11, false, vk::kPrior},      {12, false, vk::kNext},      {28, false, vk::kLeft},
        {29, false, vk::kRight},      {30, false, vk::kUp},        {31, false, vk::kDown},
        {127, false, vk::kDelete},    {'=', false, vk::kOemPlus},  {'+', false, vk::kOemPlus},
        {'<', false, vk::kOemComma},  {'_', false, vk::kOemMinus}, {'>', false, vk::kOemPeriod},
        {'?', false, vk::kOem2},      {':', false, vk::kOem1},     {'{', false, vk::kOem4},
        {'|', false, vk::kOem5},      {'}', false, vk::kOem6},     {'~', false, vk::kOem3},
        {' ', false, vk::kSpace},     {9, false, vk::kTab},        {13, false, vk::kReturn},
        {27, false, vk::kEscape},     {8, false, vk::kBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Environment::VirtualKeyOfCode(c.code, c.numpad), c.vk);
        fake.heldKeys.clear();
        EXPECT_FALSE(environment->IsKeyDown(c.code, c.numpad));
        if (c.vk != 0) {
            fake.heldKeys = {c.vk};
            EXPECT_TRUE(environment->IsKeyDown(c.code, c.numpad));
        }
    }
}

TEST_F(EnvironmentTest, ModifierKeysReadAsReleasedWhileInactive) {
    environment->SetModifierKeys(true, true, true);
    EXPECT_TRUE(environment->Shift() && environment->Ctrl() && environment->Alt());
    environment->SetActive(false);
    environment->SetModifierKeys(true, true, true);
    EXPECT_FALSE(environment->Shift() || environment->Ctrl() || environment->Alt());
}

TEST_F(EnvironmentTest, TheCursorOnAnEdgeIsReported) {
    EdgeController controller;
    struct Case {
        std::int32_t x, y;
        std::int32_t edge, position;  // edge -1: none
    };
    const Case cases[] = {
        {0, 300, 0, 300}, {1023, 200, 2, 200}, {1500, 200, 2, 200}, {500, 0, 3, 500},
        {500, 767, 1, 500}, {0, 0, 0, 0}, {500, 300, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 10000 + c.y);
        controller.edges.clear();
        environment->DispatchMouse(2, c.x, c.y);
        if (c.edge < 0) {
            EXPECT_TRUE(controller.edges.empty());
        } else {
            ASSERT_EQ(controller.edges.size(), 1u);
            EXPECT_EQ(controller.edges[0], std::make_pair(c.edge, c.position));
        }
    }
    EXPECT_EQ(controller.events.size(), std::size(cases));
}

TEST_F(EnvironmentTest, AMoveWhileInactiveIsDropped) {
    EdgeController controller;
    environment->SetActive(false);
    environment->DispatchMouse(0, 0, 10);
    environment->DispatchMouse(4, 20, 10);
    EXPECT_EQ(controller.events, std::vector<std::int32_t>{4});
    EXPECT_TRUE(controller.edges.empty());
}

TEST_F(EnvironmentTest, FramesAreDrawnOnlyWhileActiveAndNoMoviePlays) {
    EdgeController controller;
    EXPECT_TRUE(environment->DrawFrame(0, 0));
    EXPECT_EQ(environment->RedrawCountdown(), Environment::kRedrawFrames - 1);
    EXPECT_FALSE(environment->Drawing());
    environment->SetMovieCount(1);
    EXPECT_FALSE(environment->DrawFrame(0, 0));
    environment->SetMovieCount(0);
    environment->SetActive(false);
    EXPECT_FALSE(environment->DrawFrame(0, 0));
    EXPECT_EQ(controller.draws, 1);
    environment->SetActive(true);
    EXPECT_EQ(environment->RedrawCountdown(), Environment::kRedrawFrames);
}

TEST_F(EnvironmentTest, TheSystemCursorHidesWhileNoImageIsSupplied) {
    EdgeController controller;
    environment->DrawFrame(0, 0);
    environment->DrawFrame(0, 0);
    EXPECT_EQ(fake.cursorVisibility, std::vector<bool>{false});
}

}  // namespace

namespace {

class CursorController final : public AppController {
public:
    Image* CursorImage(std::int32_t& hotX, std::int32_t& hotY) override {
        hotX = 1;
        hotY = 0;
        return image;
    }
    Image* image = nullptr;
};

TEST_F(EnvironmentTest, ACursorImageBecomesACachedColourCursor) {
    Image picture;  // 2 x 2
    CursorController controller;
    controller.image = &picture;
    environment->DrawFrame(0, 0);
    environment->DrawFrame(0, 0);
    EXPECT_EQ(fake.cursorsMade, 1);
    ASSERT_NE(fake.currentCursor, nullptr);
    EXPECT_EQ(fake.cursorWidth, 2);
    EXPECT_EQ(fake.cursorHeight, 2);
    EXPECT_EQ(fake.cursorHotX, 1);
    EXPECT_EQ(fake.cursorHotY, 0);
    // Without an image the system cursor hides, and shows again with one.
    controller.image = nullptr;
    environment->DrawFrame(0, 0);
    controller.image = &picture;
    environment->DrawFrame(0, 0);
    EXPECT_EQ(fake.cursorVisibility, (std::vector<bool>{false, true}));
    EXPECT_EQ(fake.cursorsMade, 1);
}

// Cursor images are deleted and loaded again whenever the front end comes
// back; a new image may then live where another one lived before. The cursor
// shown must be the new picture with its own hot spot, not the old cursor.
TEST_F(EnvironmentTest, AnImageAtAFreedImagesAddressGetsItsOwnCursor) {
    alignas(Image) unsigned char storage[sizeof(Image)];
    CursorController controller;
    Image* first = new (storage) Image();
    controller.image = first;
    environment->DrawFrame(0, 0);
    ASSERT_EQ(fake.cursorsMade, 1);
    OsCursor* firstCursor = fake.currentCursor;
    first->~Image();

    Image* second = new (storage) Image();
    ASSERT_NE(second->Pixels(), nullptr);
    second->Pixels()[0] ^= 0x00FFFFFFu;  // another picture at the same address
    controller.image = second;
    environment->DrawFrame(0, 0);
    EXPECT_EQ(fake.cursorsMade, 2);
    EXPECT_NE(fake.currentCursor, firstCursor);
    EXPECT_NE(fake.currentCursor, nullptr);
    second->~Image();

    // The first picture, loaded once more, finds its cursor again.
    Image* again = new (storage) Image();
    controller.image = again;
    environment->DrawFrame(0, 0);
    EXPECT_EQ(fake.cursorsMade, 2);
    EXPECT_EQ(fake.currentCursor, firstCursor);
    controller.image = nullptr;
    again->~Image();
}

}  // namespace
