// The camera controller's pointer drags: a press becomes a drag only once it
// has moved and been held long enough (or at once as a shifted box
// selection), a left drag slides the camera by the pointer's offset from the
// press, a right drag pitches and turns it, and a press released before it
// became a drag is a click.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/Camera.h"
#include "hud/CameraController.h"
#include "map/BattleQueries.h"
#include "platform/StringTable.h"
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


// ---- the motion primitives and the keys, by the real frame time ----

constexpr float kDegree = 3.14159265f / 180.0f;

// The heading's change in (-pi, pi].
float Turned(float from, float to) {
    float d = to - from;
    while (d > 3.14159265f) d -= 6.2831853f;
    while (d <= -3.14159265f) d += 6.2831853f;
    return d;
}

TEST_F(CameraControllerTest, AStepAbove111MsMovesAsIf111AndNoTimeMovesNothing) {
    struct Case {
        std::uint32_t ms;
        float metres;  // forward at full rate, 10 m above the ground
    };
    const float perMs = 1.2f * 1.03f * 0.1f;
    const Case cases[] = {{0, 0.0f}, {40, 40 * perMs}, {111, 111 * perMs}, {200, 111 * perMs}, {5000, 111 * perMs}};
    for (const Case& c : cases) {
        camera->SetEye(Vector3(500.0f, 500.0f, 10.0f));
        Frame(c.ms);
        controller.Pan(1.0f, 0.0f, false);
        EXPECT_NEAR(camera->eye.x - 500.0f, c.metres, 1e-3f) << c.ms;
    }
}

TEST_F(CameraControllerTest, PanningIsFasterHighAboveTheGround) {
    struct Case {
        float height;
        float forward, sideways;  // rates
        float ahead, right;       // metres per ms
    };
    const Case cases[] = {
        {0.0f, 1, 0, 0.12f, 0.0f},      {0.0f, 0, 1, 0.0f, 0.04f},
        {1000.0f, 1, 0, 0.48f, 0.0f},   {1000.0f, 0, 1, 0.0f, 0.24f},   // four and six times
        {3000.0f, 1, 0, 0.48f, 0.0f},   {500.0f, 0, -1, 0.0f, -0.14f},  // k held to 1; half way
    };
    for (const Case& c : cases) {
        camera->SetEye(Vector3(500.0f, 500.0f, c.height));
        camera->SetDirection(Vector3(1.0f, 0.0f, 0.0f), nullptr);
        Frame(100);
        controller.Pan(c.forward, c.sideways, false);
        EXPECT_NEAR((camera->eye.x - 500.0f) / 100.0f, c.ahead, 1e-4f) << c.height;
        EXPECT_NEAR((500.0f - camera->eye.y) / 100.0f, c.right, 1e-4f) << c.height;
        EXPECT_NEAR(camera->Heading(), 0.0f, 1e-5f) << "the heading stays";
    }
}

TEST_F(CameraControllerTest, AHeldKeyRampsFromAFiftiethToFullSpeedInASecondAndAGapRestartsIt) {
    // The metres of one 100 ms step near the ground at rate r.
    const float full = 1.2f * 1.03f * 0.1f * 100.0f;
    auto step = [&] {
        camera->SetEye(Vector3(500.0f, 500.0f, 10.0f));
        Frame(100);
        controller.Pan(1.0f, 0.0f, true);
        return (camera->eye.x - 500.0f) / full;
    };
    EXPECT_NEAR(step(), 0.05f, 1e-4f) << "a new hold";
    for (int i = 1; i < 5; ++i) step();
    EXPECT_NEAR(step(), 0.05f + 0.5f * 0.95f, 1e-4f) << "half a second in";
    for (int i = 6; i < 10; ++i) step();
    EXPECT_NEAR(step(), 1.0f, 1e-4f) << "a second in";
    EXPECT_NEAR(step(), 1.0f, 1e-4f);
    // 143 ms without a key step keeps the hold; more starts a new one.
    Frame(43);
    EXPECT_NEAR(step(), 1.0f, 1e-4f);
    Frame(44);
    EXPECT_NEAR(step(), 0.05f, 1e-4f);
    // Slow rates are not ramped.
    Frame(200);
    camera->SetEye(Vector3(500.0f, 500.0f, 10.0f));
    Frame(100);
    controller.Pan(0.04f, 0.0f, true);
    EXPECT_NEAR((camera->eye.x - 500.0f) / full, 0.04f, 1e-4f);
}

