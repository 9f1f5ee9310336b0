/*
 * Turns each posting call into two steps that keep one order: the probe, if one is set, hears the
 * type, id and time, and then, while the kind is registered, the kind's own Log function is
 * called. Most functions hand both steps to one of four templates, chosen by whether the kind
 * carries nothing more, a value, a state stream or a part's bytes; those with arguments of their
 * own write the two steps out. An object id of -1 becomes 0 on both paths. The probe pointer is
 * the one piece of state kept here, so what reaches the log does not depend on earlier calls.
 */
#include "turns/EventPosting.h"

#include <utility>

#include "combat/BattleEffectEvents.h"
#include "combat/EffectSpriteEvents.h"
#include "combat/ProjectileEvents.h"
#include "combat/RubbleEvents.h"
#include "combat/SupportStateEvents.h"
#include "platform/MemoryStream.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "soldier/SoldierObjectiveEvent.h"
#include "soldier/SoldierStatusIconEvent.h"
#include "turns/EventKinds.h"
#include "turns/EventPool.h"
#include "unit/TeamContactEvents.h"
#include "unit/UnitEvents.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/WeaponEvents.h"

// The type bytes that EventPosting.h names are the kinds' own.
static_assert(kIedWentOffEvent == IedSpentEvent::kType && kObjectiveReachedEvent == SoldierObjectiveEvent::kType);
// The functions below report with the header's constant but test registration with the class. If
// the two drifted apart, the probe would hear one type while another was logged, so a mismatch
// stops the build.
static_assert(kSoundCueEvent == SoundCueEvent::kType && kBlastShakeEvent == BlastShakeEvent::kType);
static_assert(kExplosionEvent == ExplosionEvent::kType && kMuzzleDustEvent == MuzzleDustEvent::kType);
static_assert(kMuzzleStarEvent == MuzzleStarEvent::kType && kMuzzleBlastEvent == MuzzleBlastEvent::kType);
static_assert(kCasingEvent == CasingEvent::kType && kSoldierStatusIconEvent == SoldierStatusIconEvent::kType);
static_assert(kSmokeEffectEvent == SmokeEffectEvent::kType && kSmokeColumnEvent == SmokeColumnEvent::kType);
static_assert(kRubbleAddedEvent == RubbleAddEvent::kType && kRubbleRemovedEvent == RubbleRemoveEvent::kType);

namespace {
// Not owned, and null until SetEventPostingProbe is called; Report and ReportBytes test it on each
// call.
EventPostingProbe* gProbe = nullptr;

// A time counts as a whole minute when it divides evenly by this, and 0 does too.
// PostSoldierWeaponsEvent relies on that: it subtracts 1 from other times only, so the unsigned
// stamp cannot wrap below 0.
constexpr std::uint32_t kWholeMinuteMs = 60000;

// Only -1 is changed; any other negative id passes through as it is. After this, "no object" and
// id 0 look the same.
std::int32_t NoneAsZero(std::int32_t id) { return id == -1 ? 0 : id; }

// Some callers pass a side, a cue number or another value as the id, and it gets the same
// treatment: a side of -1 is heard as 0, though the kind's Log function is still given -1.
void Report(std::int32_t type, std::int32_t objectId, std::uint32_t time) {
    if (gProbe != nullptr) gProbe->Posted(type, NoneAsZero(objectId), time);
}

// Has no id or time of its own, so a probe matches the bytes to the Posted call before it. Callers
// therefore call Report first.
void ReportBytes(std::int32_t type, const std::vector<std::uint8_t>& bytes) {
    if (gProbe != nullptr) gProbe->PostedBytes(type, bytes);
}

// Sends four bytes, lowest first, whatever the machine's own byte order: 300 gives 2C 01 00 00.
// The cast to unsigned before the shift makes a negative value come out in two's complement, so -2
// gives FE FF FF FF.
void ReportValue(std::int32_t type, std::int32_t value) {
    std::vector<std::uint8_t> bytes(4);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    ReportBytes(type, bytes);
}

// Copies the whole record, so the stream itself is left for the Log function. A null stream is
// still reported, as an empty byte list, so the probe hears PostedBytes for it too.
void ReportStream(std::int32_t type, const std::unique_ptr<MemoryStream>& state) {
    if (state == nullptr) {
        ReportBytes(type, {});
        return;
    }
    const std::uint8_t* data = state->Data();
    ReportBytes(type, std::vector<std::uint8_t>(data, data + state->Size()));
}

// What most posting functions do: tell the probe, then, once the kind is
// registered, have the kind's own function log it.
template <class Kind>
void ReportAndLog(std::int32_t objectId, std::uint32_t time, void (*log)(std::int32_t, std::uint32_t)) {
    Report(Kind::kType, objectId, time);
    // Registration is asked on every call and not remembered, so registering or forgetting a kind
    // takes effect with the next event posted. Kind cannot be deduced from the arguments and
    // nothing ties it to the log pointer: each caller must name a matching pair.
    if (IsEventKindRegistered<Kind>()) log(NoneAsZero(objectId), time);
}

// The value comes before the time here, while PostSoldierActionEvent takes the time first. Both
// are 32-bit integers that convert silently, so swapped arguments would still compile.
template <class Kind>
void ReportAndLogValue(std::int32_t objectId, std::int32_t value, std::uint32_t time,
                       void (*log)(std::int32_t, std::int32_t, std::uint32_t)) {
    Report(Kind::kType, objectId, time);
    ReportValue(Kind::kType, value);
    if (IsEventKindRegistered<Kind>()) log(NoneAsZero(objectId), value, time);
}

template <class Kind>
void ReportAndLogState(std::int32_t objectId, std::uint32_t time, std::unique_ptr<MemoryStream> state,
                       void (*log)(std::int32_t, std::uint32_t, std::unique_ptr<MemoryStream>)) {
    Report(Kind::kType, objectId, time);
    // Must come before the move below, which leaves state null; reported afterwards, every record
    // would look empty. When the kind is not registered, nothing takes the stream and it is freed
    // on return.
    ReportStream(Kind::kType, state);
    if (IsEventKindRegistered<Kind>()) log(NoneAsZero(objectId), time, std::move(state));
}

// The unit parts 2 to 6: the probe hears the part's record as well.
template <class Kind>
void ReportAndLogPart(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& part,
                      void (*log)(std::int32_t, std::uint32_t)) {
    Report(Kind::kType, unitId, time);
    // The part's bytes go to the probe alone. The Log function gets just the id and time, so
    // changing the bytes passed in does not change what it is given.
    ReportBytes(Kind::kType, part);
    if (IsEventKindRegistered<Kind>()) log(NoneAsZero(unitId), time);
}

}  // namespace

