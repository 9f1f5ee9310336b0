// What the battle's set-up asks of the scene: the sky, the cameras' bounds
// and first placement, and the wind field. The sky is not built yet, so a
// battle has none (its daylight reads 1).
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "gfx/AxisBox.h"
#include "map/BattleMap.h"

namespace {

constexpr float kBoundsMargin = 150.0f;
constexpr float kLowestEye = 1.7f;
constexpr float kBoundsHeadroom = 9999.0f;
constexpr float kMainFieldOfView = 38.0f;
constexpr float kOverviewEyeHeight = 2000.0f;
constexpr float kOverviewNear = 20.0f;
constexpr float kOverviewFar = 3000.0f;

void PlaceCamera(Camera& camera, const Battle::StartView& view) {
    camera.FollowTerrain(nullptr, 1.0f, 0.0f);
    camera.SetEye(view.eye);
    camera.SetDirection(view.direction, nullptr);
}

}  // namespace

void Battle::CreateSky() {}

void Battle::SetUpCameraBounds() {
    if (map == nullptr) return;
    AxisBox box;
    box.xmin = box.ymin = box.zmin = 0.0f;
    box.xmax = box.ymax = box.zmax = 0.0f;
    map->BoundingBox(box, false, kBoundsHeadroom);
    mainCamera1.SetBounds(false, -kBoundsMargin, box.xmax - box.xmin + kBoundsMargin, -kBoundsMargin,
                          box.ymax - box.ymin + kBoundsMargin, kLowestEye, box.zmax - box.zmin);
    if (overviewCamera1.nearDistance != kOverviewNear || overviewCamera1.farDistance != kOverviewFar) {
        overviewCamera1.nearDistance = kOverviewNear;
        overviewCamera1.farDistance = kOverviewFar;
        overviewCamera1.frustumValid = false;
    }
}

void Battle::InitCameras() {
    BattleHost* host = GetBattleHost();
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    PlaceCamera(mainCamera2, startViews[localSide == 1 ? 0 : 1]);
    PlaceCamera(mainCamera1, startViews[localSide == 0 ? 0 : 1]);
    mainCamera1.SetFieldOfView(kMainFieldOfView);
    mainCamera2.SetFieldOfView(kMainFieldOfView);
    if (map != nullptr) {
        overviewCamera1.SetEye(map->width * 0.5f, map->height * 0.5f, kOverviewEyeHeight);
        overviewCamera1.SetDirectionAndUp(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f);
    }
}

void Battle::InitWindField(float direction, float speed) { wind.Init(direction, speed); }
