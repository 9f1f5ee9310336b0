// The battle's own camera operations: pitching within limits that depend on
// the height above the ground, turning and moving toward a point, the near
// plane's per-point limit, and the level of detail of a drawn object.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "map/BattleMap.h"

namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
// Lowest elevations of the view: high above the ground, between 10 and
// 100 m (degrees, by height) and near the ground; the highest everywhere.
constexpr float kLowestHigh = -1.5533430f;
constexpr float kLowestNear = -0.7853982f;
constexpr float kHighest = 1.4835298f;
constexpr float kHighAbove = 100.0f;
constexpr float kNearAbove = 10.0f;
// While the view points upward the elevation readout stays this long (ms).
constexpr std::int32_t kUpwardReadoutMs = 1500;

}  // namespace

float Battle::GroundHeightUnder(float x, float y) const { return map != nullptr ? map->HeightAt(x, y) : 0.0f; }

Preferences& Battle::PlayerPreferences() {
    BattleHost* host = GetBattleHost();
    Preferences* preferences = host != nullptr ? host->PlayerPreferences() : nullptr;
    return preferences != nullptr ? *preferences : viewSettings;
}

void Battle::PitchCamera(float angle) {
    if (camera == nullptr) return;
    const float h = camera->eye.z - GroundHeightUnder(camera->eye.x, camera->eye.y);
    float lowest = kLowestNear;
    if (h > kHighAbove) {
        lowest = kLowestHigh;
    } else if (h > kNearAbove) {
        lowest = -(0.4889f * h + 40.11f) * kRadiansPerDegree;
    }
    camera->PitchWithin(angle, lowest, kHighest);
    camera->LevelUp();
    if (camera->direction.Elevation() > 0.0f) {
        elevationReadout.Start(kUpwardReadoutMs);
        zoomReadout.EndNow();
    }
}

void Battle::TurnCameraToward(const Vector3& point, float standoff) {
    if (camera == nullptr || !camera->IsPerspective()) return;
    const float dx = point.x - camera->eye.x;
    const float dy = point.y - camera->eye.y;
    float heading = dx == 0.0f && dy == 0.0f ? 0.0f : std::atan2(dy, dx);
    if (heading < 0.0f) heading += kTwoPi;
    if (heading >= kTwoPi) heading = 0.0f;
    camera->SetHeading(heading);
    const float d = (point - camera->eye).Length();
    const float move = d - standoff > d * 0.5f ? d - standoff : d * 0.5f;
    camera->MoveForward(move, true);
    followedUnit = nullptr;
}

void NearLimitForPoint(const Camera& camera, const Vector3& point, float limit, float& nearest) {
    const float a = camera.direction.AngleTo(point - camera.eye);
    const float f = a / kPi + 1.0f;
    nearest = std::min(nearest, limit * f * f * f * f);
}

std::int32_t Battle::LodLevel(std::int32_t count, const float* thresholds, const Vector3& position,
                              bool coarserWhilePickingOrShadows, bool neverFinest, float minimumFactor,
                              float* outDistance) {
    const Vector3 eye = camera != nullptr ? camera->eye : Vector3(0.0f, 0.0f, 0.0f);
    const float factor = std::max(detailScale, minimumFactor);
    const float g = (position - eye).Length() * detailFactor / factor;
    std::int32_t level = count;
    for (std::int32_t i = 0; i < count; ++i) {
        if (g <= thresholds[i]) {
            level = i;
            break;
        }
    }
    if (level < count && coarserWhilePickingOrShadows && (gPicking || gShadowPassMode == 1)) {
        level = level == 0 && count >= 2 ? 2 : level + 1;
    }
    if (outDistance != nullptr) *outDistance = g;
    if (neverFinest && level == 0 && PlayerPreferences().qualityLevel <= 1) level = 1;
    return level;
}
