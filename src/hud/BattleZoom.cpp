// The zoom step of the battle's camera: the field of view changes by the
// ratio of the two zooms, and the HUD shows the new zoom instead of the
// view's elevation for two seconds.
#include "battle/Battle.h"
#include "gfx/Camera.h"

namespace {

// How long the zoom readout stays after a step (real ms).
constexpr std::int32_t kZoomReadoutMs = 2000;

}  // namespace

void Battle::SetZoom(float oldZoom, float newZoom) {
    if (camera == nullptr || !(oldZoom > 0.0f) || !(newZoom > 0.0f)) return;
    camera->SetFieldOfView(camera->verticalFov * oldZoom / newZoom);
    zoomReadout.Start(kZoomReadoutMs);
    elevationReadout.EndNow();
}
