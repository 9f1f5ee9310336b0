/*
 * Turns battle effects and IED and minefield changes into game events, writes them as records,
 * reads them back and applies them. A posting function builds an event from the battle's values,
 * and its Write later emits the type byte, the time header and the fields. The reading constructor
 * takes the same fields in the same order, choosing a layout by the source's version and clearing
 * source.ok on bad data. Apply then repeats the effect on the battle. Write knows just the newest
 * layouts, so its output reads back correctly only under version 39 or later.
 */
#include "combat/BattleEffectEvents.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/IdRegistry.h"
#include "battle/SoundCueNames.h"
#include "battle/SoundCues.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "platform/Stream.h"
#include "platform/TimeCompare.h"
#include "soldier/EventEncodings.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"

namespace {

// Doubles as the highest side value a record may hold, and as the default when an old record has
// no side.
constexpr std::int32_t kBothSides = 2;

// Format versions where the layouts changed.
constexpr std::int32_t kFirstPackedShakeVersion = 17;
// Old and new shake groups both fill 40 bits: 11+12+12+5 before this version, 10+12+12+4+1+1 from
// it on. One byte count therefore serves both, and only the version tells them apart.
constexpr std::int32_t kFirstSeenShakeVersion = 39;
constexpr std::int32_t kFirstCueDelayVersion = 16;
constexpr std::int32_t kFirstCueFlagsVersion = 22;
constexpr std::int32_t kFirstPackedCueVersion = 36;
constexpr std::int32_t kFirstSideVersion = 38;

// The shake's group.
constexpr float kShakeRootLow = 0.00001f;
// Caps the restored power at 23 * 23 = 529.
constexpr float kShakeRootHigh = 23.0f;
constexpr float kShakeMapLow = -1.0f;
constexpr float kShakeMapHigh = 4000.0f;
// A height root: 5.5 squared is 30.25, so the 4-bit field reaches about as high as the old linear
// one, with its finest steps near the ground.
constexpr float kShakeHeightHigh = 5.5f;
constexpr float kOldShakeHeightLow = -1.0f;
constexpr float kOldShakeHeightHigh = 30.0f;

// The sound cue's group.
constexpr std::uint32_t kCueDelayUnitMs = 25;
constexpr std::uint32_t kCueDelayCoarseMs = 1000;
// Ten bits hold counts 0 to 1023, so this must stay in step with the 10 bits written and read for
// the delay.
constexpr std::uint32_t kCueDelayCounts = 1024;
constexpr float kCueMapLow = -1000.0f;
constexpr float kCueMapHigh = 5000.0f;
constexpr float kCueHeightLow = 1.0f;
// Reaches 1.9^10 - 1, about 612 above the ground.
constexpr float kCueHeightHigh = 1.9f;

// A side byte: 0, 1 or 2 (both); anything else refuses the record.
std::int32_t ReadSide(EventSource& source) {
    std::uint8_t side = kBothSides;
    ReadEventField(source, side);
    // The bad value is still returned, so the caller's event is usable only if source.ok holds
    // afterwards.
    if (source.ok && side > kBothSides) source.ok = false;
    return side;
}


// Shared by both casing kinds; the order must match WriteCasingFlight, as the record holds no
// field names or lengths.
void ReadCasingFlight(EventSource& source, CasingFlight& flight) {
    ReadEventField(source, flight.casingType);
    ReadFiniteVector(source, flight.point);
    ReadFiniteVector(source, flight.velocity);
    ReadFiniteVector(source, flight.facing);
}

void WriteCasingFlight(Stream& stream, const CasingFlight& flight) {
    stream.WriteI32(flight.casingType);
    WriteVectorField(stream, flight.point);
    WriteVectorField(stream, flight.velocity);
    WriteVectorField(stream, flight.facing);
}

// The operations an applied event calls post nothing (turns/GameEvent.h).
bool Posting() { return !ApplyingEvent(); }

}  // namespace

// An explosion stamped 10000 with a 7500 window still shows at target 17499 but not at 17500. The
// sum is unsigned and may wrap, which is why the comparison goes through TimeIsBefore and not a
// plain less-than.
bool IsRecentEvent(std::uint32_t time, std::uint32_t windowMs) {
    return TimeIsBefore(gPlaybackTargetTime, time + windowMs);
}

