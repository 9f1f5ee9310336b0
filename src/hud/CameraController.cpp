#include "hud/CameraController.h"

CameraController* gCameraController = nullptr;

CameraController& CameraController::Instance() {
    static CameraController instance;
    return instance;
}

void CameraController::ClearDrags() {
    for (bool& drag : dragging) drag = false;
}
