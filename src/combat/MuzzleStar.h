#pragma once
// The star of a gun's muzzle flash: a short sprite (60 ms) turned from +x
// onto the firing direction at the muzzle, shrinking to nothing over its
// life. It gives no light. The constructor lists it in the battle's
// particle effects, which own it; the caller posts its event.
#include <cstdint>

#include "platform/Vector3.h"
#include "model/PuffSprite.h"

class MuzzleStar final : public PuffSprite {
public:
    static constexpr std::int32_t kLifeMs = 60;

    // size metres across at the position, facing the direction (a zero
    // direction keeps the unturned orientation), of the effect texture row;
    // its drift is drawn afresh once placed (PuffSprite::RandomizeDrift).
    MuzzleStar(float size, const Vector3& position, const Vector3& direction, std::int32_t textureKind);
    ~MuzzleStar() = default;

    // Half extents 0.5 x the share of its life left x its size.
    bool OnAdvance(std::int32_t ms) override;

    float size = 0.0f;
    std::int32_t textureKind = 0;
};