TEST_F(CameraControllerTest, PitchingIsScaledByTheViewsElevation) {
    struct Case {
        float degrees;
        float v;
    };
    auto below5 = [](float e) { return 0.025f - 12.08f * e - 10.1f * e * e - 2.819f * e * e * e; };
    auto near0 = [](float e) { return 1.0f + 17.28f * e + 418.3f * e * e + 2524.0f * e * e * e; };
    auto above = [](float e) { return 0.9633f + 7.706f * e - 6.793f * e * e + 1.987f * e * e * e; };
    const Case cases[] = {
        {-30.0f, below5(-30 * kDegree)}, {-5.0f, below5(-5 * kDegree)}, {-2.0f, near0(-2 * kDegree)},
        {0.0f, 1.0f},                    {10.0f, above(10 * kDegree)},
    };
    EXPECT_NEAR(cases[0].v, 3.99f, 0.01f);
    for (const Case& c : cases) {
        camera->SetEye(Vector3(500.0f, 500.0f, 10.0f));
        camera->SetDirection(Vector3(std::cos(c.degrees * kDegree), 0.0f, std::sin(c.degrees * kDegree)), nullptr);
        const float before = camera->direction.Elevation();
        Frame(10);
        controller.Pitch(0.01f);
        EXPECT_NEAR(camera->direction.Elevation() - before, 0.01f * c.v * 0.015f * 10.0f, 2e-5f) << c.degrees;
    }
    // A magnified view pitches more slowly.
    camera->SetFieldOfView(38.0f / 4.0f);
    camera->SetDirection(Vector3(1.0f, 0.0f, 0.0f), nullptr);
    Frame(10);
    controller.Pitch(0.01f);
    EXPECT_NEAR(camera->direction.Elevation(), 0.01f * 0.015f * 10.0f / 4.0f, 2e-6f);
}

TEST_F(CameraControllerTest, ClimbingStopsAt1Point7And2000MetresAndCanKeepTheAimPoint) {
    struct Case {
        float height;
        float rate;
        float after;
    };
    const Case cases[] = {
        {10.0f, 0.01f, 10.0f + 0.01f * 100.0f * (0.21f * 10.0f + 0.2f)},
        {1.8f, -1.0f, 1.7f},
        {1990.0f, 1.0f, 2000.0f},
        {2000.0f, 1.0f, 2000.0f},
    };
    for (const Case& c : cases) {
        camera->SetEye(Vector3(500.0f, 500.0f, c.height));
        battle->followDistance = 30.0f;
        Frame(100);
        controller.Climb(c.rate);
        EXPECT_NEAR(camera->eye.z, c.after, 1e-3f) << c.height;
        // A climb that moved sets the follow distance back to its default.
        EXPECT_EQ(battle->followDistance, c.after != c.height ? -1.0f : 30.0f) << c.height;
    }
    // Looking 30 degrees down from 100 m the aim point lies on the ground
    // 173 m ahead; after the climb the view still meets it.
    camera->SetEye(Vector3(500.0f, 500.0f, 100.0f));
    camera->SetDirection(Vector3(std::cos(30 * kDegree), 0.0f, -std::sin(30 * kDegree)), nullptr);
    const float ahead = 100.0f / std::tan(30 * kDegree);
    Frame(100);
    controller.ClimbKeepingAim(0.03f);
    ASSERT_GT(camera->eye.z, 100.0f);
    const Vector3& d = camera->direction;
    const float t = -camera->eye.z / d.z;
    EXPECT_NEAR(camera->eye.x + d.x * t, 500.0f + ahead, 0.05f);
    EXPECT_NEAR(camera->eye.y + d.y * t, 500.0f, 0.05f);
}

