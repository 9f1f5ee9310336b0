#pragma once
// The battle camera's pointer control: drags with the mouse buttons, wheel
// zoom, edge scrolling and the start of box selection. One static instance,
// reached through gCameraController once the application has set it.
//
// So far it holds the drag state that buttons and popups clear; the pointer
// handling joins with the in-battle interface.

class CameraController {
public:
    // Presses on buttons end the drags of gCameraController from then on.
    CameraController();
    // The static instance.
    static CameraController& Instance();

    // Ends every drag (a popup opened, an image button was pressed).
    void ClearDrags();

    // Left, right, both-button and box drags.
    bool dragging[4] = {false, false, false, false};
};

// Set by the application's construction to the static instance.
extern CameraController* gCameraController;
