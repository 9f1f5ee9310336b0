#pragma once
// The game events of the battle's effects: explosions, the camera shake of
// blasts, spent casings, muzzle dust and sound cues (presentation), and the
// state changes of IEDs and minefields. Applying one calls the battle
// operation that made it, which then posts nothing (ApplyingEventScope).
//
// Layouts after the type byte and the time header:
//   73 i16 IED id (the IED leaves the armed list)     74 i16 IED id (triggered)
//   75 u8 kind; f32 flash power, debris amount, charge weight; f32 x, y, z
//   76 a 5-byte bit group: power 10 bits (its square root, at most 23, over
//      0.00001 .. 23), x and y 12 bits over -1 .. 4000 (below 0 as 0), the
//      height above the ground 4 bits (its square root over 0 .. 5.5), seen
//      by side 0, seen by side 1. Versions 17 to 38: an 11-bit power, x, y,
//      a 5-bit height over -1 .. 30 (not squared), both sides; older: f32
//      power, f32 x, y, z, both sides.
//   77 i32 casing type; f32 point, velocity and facing (x, y, z each)
//   78 u8 revealed flag; u8 state (0 active, 1 marked, 2 cleared); i16 id
//   80 a 7-byte bit group: cue 12 bits, coarse flag 1, delay count 10
//      (units of 25 ms, or whole seconds with the coarse flag), excluded side
//      2, no-travel flag 1, x and y 12 bits over -1000 .. 5000, height 6 bits
//      ((height above the ground + 1)^0.1 over 1 .. 1.9). Before version 36:
//      i16 cue; f32 x, y, z; u16 delay from version 16; u8 no-travel flag and
//      i8 excluded side from version 22 (else 0 and 2).
//   96 f32 blast size; f32 muzzle x, y, z; f32 direction x, y, z; u8 side
//      from version 38 (else 2)
//   99 u8 side; i32 casing type; f32 point, velocity and facing
// The ground under the packed heights is the battle map's surface at the
// decoded x and y (0 without a map).
//
// A presentation event shows nothing once the replay's play-back target
// has reached its time stamp plus its kind's window (75 7.5 s, 76 4 s,
// 77 and 99 1 s, 80 8 s, 96 1.5 s); the state kinds always apply. A shake
// (76) reaches only the local player whose side saw its source.
//
// Records come from other players' files and batches: a sound cue outside
// the cue table, a side above 2 (sound cues: an excluded side), a minefield
// state above 2 or a value that is not a finite number refuses the record
// and the list with it. Ids that name nothing make the event do nothing;
// explosion kinds and casing types are checked by the operations that take
// them.
#include <cstdint>

#include "platform/Vector3.h"
#include "turns/GameEvent.h"

// The common part of 73 and 74: the IED's id.
class IedEvent : public GameEvent {
public:
    IedEvent(std::uint32_t time, std::int32_t iedId)
        : GameEvent(time), iedId(static_cast<std::int16_t>(iedId == -1 ? 0 : iedId)) {}
    explicit IedEvent(EventSource& source);
    std::int16_t iedId = 0;

protected:
    void WriteId(Stream& stream, std::uint8_t type);
};

class IedSpentEvent final : public IedEvent {
public:
    static constexpr int kType = 73;
    using IedEvent::IedEvent;
    void Write(Stream& stream) override { WriteId(stream, kType); }
    // The IED moves from the armed list to the spent list.
    void Apply() override;
};

class IedTriggeredEvent final : public IedEvent {
public:
    static constexpr int kType = 74;
    using IedEvent::IedEvent;
    void Write(Stream& stream) override { WriteId(stream, kType); }
    // Its triggered flag becomes 1.
    void Apply() override;
};

class ExplosionEvent final : public GameEvent {
public:
    static constexpr int kType = 75;
    static constexpr std::uint32_t kWindowMs = 7500;
    ExplosionEvent(std::uint32_t time, const Vector3& centre, float flashPower, float debrisAmount,
                   float chargeWeight, std::int32_t kind)
        : GameEvent(time), centre(centre), flashPower(flashPower), debrisAmount(debrisAmount),
          chargeWeight(chargeWeight), kind(kind) {}
    explicit ExplosionEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Battle::ShowExplosion with the values, while recent.
    void Apply() override;
    Vector3 centre{0.0f, 0.0f, 0.0f};
    float flashPower = 0.0f;
    float debrisAmount = 0.0f;
    float chargeWeight = 0.0f;
    std::int32_t kind = 0;
};

class BlastShakeEvent final : public GameEvent {
public:
    static constexpr int kType = 76;
    static constexpr std::uint32_t kWindowMs = 4000;
    static constexpr std::uint32_t kGroupBytes = 5;
    BlastShakeEvent(std::uint32_t time, const Vector3& centre, float power, bool seenBySide0, bool seenBySide1)
        : GameEvent(time), centre(centre), power(power), seenBySide0(seenBySide0), seenBySide1(seenBySide1) {}
    explicit BlastShakeEvent(EventSource& source);
    void Write(Stream& stream) override;
    // While recent, and when the local side saw the source: the battle's
    // blast shake with no source.
    void Apply() override;
    Vector3 centre{0.0f, 0.0f, 0.0f};
    float power = 0.0f;
    bool seenBySide0 = true;
    bool seenBySide1 = true;
};

