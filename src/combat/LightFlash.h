#pragma once
// A brief camera-facing flash that also lights the scene (the puffs of a
// heavy weapon's muzzle blast): it grows to full size at half its life and
// shrinks to 0.7 of it at the end, while its light rises over the first
// fifth of its life and is gone after two fifths. The constructor lists it
// in the battle's particle effects, which own it.
#include <cstdint>

#include "platform/Vector3.h"
#include "model/PuffSprite.h"

class LightFlash final : public PuffSprite {
public:
    static constexpr float kLightValue = 250.0f;

    // size metres at the position, living lifeMs from delayMs after now, of
    // the effect texture row, its drift drawn afresh once placed
    // (PuffSprite::RandomizeDrift).
    LightFlash(float size, const Vector3& position, std::int32_t lifeMs, std::int32_t delayMs,
               std::int32_t textureKind);
    ~LightFlash() = default;

    bool OnAdvance(std::int32_t ms) override;
    float LightStrength() const override;
    // The size factor at r, the share of the life left: 1.8 - 1.6 r from
    // 0.5 up, 1 from 0.4, 0.75 r + 0.7 below.
    static float SizeFactor(float r);
    // The light ramp at e, the share of the life spent: e up to 0.2, then
    // 0.4 - e, 0 from 0.4 on.
    static float LightRamp(float e);

    float size = 0.0f;
    std::int32_t textureKind = 0;
};
