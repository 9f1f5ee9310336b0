#include "combat/FireSprite.h"

#include <cmath>

#include "battle/Battle.h"
#include "combat/RawRandomFactor.h"
#include "platform/Random.h"

namespace {

constexpr float kFramesPerSecond = 24.0f;
constexpr float kCycleShortening = 0.9f;
constexpr float kCycleVariation = 0.2f;
// The share of its size a flame starts at.
constexpr float kStartShare = 0.001f;
constexpr std::int32_t kCameraFacing = 0;

}  // namespace

FireSprite::Cycle FireSprite::DrawCycle(std::int32_t textureKind) {
    Cycle cycle;
    cycle.frames = gBattle != nullptr ? gBattle->EffectFrames(textureKind) : nullptr;
    const auto n = static_cast<float>(cycle.frames != nullptr ? cycle.frames->size() : 0);
    const int flag = RandomDraw();
    cycle.mirrored = flag % 2 == 0;
    const float f = RawRandomFactor(kCycleVariation);
    const float frameTime = std::floor(n * 1000.0f / kFramesPerSecond);
    cycle.periodMs = static_cast<std::int32_t>(std::floor(frameTime * kCycleShortening * f));
    return cycle;
}

FireSprite::FireSprite(std::int32_t growthTimeMs, float width, float height, std::int32_t textureKind,
                       const Vector3& point)
    : FireSprite(DrawCycle(textureKind), growthTimeMs, width, height, point) {}

FireSprite::FireSprite(const Cycle& cycle, std::int32_t growthTimeMs, float width, float height,
                       const Vector3& point)
    : AnimatedSprite(kCameraFacing, width * kStartShare, height * kStartShare, cycle.frames, cycle.periodMs, 0, true,
                     nullptr, cycle.mirrored, false),
      growthTime(growthTimeMs),
      fullWidth(width),
      fullHeight(height) {
    // The starting point's draw is taken even for a still flame, so that
    // what is drawn after does not hang on the textures a machine has.
    if (cycle.periodMs <= 0) RandomDraw();
    position = point;
    UpdateBounds();
}
