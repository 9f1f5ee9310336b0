/*
 * Carries muzzle stars, muzzle blasts, light flashes, smoke columns and smoke puffs through the
 * event log. The Log functions build an event and post it, the write methods turn it into bytes,
 * the constructors taking an EventSource read those bytes back, and Apply makes the sprite in the
 * battle. A bad field clears source.ok, which refuses the event. Reader and writer of a kind must
 * agree field by field, and tests on source.version keep older layouts readable. The Log functions
 * do nothing while an event is being applied, so a replayed event does not log itself again.
 */
#include "combat/EffectSpriteEvents.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "combat/BattleEffectEvents.h"
#include "combat/LightFlash.h"
#include "combat/MuzzleBlast.h"
#include "combat/MuzzleStar.h"
#include "combat/SmokeColumn.h"
#include "combat/SmokeEffect.h"
#include "platform/Stream.h"
#include "soldier/EventEncodings.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"

namespace {

constexpr std::int32_t kBothSides = 2;
constexpr std::uint32_t kMuzzleWindowMs = 1000;

// The file versions from which on, in turn, a sprite's visible side, the smoke puff's
// obscures-sight bit and the bit-packed smoke puff are stored.
constexpr std::int32_t kFirstSideVersion = 38;
constexpr std::int32_t kFirstFlagBVersion = 23;
constexpr std::int32_t kFirstPackedSmokeVersion = 17;

// 22 bits hold a life of up to 4,194,303 ms, about 70 minutes, and 18 bits a delay of up to
// 262,143 ms, about 4.4 minutes; Held cuts longer times to these.
constexpr int kLifeBits = 22;
constexpr int kDelayBits = 18;
// Growth travels as its square root, which gives small values the finer steps: 36 is sent as 6 and
// squared again on reading. The cap keeps the root just under 12, the top of its range.
constexpr float kGrowthCap = 143.999f;
constexpr float kGrowthRootHigh = 12.0f;
// These ranges and the bit counts used with them must be the same in Write and ReadSmokeTail, or
// every value read back is scaled wrongly. 17 bits over 4001 give steps of about 0.03, 11 bits
// over 31 about 0.015 and 8 bits over 30 about 0.12, so a puff read back can differ slightly from
// the one written.
constexpr float kMapLow = -1.0f;
constexpr float kMapHigh = 4000.0f;
constexpr float kHeightLow = -1.0f;
constexpr float kHeightHigh = 30.0f;
constexpr float kSpeedLow = -15.0f;
constexpr float kSpeedHigh = 15.0f;


// A row of the battle's effect textures, else the record is refused.
void CheckTexture(EventSource& source, std::int32_t texture) {
    if (source.ok && (texture < 0 || texture >= Battle::kEffectTextureCount)) source.ok = false;
}

std::uint32_t Held(std::int32_t value, int bits) {
    // Values outside the field stop at its ends and cannot spill into neighbouring bits: with 4
    // bits, 20 becomes 15 and -3 becomes 0.
    return static_cast<std::uint32_t>(std::clamp<std::int32_t>(value, 0, (1 << bits) - 1));
}

// 68's group from the opacity scale on, the same in every packed version.
void ReadSmokeTail(Stream& s, SmokeEffectValues& v) {
    v.opacityScale = s.ReadQuantized(0.0f, 1.0f, 7);
    const float root = s.ReadQuantized(0.0f, kGrowthRootHigh, 9);
    v.growth = root * root;
    v.position.x = s.ReadQuantized(kMapLow, kMapHigh, 17);
    v.position.y = s.ReadQuantized(kMapLow, kMapHigh, 17);
    // The height is stored relative to the ground, so x and y must be read first. That lets a
    // small range serve high ground too: a puff at 502 over ground at 500 is stored as 2.
    v.position.z = EventGroundHeight(v.position.x, v.position.y) + s.ReadQuantized(kHeightLow, kHeightHigh, 11);
    v.velocity.x = s.ReadQuantized(kSpeedLow, kSpeedHigh, 8);
    v.velocity.y = s.ReadQuantized(kSpeedLow, kSpeedHigh, 8);
    v.velocity.z = s.ReadQuantized(kSpeedLow, kSpeedHigh, 8);
}

// The operations an applied event calls post nothing (turns/GameEvent.h).
bool Posting() { return !ApplyingEvent(); }

}  // namespace

