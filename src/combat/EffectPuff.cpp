#include "combat/EffectPuff.h"

#include <algorithm>

#include "battle/Battle.h"

namespace {

constexpr float kStartSize = 0.01f;
constexpr std::int32_t kScreenAligned = 0;
constexpr float kWindShare = 0.7f;
constexpr std::int32_t kDriftPartMs = 100;
constexpr float kDriftRateScale = 0.000004f;

// Which sight kind a smoke test counts: test 3 every puff, test 2 sight kind
// 1, any other test sight kind 0.
bool TestCounts(std::int32_t testKind, std::int32_t sightKind) {
    if (testKind == 3) return true;
    if (testKind == 2) return sightKind == 1;
    return sightKind == 0;
}

}  // namespace

EffectPuff::EffectPuff(const Vector3& where, std::int32_t kind, std::int32_t lifeMs, float opacity, bool obscures,
                       std::int32_t sight, float drag, float fall, std::int32_t delayMs,
                       Deleter deleter)
    // The battle's effect textures come with its images; until then a puff
    // has no frames (it obscures and is saved, it draws nothing).
    : PuffSprite(kScreenAligned, kStartSize, kStartSize, gBattle != nullptr ? gBattle->EffectFrames(kind) : nullptr, false, lifeMs, 0.0f, drag, fall, delayMs),
      opacityScale(opacity),
      textureKind(kind),
      sightKind(sight),
      obscuresSight(obscures) {
    position = where;
    previousPosition = where;
    UpdateBounds();
    ApplyDaylight();
    if (gBattle != nullptr) gBattle->lists.smokeEffects.Append(this, deleter);
}

bool EffectPuff::ObscuresSightAt(std::uint32_t now, std::int32_t testKind) const {
    return obscuresSight && AliveAt(now) && TestCounts(testKind, sightKind);
}

void EffectPuff::ApplyDaylight() {
    const float daylight = gBattle != nullptr ? gBattle->DaylightLevel() : 1.0f;
    SetBrightness(daylight * 0.8f + 0.2f);
}

void EffectPuff::DriftWithWind(std::int32_t ms, float rate) {
    const Vector3 wind = gBattle != nullptr ? gBattle->windVelocity : Vector3{0.0f, 0.0f, 0.0f};
    const Vector3 target = wind * kWindShare;
    for (; ms > 0; ms -= kDriftPartMs) {
        const float f = std::clamp(static_cast<float>(std::min(kDriftPartMs, ms)) * rate * kDriftRateScale, 0.0f, 1.0f);
        velocity += (target - velocity) * f;
    }
}
