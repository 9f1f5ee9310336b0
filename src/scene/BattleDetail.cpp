// The battle's adaptive detail: one detail factor pulled every frame toward
// what the measured frame rate allows for the player's speed-versus-quality
// setting, and what follows from it (the view range, the level-of-detail
// distance scale, the terrain's draw scale and detail, the shadow range).
// Defined here, since it reads the game view's width.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "gfx/LightSet.h"
#include "gfx/ShadowRenderer.h"
#include "hud/GameView.h"
#include "hud/SpeedQualityLevels.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "scene/ViewRange.h"

namespace {

constexpr float kLeastDetail = 0.05f;
constexpr float kMostDetail = 5.0f;
constexpr float kFastestTarget = 60.0f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kShadowViewAngle = 38.0f;

}  // namespace

// Cell counts become an area in millions of cells. Below 0.75 the base passes through; above it
// the factor decays, nearly joining at the threshold (1.16 * exp(-0.15) is about 0.998). A 1000 x
// 1000 map gives about 0.95, and 0.65 is the floor.
float MapSizedBaseFactor(float base, std::int32_t cellsX, std::int32_t cellsY) {
    const float area = static_cast<float>(cellsX) * static_cast<float>(cellsY) * 1e-6f;
    return area >= 0.75f ? base * std::max(0.65f, 1.16f * std::exp(-0.2f * area)) : base;
}

void Battle::AdaptDetail() {
    if (gEnvironment == nullptr) return;
    const float fShort = gEnvironment->FrameRateOverFrames(4);
    const float fLong = gEnvironment->FrameRateOverTime(10000);
    const float fLow = std::min(fShort, fLong);
    frameRate = fShort;
    // A rate of zero keeps the previous frame time instead of dividing by it.
    if (fShort > 0.0f) frameTimeMs = 1000.0f / fShort;
    const std::int32_t setting = std::clamp(PlayerPreferences().qualityLevel, 0, kSpeedQualityLevelCount - 1);
    const SpeedQualityLevel& row = kSpeedQualityLevels[setting];

    const float g = map != nullptr ? MapSizedBaseFactor(row.baseFactor, map->blocksX * Terrain::kCellsPerBlock,
                                                        map->blocksY * Terrain::kCellsPerBlock)
                                   : row.baseFactor;
    float d = detailScale;
    // Each goal is the geometric mean of the present detail and the detail the measured rate would
    // support, so d settles where d = g * rate / target.
    float c1 = std::sqrt(g * d * fShort / row.targetFrameRate);
    float c2 = std::sqrt(g * d * fLong / row.targetFrameRate);
    // Within 15 % of the target rate neither goal may fall below the present detail.
    if (fShort >= 0.85f * row.targetFrameRate) {
        c1 = std::max(c1, d);
        c2 = std::max(c2, d);
    }
    // A drop follows the four-frame rate at once; otherwise the ten-second rate decides, so a
    // brief fast spell does not raise detail.
    const float goal = d > c1 ? c1 : c2;
    // With both rates above 60, detail grows at least 0.5 % a frame up to the cap, even when the
    // branches below leave it alone.
    const float floor = fLow > kFastestTarget ? d * 1.005f : kLeastDetail;
    // Goals between d / 1.4 and 1.5 * d change nothing, which keeps detail from oscillating.
    if (fLow >= row.targetFrameRate && d >= goal) {
        // Fast enough and fine enough.
    } else if (goal > 1.5f * d) {
        d += (goal - d) * 0.025f;
    } else if (goal < d / 1.4f) {
        // A full jump at 10 frames a second or less, 2.5 % at 40 or more.
        const float w = std::clamp((fShort - 10.0f) / 30.0f, 0.0f, 1.0f);
        d += (1.0f - 0.975f * w) * (goal - d);
    }
    d = std::min(std::max(d, floor), kMostDetail);
    detailScale = d;

    gViewRange = row.viewRange;
    // Cubic falloff, continuous at 0.5: a detail of 0.25 leaves an eighth of the range.
    if (d < 0.5f) gViewRange *= std::pow(d / 0.5f, 3.0f);

    const float viewWidth = gameView != nullptr && gameView->Width() > 0
                                ? static_cast<float>(gameView->Width())
                                : static_cast<float>(gEnvironment->ScreenWidth());
    const float fov = camera != nullptr ? camera->verticalFov : 22.5f;
    if (viewWidth > 0.0f) detailFactor = fov * 1152.0f / (viewWidth * 38.0f);
    // The two curves meet at 0.6, both near 1.86 * detailFactor, so crossing it causes no visible
    // jump.
    const float terrainScale = d >= 0.6f ? std::exp(-2.8f * d) * detailFactor * 10.0f
                                         : std::exp(-4.0f * d) * detailFactor * 20.54f;
    terrainDetailFactor = std::max(terrainScale, 0.667f);
    if (map != nullptr) {
        const float detail = d >= 1.0f ? 4.023f * std::exp(-1.392f * d) : 7.0f * std::exp(-1.946f * d);
        map->SetDetailFactor(0.55f * detail);
    }

    if (!sunShadows || camera == nullptr) return;
    float s = ((-13.239f * d + 208.22f) * d + 25.794f) * 1.3f;
    const float h = camera->eye.z - GroundHeightUnder(camera->eye.x, camera->eye.y);
    s *= h > 30.0f ? 1.9f : 0.03f * h + 1.0f;
    if (gGlVendor != 1) {
        float a = 60.0f;
        if (s > 60.0f) {
            const float glare = SunGlareAngle() * kDegreesPerRadian;
            // Runs from 25 at 90 degrees to 60 at 70 or 110; 80 degrees gives 42.5.
            if (glare > 70.0f && glare <= 110.0f) a = std::fabs(glare - 90.0f) / 20.0f * 35.0f + 25.0f;
        }
        // Blends from a at height 1.7 to the full s at 9.7.
        const float k = h - 1.7f >= 8.0f ? 1.0f : (h - 1.7f) / 8.0f;
        s = k * (s - a) + a;
    }
    gEnvironment->Shadows().SetRange(s, kShadowViewAngle);
}
