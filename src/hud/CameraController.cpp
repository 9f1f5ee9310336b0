#include "hud/CameraController.h"

#include "app/ui/WidgetHooks.h"

CameraController* gCameraController = nullptr;

namespace {

void ClearCameraDrags() {
    if (gCameraController != nullptr) gCameraController->ClearDrags();
}

}  // namespace

CameraController::CameraController() { gButtonPressHook = ClearCameraDrags; }

CameraController& CameraController::Instance() {
    static CameraController instance;
    return instance;
}

void CameraController::ClearDrags() {
    for (bool& drag : dragging) drag = false;
}