// The common part of 77 and 99: the casing's type and flight.
struct CasingFlight {
    std::int32_t casingType = 0;
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    Vector3 facing{0.0f, 0.0f, 0.0f};
};

class LegacyCasingEvent final : public GameEvent {
public:
    static constexpr int kType = 77;
    static constexpr std::uint32_t kWindowMs = 1000;
    LegacyCasingEvent(std::uint32_t time, const CasingFlight& flight) : GameEvent(time), flight(flight) {}
    explicit LegacyCasingEvent(EventSource& source);
    void Write(Stream& stream) override;
    // While recent: the casing ejected for both sides.
    void Apply() override;
    CasingFlight flight;
};

class MinefieldStateEvent final : public GameEvent {
public:
    static constexpr int kType = 78;
    MinefieldStateEvent(std::uint32_t time, std::int32_t minefieldId, bool revealed, std::int32_t state)
        : GameEvent(time), minefieldId(static_cast<std::int16_t>(minefieldId == -1 ? 0 : minefieldId)),
          revealed(revealed), state(state) {}
    explicit MinefieldStateEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The minefield's revealed flag and state become the event's.
    void Apply() override;
    std::int16_t minefieldId = 0;
    bool revealed = false;
    std::int32_t state = 0;
};

class SoundCueEvent final : public GameEvent {
public:
    static constexpr int kType = 80;
    static constexpr std::uint32_t kWindowMs = 8000;
    static constexpr std::uint32_t kGroupBytes = 7;
    SoundCueEvent(std::uint32_t time, std::int32_t cue, const Vector3& position, std::int32_t delayMs,
                  bool noTravel, std::int32_t excludedSide)
        : GameEvent(time), cue(cue), position(position), delayMs(delayMs), noTravel(noTravel),
          excludedSide(excludedSide) {}
    explicit SoundCueEvent(EventSource& source);
    void Write(Stream& stream) override;
    bool Release() override;
    // While recent and unless the battle is quiet: the cue played again,
    // not recorded.
    void Apply() override;
    std::int32_t cue = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    // As read back (a coarse delay reaches 1,023 s); 0 or more.
    std::int32_t delayMs = 0;
    bool noTravel = false;
    std::int32_t excludedSide = 2;
};

class MuzzleDustEvent final : public GameEvent {
public:
    static constexpr int kType = 96;
    static constexpr std::uint32_t kWindowMs = 1500;
    MuzzleDustEvent(std::uint32_t time, float size, const Vector3& position, const Vector3& direction,
                    std::int32_t side)
        : GameEvent(time), size(size), position(position), direction(direction), side(side) {}
    explicit MuzzleDustEvent(EventSource& source);
    void Write(Stream& stream) override;
    // While recent: Battle::ShowMuzzleBlast, which shows it to the side.
    void Apply() override;
    float size = 0.0f;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 direction{0.0f, 0.0f, 0.0f};
    std::int32_t side = 2;
};

class CasingEvent final : public GameEvent {
public:
    static constexpr int kType = 99;
    static constexpr std::uint32_t kWindowMs = 1000;
    CasingEvent(std::uint32_t time, std::int32_t side, const CasingFlight& flight)
        : GameEvent(time), side(side), flight(flight) {}
    explicit CasingEvent(EventSource& source);
    void Write(Stream& stream) override;
    // While recent: the casing ejected with no head start for the side.
    void Apply() override;
    std::int32_t side = 2;
    CasingFlight flight;
};

// The delay of a sound cue as its record carries it: units of 25 ms, or
// whole seconds (coarse) from 1,024 units on; and back.
struct SoundCueDelay {
    bool coarse = false;
    std::uint32_t count = 0;
};
SoundCueDelay EncodeSoundCueDelay(std::int32_t delayMs);
std::int32_t DecodeSoundCueDelay(const SoundCueDelay& delay);

void RegisterBattleEffectEventKinds();

// What the posting functions of turns/EventPosting.h log for 73, 75, 76,
// 78, 80, 96 and 99 once the kind is registered, with the values given (the
// minefield's as the one the id names has them now; none: no event), and
// nothing while an event applies.
void LogIedSpentEvent(std::int32_t iedId, std::uint32_t time);
void LogMinefieldStateEvent(std::int32_t minefieldId, std::uint32_t time);
void LogExplosionEvent(const Vector3& centre, float flashPower, float debrisAmount, float chargeWeight,
                       std::int32_t kind, std::uint32_t time);
void LogBlastShakeEvent(const Vector3& centre, float power, bool seenBySide0, bool seenBySide1, std::uint32_t time);
void LogSoundCueEvent(std::int32_t cue, const Vector3& position, std::int16_t delayMs, bool noDistanceDelay,
                      std::int32_t excludedSide, std::uint32_t time);
void LogMuzzleDustEvent(float size, const Vector3& position, const Vector3& direction, std::int32_t side,
                        std::uint32_t time);
void LogCasingEvent(std::int32_t side, std::int32_t casingType, const Vector3& point, const Vector3& velocity,
                    const Vector3& facing, std::uint32_t time);

// Whether a presentation event stamped at time with the window is still
// shown by the replay's play-back (the target time before time + window).
bool IsRecentEvent(std::uint32_t time, std::uint32_t windowMs);
