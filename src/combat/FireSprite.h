#pragma once
// A flame that grows: a camera-facing animated sprite of one of the
// battle's effect texture sets, looping from a random point of its cycle,
// that starts a thousandth of its size and grows to its full size over its
// growth time (the growing joins with the fires' own update).
//
// Made from the program's generator, in this order: one draw whose parity
// mirrors the sprite (even: mirrored), the two of the raw factor of its
// cycle (24 frames a second shortened by 10 %, times RawRandomFactor(0.2)),
// then the animated sprite's draw of its starting point. A texture set
// without frames gives a still flame (a cycle of 0).
#include <cstdint>

#include "model/AnimatedSprite.h"
#include "platform/Vector3.h"

class FireSprite : public AnimatedSprite {
public:
    FireSprite(std::int32_t growthTimeMs, float width, float height, std::int32_t textureKind,
               const Vector3& point);

    std::int32_t growthTime = 0;
    bool grown = false;
    float fullWidth = 0.0f;
    float fullHeight = 0.0f;

private:
    struct Cycle {
        const FrameTable* frames = nullptr;
        std::int32_t periodMs = 0;
        bool mirrored = false;
    };
    static Cycle DrawCycle(std::int32_t textureKind);
    FireSprite(const Cycle& cycle, std::int32_t growthTimeMs, float width, float height, const Vector3& point);
};
