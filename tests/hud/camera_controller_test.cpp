// The camera controller's pointer drags: a press becomes a drag only once it
// has moved and been held long enough (or at once as a shifted box
// selection), a left drag slides the camera by the pointer's offset from the
// press, a right drag pitches and turns it, and a press released before it
// became a drag is a click.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Camera.h"
#include "hud/CameraController.h"
#include "support/BattleTest.h"

namespace {

constexpr std::int32_t kLeftPress = 2;
constexpr std::int32_t kLeftRelease = 4;
constexpr std::int32_t kRightPress = 5;
constexpr std::int32_t kRightRelease = 6;
constexpr std::int32_t kMove = 0;
constexpr std::uint32_t kStepMs = 50;

struct CameraControllerTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        camera = battle->camera;
        camera->SetFieldOfView(38.0f);
        camera->SetEye(Vector3(500.0f, 500.0f, 10.0f));
        camera->SetDirection(Vector3(1.0f, 0.0f, 0.0f), nullptr);
        environment.SetClockRunning(true);
        Frame(0);
    }
    // A frame ms after the last one: the frame step the movements scale by.
    void Frame(std::uint32_t ms) {
        clock.Advance(ms);
        environment.AdvanceFrameClock();
    }
    bool Event(std::int32_t code, std::int32_t x, std::int32_t y) { return controller.MouseEvent(code, x, y); }

    CameraController controller;
    Camera* camera = nullptr;
};

TEST_F(CameraControllerTest, APressBecomesADragOnlyWhenMovedAndHeldLongEnough) {
    Event(kLeftPress, 400, 300);
    Frame(kStepMs);
    Event(kMove, 400, 320);  // moved, but held only 50 ms
    EXPECT_FALSE(controller.leftDragging);
    EXPECT_TRUE(controller.leftPressed);
    Frame(kStepMs * 3);
    Event(kMove, 400, 320);  // 200 ms: a drag now
    EXPECT_TRUE(controller.leftDragging);
    EXPECT_FALSE(controller.leftPressed);

    // Held still for long, a press that never moved stays a press, and
    // its release is a click.
    Event(kLeftRelease, 400, 320);
    EXPECT_FALSE(controller.leftDragging);
    EXPECT_FALSE(controller.leftClick) << "the release ended a drag";
    Event(kLeftPress, 100, 100);
    Frame(500);
    Event(kMove, 101, 99);  // inside the one-pixel dead zone
    EXPECT_FALSE(controller.leftDragging);
    Event(kLeftRelease, 101, 99);
    EXPECT_TRUE(controller.leftClick);
    Event(kMove, 101, 99);
    EXPECT_FALSE(controller.leftClick) << "a click is read at its release only";
}

TEST_F(CameraControllerTest, ARightReleaseIsAClickForTheCallerOnlyWithoutADrag) {
    Event(kRightPress, 200, 200);
    EXPECT_TRUE(Event(kRightRelease, 200, 200));
    Event(kRightPress, 200, 200);
    Frame(300);
    Event(kMove, 260, 200);
    EXPECT_TRUE(controller.rightDragging);
    EXPECT_FALSE(Event(kRightRelease, 260, 200));
    EXPECT_FALSE(controller.rightDragging);
}

TEST_F(CameraControllerTest, AShiftedLeftPressStartsTheBoxSelectionAtOnce) {
    environment.SetModifierKeys(true, false, false);
    Event(kLeftPress, 300, 300);
    Event(kMove, 303, 300);
    EXPECT_EQ(host.boxSelections, 1);
    EXPECT_EQ(host.commandMode, 6);
    EXPECT_FALSE(controller.leftDragging);
    Event(kLeftRelease, 330, 330);
    EXPECT_FALSE(controller.leftClick);

    // With a command pending the shifted press is an ordinary one.
    host.commandMode = 2;
    Event(kLeftPress, 300, 300);
    Event(kMove, 303, 300);
    EXPECT_EQ(host.boxSelections, 1);
    EXPECT_TRUE(controller.leftPressed);
}

