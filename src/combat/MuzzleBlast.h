#pragma once
// The blast of a gun's muzzle flash: a narrow flame standing along the
// firing axis with its base on the muzzle, 0.15 times as wide as long,
// shrinking to nothing over its 60 ms; it lights the scene by its size.
// The constructor lists it in the battle's particle effects, which own it;
// the caller posts its event.
#include <cstdint>

#include "platform/Vector3.h"
#include "model/PuffSprite.h"

class MuzzleBlast final : public PuffSprite {
public:
    static constexpr std::int32_t kLifeMs = 60;
    static constexpr float kLightValue = 25.0f;

    MuzzleBlast(float size, const Vector3& muzzle, const Vector3& axis, std::int32_t textureKind);
    ~MuzzleBlast() = default;

    // Length the share of its life left x its size, base back on the muzzle.
    bool OnAdvance(std::int32_t ms) override;
    // Light value x intensity x the half extents while alive.
    float LightStrength() const override;

    float size = 0.0f;
    Vector3 muzzle{0.0f, 0.0f, 0.0f};
    std::int32_t textureKind = 0;
};
