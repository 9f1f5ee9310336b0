#pragma once
// A smoke or dust cloud of the battle: a camera-facing puff that grows,
// drifts with its own velocity and the wind, fades and obscures sight until
// its life ends. The battle's smoke and dust list owns it (the constructor
// appends it); the step advances it and deletes it once its life is over.
// The two kinds are SmokeEffect (weapons, impacts, vehicles, buildings) and
// the smoke column of a burning vehicle.
//
// Sight: a puff counts against a line while it lives and its obscures-sight
// flag is set; a smoke test of kind 3 counts every such puff, kind 2 the puffs
// of sight kind 1 and kind 1 those of sight kind 0.
#include <cstdint>

#include "platform/Vector3.h"
#include "model/PuffSprite.h"

class EffectPuff : public PuffSprite {
public:
    // A puff of the texture kind at position, 0.01 m across, living lifeMs
    // from delayMs after now, with its look's opacity scale and its sight
    // flags; drag and fall as PuffSprite takes them. Its brightness follows
    // the daylight; it joins the battle's smoke and dust list (when a battle
    // exists) with the deleter of its concrete kind, since puffs are deleted
    // through their own class.
    using Deleter = void (*)(PuffSprite*);
    EffectPuff(const Vector3& position, std::int32_t textureKind, std::int32_t lifeMs, float opacityScale,
               bool obscuresSight, std::int32_t sightKind, float drag, float fall, std::int32_t delayMs,
               Deleter deleter);
    ~EffectPuff() = default;

    bool ObscuresSightAt(std::uint32_t now, std::int32_t testKind) const override;
    // Smoke looks darker at night: brightness 0.8 x daylight + 0.2.
    void ApplyDaylight();
    // Steers the velocity toward 0.7 x the battle's wind by rate over ms, in
    // parts of at most 100 ms.
    void DriftWithWind(std::int32_t ms, float rate);

    float opacityScale = 1.0f;
    std::int32_t textureKind = 0;
    std::int32_t sightKind = 0;
    bool obscuresSight = false;
};
