#pragma once
// An animated sprite with a life span that drifts, slows, falls or rises and
// spins: smoke, dust and muzzle blasts. Alive from lifeStart (inclusive) to
// lifeEnd (exclusive) on the game clock; outside that it neither draws,
// moves nor obscures. Its owner advances it (not the generic motion step) and
// removes it once Advance reports false after its end.
#include <cstdint>

#include "model/AnimatedSprite.h"

class PuffSprite : public AnimatedSprite {
public:
    // The drag and the fall as stored, per unit of the constructor's
    // arguments.
    static constexpr float kDragScale = 0.00001f;
    static constexpr float kFallScale = 0.0098f;
    // Frames over the life length, not looping, no axis (a random roll),
    // mirrored with even chance; drag = dragArgument x 1e-5, fallRate =
    // fallArgument x 0.0098 (1 is gravity).
    PuffSprite(std::int32_t facingMode, float width, float height, const FrameTable* frameTable, bool additive,
               std::int32_t lifeLength, float obscurityPerArea, float dragArgument, float fallArgument,
               std::int32_t startOffset);

    // Three uniform values in -1 .. 1 (z, then y, then x) as the quad's up.
    void RandomizeAxis();
    // A fresh random drift for a puff placed anew after its construction
    // (the flashes): the construction's roll drawn again, RandomizeAxis's
    // three draws.
    void RandomizeDrift() { RandomizeAxis(); }
    // Whether the puff lives at game time now.
    bool AliveAt(std::uint32_t now) const;
    // While alive: drag (the speed s becomes max(0, s - drag x ms x s^2)
    // along the same direction), the fall, the move, the spin once per
    // whole 100 ms and a slerp for the rest, the bounds; then OnAdvance.
    // False (nothing changed) outside its life.
    bool Advance(std::int32_t ms);

    // Lighting suspended and 20 polygon-offset steps nearer; nothing outside
    // its life.
    void Draw(float opacity) override;
    // Moves the life span with the creation time.
    void SetTimestamp(std::int32_t ms) override;
    // Slot 21: obscurity x opacityFactor x halfWidth x halfHeight while
    // alive, else 0 (the sight test sums it).
    virtual float Obscuration();
    // Slot 22: run at the end of each live advance; the answer is the
    // advance's (true: alive).
    virtual bool OnAdvance(std::int32_t ms);
    // Whether the puff counts against a sight line at game time now in a
    // smoke test of kind 1 (its puffs of sight kind 0), 2 (sight kind 1) or
    // 3 (every one). Flashes and muzzle sprites never do; smoke and dust say.
    virtual bool ObscuresSightAt(std::uint32_t /*now*/, std::int32_t /*testKind*/) const { return false; }
    // How strongly it lights the scene now (the battle's dynamic lights
    // read it); 0 for a puff that gives no light.
    virtual float LightStrength() const { return 0.0f; }
    // Its life is over at game time now (a puff that has not started yet is
    // not).
    bool EndedBy(std::uint32_t now) const { return now >= static_cast<std::uint32_t>(lifeEnd); }

    float opacityFactor = 1.0f;
    std::int32_t lifeStart = 0;
    std::int32_t lifeEnd = 0;
    float drag = 0.0f;
    float fallRate = 0.0f;  // metres per second per ms, downward
    float obscurity = 0.0f;
};
