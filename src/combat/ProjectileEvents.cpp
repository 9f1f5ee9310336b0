/*
 * Turns what happens to live rounds and charges into logged events, stores those events as records
 * and plays them back on replay copies. Posting functions build an event from the live object
 * while the battle records and hand it to PostEvent. Each Write puts out the type byte, the time
 * header and the fields; the constructor taking an EventSource reads the same fields in the same
 * order, the type byte being consumed before it runs, and clears source.ok for a value it refuses.
 * Posting, Release and registration have to agree on which kinds are pooled.
 */
#include "combat/ProjectileEvents.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "vehicle/AmmoTypes.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Projectile.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "soldier/EventEncodings.h"
#include "soldier/Soldier.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/ReplayCopies.h"
#include "vehicle/ExplosiveTypes.h"

namespace {

constexpr float kMapLow = -1.0f;
constexpr float kMapHigh = 4000.0f;
constexpr float kOldHeightHigh = 200.0f;
// The fifth root gives low flight the finer steps. 1100^0.2 is about 4.06, so one of the 11-bit
// steps is worth about 1 cm at a height of 1 m but about 2.5 m at 1000 m.
constexpr float kHeightPower = 0.2f;
// Equals kHighestLoggedFlight in ProjectileFlight.cpp, below which LogFlight posts a round over a
// loaded map. Raising that limit alone would send heights this range cannot hold.
constexpr float kHeightHigh = 1100.0f;
constexpr float kSpeedPower = 0.5f;
constexpr float kFlatSpeed = 2000.0f;
constexpr float kClimbSpeed = 1000.0f;
// Serves only streams below version 31; changing it would alter the speeds read from them.
constexpr float kOldFlatSpeed = 2500.0f;
// 16 + 16 + 11 + 11 + 11 + 7 = 72 bits. Both older layouts come to 64 bits: 15 + 15 + 11 + 8 + 8 +
// 7 and 16 + 16 + 12 + 7 + 7 + 6. A changed field width has to keep these sums.
constexpr std::uint32_t kFlightGroupBytes = 9;
constexpr std::uint32_t kOldFlightGroupBytes = 8;

std::uint32_t Now() { return GameTimeNow(); }

// Turns the "none" id -1 into 0, which Apply treats as no object. The fields are 16 bits wide, so
// an id has to fit that range to survive.
std::int16_t IdOf(std::int32_t id) { return static_cast<std::int16_t>(id == -1 ? 0 : id); }


// An orientation of plain floats, refused when one is no number.
void ReadOrientation(EventSource& source, Quaternion& q) {
    // Once the source has failed nothing more is read, and q keeps its earlier value.
    if (source.ok && !ReadFiniteQuaternion(source.stream, q)) source.ok = false;
}

// The packed flight's group in the layout of the stream's version.
bool ReadFlightGroup(EventSource& source, Vector3& p, Vector3& v) {
    Stream& s = source.stream;
    const std::int32_t version = source.version;
    const bool sixteen = version >= kFlightBits17Version;
    // The whole group is loaded before its fields are taken out; on failure p and v stay
    // untouched.
    if (!s.LoadBits(version >= kFlightBits31Version ? kFlightGroupBytes : kOldFlightGroupBytes)) return false;
    const int xyBits = sixteen ? 16 : 15;
    p.x = s.ReadQuantized(kMapLow, kMapHigh, xyBits);
    p.y = s.ReadQuantized(kMapLow, kMapHigh, xyBits);
    if (version >= kFlightHeightVersion) {
        const float q = s.ReadQuantized(0.0f, std::pow(kHeightHigh, kHeightPower), 11);
        // The stored height is relative, so x and y must be decoded first to find the ground
        // below. The power 1 / 0.2 = 5 undoes the writer's root.
        p.z = EventGroundHeight(p.x, p.y) + std::pow(q, 1.0f / kHeightPower);
    } else {
        // Version 31 already has the 9-byte group but still an absolute height, in 11 bits.
        // Versions 17 to 30 use 12 bits, and earlier ones 11.
        p.z = s.ReadQuantized(0.0f, kOldHeightHigh, version >= kFlightBits31Version ? 11 : sixteen ? 12 : 11);
    }
    if (version >= kFlightBits31Version) {
        v.x = ReadPowerQuantized(s, kSpeedPower, kFlatSpeed, 11);
        v.y = ReadPowerQuantized(s, kSpeedPower, kFlatSpeed, 11);
        v.z = ReadPowerQuantized(s, kSpeedPower, kClimbSpeed, 7);
    } else if (sixteen) {
        v.x = ReadPowerQuantized(s, kSpeedPower, kOldFlatSpeed, 7);
        v.y = ReadPowerQuantized(s, kSpeedPower, kOldFlatSpeed, 7);
        v.z = ReadPowerQuantized(s, kSpeedPower, kClimbSpeed, 6);
    } else {
        v.x = s.ReadQuantized(-kOldFlatSpeed, kOldFlatSpeed, 8);
        v.y = s.ReadQuantized(-kOldFlatSpeed, kOldFlatSpeed, 8);
        v.z = s.ReadQuantized(-kClimbSpeed, kClimbSpeed, 7);
    }
    return true;
}

}  // namespace