TEST_F(CameraControllerTest, ZoomStopsAt1And20AndTakesAbout1353MsBetween) {
    std::uint32_t ms = 0;
    int frames = 0;
    while (CameraSpeedFactor() < 20.0f && frames < 1000) {
        Frame(10);
        controller.ZoomStep(true);
        ms += 10;
        ++frames;
    }
    EXPECT_NEAR(CameraSpeedFactor(), 20.0f, 1e-3f);
    EXPECT_GE(ms, 1350u);
    EXPECT_LE(ms, 1360u);
    Frame(100);
    controller.ZoomStep(true);
    EXPECT_NEAR(CameraSpeedFactor(), 20.0f, 1e-3f) << "no further";
    for (int i = 0; i < 30; ++i) {
        Frame(100);
        controller.ZoomStep(false);
    }
    EXPECT_NEAR(CameraSpeedFactor(), 1.0f, 1e-4f);
    EXPECT_NEAR(camera->verticalFov, 38.0f, 1e-3f);
}

TEST_F(CameraControllerTest, TheWideViewToggledTwiceRestoresTheZoom) {
    camera->SetFieldOfView(38.0f / 5.0f);
    controller.ToggleWideView();
    EXPECT_NEAR(CameraSpeedFactor(), 2.0f / 3.0f, 1e-4f) << "a 57 degree view";
    EXPECT_NEAR(camera->verticalFov, 57.0f, 1e-3f);
    controller.ToggleWideView();
    EXPECT_NEAR(CameraSpeedFactor(), 5.0f, 1e-3f);
    // Zoomed out below 0.99 the toggle goes back to the remembered zoom.
    camera->SetFieldOfView(38.0f / 0.8f);
    controller.ToggleWideView();
    EXPECT_NEAR(CameraSpeedFactor(), 5.0f, 1e-3f);
}

TEST_F(CameraControllerTest, APresetChosenTwiceWithinASecondIsAppliedOnce) {
    controller.GoToPreset(4);
    EXPECT_NEAR(camera->eye.z, 301.445f, 1e-2f);
    EXPECT_NEAR(camera->direction.Elevation(), -45.0f * kDegree, 1e-3f);
    camera->SetEye(Vector3(500.0f, 500.0f, 50.0f));
    Frame(900);
    controller.GoToPreset(4);
    EXPECT_FLOAT_EQ(camera->eye.z, 50.0f) << "the same preset again within a second";
    controller.GoToPreset(0);
    EXPECT_NEAR(camera->eye.z, 1.7f, 1e-3f) << "another one at once";
    EXPECT_NEAR(camera->direction.Elevation(), -5.0f * kDegree, 1e-3f);
    Frame(500);
    controller.GoToPreset(4);
    EXPECT_NEAR(camera->eye.z, 301.445f, 1e-2f);
    Frame(1001);
    camera->SetEye(Vector3(500.0f, 500.0f, 50.0f));
    controller.GoToPreset(4);
    EXPECT_NEAR(camera->eye.z, 301.445f, 1e-2f) << "a second later";
}

