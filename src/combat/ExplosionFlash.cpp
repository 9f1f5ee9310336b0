#include "combat/ExplosionFlash.h"

#include "battle/Battle.h"
#include "battle/GameTimer.h"

namespace {
constexpr std::int32_t kFacingCamera = 1;
}  // namespace

// The frames are the battle's explosion texture (none without a battle: the
// fireball then only lights the scene).
ExplosionFlash::ExplosionFlash(float size, std::int32_t lifeMs, const Vector3& where)
    : PuffSprite(kFacingCamera, size, size,
                 gBattle != nullptr ? gBattle->EffectFrames(Battle::kExplosionTexture) : nullptr, true, lifeMs, 0.0f, 0.0f, 0.0f, 0) {
    // Looping is set after construction so that the start takes no random
    // phase: the fireball draws no numbers of its own.
    looping = true;
    position = where;
    previousPosition = where;
    UpdateBounds();
}

float ExplosionFlash::LightRamp(float t) {
    if (!(t >= 0.0f) || t >= 0.8f) return 0.0f;
    return t <= 0.4f ? t : 0.8f - t;
}

float ExplosionFlash::LightStrength() const {
    const std::uint32_t now = GameTimeNow();
    if (!AliveAt(now) || lifeEnd <= lifeStart) return 0.0f;
    const float t = static_cast<float>(static_cast<std::int32_t>(now) - lifeStart) /
                    static_cast<float>(lifeEnd - lifeStart);
    return LightRamp(t) * lightValue * halfWidth * halfHeight;
}
