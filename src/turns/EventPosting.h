#pragma once
// The posting functions of game events, one per kind: the code that changes
// the world calls the function of its kind (the caller has asked
// Battle::RecordsEvents, or has its own reason to log regardless). Each
// function tells the test probe of the call, then, while the kind's own
// class is registered with the event readers (IsEventKindRegistered in
// turns/EventKinds.h), calls the kind's function in the kind's folder, which
// builds the event and logs it. A kind not registered, or forgotten again
// (ForgetEventReaders), logs nothing; a kind whose event class has not
// joined yet only reports the call to the probe, so that its posting can be
// built and tested first.
//
// Every function takes the game time the event is stamped with and the
// 16-bit id of the object it names (0 for -1). Kinds that carry a state
// record take the stream that holds it, cut at its end and rewound.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Vector3.h"

class MemoryStream;

class EventPostingProbe {
public:
    virtual ~EventPostingProbe() = default;
    // A kind's posting function was called: type byte, the object's 16-bit
    // id and the game time.
    virtual void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t time) = 0;
    // Kinds that carry a value or a state record report it as well (after
    // Posted): the value's bytes, or the record's.
    virtual void PostedBytes(std::int32_t /*type*/, const std::vector<std::uint8_t>& /*bytes*/) {}
};
// The probe (tests), or null. It hears every call, whether the kind logs
// or not.
void SetEventPostingProbe(EventPostingProbe* probe);

// ---- units (teams and squads) ----
// The parts a unit replicates one kind each, with the part's record as the
// event carries it after the unit id: 2 morale (i8), 3 fire order, 4 command
// link, 5 formation node (u16 id), 6 pause (i32).
void PostUnitMoraleEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& morale);
void PostUnitFireOrderEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& order);
void PostUnitCommandLinkEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& link);
void PostUnitFormationEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& node);
void PostUnitPauseEvent(std::int32_t unitId, std::uint32_t time, const std::vector<std::uint8_t>& pause);
void PostSquadStateEvent(std::int32_t squadId, std::uint32_t time, std::unique_ptr<MemoryStream> state);  // 8
void PostTeamSightedEvent(std::int32_t teamId, std::uint32_t time);       // 11
void PostTeamContactsEvent(std::int32_t teamId, std::uint32_t time);      // 12
void PostUnitStateEvent(std::int32_t teamId, std::uint32_t time, std::unique_ptr<MemoryStream> state);  // 13
void PostTeamSuppressionEvent(std::int32_t teamId, std::uint32_t time);   // 93

// ---- soldiers ----
void PostSoldierMoveEvent(std::int32_t soldierId, std::uint32_t time);     // 14
void PostSoldierFigureEvent(std::int32_t soldierId, std::uint32_t time);   // 17
void PostSoldierHeldItemEvent(std::int32_t soldierId, std::uint32_t time); // 21
void PostSoldierActionEvent(std::int32_t soldierId, std::uint32_t time, std::int32_t action);  // 22
void PostSoldierSnapshotEvent(std::int32_t soldierId, std::uint32_t time, std::unique_ptr<MemoryStream> state);  // 28
void PostSoldierAmmoEvent(std::int32_t soldierId, std::uint32_t time);     // 84
void PostWeaponAmmoEvent(std::int32_t weaponId, std::uint32_t time);       // 85
// The ids of his three weapon slots (0 for an empty slot); stamped one
// millisecond early unless the time is a whole minute.
void PostSoldierWeaponsEvent(std::int32_t soldierId, std::uint32_t time, const std::int32_t (&weaponIds)[3]);  // 86
void PostSoldierExertionEvent(std::int32_t soldierId, std::uint32_t time);  // 90

// ---- vehicles ----
void PostVehicleDriveEvent(std::int32_t vehicleId, std::uint32_t time);     // 35
void PostVehicleAmmoEvent(std::int32_t vehicleId, std::uint32_t time);      // 45
void PostVehicleSnapshotEvent(std::int32_t vehicleId, std::uint32_t time, std::unique_ptr<MemoryStream> state);  // 47

// ---- projectiles, charges, mines and map objects ----
void PostProjectileLaunchEvent(std::int32_t projectileId, std::uint32_t time);  // 51
void PostChargeAppearEvent(std::int32_t chargeId, std::uint32_t time);          // 55
void PostRubbleAddEvent(std::int32_t rubbleId, std::uint32_t time);             // 71
void PostMinefieldStateEvent(std::int32_t minefieldId, std::uint32_t time);     // 78

// Event 73: an armed IED went off (its id, 0 for -1).
inline constexpr std::int32_t kIedWentOffEvent = 73;
void PostIedWentOff(std::int32_t iedId, std::uint32_t time);