// ---- 73 and 74 ----

IedEvent::IedEvent(EventSource& source) : GameEvent(source) { ReadEventField(source, iedId); }

// The derived class passes its type because the shared base has none. The byte must come first: it
// tells which kind reads the rest.
void IedEvent::WriteId(Stream& stream, std::uint8_t type) {
    stream.WriteU8(type);
    GameEvent::Write(stream);
    stream.WriteI16(iedId);
}

// There is no time window here: skipping an old change would leave the IED in the wrong list for
// the rest of the play-back.
void IedSpentEvent::Apply() {
    Ied* ied = FindIedById(iedId);
    if (ied != nullptr && gBattle != nullptr) gBattle->SetIedArmed(false, ied);
}

void IedTriggeredEvent::Apply() {
    if (Ied* ied = FindIedById(iedId)) ied->triggered = 1;
}

// ---- 75 ----

ExplosionEvent::ExplosionEvent(EventSource& source) : GameEvent(source) {
    // The record holds one byte while kind has 32 bits, so it is read into a byte and widened;
    // reading straight into kind would take the wrong number of bytes.
    std::uint8_t k = 0;
    ReadEventField(source, k);
    kind = k;
    ReadFiniteField(source, flashPower);
    ReadFiniteField(source, debrisAmount);
    ReadFiniteField(source, chargeWeight);
    ReadFiniteVector(source, centre);
}

void ExplosionEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    // Only the low 8 bits are kept, so a kind must lie in 0 to 255 to come back unchanged.
    stream.WriteU8(static_cast<std::uint8_t>(kind));
    stream.WriteFloat(flashPower);
    stream.WriteFloat(debrisAmount);
    stream.WriteFloat(chargeWeight);
    WriteVectorField(stream, centre);
}

void ExplosionEvent::Apply() {
    if (gBattle == nullptr || !IsRecentEvent(time, kWindowMs)) return;
    // Must live until the battle call returns: while it does, Posting() is false, and the replayed
    // effect cannot log itself as a new event.
    const ApplyingEventScope applying;
    gBattle->ShowExplosion(centre, flashPower, debrisAmount, chargeWeight, kind);
}

// ---- 76 ----

BlastShakeEvent::BlastShakeEvent(EventSource& source) : GameEvent(source) {
    if (!source.ok) return;
    // Both side flags keep their default of true in the two older layouts, so those shakes reach
    // either side.
    if (source.version < kFirstPackedShakeVersion) {
        ReadFiniteField(source, power);
        ReadFiniteVector(source, centre);
        return;
    }
    // The whole group is loaded before any field is taken, because the single bit reads below have
    // no failure check of their own.
    if (!source.stream.LoadBits(kGroupBytes)) {
        source.ok = false;
        return;
    }
    Stream& s = source.stream;
    if (source.version < kFirstSeenShakeVersion) {
        const float root = s.ReadQuantized(kShakeRootLow, kShakeRootHigh, 11);
        power = root * root;
        centre.x = s.ReadQuantized(kShakeMapLow, kShakeMapHigh, 12);
        centre.y = s.ReadQuantized(kShakeMapLow, kShakeMapHigh, 12);
        // x and y must be decoded first, since the ground is looked up under them.
        centre.z = EventGroundHeight(centre.x, centre.y) + s.ReadQuantized(kOldShakeHeightLow, kOldShakeHeightHigh, 5);
        return;
    }
    const float root = s.ReadQuantized(kShakeRootLow, kShakeRootHigh, 10);
    power = root * root;
    centre.x = s.ReadQuantized(kShakeMapLow, kShakeMapHigh, 12);
    centre.y = s.ReadQuantized(kShakeMapLow, kShakeMapHigh, 12);
    const float h = s.ReadQuantized(0.0f, kShakeHeightHigh, 4);
    centre.z = EventGroundHeight(centre.x, centre.y) + h * h;
    seenBySide0 = s.ReadBits(1) != 0;
    seenBySide1 = s.ReadBits(1) != 0;
}

void BlastShakeEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    const float x = std::fmax(NotNan(centre.x), 0.0f);
    const float y = std::fmax(NotNan(centre.y), 0.0f);
    // Measured from the ground under the clamped x and y, which are what the reader gets, and not
    // under the original centre. A point below the ground counts as on it, which also keeps the
    // square root below valid.
    const float above = std::fmax(NotNan(centre.z - EventGroundHeight(x, y)), 0.0f);
    // Power 100 is stored as root 10; power 900 would be 30, is cut to 23 and comes back as about
    // 529.
    const float root = std::fmin(std::sqrt(std::fmax(NotNan(power), 0.0f)), kShakeRootHigh);
    stream.WriteQuantized(root, kShakeRootLow, kShakeRootHigh, 10);
    stream.WriteQuantized(x, kShakeMapLow, kShakeMapHigh, 12);
    stream.WriteQuantized(y, kShakeMapLow, kShakeMapHigh, 12);
    stream.WriteQuantized(std::sqrt(above), 0.0f, kShakeHeightHigh, 4);
    stream.WriteBits(seenBySide0 ? 1u : 0u, 1);
    stream.WriteBits(seenBySide1 ? 1u : 0u, 1);
    stream.FlushBits();
}

void BlastShakeEvent::Apply() {
    if (gBattle == nullptr || !IsRecentEvent(time, kWindowMs)) return;
    const std::int32_t side = LocalPlayerSide();
    // A local side other than 0 or 1 gets no shake, whatever the flags say.
    if (!((seenBySide0 && side == 0) || (seenBySide1 && side == 1))) return;
    const ApplyingEventScope applying;
    gBattle->ShakeCameraForBlast(power, centre, nullptr);
}

// ---- 77 and 99 ----

LegacyCasingEvent::LegacyCasingEvent(EventSource& source) : GameEvent(source) { ReadCasingFlight(source, flight); }

void LegacyCasingEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    WriteCasingFlight(stream, flight);
}

void LegacyCasingEvent::Apply() {
    if (gBattle == nullptr || !IsRecentEvent(time, kWindowMs)) return;
    const ApplyingEventScope applying;
    gBattle->EjectCasing(0, flight.casingType, flight.point, flight.velocity, flight.facing, kBothSides);
}

CasingEvent::CasingEvent(EventSource& source) : GameEvent(source) {
    side = ReadSide(source);
    ReadCasingFlight(source, flight);
}

void CasingEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteU8(static_cast<std::uint8_t>(side));
    WriteCasingFlight(stream, flight);
}

void CasingEvent::Apply() {
    if (gBattle == nullptr || !IsRecentEvent(time, kWindowMs)) return;
    const ApplyingEventScope applying;
    gBattle->EjectCasing(0, flight.casingType, flight.point, flight.velocity, flight.facing, side);
}

// ---- 78 ----

MinefieldStateEvent::MinefieldStateEvent(EventSource& source) : GameEvent(source) {
    std::uint8_t flag = 0;
    std::uint8_t fieldState = 0;
    ReadEventField(source, flag);
    ReadEventField(source, fieldState);
    ReadEventField(source, minefieldId);
    if (!source.ok) return;
    // The byte is unsigned, so the upper bound is the only check needed.
    if (fieldState > Minefield::kCleared) source.ok = false;
    revealed = flag != 0;
    state = fieldState;
}

void MinefieldStateEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteU8(revealed ? 1 : 0);
    stream.WriteU8(static_cast<std::uint8_t>(state));
    stream.WriteI16(minefieldId);
}

void MinefieldStateEvent::Apply() {
    Minefield* minefield = FindMinefieldById(minefieldId);
    if (minefield == nullptr) return;
    // Both values are set before the sign is updated, so that it cannot show the old state.
    minefield->known = revealed;
    minefield->state = state;
    // The sign shows the state on the watching machine too.
    minefield->UpdateSignTexture();
}

// ---- 80 ----

SoundCueDelay EncodeSoundCueDelay(std::int32_t delayMs) {
    // Negative delays become 0 before the cast, which would otherwise make them huge.
    const auto delay = static_cast<std::uint32_t>(std::max<std::int32_t>(delayMs, 0));
    // Rounds to the nearest unit: 37 ms gives 1 (25 ms), 38 ms gives 2 (50 ms). The last fine
    // delay is 25587 ms, count 1023; 25588 ms rounds to 1024 and goes on to whole seconds, giving
    // 26.
    const std::uint32_t units = (delay + kCueDelayUnitMs / 2) / kCueDelayUnitMs;
    if (units < kCueDelayCounts) return SoundCueDelay{false, units};
    const std::uint32_t seconds = (delay + kCueDelayCoarseMs / 2) / kCueDelayCoarseMs;
    // Longer delays stay at 1023 s instead of overflowing the 10 bits.
    return SoundCueDelay{true, std::min(seconds, kCueDelayCounts - 1)};
}

