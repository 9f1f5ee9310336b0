// What the battle's set-up asks of the scene: the sky from the mission, the
// cameras' bounds, their first placement at the sides' start views and
// their hold on the ground, and the wind field.
#include <algorithm>
#include <memory>
#include <new>
#include <numbers>

#include "app/AppController.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "gfx/AxisBox.h"
#include "hud/GameView.h"
#include "map/BattleMap.h"
#include "map/CloudShadowTexture.h"
#include "os/OsGl.h"
#include "platform/Random.h"
#include "scene/Sky.h"
#include "turns/MissionParameters.h"

namespace {

constexpr float kBoundsMargin = 150.0f;
constexpr float kLowestEye = 1.7f;
constexpr float kHighestEye = 2000.0f;
constexpr float kFollowSampleRadius = 5.0f;
constexpr float kBoundsHeadroom = 9999.0f;
constexpr float kMainFieldOfView = 38.0f;
constexpr float kOverviewEyeHeight = 2000.0f;
constexpr float kOverviewNear = 20.0f;
constexpr float kOverviewFar = 3000.0f;

// The sky's shape around the map.
constexpr float kSkyMargin = 800.0f;
constexpr float kSkyBaseLevel = 0.0f;
constexpr float kSkyEyeHeight = 10.0f;
constexpr float kSkyLowLayerRatio = 0.5f;
// The clouds: drift minutes and repeats of each layer.
constexpr float kOvercastDrift = 250.0f;
constexpr float kOvercastRepeats = 7.0f;
constexpr float kHighCloudDrift = 500.0f;
constexpr float kLowCloudDrift = 200.0f;
constexpr float kLowCloudRepeats = 10.0f;
// The cloud shadows' speed, and the spread of their direction about the
// wind's (plus or minus 10 degrees).
constexpr float kCloudShadowSpeed = 14.0f;
constexpr float kCloudShadowSpread = 0.349066f;
constexpr float kHorizonVerticalScale = 0.52f;
constexpr float kWindDirectionStep = std::numbers::pi_v<float> / 4.0f;

// The texture-reduction column the controller applies while set (0 none,
// 1 the default).
void SetTextureReduction(std::int32_t mode) {
    if (gAppController != nullptr) gAppController->textureReductionMode = mode;
}

void PlaceFreeCamera(Camera& camera, const Vector3& eye, const Vector3& direction) {
    camera.FollowTerrain(nullptr, 1.0f, 0.0f);
    camera.SetEye(eye);
    camera.SetDirection(direction, nullptr);
}

}  // namespace

float Battle::SkyCloudAngle(std::int32_t windDirection) {
    return static_cast<float>(((windDirection % 8 + 8 + 4) % 8)) * kWindDirectionStep;
}

std::string Battle::SkyHorizonName(bool overcast, std::int32_t hazeLevel) {
    std::string name = "mountains";
    if (overcast) return name;
    if (hazeLevel == 1) name += " haze";
    if (hazeLevel == 2) name += " thick haze";
    return name;
}

