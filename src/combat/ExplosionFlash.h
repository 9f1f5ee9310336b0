#pragma once
// The fireball of an explosion: a camera-facing puff that plays the
// explosion frames in a loop over its life and lights the scene while it
// burns. Its light rises with the share t of its life spent up to 0.4, falls
// back (0.8 - t) and is out from 0.8 on, times its light value and its two
// half-extents. The battle's particle-effect list owns it; the step deletes
// it once its life is over.
#include <cstdint>

#include "platform/Vector3.h"
#include "model/PuffSprite.h"

class ExplosionFlash final : public PuffSprite {
public:
    static constexpr float kLightValue = 6.0f;

    // size metres across, living lifeMs from now, at position; not listed.
    ExplosionFlash(float size, std::int32_t lifeMs, const Vector3& position);
    ~ExplosionFlash() = default;

    float LightStrength() const override;
    // The light ramp alone at life share t.
    static float LightRamp(float t);

    float lightValue = kLightValue;
};