std::int32_t DecodeSoundCueDelay(const SoundCueDelay& delay) {
    return static_cast<std::int32_t>(delay.count * (delay.coarse ? kCueDelayCoarseMs : kCueDelayUnitMs));
}

SoundCueEvent::SoundCueEvent(EventSource& source) : GameEvent(source) {
    if (!source.ok) return;
    if (source.version < kFirstPackedCueVersion) {
        std::int16_t id = 0;
        ReadEventField(source, id);
        cue = id;
        ReadFiniteVector(source, position);
        // The two optional parts came in at different versions: a version 20 record has the delay
        // but no flags. Reading a part that is absent would eat into the next record.
        if (source.version >= kFirstCueDelayVersion) {
            std::uint16_t delay = 0;
            ReadEventField(source, delay);
            delayMs = delay;
        }
        if (source.version >= kFirstCueFlagsVersion) {
            std::uint8_t flag = 0;
            std::uint8_t excluded = 0;
            ReadEventField(source, flag);
            ReadEventField(source, excluded);
            noTravel = flag != 0;
            // The signed step turns byte 255 into -1, which the range check at the end refuses.
            excludedSide = static_cast<std::int8_t>(excluded);
        }
    } else {
        Stream& s = source.stream;
        if (!s.LoadBits(kGroupBytes)) {
            source.ok = false;
            return;
        }
        cue = static_cast<std::int32_t>(s.ReadBits(12));
        SoundCueDelay delay;
        delay.coarse = s.ReadBits(1) != 0;
        delay.count = s.ReadBits(10);
        delayMs = DecodeSoundCueDelay(delay);
        excludedSide = static_cast<std::int32_t>(s.ReadBits(2));
        noTravel = s.ReadBits(1) != 0;
        position.x = s.ReadQuantized(kCueMapLow, kCueMapHigh, 12);
        position.y = s.ReadQuantized(kCueMapLow, kCueMapHigh, 12);
        const float q = s.ReadQuantized(kCueHeightLow, kCueHeightHigh, 6);
        // Undoes the tenth root taken in Write: q = 1 gives the ground itself, q = 1.2589 about 9
        // above it.
        position.z = EventGroundHeight(position.x, position.y) + std::pow(q, 10.0f) - 1.0f;
    }
    if (!source.ok) return;
    // Checks both layouts: 12 bits can hold a cue beyond the table, and 2 bits can hold side 3.
    if (cue < 0 || cue >= kSoundCueCount || excludedSide < 0 || excludedSide > kBothSides) source.ok = false;
}

void SoundCueEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    const SoundCueDelay delay = EncodeSoundCueDelay(delayMs);
    const float x = NotNan(position.x);
    const float y = NotNan(position.y);
    const float above = std::fmax(NotNan(position.z - EventGroundHeight(x, y)), 0.0f);
    // The widths add up to 56 bits, the 7 bytes the reader loads. Changing a width or the order
    // here means changing the reader and adding a version.
    stream.WriteBits(static_cast<std::uint32_t>(cue), 12);
    stream.WriteBits(delay.coarse ? 1u : 0u, 1);
    stream.WriteBits(delay.count, 10);
    stream.WriteBits(static_cast<std::uint32_t>(excludedSide), 2);
    stream.WriteBits(noTravel ? 1u : 0u, 1);
    stream.WriteQuantized(x, kCueMapLow, kCueMapHigh, 12);
    stream.WriteQuantized(y, kCueMapLow, kCueMapHigh, 12);
    // Adding 1 before the root puts ground level at exactly 1, the low end of the range.
    stream.WriteQuantized(std::pow(above + 1.0f, 0.1f), kCueHeightLow, kCueHeightHigh, 6);
    stream.FlushBits();
}

// Belongs with NewPooledEvent and RegisterPooledEventKind: this kind uses the pool wherever it is
// made, so it must go back there too.
bool SoundCueEvent::Release() { return ReleasePooledEvent(this); }