void Battle::CreateSky() {
    sky.reset();
    // 1. The clouds drift away from where the wind comes from.
    const float w = SkyCloudAngle(gMissionParameters.windDirection);
    // 2, 3. The map's box and the weather.
    AxisBox box{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    if (map != nullptr) map->BoundingBox(box, false, 0.0f);
    std::int32_t haze = 0;
    const float cover = gMissionParameters.CloudCover(&haze);
    // 4. The dome and the clouds load at full size.
    SetTextureReduction(0);
    // 5. The sky of the mission's date, hour and place.
    const RegionRow& region = kRegionRows[std::clamp(gMissionParameters.region, 0, kRegionCount - 1)];
    const float extent = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    sky.reset(new (std::nothrow) Sky(gMissionParameters.year, gMissionParameters.month + 1, gMissionParameters.day,
                                     static_cast<float>(gMissionParameters.startTime) / 60.0f, region.latitude, haze,
                                     map, extent, kSkyMargin, kSkyBaseLevel, kSkyEyeHeight, kSkyLowLayerRatio,
                                     skyOutput));
    if (sky == nullptr) {
        SetTextureReduction(1);
        return;
    }
    // 6. The clouds.
    const bool overcast = cover == 1.0f;
    if (overcast) {
        sky->SetLowClouds("overcast clouds", kOvercastDrift, w, kOvercastRepeats);
    } else if (haze != 2) {
        sky->SetHighClouds("alpha clouds", kHighCloudDrift, w);
        if (haze == 0) {
            sky->SetLowClouds("alpha clouds2", kLowCloudDrift, w, kLowCloudRepeats);
            if (map != nullptr && map->cloudShadow != nullptr) {
                CloudShadowTexture& shadow = *map->cloudShadow;
                shadow.Update();
                shadow.SetSpeed(kCloudShadowSpeed);
                const float u = RandomUniform();
                shadow.SetDirection(w + (u * kCloudShadowSpread - kCloudShadowSpread * 0.5f));
            }
        }
    }
    // 7. The horizon and 8. the ground may load reduced.
    SetTextureReduction(1);
    sky->SetHorizonTextures(SkyHorizonName(overcast, haze), kHorizonVerticalScale);
    sky->SetGroundTexture("ground dirt");
}

float Battle::DaylightLevel() const { return sky != nullptr ? sky->LightLevel() : daylightLevel; }

void Battle::KeepCameraAboveGround(Camera& held) {
    if (map == nullptr) return;
    Vector3 ground = held.eye;
    map->PlaceOnGround(ground);
    const float clearance = std::clamp(held.eye.z - ground.z, kLowestEye, kHighestEye);
    held.FollowTerrain(map, clearance, kFollowSampleRadius);
}

void Battle::KeepCamerasAboveGround() {
    KeepCameraAboveGround(mainCamera1);
    KeepCameraAboveGround(mainCamera2);
}

void Battle::PlaceMainCamera(const Vector3& eye, const Vector3& direction) {
    PlaceFreeCamera(mainCamera1, eye, direction);
    KeepCamerasAboveGround();
}

void Battle::PlaceCameras(const Vector3& eye1, const Vector3& direction1, const Vector3& eye2,
                          const Vector3& direction2) {
    PlaceFreeCamera(mainCamera2, eye2, direction2);
    PlaceMainCamera(eye1, direction1);
}

void Battle::SetUpCameraBounds() {
    if (map == nullptr) return;
    AxisBox box{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    map->BoundingBox(box, false, kBoundsHeadroom);
    mainCamera1.SetBounds(false, -kBoundsMargin, box.xmax - box.xmin + kBoundsMargin, -kBoundsMargin,
                          box.ymax - box.ymin + kBoundsMargin, kLowestEye, box.zmax - box.zmin);
    if (overviewCamera1.nearDistance != kOverviewNear || overviewCamera1.farDistance != kOverviewFar) {
        overviewCamera1.nearDistance = kOverviewNear;
        overviewCamera1.farDistance = kOverviewFar;
        overviewCamera1.frustumValid = false;
    }
    KeepCamerasAboveGround();
    // The projection needs the GL context (none in tests of the battle
    // alone).
    if (OsGlCurrentContext() != nullptr) mainCamera1.ApplyProjection(false);
}

void Battle::InitCameras() {
    BattleHost* host = GetBattleHost();
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    // Any side but 0 and 1 puts both cameras at side 1's start view.
    const StartView& first = startViews[localSide == 0 ? 0 : 1];
    const StartView& second = startViews[localSide == 1 ? 0 : 1];
    PlaceCameras(first.eye, first.direction, second.eye, second.direction);
    mainCamera1.SetFieldOfView(kMainFieldOfView);
    mainCamera2.SetFieldOfView(kMainFieldOfView);
    if (map != nullptr) {
        overviewCamera1.SetEye(map->width * 0.5f, map->height * 0.5f, kOverviewEyeHeight);
        overviewCamera1.SetDirectionAndUp(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f);
        if (gameView != nullptr) {
            overviewCamera1.FitExtents(map->width, map->height, true, static_cast<float>(gameView->Width()),
                                       static_cast<float>(gameView->Height()));
        }
    }
    overviewCamera2 = overviewCamera1;
}

void Battle::InitWindField(float direction, float speed) { wind.Init(direction, speed); }
