#pragma once
// The game events of the effect sprites whose sizes, drift and timing are
// drawn at random when they are made: a gun's muzzle star and blast (64 and
// 65, pooled), a light flash (66), a burning vehicle's smoke column (67) and
// a smoke or dust puff (68). Applying one makes an equal sprite, which files
// itself into the battle's effect lists; the event keeps no reference to it.
//
// Layouts after the type byte and the time header:
//   64, 65 u8 texture; f32 size; f32 x, y, z; f32 direction x, y, z; u8 side
//          (from version 38; else 2)
//   66     u8 texture; i32 life; i32 start delay; f32 size; f32 x, y, z
//   67     f32 opacity scale; f32 x, y, z; f32 velocity x, y, z
//   68     a 17-byte bit group: obscures-sight flag 1, sight kind 1, side 2,
//          texture 4, drift kind 3, life 22, start delay 18, opacity scale 7
//          (over 0 .. 1), growth 9 (its square root, the growth held below
//          144, over 0 .. 12), x and y 17 (below 0 as 0, over -1 .. 4000),
//          the height above the ground 11 (at least -1, over -1 .. 30),
//          velocity x, y, z 8 each (over -15 .. 15). Versions 23 to 37:
//          obscures 1, sight kind 1, texture 5, drift 4, life 22, delay 18,
//          then as above from the opacity scale; side 2. Versions 17 to 22:
//          sight kind 1, texture 5, drift 4, life 22, delay 19, then the
//          rest; obscures 1, side 2. Older: i8 texture, i8 drift, u8 sight
//          kind, i32 life, i32 delay, f32 opacity scale, f32 growth, f32 x,
//          y, z, f32 velocity x, y, z; obscures 1, side 2.
//
// 64, 65 and 66 show nothing once the replay's play-back target has reached
// their time stamp plus their window (1 s, 1 s and 1.5 s); smoke is made
// whatever its age. The muzzle sprites are made only for side 2 or the
// local side.
//
// Records come from other players' files and batches: a texture outside the
// battle's effect textures, a side above 2, a negative life or delay of an
// old record, or a value that is not a finite number refuses the record and
// the list with it.
#include <cstdint>

#include "platform/Vector3.h"
#include "turns/EventPosting.h"
#include "turns/GameEvent.h"

// The common layout of 64 and 65.
class MuzzleSpriteEvent : public GameEvent {
public:
    MuzzleSpriteEvent(std::uint32_t time, float size, const Vector3& position, const Vector3& direction,
                      std::int32_t texture, std::int32_t side)
        : GameEvent(time), texture(texture), size(size), position(position), direction(direction), side(side) {}
    explicit MuzzleSpriteEvent(EventSource& source);
    std::int32_t texture = 0;
    float size = 0.0f;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 direction{0.0f, 0.0f, 0.0f};
    std::int32_t side = 2;

protected:
    void WriteSprite(Stream& stream, std::uint8_t type);
    // Recent by 1 s, and for side 2 or the local side.
    bool Shows() const;
};

class MuzzleStarEvent final : public MuzzleSpriteEvent {
public:
    static constexpr int kType = 64;
    using MuzzleSpriteEvent::MuzzleSpriteEvent;
    void Write(Stream& stream) override { WriteSprite(stream, kType); }
    bool Release() override;
    void Apply() override;
};

class MuzzleBlastEvent final : public MuzzleSpriteEvent {
public:
    static constexpr int kType = 65;
    using MuzzleSpriteEvent::MuzzleSpriteEvent;
    void Write(Stream& stream) override { WriteSprite(stream, kType); }
    bool Release() override;
    void Apply() override;
};

class LightFlashEvent final : public GameEvent {
public:
    static constexpr int kType = 66;
    static constexpr std::uint32_t kWindowMs = 1500;
    LightFlashEvent(std::uint32_t time, std::int32_t texture, float size, const Vector3& position,
                    std::int32_t lifeMs, std::int32_t delayMs)
        : GameEvent(time), texture(texture), size(size), position(position), lifeMs(lifeMs), delayMs(delayMs) {}
    explicit LightFlashEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    std::int32_t texture = 0;
    float size = 0.0f;
    Vector3 position{0.0f, 0.0f, 0.0f};
    std::int32_t lifeMs = 0;
    std::int32_t delayMs = 0;
};

class SmokeColumnEvent final : public GameEvent {
public:
    static constexpr int kType = 67;
    SmokeColumnEvent(std::uint32_t time, const Vector3& position, const Vector3& velocity, float opacityScale)
        : GameEvent(time), position(position), velocity(velocity), opacityScale(opacityScale) {}
    explicit SmokeColumnEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 1.0f};
    float opacityScale = 1.0f;
};

// The puff's values (turns/EventPosting.h): opacity scale is the decay
// factor, growth the drift scale, obscures sight and sight kind the two
// puff flags, passed through unchanged.
class SmokeEffectEvent final : public GameEvent {
public:
    static constexpr int kType = 68;
    static constexpr std::uint32_t kGroupBytes = 17;
    SmokeEffectEvent(std::uint32_t time, const SmokeEffectValues& values) : GameEvent(time), values(values) {}
    explicit SmokeEffectEvent(EventSource& source);
    void Write(Stream& stream) override;
    // A SmokeEffect of the values (no owner), then its side.
    void Apply() override;
    SmokeEffectValues values;
};

void RegisterEffectSpriteEventKinds();

// What the posting functions of turns/EventPosting.h log for 64, 65, 67
// and 68 once the kind is registered: the sprite with the values given
// (nothing while an event applies).
void LogMuzzleStarEvent(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                        std::int32_t side, std::uint32_t time);
void LogMuzzleBlastEvent(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                         std::int32_t side, std::uint32_t time);
void LogSmokeEffectEvent(const SmokeEffectValues& values, std::uint32_t time);
void LogSmokeColumnEvent(const Vector3& position, const Vector3& velocity, float opacityScale, std::uint32_t time);