// ---- 64 and 65 ----

MuzzleSpriteEvent::MuzzleSpriteEvent(EventSource& source) : GameEvent(source) {
    std::uint8_t t = 0;
    ReadEventField(source, t);
    texture = t;
    ReadFiniteField(source, size);
    ReadFiniteVector(source, position);
    ReadFiniteVector(source, direction);
    if (source.version >= kFirstSideVersion) {
        std::uint8_t s = kBothSides;
        ReadEventField(source, s);
        side = s;
        // The side takes a whole byte, so 3 to 255 can arrive and are refused here.
        if (source.ok && side > kBothSides) source.ok = false;
    }
    CheckTexture(source, texture);
}

// The type byte is a parameter so that the star and the blast can share one layout, which the
// constructor above reads back.
void MuzzleSpriteEvent::WriteSprite(Stream& stream, std::uint8_t type) {
    stream.WriteU8(type);
    GameEvent::Write(stream);
    stream.WriteU8(static_cast<std::uint8_t>(texture));
    stream.WriteFloat(size);
    WriteVectorField(stream, position);
    WriteVectorField(stream, direction);
    stream.WriteU8(static_cast<std::uint8_t>(side));
}

bool MuzzleSpriteEvent::Shows() const {
    // A muzzle sprite is brief, so an event applied outside the window makes none, and one meant
    // for a single side shows only to a player of that side.
    return gBattle != nullptr && IsRecentEvent(time, kMuzzleWindowMs) &&
           (side == kBothSides || side == LocalPlayerSide());
}

// The event was taken with NewPooledEvent, so it goes back to its pool and must not be deleted.
bool MuzzleStarEvent::Release() { return ReleasePooledEvent(this); }

void MuzzleStarEvent::Apply() {
    if (Shows()) new MuzzleStar(size, position, direction, texture);
}

bool MuzzleBlastEvent::Release() { return ReleasePooledEvent(this); }

void MuzzleBlastEvent::Apply() {
    if (Shows()) new MuzzleBlast(size, position, direction, texture);
}

// ---- 66 ----

LightFlashEvent::LightFlashEvent(EventSource& source) : GameEvent(source) {
    std::uint8_t t = 0;
    ReadEventField(source, t);
    texture = t;
    ReadEventField(source, lifeMs);
    ReadEventField(source, delayMs);
    ReadFiniteField(source, size);
    ReadFiniteVector(source, position);
    CheckTexture(source, texture);
}

void LightFlashEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteU8(static_cast<std::uint8_t>(texture));
    stream.WriteI32(lifeMs);
    stream.WriteI32(delayMs);
    stream.WriteFloat(size);
    WriteVectorField(stream, position);
}

void LightFlashEvent::Apply() {
    if (gBattle != nullptr && IsRecentEvent(time, kWindowMs)) new LightFlash(size, position, lifeMs, delayMs, texture);
}

// ---- 67 ----

SmokeColumnEvent::SmokeColumnEvent(EventSource& source) : GameEvent(source) {
    ReadFiniteField(source, opacityScale);
    ReadFiniteVector(source, position);
    ReadFiniteVector(source, velocity);
}

void SmokeColumnEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteFloat(opacityScale);
    WriteVectorField(stream, position);
    WriteVectorField(stream, velocity);
}

void SmokeColumnEvent::Apply() {
    if (gBattle == nullptr) return;
    // While this scope lives Posting() is false, so a LogSmokeColumnEvent reached from the
    // constructor posts no second event.
    const ApplyingEventScope applying;
    new SmokeColumn(position, &velocity, opacityScale);
}

