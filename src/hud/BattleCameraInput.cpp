// The battle's pointer input that goes to the camera controller.
#include "battle/Battle.h"
#include "gfx/Camera.h"
#include "hud/CameraController.h"

void Battle::MouseWheel(std::int32_t delta) {
    if (camera == nullptr || !camera->IsPerspective() || gCameraController == nullptr) return;
    gCameraController->WheelZoom(delta);
}

void Battle::OnScreenEdge(std::int32_t edge, std::int32_t amount) {
    if (gCameraController != nullptr) gCameraController->ScreenEdge(edge, amount);
}