// Event 27: a soldier reached a terrain objective (its index 0 to 7 of the
// soldier's side).
inline constexpr std::int32_t kObjectiveReachedEvent = 27;
void PostObjectiveReached(std::int32_t soldierId, std::int32_t objective, std::uint32_t time);

// Event 80: a sound cue (its number) with its position, extra delay, distance
// delay flag and excluded side; the battle's cues post through it.
inline constexpr std::int32_t kSoundCueEvent = 80;
void PostSoundCue(std::int32_t cue, const Vector3& position, std::int16_t delayMs, bool noDistanceDelay,
                  std::int32_t excludedSide, std::uint32_t time);

// Event 76: a blast shake (its power in thousandths as the reported id).
inline constexpr std::int32_t kBlastShakeEvent = 76;
void PostBlastShake(const Vector3& centre, float power, bool seenBySide0, bool seenBySide1, std::uint32_t time);
// Event 75: an explosion's presentation (centre, flash power, debris
// amount, charge weight, kind); the kind is reported as the id.
inline constexpr std::int32_t kExplosionEvent = 75;
void PostExplosion(const Vector3& centre, float flashPower, float debrisAmount, float chargeWeight, std::int32_t kind,
                   std::uint32_t time);
// Events 64 and 65: a gun's muzzle star and muzzle blast (size, muzzle,
// direction, effect texture row, the side that sees them); the side is
// reported as the id.
inline constexpr std::int32_t kMuzzleStarEvent = 64;
inline constexpr std::int32_t kMuzzleBlastEvent = 65;
void PostMuzzleStar(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                    std::int32_t side, std::uint32_t time);
void PostMuzzleBlast(float size, const Vector3& muzzle, const Vector3& direction, std::int32_t texture,
                     std::int32_t side, std::uint32_t time);
// Event 96: a heavy weapon's muzzle dust (size, position, direction, side;
// the side reported as the id).
inline constexpr std::int32_t kMuzzleDustEvent = 96;
void PostMuzzleDust(float size, const Vector3& position, const Vector3& direction, std::int32_t side,
                    std::uint32_t time);
// Event 99: a spent casing (visible side, casing type, ejection point,
// velocity and facing as given; the casing type reported as the id, the
// side as the value).
inline constexpr std::int32_t kCasingEvent = 99;
void PostCasing(std::int32_t side, std::int32_t casingType, const Vector3& point, const Vector3& velocity,
                const Vector3& facing, std::uint32_t time);
// Event 79: a soldier's status icon (his id, the icon kind as the value).
inline constexpr std::int32_t kSoldierStatusIconEvent = 79;
void PostSoldierStatusIcon(std::int32_t soldierId, std::int32_t kind, std::uint32_t time);
// Event 68: a smoke or dust puff was made (its values, the drift velocity
// it was given or drew included); it names no object.
inline constexpr std::int32_t kSmokeEffectEvent = 68;
struct SmokeEffectValues {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    float opacityScale = 1.0f;
    std::int32_t visibleSide = 2;
    std::int32_t textureKind = 0;
    std::int32_t lifeMs = 0;
    float growth = 0.0f;
    std::int32_t driftKind = 0;
    std::int32_t delayMs = 0;
    bool obscuresSight = false;
    std::int32_t sightKind = 0;
};
void PostSmokeEffect(const SmokeEffectValues& values, std::uint32_t time);
// Event 67: a burning vehicle's smoke column (position, velocity, opacity
// scale); it names no object.
inline constexpr std::int32_t kSmokeColumnEvent = 67;
void PostSmokeColumn(const Vector3& position, const Vector3& velocity, float opacityScale, std::uint32_t time);

// Events 81 and 83: a battery's and a formation node's state record (the
// owner's id first), cut at its end and rewound.
void PostBatteryStateEvent(std::int32_t batteryId, std::uint32_t time, std::unique_ptr<MemoryStream> state);    // 81
void PostFormationStateEvent(std::int32_t nodeId, std::uint32_t time, std::unique_ptr<MemoryStream> state);    // 83

// Event 71: a rubble pile was made (settle flag, id, heading, position).
inline constexpr std::int32_t kRubbleAddedEvent = 71;
void PostRubbleAdded(bool settle, std::int32_t rubbleId, float heading, const Vector3& position, std::uint32_t time);

// Event 72: a rubble pile was removed (its id, 0 for -1).
inline constexpr std::int32_t kRubbleRemovedEvent = 72;
void PostRubbleRemoved(std::int32_t rubbleId, std::uint32_t time);