// ---- 68 ----

SmokeEffectEvent::SmokeEffectEvent(EventSource& source) : GameEvent(source) {
    if (!source.ok) return;
    SmokeEffectValues& v = values;
    // Set before any field is read, because versions below 38 store no side and versions below 23
    // no obscures-sight flag.
    v.visibleSide = kBothSides;
    v.obscuresSight = true;
    if (source.version < kFirstPackedSmokeVersion) {
        std::uint8_t texture = 0;
        std::uint8_t drift = 0;
        std::uint8_t sight = 0;
        ReadEventField(source, texture);
        ReadEventField(source, drift);
        ReadEventField(source, sight);
        ReadEventField(source, v.lifeMs);
        ReadEventField(source, v.delayMs);
        ReadFiniteField(source, v.opacityScale);
        ReadFiniteField(source, v.growth);
        ReadFiniteVector(source, v.position);
        ReadFiniteVector(source, v.velocity);
        // The bytes are taken as signed: a texture byte of 200 becomes -56, which CheckTexture
        // then refuses.
        v.textureKind = static_cast<std::int8_t>(texture);
        v.driftKind = static_cast<std::int8_t>(drift);
        v.sightKind = sight != 0 ? 1 : 0;
        // Only this plain form can deliver negative times; the packed forms read theirs from
        // unsigned bits.
        if (source.ok && (v.lifeMs < 0 || v.delayMs < 0)) source.ok = false;
        CheckTexture(source, v.textureKind);
        return;
    }
    Stream& s = source.stream;
    // The whole group is loaded at once, so a stream cut short is refused here and the bit reads
    // below need no checks of their own.
    if (!s.LoadBits(kGroupBytes)) {
        source.ok = false;
        return;
    }
    if (source.version >= kFirstSideVersion) {
        v.obscuresSight = s.ReadBits(1) != 0;
        v.sightKind = static_cast<std::int32_t>(s.ReadBits(1));
        v.visibleSide = static_cast<std::int32_t>(s.ReadBits(2));
        v.textureKind = static_cast<std::int32_t>(s.ReadBits(4));
        v.driftKind = static_cast<std::int32_t>(s.ReadBits(3));
        v.lifeMs = static_cast<std::int32_t>(s.ReadBits(kLifeBits));
        v.delayMs = static_cast<std::int32_t>(s.ReadBits(kDelayBits));
    } else {
        // Each packed version spends 51 bits before the tail, which is why one group size fits
        // all. Below 23 the delay has 19 bits; from 23 on it has 18, and the freed bit holds the
        // obscures-sight flag. From 38 on, texture and drift give up one bit each for the two bits
        // of the side.
        if (source.version >= kFirstFlagBVersion) v.obscuresSight = s.ReadBits(1) != 0;
        v.sightKind = static_cast<std::int32_t>(s.ReadBits(1));
        v.textureKind = static_cast<std::int32_t>(s.ReadBits(5));
        v.driftKind = static_cast<std::int32_t>(s.ReadBits(4));
        v.lifeMs = static_cast<std::int32_t>(s.ReadBits(kLifeBits));
        v.delayMs = static_cast<std::int32_t>(s.ReadBits(source.version >= kFirstFlagBVersion ? 18 : 19));
    }
    ReadSmokeTail(s, v);
    // Two bits can also hold 3, which is no side.
    if (v.visibleSide > kBothSides) source.ok = false;
    CheckTexture(source, v.textureKind);
}

void SmokeEffectEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    const SmokeEffectValues& v = values;
    // The ground is looked up at the same clamped x and y that are written, since the reader adds
    // the ground height at the x and y it reads. NotNan comes first so that no NaN reaches the
    // quantizer.
    const float x = std::fmax(NotNan(v.position.x), 0.0f);
    const float y = std::fmax(NotNan(v.position.y), 0.0f);
    const float above = std::fmax(NotNan(v.position.z - EventGroundHeight(x, y)), kHeightLow);
    const float growth = std::clamp(NotNan(v.growth), 0.0f, kGrowthCap);
    // The order and widths must match the newest branch of the reader. Sight and drift keep just
    // their low bits, so a drift of 9 would go out as 1, while the fields passed through Held stop
    // at their largest value.
    stream.WriteBits(v.obscuresSight ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(v.sightKind) & 1u, 1);
    stream.WriteBits(Held(v.visibleSide, 2), 2);
    stream.WriteBits(Held(v.textureKind, 4), 4);
    stream.WriteBits(static_cast<std::uint32_t>(v.driftKind) & 7u, 3);
    stream.WriteBits(Held(v.lifeMs, kLifeBits), kLifeBits);
    stream.WriteBits(Held(v.delayMs, kDelayBits), kDelayBits);
    stream.WriteQuantized(NotNan(v.opacityScale), 0.0f, 1.0f, 7);
    stream.WriteQuantized(std::sqrt(growth), 0.0f, kGrowthRootHigh, 9);
    stream.WriteQuantized(x, kMapLow, kMapHigh, 17);
    stream.WriteQuantized(y, kMapLow, kMapHigh, 17);
    stream.WriteQuantized(above, kHeightLow, kHeightHigh, 11);
    stream.WriteQuantized(NotNan(v.velocity.x), kSpeedLow, kSpeedHigh, 8);
    stream.WriteQuantized(NotNan(v.velocity.y), kSpeedLow, kSpeedHigh, 8);
    stream.WriteQuantized(NotNan(v.velocity.z), kSpeedLow, kSpeedHigh, 8);
    // Pushes out the last bits, so that whatever is written next starts on a byte of its own.
    stream.FlushBits();
}

void SmokeEffectEvent::Apply() {
    // Smoke has no test of age or side here, unlike the muzzle sprites: the puff is made in any
    // case and merely carries its visible side.
    if (gBattle == nullptr) return;
    const ApplyingEventScope applying;
    const SmokeEffectValues& v = values;
    auto* puff = new SmokeEffect(v.position, v.textureKind, v.lifeMs, v.growth, v.driftKind, &v.velocity,
                                 v.opacityScale, v.obscuresSight, v.sightKind, v.delayMs);
    puff->visibleSide = v.visibleSide;
}

// ---- registration ----

void RegisterEffectSpriteEventKinds() {
    // Kinds whose events come from a pool must be registered as pooled, in step with their Release
    // and with NewPooledEvent in the Log functions; the others are made with plain new.
    RegisterPooledEventKind<MuzzleStarEvent>();
    RegisterPooledEventKind<MuzzleBlastEvent>();
    RegisterEventKind<LightFlashEvent>();
    RegisterEventKind<SmokeColumnEvent>();
    RegisterEventKind<SmokeEffectEvent>();
}

// ---- posting ----

void LogMuzzleStarEvent(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                        std::int32_t side, std::uint32_t time) {
    // Posting is tested first, so no event is taken from the pool when none will be posted.
    if (Posting()) PostEvent(NewPooledEvent<MuzzleStarEvent>(time, size, muzzle, direction, texture, side));
}

void LogMuzzleBlastEvent(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                         std::int32_t side, std::uint32_t time) {
    if (Posting()) PostEvent(NewPooledEvent<MuzzleBlastEvent>(time, size, muzzle, direction, texture, side));
}

void LogSmokeEffectEvent(const SmokeEffectValues& values, std::uint32_t time) {
    if (Posting()) PostEvent(new SmokeEffectEvent(time, values));
}

void LogSmokeColumnEvent(const Vector3& position, const Vector3& velocity, float opacityScale, std::uint32_t time) {
    if (Posting()) PostEvent(new SmokeColumnEvent(time, position, velocity, opacityScale));
}
