#pragma once
// The battle camera's control by keys, the mouse wheel and the screen edges,
// and the drag state that buttons and popups clear. One static instance,
// reached through gCameraController once the application has set it; it acts
// on gBattle's active camera and does nothing without a battle.
//
// Every movement is scaled by the real frame time (held to 111 ms, so that
// the camera moves while the game clock stands; nothing in a frame of 0 ms)
// and turns are divided by the zoom (38 degrees over the
// field of view).
//
// The game view offers it every pointer event first. A press becomes a drag
// once the pointer has moved more than a pixel and the button has been held
// over 175 ms: a left drag slides the camera, faster the farther the pointer
// is from where it was pressed; a right drag pitches and turns it. A shifted
// left press with no command pending starts the box selection at once
// instead. A press released before it became a drag is a click.
#include <cstdint>

class CameraController {
public:
    static constexpr std::uint32_t kLongestStepMs = 111;

    // Presses on buttons end the drags of gCameraController from then on.
    CameraController();
    // The static instance.
    static CameraController& Instance();

    // Ends every drag (a popup opened, an image button was pressed).
    void ClearDrags();

    // A camera key (the first characters of the twelve "camera keys" lines,
    // upper-cased, the arrows 28 to 31 and the digits 1 to 9): moves the
    // camera and answers true; mayRepeat is cleared for the half-turn and
    // wide-view keys. Moving keys stop the camera following a unit.
    bool KeyDown(std::int32_t key, bool repeat, bool* mayRepeat);
    // The cursor at a screen edge (0 left, 1 top, 2 right, else bottom) at
    // position along it: turns near the upper side corners, else slides.
    void ScreenEdge(std::int32_t edge, std::int32_t position);
    // The wheel (120 a notch): climbs or sinks; with shift keeping the aim
    // point, with ctrl pitching.
    void WheelZoom(std::int32_t delta);

    // ---- the motion primitives ----
    // Slides over the ground: forward and sideways (right positive), faster
    // high above the ground; key slides ramp up over their first second.
    void Pan(float forward, float sideways, bool fromKeys);
    void Turn(float rate);
    void Pitch(float rate);
    void Climb(float rate);
    void ClimbKeepingAim(float rate);
    void ZoomStep(bool zoomIn);
    void ToggleWideView();
    void GoToPreset(std::int32_t index);

    // A pointer event of the game view (2 left press, 4 left release, 5 right
    // press, 6 right release, others moves; screen pixels). True only for a
    // right release that ends a press that never became a drag: a right
    // click for the caller.
    bool MouseEvent(std::int32_t code, std::int32_t x, std::int32_t y);
    bool Dragging() const { return leftDragging || rightDragging; }

    // ---- the drag state (ClearDrags clears the first four) ----
    bool leftPressed = false;
    bool rightPressed = false;
    bool leftDragging = false;
    bool rightDragging = false;
    // The pointer left the one-pixel dead zone since the press.
    bool moved = false;
    // The last left release ended a press that never became a drag.
    bool leftClick = false;
    std::int32_t pressX = 0;
    std::int32_t pressY = 0;
    std::uint32_t pressTime = 0;
    // The zoom to return to when leaving the wide view.
    float rememberedZoom = 1.0f;

private:
    void LeftDragStep(std::int32_t x, std::int32_t y);
    void RightDragStep(std::int32_t x, std::int32_t y);
    // The real frame delta held to kLongestStepMs (0 moves nothing).
    static std::uint32_t StepMs();

    std::uint32_t lastKeyPan_ = 0;
    std::uint32_t holdStart_ = 0;
    std::int32_t lastPreset_ = -1;
    std::uint32_t presetTime_ = 0;
};

// Set by the application's construction to the static instance.
extern CameraController* gCameraController;