// Every camera key, with the key held beside it for the diagonals: which
// way the camera moves, turns, pitches, climbs or zooms, and whether the
// key may repeat.
TEST_F(CameraControllerTest, EveryCameraKeyMovesTheCameraItsWay) {
    std::string text = "camera keys\r\n";
    for (const char* line : {"w forward", "a left", "d right", "s back", "q", "e", "x", "r", "f", "z", "c", "v"}) {
        text += std::string("<E>") + line + "\r\n";
    }
    ASSERT_EQ(environment.Strings().LoadText(text.data(), text.size()), 0);
    struct Case {
        std::int32_t key;
        int held;  // a virtual key held with it, 0 none
        int ahead, right, turn, pitch, climb, zoom;  // signs
        bool mayRepeat;
    };
    const Case cases[] = {
        {'W', 0, 1, 0, 0, 0, 0, 0, true},   {'A', 0, 0, -1, 0, 0, 0, 0, true},
        {'D', 0, 0, 1, 0, 0, 0, 0, true},   {'S', 0, -1, 0, 0, 0, 0, 0, true},
        {'W', 'A', 1, -1, 0, 0, 0, 0, true}, {'D', 'W', 1, 1, 0, 0, 0, 0, true},
        {'S', 'A', -1, -1, 0, 0, 0, 0, true}, {'S', 'D', -1, 1, 0, 0, 0, 0, true},
        {'Q', 0, 0, 0, 1, 0, 0, 0, true},   {'E', 0, 0, 0, -1, 0, 0, 0, true},
        {28, 0, 0, 0, 1, 0, 0, 0, true},    {29, 0, 0, 0, -1, 0, 0, 0, true},
        {'X', 0, 0, 0, 2, 0, 0, 0, false},  // the half turn
        // Climbing keeps the aim point: the view tips down going up.
        {'R', 0, 0, 0, 0, -1, 1, 0, true},  {'F', 0, 0, 0, 0, 1, -1, 0, true},
        {30, 0, 0, 0, 0, 1, 0, 0, true},    {31, 0, 0, 0, 0, -1, 0, 0, true},
        {'Z', 0, 0, 0, 0, 0, 0, -1, true},  {'C', 0, 0, 0, 0, 0, 0, 1, true},
        {'V', 0, 0, 0, 0, 0, 0, -1, false},  // the wide view
        {'5', 0, 0, 0, 0, 0, 1, 0, true},   // a preset: 301 m up
    };
    auto sign = [](float d) { return d > 1e-4f ? 1 : (d < -1e-4f ? -1 : 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " with " << c.held);
        fake.heldKeys.clear();
        if (c.held != 0) fake.heldKeys.insert(c.held);
        camera->SetFieldOfView(38.0f / 5.0f);
        camera->SetEye(Vector3(500.0f, 500.0f, 50.0f));
        camera->SetDirection(Vector3(1.0f, 0.0f, -0.01f), nullptr);
        const float heading = camera->Heading();
        const float elevation = camera->direction.Elevation();
        const float zoom = CameraSpeedFactor();
        Frame(1000);  // a new hold at full speed after the ramp's second
        Frame(100);
        bool mayRepeat = !c.mayRepeat;
        EXPECT_TRUE(controller.KeyDown(c.key, false, &mayRepeat));
        EXPECT_EQ(mayRepeat, c.mayRepeat);
        EXPECT_EQ(sign(camera->eye.x - 500.0f), c.ahead);
        EXPECT_EQ(sign(500.0f - camera->eye.y), c.right);
        const float turned = Turned(heading, camera->Heading());
        EXPECT_EQ(c.turn == 2 ? (std::fabs(std::fabs(turned) - 3.14159265f) < 1e-3f ? 2 : 9) : sign(turned), c.turn);
        if (c.key != '5') {
            EXPECT_EQ(sign(camera->direction.Elevation() - elevation), c.pitch);
        }
        EXPECT_EQ(sign(camera->eye.z - 50.0f), c.climb);
        EXPECT_EQ(sign(CameraSpeedFactor() - zoom), c.zoom);
    }
    fake.heldKeys.clear();
    // Not a camera key.
    bool mayRepeat = false;
    EXPECT_FALSE(controller.KeyDown('M', false, &mayRepeat));
    EXPECT_TRUE(mayRepeat);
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