// ---- 51 ----

ProjectileLaunchEvent::ProjectileLaunchEvent(std::uint32_t time, std::int32_t id, std::int32_t ammunition,
                                             std::int32_t shooter, std::int32_t targetSoldier,
                                             std::int32_t targetVehicle, const Vector3& position,
                                             const Vector3& velocity)
    : GameEvent(time),
      id(id == -1 ? 0 : id),
      ammunition(ammunition),
      shooter(IdOf(shooter)),
      targetSoldier(IdOf(targetSoldier)),
      targetVehicle(IdOf(targetVehicle)),
      position(position),
      velocity(velocity) {}

ProjectileLaunchEvent::ProjectileLaunchEvent(EventSource& source) : GameEvent(source) {
    id = ReadObjectId24(source);
    std::uint16_t stored = 0;
    ReadEventField(source, stored);
    ReadEventField(source, shooter);
    ReadEventField(source, targetSoldier);
    ReadEventField(source, targetVehicle);
    ReadFiniteVector(source, position);
    ReadFiniteVector(source, velocity);
    // The row is judged only after a complete read; a broken record leaves ammunition at 0.
    if (!source.ok) return;
    // The one event that names its round by the row itself.
    ammunition = stored;
    if (!IsAmmoTypeRow(ammunition)) source.ok = false;
}

void ProjectileLaunchEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    WriteObjectId24(stream, id);
    // Reading refuses a row outside the table, and with it the record, so such a row goes out as
    // 0.
    stream.WriteU16(static_cast<std::uint16_t>(IsAmmoTypeRow(ammunition) ? ammunition : 0));
    stream.WriteI16(shooter);
    stream.WriteI16(targetSoldier);
    stream.WriteI16(targetVehicle);
    WriteRecordVector(stream, position);
    WriteRecordVector(stream, velocity);
}

// Goes with NewPooledEvent in PostLaunchAt. The kinds made with plain new have no such override.
bool ProjectileLaunchEvent::Release() { return ReleasePooledEvent(this); }

void ProjectileLaunchEvent::Apply() {
    if (gBattle == nullptr || id == 0) return;
    ReplayCopyStart start;
    start.id = id;
    start.position = position;
    start.velocity = velocity;
    start.time = time;
    start.ammunition = ammunition;
    start.shooter = shooter;
    start.targetSoldier = targetSoldier;
    start.targetVehicle = targetVehicle;
    gBattle->SpawnReplayProjectile(start);
}

// ---- 52 ----

ProjectileFlightEvent::ProjectileFlightEvent(EventSource& source) : GameEvent(source) {
    id = ReadObjectId24(source);
    if (!source.ok) return;
    // The oldest streams hold plain floats, each checked for being a number; later ones hold the
    // bit group.
    if (source.version < kFirstPackedMotionVersion) {
        ReadFiniteVector(source, position);
        ReadFiniteVector(source, velocity);
        return;
    }
    if (!ReadFlightGroup(source, position, velocity)) source.ok = false;
}