// Replaces any probe set before. The caller keeps ownership and must set null, or another probe,
// before destroying this one, or the next post would call a dead object.
void SetEventPostingProbe(EventPostingProbe* probe) { gProbe = probe; }

void PostUnitMoraleEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& morale) {
    ReportAndLogPart<UnitMoraleEvent>(unitId, time, morale, &LogUnitMoraleEvent);
}
void PostUnitFireOrderEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& order) {
    ReportAndLogPart<UnitFireOrderEvent>(unitId, time, order, &LogUnitFireOrderEvent);
}
void PostUnitCommandLinkEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& link) {
    ReportAndLogPart<UnitCommandLinkEvent>(unitId, time, link, &LogUnitCommandLinkEvent);
}
void PostUnitFormationEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& node) {
    ReportAndLogPart<UnitFormationEvent>(unitId, time, node, &LogUnitFormationEvent);
}
void PostUnitPauseEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& pause) {
    ReportAndLogPart<UnitPauseEvent>(unitId, time, pause, &LogUnitPauseEvent);
}
// The stream is taken by value, so the caller's pointer is null after the call even when nothing
// was logged. The same holds for the other functions that take a state stream.
void PostSquadStateEvent(std::int32_t squadId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndLogState<SquadStateEvent>(squadId, time, std::move(state), &LogSquadStateEvent);
}
void PostTeamSightedEvent(std::int32_t teamId, std::uint32_t time) {
    ReportAndLog<TeamSightedEvent>(teamId, time, &LogTeamSightedEvent);
}
void PostTeamContactsEvent(std::int32_t teamId, std::uint32_t time) {
    ReportAndLog<TeamContactsEvent>(teamId, time, &LogTeamContactsEvent);
}
void PostUnitStateEvent(std::int32_t teamId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndLogState<UnitStateEvent>(teamId, time, std::move(state), &LogUnitStateEvent);
}
void PostTeamSuppressionEvent(std::int32_t teamId, std::uint32_t time) {
    ReportAndLog<TeamSuppressionEvent>(teamId, time, &LogTeamSuppressionEvent);
}

void PostSoldierMoveEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndLog<SoldierMoveEvent>(soldierId, time, &LogSoldierMoveEvent);
}
void PostSoldierFigureEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndLog<SoldierFigureEvent>(soldierId, time, &LogSoldierFigureEvent);
}
void PostSoldierHeldItemEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndLog<SoldierHeldItemEvent>(soldierId, time, &LogSoldierHeldItemEvent);
}
void PostSoldierActionEvent(std::int32_t soldierId, std::uint32_t time, std::int32_t action) {
    ReportAndLogValue<SoldierActionEvent>(soldierId, action, time, &LogSoldierActionEvent);
}
void PostSoldierSnapshotEvent(std::int32_t soldierId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndLogState<SoldierSnapshotEvent>(soldierId, time, std::move(state), &LogSoldierSnapshotEvent);
}
void PostSoldierAmmoEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndLog<SoldierAmmoEvent>(soldierId, time, &LogSoldierAmmoEvent);
}
void PostWeaponAmmoEvent(std::int32_t weaponId, std::uint32_t time) {
    ReportAndLog<WeaponAmmoEvent>(weaponId, time, &LogWeaponAmmoEvent);
}
// A time of 61234 is stamped 61233, while 60000 and 0 stay as they are. The probe and the log both
// get this stamp, not the time passed in.
void PostSoldierWeaponsEvent(std::int32_t soldierId, std::uint32_t time, const std::int32_t (&weaponIds)[3]) {
    // Off a whole minute the slots come just before the soldier's doings of
    // the same millisecond.
    const std::uint32_t stamp = time % kWholeMinuteMs != 0 ? time - 1 : time;
    Report(SoldierWeaponsEvent::kType, soldierId, stamp);
    std::vector<std::uint8_t> bytes;
    for (std::int32_t id : weaponIds) {
        // Each id is cut to its low 16 bits and sent low byte first, making six bytes for the
        // three slots: {258, -1, 7} gives 02 01 00 00 07 00. This conversion is for the probe; the
        // Log function receives the array as the caller filled it, -1 included.
        const std::uint32_t v = static_cast<std::uint16_t>(NoneAsZero(id));
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    ReportBytes(SoldierWeaponsEvent::kType, bytes);
    if (IsEventKindRegistered<SoldierWeaponsEvent>()) LogSoldierWeaponsEvent(NoneAsZero(soldierId), stamp, weaponIds);
}

void PostSoldierExertionEvent(std::int32_t soldierId, std::uint32_t time) {
    ReportAndLog<SoldierExertionEvent>(soldierId, time, &LogSoldierExertionEvent);
}

void PostVehicleDriveEvent(std::int32_t vehicleId, std::uint32_t time) {
    ReportAndLog<VehicleDriveEvent>(vehicleId, time, &LogVehicleDriveEvent);
}
void PostVehicleAmmoEvent(std::int32_t vehicleId, std::uint32_t time) {
    ReportAndLog<VehicleAmmoEvent>(vehicleId, time, &LogVehicleAmmoEvent);
}
void PostVehicleSnapshotEvent(std::int32_t vehicleId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndLogState<VehicleSnapshotEvent>(vehicleId, time, std::move(state), &LogVehicleSnapshotEvent);
}

void PostProjectileLaunchEvent(std::int32_t projectileId, std::uint32_t time) {
    ReportAndLog<ProjectileLaunchEvent>(projectileId, time, &LogProjectileLaunchEvent);
}
void PostChargeAppearEvent(std::int32_t chargeId, std::uint32_t time) {
    ReportAndLog<ChargeAppearEvent>(chargeId, time, &LogChargeAppearEvent);
}
// Posts the same type as PostRubbleAdded, but through LogRubblePileEvent, which is given just the
// id and time. The probe cannot tell the two calls apart.
void PostRubbleAddEvent(std::int32_t rubbleId, std::uint32_t time) {
    ReportAndLog<RubbleAddEvent>(rubbleId, time, &LogRubblePileEvent);
}
void PostMinefieldStateEvent(std::int32_t minefieldId, std::uint32_t time) {
    ReportAndLog<MinefieldStateEvent>(minefieldId, time, &LogMinefieldStateEvent);
}

void PostIedWentOff(std::int32_t iedId, std::uint32_t time) {
    ReportAndLog<IedSpentEvent>(iedId, time, &LogIedSpentEvent);
}

void PostBatteryStateEvent(std::int32_t batteryId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndLogState<BatteryStateEvent>(batteryId, time, std::move(state), &LogBatteryStateEvent);
}

void PostFormationStateEvent(std::int32_t nodeId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    ReportAndLogState<FormationStateEvent>(nodeId, time, std::move(state), &LogFormationStateEvent);
}

// The objective's index goes to the log alone; the probe hears the soldier and the time.
void PostObjectiveReached(std::int32_t soldierId, std::int32_t objective, std::uint32_t time) {
    Report(kObjectiveReachedEvent, soldierId, time);
    if (IsEventKindRegistered<SoldierObjectiveEvent>()) {
        LogSoldierObjectiveEvent(NoneAsZero(soldierId), objective, time);
    }
}

void PostSoundCue(std::int32_t cue, const Vector3& position, std::int16_t delayMs, bool noDistanceDelay,
                  std::int32_t excludedSide, std::uint32_t time) {
    Report(kSoundCueEvent, cue, time);
    if (IsEventKindRegistered<SoundCueEvent>()) {
        LogSoundCueEvent(cue, position, delayMs, noDistanceDelay, excludedSide, time);
    }
}

void PostBlastShake(const Vector3& centre, float power, bool seenBySide0, bool seenBySide1, std::uint32_t time) {
    Report(kBlastShakeEvent, static_cast<std::int32_t>(power * 1000.0f), time);
    if (IsEventKindRegistered<BlastShakeEvent>()) LogBlastShakeEvent(centre, power, seenBySide0, seenBySide1, time);
}

void PostSmokeEffect(const SmokeEffectValues& values, std::uint32_t time) {
    Report(kSmokeEffectEvent, 0, time);
    if (IsEventKindRegistered<SmokeEffectEvent>()) LogSmokeEffectEvent(values, time);
}

void PostSmokeColumn(const Vector3& position, const Vector3& velocity, float opacityScale, std::uint32_t time) {
    Report(kSmokeColumnEvent, 0, time);
    if (IsEventKindRegistered<SmokeColumnEvent>()) LogSmokeColumnEvent(position, velocity, opacityScale, time);
}

// Written out because LogRubbleAddEvent needs more than an id and a time. The id is therefore
// converted here, once for both steps; the conversion inside Report then changes nothing.
void PostRubbleAdded(bool settle, std::int32_t rubbleId, float heading, const Vector3& position, std::uint32_t time) {
    const std::int32_t id = NoneAsZero(rubbleId);
    Report(kRubbleAddedEvent, id, time);
    if (IsEventKindRegistered<RubbleAddEvent>()) LogRubbleAddEvent(settle, id, heading, position, time);
}

void PostRubbleRemoved(std::int32_t rubbleId, std::uint32_t time) {
    ReportAndLog<RubbleRemoveEvent>(rubbleId, time, &LogRubbleRemoveEvent);
}

// Uses the kind as the id, so the probe can tell explosions apart by kind but not by place or
// strength.
void PostExplosion(const Vector3& centre, float flashPower, float debrisAmount, float chargeWeight, std::int32_t kind,
                   std::uint32_t time) {
    Report(kExplosionEvent, kind, time);
    if (IsEventKindRegistered<ExplosionEvent>()) {
        LogExplosionEvent(centre, flashPower, debrisAmount, chargeWeight, kind, time);
    }
}

void PostMuzzleStar(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                    std::int32_t side, std::uint32_t time) {
    Report(kMuzzleStarEvent, side, time);
    if (IsEventKindRegistered<MuzzleStarEvent>()) LogMuzzleStarEvent(size, muzzle, direction, texture, side, time);
}

void PostMuzzleBlast(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                     std::int32_t side, std::uint32_t time) {
    Report(kMuzzleBlastEvent, side, time);
    if (IsEventKindRegistered<MuzzleBlastEvent>()) LogMuzzleBlastEvent(size, muzzle, direction, texture, side, time);
}

void PostMuzzleDust(float size, const Vector3& position, const Vector3& direction, std::int32_t side,
                    std::uint32_t time) {
    Report(kMuzzleDustEvent, side, time);
    if (IsEventKindRegistered<MuzzleDustEvent>()) LogMuzzleDustEvent(size, position, direction, side, time);
}

// The id field already holds the casing type, so the side follows as a four-byte value. The probe
// thus hears two calls for one casing.
void PostCasing(std::int32_t side, std::int32_t casingType, const Vector3& point, const Vector3& velocity,
                const Vector3& facing, std::uint32_t time) {
    Report(kCasingEvent, casingType, time);
    ReportValue(kCasingEvent, side);
    if (IsEventKindRegistered<CasingEvent>()) LogCasingEvent(side, casingType, point, velocity, facing, time);
}

void PostSoldierStatusIcon(std::int32_t soldierId, std::int32_t kind, std::uint32_t time) {
    ReportAndLogValue<SoldierStatusIconEvent>(soldierId, kind, time, &LogSoldierStatusIconEvent);
}
