#pragma once
// A sprite whose texture steps through a frame table over a period
// (explosions, fire, muzzle flashes), once or looping. Frame 0 shows at
// startTime on the game clock; the sprite never owns the frame textures.
#include <cstdint>

#include "model/Sprite.h"

class AnimatedSprite : public Sprite {
public:
    // A sprite without texture name; startTime = creation time + startOffset,
    // moved back by a random phase (one draw of the program's generator mod
    // the period) when looping.
    AnimatedSprite(std::int32_t facingMode, float width, float height, const FrameTable* frameTable,
                   std::int32_t periodMs, std::int32_t startOffset, bool loops, const Vector3* axis, bool mirrored,
                   bool additive);

    // The frame index at game time now, -1 without frames. A start still in
    // the future restarts at now. A period of 0 shows frame 0 (a still).
    std::int32_t FrameAt(std::uint32_t now);
    // Draws the frame of the game clock's time with the sprite's draw.
    void Draw(float opacity) override;
    // Moves startTime with the creation time.
    void SetTimestamp(std::int32_t ms) override;

    const FrameTable* frames = nullptr;
    std::int32_t period = 0;
    std::int32_t startTime = 0;
    float frameTime = 0.0f;  // period / frame count
    bool looping = false;
};