void SoundCueEvent::Apply() {
    if (gBattle == nullptr || gBattle->quiet || !IsRecentEvent(time, kWindowMs)) return;
    // Capped because a decoded delay can exceed 16 bits: a posted 32767 ms is stored as 33 s,
    // reads back as 33000 and would turn into -32536 in the cast.
    const auto delay = static_cast<std::int16_t>(std::min<std::int32_t>(delayMs, INT16_MAX));
    PlaySoundCue(cue, position, false, delay, noTravel, excludedSide);
}

// ---- 96 ----

MuzzleDustEvent::MuzzleDustEvent(EventSource& source) : GameEvent(source) {
    ReadFiniteField(source, size);
    ReadFiniteVector(source, position);
    ReadFiniteVector(source, direction);
    // Without the byte, side stays 2 and the dust is shown for both.
    if (source.version >= kFirstSideVersion) side = ReadSide(source);
}

void MuzzleDustEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteFloat(size);
    WriteVectorField(stream, position);
    WriteVectorField(stream, direction);
    stream.WriteU8(static_cast<std::uint8_t>(side));
}

void MuzzleDustEvent::Apply() {
    if (gBattle == nullptr || !IsRecentEvent(time, kWindowMs)) return;
    const ApplyingEventScope applying;
    gBattle->ShowMuzzleBlast(side, position, direction, size);
}

// ---- registration ----

void RegisterBattleEffectEventKinds() {
    RegisterEventKind<IedSpentEvent>();
    RegisterEventKind<IedTriggeredEvent>();
    RegisterEventKind<ExplosionEvent>();
    RegisterEventKind<BlastShakeEvent>();
    // Registered so that records of kind 77 can still be read; LogCasingEvent posts kind 99.
    RegisterEventKind<LegacyCasingEvent>();
    RegisterEventKind<MinefieldStateEvent>();
    RegisterPooledEventKind<SoundCueEvent>();
    RegisterEventKind<MuzzleDustEvent>();
    RegisterEventKind<CasingEvent>();
}

// ---- posting ----

void LogIedSpentEvent(std::int32_t iedId, std::uint32_t time) {
    // Posting() is tested before the event is made, so nothing is allocated while another event
    // applies. The new event is handed to PostEvent and not kept here.
    if (Posting()) PostEvent(new IedSpentEvent(time, iedId));
}

// Takes the minefield's values at the moment of the call, so call it after the change; earlier, it
// would record the old state.
void LogMinefieldStateEvent(std::int32_t minefieldId, std::uint32_t time) {
    const Minefield* minefield = FindMinefieldById(minefieldId);
    if (minefield != nullptr && Posting()) {
        PostEvent(new MinefieldStateEvent(time, minefieldId, minefield->known, minefield->state));
    }
}

void LogExplosionEvent(const Vector3& centre, float flashPower, float debrisAmount, float chargeWeight,
                       std::int32_t kind, std::uint32_t time) {
    if (Posting()) PostEvent(new ExplosionEvent(time, centre, flashPower, debrisAmount, chargeWeight, kind));
}

void LogBlastShakeEvent(const Vector3& centre, float power, bool seenBySide0, bool seenBySide1, std::uint32_t time) {
    if (Posting()) PostEvent(new BlastShakeEvent(time, centre, power, seenBySide0, seenBySide1));
}

void LogSoundCueEvent(std::int32_t cue, const Vector3& position, std::int16_t delayMs, bool noDistanceDelay,
                      std::int32_t excludedSide, std::uint32_t time) {
    if (Posting()) {
        PostEvent(NewPooledEvent<SoundCueEvent>(time, cue, position, delayMs, noDistanceDelay, excludedSide));
    }
}

void LogMuzzleDustEvent(float size, const Vector3& position, const Vector3& direction, std::int32_t side,
                        std::uint32_t time) {
    if (Posting()) PostEvent(new MuzzleDustEvent(time, size, position, direction, side));
}

void LogCasingEvent(std::int32_t side, std::int32_t casingType, const Vector3& point, const Vector3& velocity,
                    const Vector3& facing, std::uint32_t time) {
    // The braces fill CasingFlight in member order. The last three are all vectors, so a swap
    // would compile unnoticed.
    if (Posting()) PostEvent(new CasingEvent(time, side, CasingFlight{casingType, point, velocity, facing}));
}