TEST_F(CameraControllerTest, ALeftDragSlidesByTheOffsetBeyondItsDeadZone) {
    struct Case {
        std::int32_t dx, dy;
        float forward, right;  // metres over one 50 ms step at 10 m
    };
    // Near the ground a full forward rate slides 1.2 x (1 + 3 k) x 0.1 m per
    // ms and a full sideways one 0.4 x (1 + 5 k) x 0.1, k = 10 m / 1000.
    const float fullForward = 1.2f * 1.03f * 0.1f * kStepMs;
    const float fullSideways = 0.4f * 1.05f * 0.1f * kStepMs;
    const Case cases[] = {
        {0, 15, 0.0f, 0.0f},                        // inside the dead zone
        {0, 15 + 350, fullForward, 0.0f},           // full speed forward
        {0, 15 + 1000, fullForward, 0.0f},          // and no more
        {0, -(15 + 175), -fullForward / 2, 0.0f},   // half speed back
        {15 + 350, 0, 0.0f, fullSideways},          // right
    };
    for (const Case& c : cases) {
        camera->SetEye(Vector3(500.0f, 500.0f, 10.0f));
        Event(kLeftPress, 400, 300);
        Frame(200);
        Event(kMove, 402, 300);  // becomes the drag
        ASSERT_TRUE(controller.leftDragging);
        camera->SetEye(Vector3(500.0f, 500.0f, 10.0f));
        Frame(kStepMs);
        Event(kMove, 400 + c.dx, 300 + c.dy);
        // Looking along +x: forward is +x, right is -y.
        EXPECT_NEAR(camera->eye.x - 500.0f, c.forward, 1e-3f) << c.dx << " " << c.dy;
        EXPECT_NEAR(500.0f - camera->eye.y, c.right, 1e-3f) << c.dx << " " << c.dy;
        Event(kLeftRelease, 400 + c.dx, 300 + c.dy);
    }
}

// The orders phases and a pause stop the game clock; the camera still moves
// by the real frame time, and only a frame of no time moves nothing.
TEST_F(CameraControllerTest, TheCameraPansByTheRealFrameTimeWhileTheClockStands) {
    environment.SetClockRunning(false);
    Frame(40);
    ASSERT_EQ(environment.FrameStep(), 0u) << "the game clock stands";
    ASSERT_EQ(environment.FrameDelta(), 40u);
    controller.Pan(1.0f, 0.0f, false);
    EXPECT_NEAR(camera->eye.x - 500.0f, 1.2f * 1.03f * 0.1f * 40.0f, 1e-3f);

    Frame(0);
    camera->SetEye(Vector3(500.0f, 500.0f, 10.0f));
    controller.Pan(1.0f, 0.0f, false);
    controller.Turn(1.0f);
    EXPECT_FLOAT_EQ(camera->eye.x, 500.0f);
    EXPECT_FLOAT_EQ(camera->eye.y, 500.0f);
    EXPECT_NEAR(camera->Heading(), 0.0f, 1e-6f);
}

TEST_F(CameraControllerTest, ARightDragPitchesUpwardAndTurnsTowardThePointer) {
    Event(kRightPress, 400, 300);
    Frame(200);
    Event(kMove, 402, 300);
    ASSERT_TRUE(controller.rightDragging);
    Frame(kStepMs);
    // Right and up, each a full rate past its dead zone.
    Event(kMove, 400 + 15 + 400, 300 + 20 + 400);
    const float heading = camera->Heading();
    const float turned = heading > 3.14159265f ? heading - 6.2831853f : heading;
    EXPECT_NEAR(turned, -1.5f * 0.0014f * kStepMs, 1e-4f) << "moving right turns right";
    EXPECT_GT(camera->direction.Elevation(), 0.0f);
    // While a drag runs the screen edges move nothing.
    const Vector3 eye = camera->eye;
    Frame(kStepMs);
    controller.ScreenEdge(3, 500);
    EXPECT_FLOAT_EQ(camera->eye.x, eye.x);
}

}  // namespace

namespace {

TEST_F(CameraControllerTest, TheZoomKeysAndTheWideViewGoThroughTheBattlesZoomStepWithItsReadout) {
    Frame(kStepMs);
    controller.ZoomStep(true);
    // (1^(2/7) + 50 ms x 0.001)^3.5
    EXPECT_NEAR(38.0f / camera->verticalFov, std::pow(1.05f, 3.5f), 1e-4f);
    EXPECT_FALSE(battle->zoomReadout.IsUsedUp()) << "the zoom is shown";
    const float zoomed = camera->verticalFov;
    controller.ToggleWideView();
    EXPECT_NEAR(camera->verticalFov, 57.0f, 1e-3f);
    controller.ToggleWideView();
    EXPECT_NEAR(camera->verticalFov, zoomed, 1e-3f) << "back to the zoom before";
    Frame(2000);
    EXPECT_TRUE(battle->zoomReadout.IsUsedUp());
}

}  // namespace
