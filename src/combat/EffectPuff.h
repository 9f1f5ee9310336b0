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
//
// Saved record (saved battles and the start-of-turn snapshot, little-endian):
//   u8 type (0 smoke column, any other a smoke effect), i32 life (ms from its
//   start to its end), i32 creation time (game ms), i32 delay (ms from its
//   creation to its start), f32 drag and f32 fall as the constructor takes
//   them, u8 sight kind, u8 texture kind, f32 opacity scale, 3 x f32
//   position, 3 x f32 velocity, u8 obscures sight (from version 23; older
//   files read 1); a smoke effect then adds f32 growth, u8 drift kind and
//   u8 visible side (from version 38; older files read 2, both sides).
// Both kinds are read with no drag and no fall, whatever the record says.
// Records come from other players' files: one cut short, with a texture kind
// outside the battle's effect textures, a visible side above 2, a negative
// or implausibly long time or a float that is not a number is refused, and
// nothing is made.
#include <cstdint>

#include "platform/Vector3.h"
#include "model/PuffSprite.h"

class Stream;

class EffectPuff : public PuffSprite {
public:
    // Whether a new puff joins the battle's smoke and dust list at once; a
    // record's reader files it only once the whole record was read.
    enum class Filing { kFiled, kUnfiled };

    // A puff of the texture kind at position, 0.01 m across, living lifeMs
    // from delayMs after now, with its look's opacity scale and its sight
    // flags; drag and fall as PuffSprite takes them. Its brightness follows
    // the daylight; filed, it joins the battle's smoke and dust list (when a
    // battle exists) with DeleteParticleEffect as its deleter.
    EffectPuff(const Vector3& position, std::int32_t textureKind, std::int32_t lifeMs, float opacityScale,
               bool obscuresSight, std::int32_t sightKind, float drag, float fall, std::int32_t delayMs,
               Filing filing);
    ~EffectPuff() override = default;

    bool ObscuresSightAt(std::uint32_t now, std::int32_t testKind) const override;
    // Smoke looks darker at night: brightness 0.8 x daylight + 0.2.
    void ApplyDaylight();
    // Steers the velocity toward 0.7 x the battle's wind by rate over ms, in
    // parts of at most 100 ms.
    void DriftWithWind(std::int32_t ms, float rate);

    // Size, bounds and intensity for the game time now, as the step's
    // animation leaves them (the reader brings a puff up to date with it).
    virtual void UpdateLook() = 0;

    // ---- saved record ----
    static constexpr std::int32_t kObscuresVersion = 23;
    static constexpr std::int32_t kVisibleSideVersion = 38;
    // The fewest bytes of a record (a smoke column of an older file).
    static constexpr std::uint32_t kLeastRecordBytes = 51;
    void WriteRecord(Stream& stream) const;

    float opacityScale = 1.0f;
    std::int32_t textureKind = 0;
    std::int32_t sightKind = 0;
    bool obscuresSight = false;

protected:
    // The record's type byte, and the fields the kind adds after the common
    // part.
    virtual std::uint8_t RecordType() const = 0;
    virtual void WriteKindFields(Stream& /*stream*/) const {}
};


// A puff made from its record as a file of fileVersion stores it, not yet in
// any list (the caller files it), with its saved creation time and its size
// and intensity brought up to date; its velocity stays as saved, so that a
// battle saved, loaded and continued runs as the one continued. It posts
// nothing. Null, with nothing made
// and no random draw, when the record is refused.
EffectPuff* ReadEffectPuff(Stream& stream, std::int32_t fileVersion);
