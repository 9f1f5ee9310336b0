#pragma once
// Smoke and dust from weapons, impacts, vehicles, projectiles and buildings:
// an effect puff that grows toward its growth size and fades by one of five
// drift kinds, and may be drawn for one side only.
//
//   drift kind  size over life l   fades from
//   0           l^0.12             0.4, linearly (bursts to full size)
//   1           l^0.17             0.3, quadratically (fast growth, long fade)
//   2           l^0.3              0.4, linearly
//   3           cubic, 0.1 .. 1    0.3, quadratically (dust and exhaust)
//   4           l^0.4              0.4, linearly (slowest growth)
// A kind above 4 grows and fades as kind 1.
#include <cstdint>

#include "combat/EffectPuff.h"

class Combatant;

class SmokeEffect final : public EffectPuff {
public:
    static constexpr std::int32_t kBothSides = 2;

    // A puff at position living lifeMs from delayMs after now, growing to
    // growth metres by the drift kind, moving at velocity (none: at rest),
    // its look's opacity scale and sight flags as EffectPuff takes them;
    // seen only by the side that alone knows of its owner (the soldier,
    // vehicle or weapon that raised it), else by both. While the battle
    // records events the puff is posted with its values.
    SmokeEffect(const Vector3& position, std::int32_t textureKind, std::int32_t lifeMs, float growth,
                std::int32_t driftKind, const Vector3* velocity, float opacityScale, bool obscuresSight,
                std::int32_t sightKind, std::int32_t delayMs, const Combatant* owner = nullptr);
    // A puff made from a record (ReadEffectPuff): as above with the given
    // velocity, but not filed in the battle's list and not posted.
    struct FromRecord {};
    SmokeEffect(FromRecord, const Vector3& position, std::int32_t textureKind, std::int32_t lifeMs, float growth,
                std::int32_t driftKind, const Vector3& velocity, float opacityScale, bool obscuresSight,
                std::int32_t sightKind, std::int32_t delayMs);
    ~SmokeEffect() override = default;

    // The step's animation: the drift with the wind, then UpdateLook.
    bool OnAdvance(std::int32_t ms) override;
    // Size (half width and height, bounds) and intensity for the share of
    // its life spent now.
    void UpdateLook() override;
    // Drawn only for the side that sees it, or for both.
    void Draw(float opacity) override;

    // Size and intensity at life share l (0 .. 1) by the drift kind.
    static float SizeShare(std::int32_t driftKind, float l);
    static float Intensity(std::int32_t driftKind, float l);

    float growth = 0.0f;
    std::int32_t driftKind = 0;
    // 0 or 1: only that side draws it; 2 both.
    std::int32_t visibleSide = kBothSides;

protected:
    std::uint8_t RecordType() const override { return 1; }
    // Growth, drift kind and visible side.
    void WriteKindFields(Stream& stream) const override;

private:
    SmokeEffect(const Vector3& position, std::int32_t textureKind, std::int32_t lifeMs, float growth,
                std::int32_t driftKind, const Vector3* velocity, float opacityScale, bool obscuresSight,
                std::int32_t sightKind, std::int32_t delayMs, Filing filing);
};
