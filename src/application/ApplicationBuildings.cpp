// What the application does with a building picked in the 3D view.
#include "application/Application.h"
#include "battle/Battle.h"
#include "gfx/Camera.h"
#include "map/Building.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"

namespace {

constexpr int kPreviewStage = 2;

}  // namespace

void Application::OnBuildingClicked(Building& building) {
    if (gBattle == nullptr || gBattle->PhaseStage() != kPreviewStage || commandMode != 0 || gEnvironment == nullptr) {
        return;
    }
    const Vector3 point = lastPick.hitPoint;
    const bool shift = gEnvironment->Shift();
    const bool ctrl = gEnvironment->Ctrl();
    const bool alt = gEnvironment->Alt();
    if (ctrl && shift) {
        building.CycleBalconyAt(point);
    } else if (ctrl) {
        const Camera* camera = WorldObject::ActiveCamera();
        building.CycleWallLayoutAt(point, alt, camera != nullptr ? &camera->eye : nullptr);
    } else if (shift) {
        building.CycleFacadeStyle();
    } else if (alt) {
        building.CycleVariant();
    }
}
