/*
 * Turns key, wheel, screen-edge and mouse input into movements of gBattle's camera. The input
 * handlers choose a movement and a rate; Pan, Turn, Pitch, Climb and the rest carry it out,
 * scaling it by StepMs and, where it applies, by the height above ground or the zoom. Mouse drags
 * are a small state machine: a press records its point and time, a later event promotes it to a
 * drag, and from then on each event steps the camera by the offset from that point.
 */
#include "hud/CameraController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/ui/WidgetHooks.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "gfx/Camera.h"
#include "gfx/Plane.h"
#include "gfx/Segment.h"
#include "map/BattleQueries.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"

CameraController* gCameraController = nullptr;

namespace {

// Key pans further apart than this count as a new hold, which restarts the ramp in Pan.
constexpr std::uint32_t kPanGapMs = 143;
constexpr std::uint32_t kRampMs = 1000;
constexpr float kRampStart = 0.05f;
constexpr float kLowestCamera = 1.7f;
constexpr float kHighestCamera = 2000.0f;
constexpr float kLeastZoom = 1.0f;
constexpr float kMostZoom = 20.0f;
// Lies below kLeastZoom, so ZoomStep cannot reach it; a ZoomStep taken from here is clamped to at
// least 1.
constexpr float kWideZoom = 2.0f / 3.0f;
constexpr std::uint32_t kPresetRepeatMs = 1000;
constexpr std::int32_t kLeftArrow = 28;
constexpr std::int32_t kRightArrow = 29;
constexpr std::int32_t kUpArrow = 30;
constexpr std::int32_t kDownArrow = 31;
constexpr int kCameraKeyLines = 12;

// The height is a fraction of the range from kLowestCamera to kHighestCamera: 0.04 gives 1.7 +
// 1998.3 * 0.04, about 81.6.
struct Preset {
    float heightFraction;
    float degreesDown;
};
constexpr Preset kPresets[9] = {{0.0f, 5.0f},    {0.0015f, 7.5f}, {0.01f, 10.0f}, {0.04f, 15.0f}, {0.15f, 45.0f},
                                {0.125f, 70.0f}, {0.21f, 90.0f},  {0.45f, 90.0f}, {1.0f, 90.0f}};

void ClearCameraDrags() {
    if (gCameraController != nullptr) gCameraController->ClearDrags();
}

Camera* ActiveBattleCamera() { return gBattle != nullptr ? gBattle->camera : nullptr; }

// Uses gBattle unchecked, so call it only with a camera got from ActiveBattleCamera, which is null
// without a battle.
float HeightAboveGround(const Camera& camera) {
    return camera.eye.z - gBattle->GroundHeightUnder(camera.eye.x, camera.eye.y);
}

// The first character of a "camera keys" line, upper-cased; 0 for an empty
// line.
std::int32_t CameraKey(int line) {
    if (gEnvironment == nullptr) return 0;
    const std::string& text = gEnvironment->Strings().Lookup("camera keys", line);
    // A leading space also means unassigned; Held and KeyDown both treat 0 as a key that never
    // matches.
    if (text.empty() || text[0] == ' ') return 0;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

bool Held(std::int32_t key) { return key != 0 && gEnvironment != nullptr && gEnvironment->IsKeyDown(key, false); }

}  // namespace

// The hook is a plain function that looks up gCameraController at each press, so it does nothing
// while that pointer is still null.
CameraController::CameraController() { gButtonPressHook = ClearCameraDrags; }

CameraController& CameraController::Instance() {
    static CameraController instance;
    return instance;
}

void CameraController::ClearDrags() {
    leftPressed = false;
    rightPressed = false;
    leftDragging = false;
    rightDragging = false;
}

// ---- the mouse ----

namespace {

constexpr std::int32_t kLeftPress = 2;
constexpr std::int32_t kLeftRelease = 4;
constexpr std::int32_t kRightPress = 5;
constexpr std::int32_t kRightRelease = 6;
constexpr std::int32_t kMoveDeadZone = 1;
constexpr std::uint32_t kDragDelayMs = 175;

// A drag offset as a rate: 0 inside the dead zone, then growing by one over
// span pixels, at most 1 either way.
float DragRate(std::int32_t offset, std::int32_t deadZone, float span) {
    // With a dead zone of 15 and a span of 350, an offset of 190 gives 0.5 and 365 or more gives
    // 1.
    if (offset > deadZone) return std::min(static_cast<float>(offset - deadZone) / span, 1.0f);
    if (offset < -deadZone) return std::max(static_cast<float>(offset + deadZone) / span, -1.0f);
    return 0.0f;
}

}  // namespace

bool CameraController::MouseEvent(std::int32_t code, std::int32_t x, std::int32_t y) {
    // Valid only until the next event, so the caller must read it right after the release.
    leftClick = false;
    if (gBattle == nullptr) return false;
    BattleHost* host = GetBattleHost();
    const std::int32_t mode = host != nullptr ? host->CommandMode() : 0;
    // Runs before the switch, so the event that releases a button still makes one last drag step.
    if (leftDragging) {
        LeftDragStep(x, y);
    } else if (rightDragging) {
        RightDragStep(x, y);
    } else if (leftPressed || rightPressed) {
        // Stays set until the next press, even if the pointer returns to where it was pressed.
        if (std::abs(x - pressX) > kMoveDeadZone || std::abs(y - pressY) > kMoveDeadZone) moved = true;
        const bool boxSelect = leftPressed && mode == 0 && gEnvironment != nullptr && gEnvironment->Shift();
        const std::uint32_t now = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
        // Checked only when an event arrives: a button held still past the delay becomes a drag at
        // the next event. The unsigned difference stays right when the clock wraps.
        if (moved && (now - pressTime > kDragDelayMs || boxSelect)) {
            if (boxSelect) {
                if (host != nullptr) host->BeginBoxSelect();
            } else if (leftPressed) {
                leftDragging = true;
                rightDragging = false;
            } else {
                rightDragging = true;
                leftDragging = false;
            }
            // Clearing the presses is what keeps the later release, of a drag or a box selection,
            // from counting as a click.
            leftPressed = false;
            rightPressed = false;
        }
    }
    switch (code) {
        case kLeftPress:
        case kRightPress:
            (code == kLeftPress ? leftPressed : rightPressed) = true;
            // Both buttons share one press point and time, so a second press restarts them for the
            // first button too.
            pressX = x;
            pressY = y;
            pressTime = gEnvironment != nullptr ? gEnvironment->RealTime() : 0;
            moved = false;
            return false;
        case kLeftRelease:
            leftDragging = false;
            leftClick = leftPressed;
            leftPressed = false;
            // The end of a box selection is no click.
            if (mode == kBoxSelectionCommandMode) leftClick = false;
            return false;
        case kRightRelease: {
            rightDragging = false;
            const bool click = rightPressed;
            rightPressed = false;
            return click;
        }
        default:
            return false;
    }
}

void CameraController::LeftDragStep(std::int32_t x, std::int32_t y) {
    // The offset is taken from the press point, not from the last event, so a pointer held 190
    // pixels away keeps asking for half speed.
    Pan(DragRate(y - pressY, 15, 350.0f), DragRate(x - pressX, 15, 350.0f), false);
}

void CameraController::RightDragStep(std::int32_t x, std::int32_t y) {
    // Up pitches up; moving right turns right.
    Pitch(0.04f * DragRate(y - pressY, 20, 400.0f));
    // Positive rates turn left, hence the minus sign.
    Turn(-1.5f * DragRate(x - pressX, 15, 400.0f));
}

// A result above 0 also proves that gEnvironment exists, which is why Pan can read the clock
// unchecked after testing it.
std::uint32_t CameraController::StepMs() {
    // The real frame time, not the game clock's step: the game clock stands
    // in every orders phase and while paused, and the camera must still move.
    return gEnvironment != nullptr ? std::min(gEnvironment->FrameDelta(), kLongestStepMs) : 0;
}

// Combines the two rates into one heading and one distance, so a diagonal is a single move. The
// key ramp comes first, then the height scaling.
void CameraController::Pan(float forward, float sideways, bool fromKeys) {
    Camera* camera = ActiveBattleCamera();
    const std::uint32_t ms = StepMs();
    if (camera == nullptr || ms == 0 || (forward == 0.0f && sideways == 0.0f)) return;
    if (fromKeys) {
        const std::uint32_t now = gEnvironment->RealTime();
        if (now - lastKeyPan_ > kPanGapMs) holdStart_ = now;
        lastKeyPan_ = now;
        // Halfway through the ramp a full rate of 1 becomes 0.05 + 0.5 * 0.95 = 0.525.
        if (now - holdStart_ < kRampMs) {
            const float r = std::clamp(static_cast<float>(now - holdStart_) / kRampMs, 0.0f, 1.0f);
            auto ramp = [r](float v) {
                // Rates already at or below the starting speed pass unchanged; ramping them would
                // speed them up.
                if (std::fabs(v) <= kRampStart) return v;
                const float s = v > 0.0f ? kRampStart : -kRampStart;
                return s + r * (v - s);
            };
            forward = ramp(forward);
            sideways = ramp(sideways);
        }
    }
    forward *= 1.2f;
    sideways *= 0.4f;
    // Reaches 1 at 1000 above ground, where forward pans are 4 times and sideways pans 6 times as
    // fast as at ground level.
    const float k = std::clamp(HeightAboveGround(*camera) / 1000.0f, 0.0f, 1.0f);
    const float l = (1.0f + 3.0f * k) * forward;
    // Sideways is positive to the right but angles grow to the left, so the sign flips.
    const float m = -(1.0f + 5.0f * k) * sideways;
    float a = l == 0.0f && m == 0.0f ? 0.0f : std::atan2(m, l);
    if (a < 0.0f) a += kTwoPi;
    // The camera is turned to the heading, moved, then turned back by the same angle, so its view
    // direction is kept. At ground level a full forward rate over 16 ms moves 1.2 * 16 * 0.1 =
    // 1.92.
    camera->Turn(a);
    camera->MoveForward(std::sqrt(l * l + m * m) * static_cast<float>(ms) * 0.1f, true);
    camera->Turn(-a);
    gBattle->followedUnit = nullptr;
}

void CameraController::Turn(float rate) {
    Camera* camera = ActiveBattleCamera();
    const std::uint32_t ms = StepMs();
    if (camera == nullptr || ms == 0) return;
    // In radians: a full rate turns 1.4 a second at zoom 1 and 0.14 at zoom 10, so the picture
    // does not race by when zoomed in.
    camera->Turn(rate * 0.0014f * static_cast<float>(ms) / CameraSpeedFactor());
    gBattle->turnWithFollowedUnit = false;
}

void CameraController::Pitch(float rate) {
    Camera* camera = ActiveBattleCamera();
    const std::uint32_t ms = StepMs();
    if (camera == nullptr || ms == 0 || !camera->IsPerspective()) return;
    const float e = camera->direction.Elevation();
    float v = 0.0f;
    // The speed follows the elevation in three cubic pieces, split at 5 degrees down and at the
    // horizon. It is about 1 at both joins, about 4.6 at 45 degrees down and about 5 straight
    // down, so pitching is finest near the horizon.
    if (e <= -0.0872665f) {
        v = 0.025f - 12.08f * e - 10.1f * e * e - 2.819f * e * e * e;
    } else if (e <= 0.0f) {
        v = 1.0f + 17.28f * e + 418.3f * e * e + 2524.0f * e * e * e;
    } else {
        v = 0.9633f + 7.706f * e - 6.793f * e * e + 1.987f * e * e * e;
    }
    gBattle->PitchCamera(rate * v * 0.015f * static_cast<float>(ms) / CameraSpeedFactor());
}

// The step grows with the height: at 100 above ground it is 21.2 times rate times ms. That keeps
// low flight fine and high flight quick.
void CameraController::Climb(float rate) {
    Camera* camera = ActiveBattleCamera();
    const std::uint32_t ms = StepMs();
    if (camera == nullptr || ms == 0) return;
    const float h = HeightAboveGround(*camera);
    const float raised =
        std::clamp(h + rate * static_cast<float>(ms) * (0.21f * h + 0.2f), kLowestCamera, kHighestCamera);
    // Already at a height limit, or no movement asked for: followDistance must then stay as it is.
    if (raised == h) return;
    if (camera->terrain != nullptr) {
        camera->SetHeightAboveGround(raised);
    } else {
        camera->MoveBy(0.0f, 0.0f, raised - h);
    }
    gBattle->followDistance = -1.0f;
}

void CameraController::ClimbKeepingAim(float rate) {
    Camera* camera = ActiveBattleCamera();
    if (camera == nullptr || StepMs() == 0 || !camera->IsPerspective()) return;
    const float ground = gBattle->GroundHeightUnder(camera->eye.x, camera->eye.y);
    bool aimed = false;
    Vector3 aim;
    const Vector3 d = camera->direction.Normalized();
    if (d.z < 0.0f) {
        // Meets the level plane at the ground height under the camera, not the terrain along the
        // view. The test above rules out a division by zero.
        const float t = (ground - camera->eye.z) / d.z;
        aim = camera->eye + d * t;
        aimed = true;
    } else if (camera->direction.Elevation() <= 0.0174533f) {
        Vector3 flat(d.x, d.y, 0.0f);
        if (flat.LengthSquared() > 0.0f) {
            flat.Normalize();
            aim = camera->eye + flat * 2000.0f;
            aim.z = ground;
            aimed = true;
        }
    }
    Climb(rate);
    if (aimed) camera->LookAt(aim, nullptr);
}

void CameraController::ZoomStep(bool zoomIn) {
    Camera* camera = ActiveBattleCamera();
    const std::uint32_t ms = StepMs();
    if (camera == nullptr || ms == 0) return;
    const float z = CameraSpeedFactor();
    const float s = zoomIn ? 0.001f : -0.001f;
    // The zoom's 2/7 power changes evenly with time, by 0.001 a ms, so going from 1 to 20 takes
    // about 1.35 seconds. The floor at 0 matters because a negative base with exponent 3.5 gives
    // NaN.
    const float next = std::pow(std::max(std::pow(z, 2.0f / 7.0f) + static_cast<float>(ms) * s, 0.0f), 3.5f);
    gBattle->SetZoom(z, std::clamp(next, kLeastZoom, kMostZoom));
}

void CameraController::ToggleWideView() {
    Camera* camera = ActiveBattleCamera();
    if (camera == nullptr) return;
    const float z = CameraSpeedFactor();
    // ZoomStep never goes below 1, so a zoom under 0.99 is taken as the wide view. From zoom 4 the
    // first call stores 4 and goes to 2/3, the second returns to 4.
    if (z < 0.99f) {
        gBattle->SetZoom(z, rememberedZoom);
    } else {
        rememberedZoom = z;
        gBattle->SetZoom(z, kWideZoom);
    }
}

void CameraController::GoToPreset(std::int32_t index) {
    Camera* camera = ActiveBattleCamera();
    if (camera == nullptr || index < 0 || index > 8 || gEnvironment == nullptr) return;
    const std::uint32_t now = gEnvironment->RealTime();
    // An ignored repeat does not refresh presetTime_, so a held digit applies its preset again
    // about once a second. Another digit acts at once.
    if (index == lastPreset_ && now - presetTime_ < kPresetRepeatMs) return;
    lastPreset_ = index;
    presetTime_ = now;
    const Preset& preset = kPresets[index];
    const float height = kLowestCamera + (kHighestCamera - kLowestCamera) * preset.heightFraction;
    if (camera->terrain != nullptr) {
        camera->SetHeightAboveGround(height);
    } else {
        camera->MoveBy(0.0f, 0.0f, height - HeightAboveGround(*camera));
    }
    // PitchCamera takes a change, not a target: from 5 degrees down, a preset of 15 down asks for
    // -10 degrees.
    gBattle->PitchCamera(-preset.degreesDown * kPi / 180.0f - camera->direction.Elevation());
    gBattle->followDistance = -1.0f;
}

// Answers true for a recognised key even when the movement itself did nothing, for instance in a
// frame of 0 ms.
bool CameraController::KeyDown(std::int32_t key, bool repeat, bool* mayRepeat) {
    if (mayRepeat != nullptr) *mayRepeat = true;
    if (gBattle == nullptr || key == 0) return false;
    std::int32_t lines[kCameraKeyLines];
    for (int i = 0; i < kCameraKeyLines; ++i) lines[i] = CameraKey(i);
    auto is = [&](int line) { return lines[line] != 0 && key == lines[line]; };
    // Diagonals: one key of a pair while the other is held.
    struct Diagonal {
        int a;
        int b;
        float forward;
        float sideways;
    };
    constexpr Diagonal kDiagonals[4] = {{0, 1, 1, -1}, {0, 2, 1, 1}, {3, 1, -1, -1}, {3, 2, -1, 1}};
    for (const Diagonal& d : kDiagonals) {
        if ((is(d.a) && Held(lines[d.b])) || (is(d.b) && Held(lines[d.a]))) {
            Pan(d.forward, d.sideways, true);
            return true;
        }
    }
    if (is(0)) return Pan(1, 0, true), true;
    if (is(3)) return Pan(-1, 0, true), true;
    if (is(1)) return Pan(0, -1, true), true;
    if (is(2)) return Pan(0, 1, true), true;
    if (is(4)) return Turn(1.0f), true;
    if (key == kLeftArrow) return Turn(0.6f), true;
    if (is(5)) return Turn(-1.0f), true;
    if (key == kRightArrow) return Turn(-0.6f), true;
    if (is(6)) {
        if (mayRepeat != nullptr) *mayRepeat = false;
        // Without this test a held key would flip the view at every repeat.
        if (!repeat && gBattle->camera != nullptr) {
            gBattle->camera->Turn(kPi);
            gBattle->followedUnit = nullptr;
        }
        return true;
    }
    if (is(7)) return ClimbKeepingAim(0.03f), true;
    if (is(8)) return ClimbKeepingAim(-0.03f), true;
    if (key == kUpArrow) return Pitch(0.025f), true;
    if (key == kDownArrow) return Pitch(-0.025f), true;
    if (is(9)) return ZoomStep(false), true;
    if (is(10)) return ZoomStep(true), true;
    if (is(11)) {
        if (mayRepeat != nullptr) *mayRepeat = false;
        if (!repeat) ToggleWideView();
        return true;
    }
    // Tested last, so a digit assigned in the camera key lines keeps that meaning instead of
    // selecting a preset.
    if (key >= '1' && key <= '9') return GoToPreset(key - '1'), true;
    return false;
}

void CameraController::ScreenEdge(std::int32_t edge, std::int32_t position) {
    if (Dragging() || gEnvironment == nullptr) return;
    // At least 1, so the divisions below stay defined. On a screen 768 high, the side edges turn
    // from position 576 up.
    const float height = static_cast<float>(std::max(gEnvironment->ScreenHeight(), 1));
    const float width = static_cast<float>(std::max(gEnvironment->ScreenWidth(), 1));
    switch (edge) {
        case 0:
            if (position / height >= 0.75f) {
                Turn(1.0f);
            } else {
                Pan(0, -1, false);
            }
            break;
        case 2:
            if (position / height >= 0.75f) {
                Turn(-1.0f);
            } else {
                Pan(0, 1, false);
            }
            break;
        case 1:
            // The outer fifths of the top edge turn towards their side; the middle slides forward.
            if (position / width <= 0.2f) {
                Turn(1.0f);
            } else if (position / width >= 0.8f) {
                Turn(-1.0f);
            } else {
                Pan(1, 0, false);
            }
            break;
        default:
            Pan(-1, 0, false);
            break;
    }
}

void CameraController::WheelZoom(std::int32_t delta) {
    const std::uint32_t ms = StepMs();
    if (ms == 0 || gEnvironment == nullptr) return;
    // Dividing by the frame time cancels the factor ms in the movements, so a notch has the same
    // effect at any frame rate. At 100 above ground, a delta of 120 sinks the camera by 21.2 and
    // -120 raises it by 21.2.
    const float r = static_cast<float>(delta) / -120.0f / static_cast<float>(ms);
    if (gEnvironment->Shift()) {
        ClimbKeepingAim(r);
    } else if (gEnvironment->Ctrl()) {
        Pitch(r);
    } else {
        Climb(r);
    }
}