// Writes the newest layout whatever version the event was read from, so its bit widths and ranges
// must match the newest branches of ReadFlightGroup.
void ProjectileFlightEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    WriteObjectId24(stream, id);
    const float x = std::fmax(NotNan(position.x), 0.0f);
    const float y = std::fmax(NotNan(position.y), 0.0f);
    // The ground is taken under the clamped x and y, the same ones that are written, because the
    // reader adds the ground at the place it decodes. With z 45 over ground at 13, h is 32, stored
    // as 32^0.2 = 2, and the reader gets 2^5 = 32 back, to within a step.
    float h = position.z - EventGroundHeight(x, y);
    // Below the ground (or no number) it is written on the ground.
    if (!(h > 0.0f)) h = 0.0f;
    stream.WriteQuantized(x, kMapLow, kMapHigh, 16);
    stream.WriteQuantized(y, kMapLow, kMapHigh, 16);
    stream.WriteQuantized(std::pow(h, kHeightPower), 0.0f, std::pow(kHeightHigh, kHeightPower), 11);
    WritePowerQuantized(stream, velocity.x, kSpeedPower, kFlatSpeed, 11);
    WritePowerQuantized(stream, velocity.y, kSpeedPower, kFlatSpeed, 11);
    WritePowerQuantized(stream, velocity.z, kSpeedPower, kClimbSpeed, 7);
    // Ends the bit group, so that what follows starts on a byte of its own.
    stream.FlushBits();
}

bool ProjectileFlightEvent::Release() { return ReleasePooledEvent(this); }

void ProjectileFlightEvent::Apply() {
    // An id without a copy is passed over. The null stands for the orientation, which this kind
    // does not log.
    if (ReplayProjectile* copy = FindReplayProjectileById(id)) copy->Launch(time, position, velocity, nullptr);
}

// ---- 53 ----

GuidedProjectileFlightEvent::GuidedProjectileFlightEvent(EventSource& source) : GameEvent(source) {
    // There is no version branch here: position, velocity and orientation are plain floats in
    // every stream.
    id = ReadObjectId24(source);
    ReadFiniteVector(source, position);
    ReadFiniteVector(source, velocity);
    ReadOrientation(source, orientation);
}

void GuidedProjectileFlightEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    WriteObjectId24(stream, id);
    WriteRecordVector(stream, position);
    WriteRecordVector(stream, velocity);
    WriteRecordQuaternion(stream, orientation);
}

void GuidedProjectileFlightEvent::Apply() {
    if (ReplayProjectile* copy = FindReplayProjectileById(id)) copy->Launch(time, position, velocity, &orientation);
}

// ---- 54 ----

ProjectileRemoveEvent::ProjectileRemoveEvent(EventSource& source) : GameEvent(source) {
    id = ReadObjectId24(source);
}

void ProjectileRemoveEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    WriteObjectId24(stream, id);
}

bool ProjectileRemoveEvent::Release() { return ReleasePooledEvent(this); }

void ProjectileRemoveEvent::Apply() {
    if (gBattle != nullptr && id != 0) gBattle->RemoveReplayProjectile(id);
}

// ---- the charges ----

ChargeEvent::ChargeEvent(EventSource& source) : GameEvent(source) { ReadEventField(source, id); }

// Writes no type byte, since the kind is known only to the derived class, which must write its
// kType before calling this.
void ChargeEvent::Write(Stream& stream) {
    GameEvent::Write(stream);
    stream.WriteI16(id);
}

ChargeAppearEvent::ChargeAppearEvent(EventSource& source) : ChargeEvent(source) {
    std::uint8_t row = 0;
    ReadEventField(source, row);
    ReadEventField(source, thrower);
    ReadFiniteVector(source, position);
    ReadFiniteVector(source, velocity);
    ReadOrientation(source, orientation);
    type = row;
    // The row names the copy's model: one outside the table would index past it.
    if (source.ok && !IsExplosiveType(type)) source.ok = false;
}

void ChargeAppearEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    ChargeEvent::Write(stream);
    // Stored in one byte and checked against the table on reading, so the type has to be a valid
    // row when the event is made.
    stream.WriteU8(static_cast<std::uint8_t>(type));
    stream.WriteI16(thrower);
    WriteRecordVector(stream, position);
    WriteRecordVector(stream, velocity);
    WriteRecordQuaternion(stream, orientation);
}

void ChargeAppearEvent::Apply() {
    if (gBattle == nullptr || id == 0) return;
    ReplayCopyStart start;
    start.id = id;
    start.position = position;
    start.velocity = velocity;
    start.orientation = orientation;
    start.time = time;
    start.chargeType = type;
    // ReplayCopyStart serves rounds and charges alike, so the thrower travels in the shooter
    // field.
    start.shooter = thrower;
    gBattle->SpawnReplayCharge(start);
}

ChargeFlightEvent::ChargeFlightEvent(EventSource& source) : ChargeEvent(source) {
    ReadFiniteVector(source, position);
    ReadFiniteVector(source, velocity);
    ReadOrientation(source, orientation);
}

void ChargeFlightEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    ChargeEvent::Write(stream);
    WriteRecordVector(stream, position);
    WriteRecordVector(stream, velocity);
    WriteRecordQuaternion(stream, orientation);
}

void ChargeFlightEvent::Apply() {
    if (ReplayCharge* copy = FindReplayChargeById(id)) copy->SetFlight(time, position, velocity, orientation);
}

void ChargeRemoveEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    // The id is the whole content, so only the type byte is added to the common part.
    ChargeEvent::Write(stream);
}

void ChargeRemoveEvent::Apply() {
    if (gBattle != nullptr && id != 0) gBattle->RemoveReplayCharge(id);
}

// ---- posting ----

namespace {

// Shared by live posting, which passes the current time, and by the turn start's records, which
// pass their own. The check comes first so that no event is allocated when the battle is not
// recording. A round without an owner is logged with shooter 0.
void PostLaunchAt(const Projectile& p, std::uint32_t time) {
    if (!Battle::RecordsEvents()) return;
    const std::int32_t shooter = p.owner != nullptr ? p.owner->Id() : 0;
    PostEvent(NewPooledEvent<ProjectileLaunchEvent>(time, p.Id(), p.ammunition, shooter, p.targetSoldierId,
                                                    p.targetVehicleId, p.position, p.velocity));
}

void PostAppearAt(const ExplosiveCharge& c, std::uint32_t time) {
    if (!Battle::RecordsEvents()) return;
    // A charge just read names its owner by the stored id until the fix-up.
    const std::int32_t thrower = c.owner != nullptr ? c.owner->Id() : c.storedOwnerId;
    // The constructor turns a thrower of -1 into 0. The new event is handed to PostEvent and not
    // kept here.
    PostEvent(new ChargeAppearEvent(time, c.Id(), c.type, thrower, c.position, c.velocity, c.orientation));
}

}  // namespace

void PostProjectileLaunch(const Projectile& p) { PostLaunchAt(p, Now()); }

void PostProjectileFlight(const Projectile& p) {
    if (!Battle::RecordsEvents()) return;
    // A round with a model (a rocket or missile) shows its orientation too.
    if (p.model != nullptr) {
        // Allocated with plain new, because this kind is registered unpooled and does not override
        // Release; the packed kind below comes from the pool.
        PostEvent(new GuidedProjectileFlightEvent(Now(), p.Id(), p.position, p.velocity, p.orientation));
    } else {
        PostEvent(NewPooledEvent<ProjectileFlightEvent>(Now(), p.Id(), p.position, p.velocity));
    }
}

void PostProjectileEnd(const Projectile& p) {
    if (Battle::RecordsEvents()) PostEvent(NewPooledEvent<ProjectileRemoveEvent>(Now(), p.Id()));
}

void PostChargeAppear(const ExplosiveCharge& c) { PostAppearAt(c, Now()); }

void PostChargeFlight(const ExplosiveCharge& c) {
    if (Battle::RecordsEvents()) PostEvent(new ChargeFlightEvent(Now(), c.Id(), c.position, c.velocity, c.orientation));
}

void PostChargeEnd(const ExplosiveCharge& c) {
    if (Battle::RecordsEvents()) PostEvent(new ChargeRemoveEvent(Now(), c.Id()));
}

void LogProjectileLaunchEvent(std::int32_t projectileId, std::uint32_t time) {
    // Logs the round's present position and velocity under the caller's time, not its original
    // launch point.
    if (const Projectile* p = gProjectileRegistry.Find(projectileId)) PostLaunchAt(*p, time);
}

void LogChargeAppearEvent(std::int32_t chargeId, std::uint32_t time) {
    if (const ExplosiveCharge* c = gExplosiveChargeRegistry.Find(chargeId)) PostAppearAt(*c, time);
}

bool RegisterProjectileEventKinds() {
    bool all = RegisterPooledEventKind<ProjectileLaunchEvent>();
    // The registration stands left of && so that it runs even after an earlier one has failed.
    // With "all" first, one failure would skip every later kind.
    all = RegisterPooledEventKind<ProjectileFlightEvent>() && all;
    all = RegisterEventKind<GuidedProjectileFlightEvent>() && all;
    all = RegisterPooledEventKind<ProjectileRemoveEvent>() && all;
    all = RegisterEventKind<ChargeAppearEvent>() && all;
    all = RegisterEventKind<ChargeFlightEvent>() && all;
    all = RegisterEventKind<ChargeRemoveEvent>() && all;
    return all;
}
