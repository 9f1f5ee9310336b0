#pragma once
// The game events of projectiles and of thrown or placed charges: a
// projectile's launch (51), its flight (52, packed; 53 for a guided one,
// with its orientation) and its end (54); a charge's appearance (55), its
// flight (56) and its end (57). A replay does not fly the real objects
// again: applying these moves the replay copies (turns/ReplayCopies.h),
// registered under the real object's id.
//
// Layouts after the type byte and the time header (the projectile id in 24
// bits, soldier/EventEncodings.h; a charge id as i16; -1 as 0):
//   51: id, u16 ammunition row (the row itself, not its stored id), i16
//       shooter, i16 target soldier,
//       i16 target vehicle, f32 x, y, z of the launch point, f32 x, y, z of
//       the velocity (35 bytes)
//   52: id, then a 9-byte bit group: x and y (at least 0) in 16 bits each
//       over -1 .. 4000; the height above the ground (0 below it) as h^0.2
//       in 11 bits over 0 .. 1100^0.2; the velocity's x and y in 11 bits and
//       its z in 7, power-companded with p 0.5 and M 2000, 2000 and 1000
//       (12 bytes). Older streams: below version 9 six f32 (24 bytes);
//       9 to 16 x, y in 15 bits, an absolute z in 11 bits over 0 .. 200,
//       the velocity linear in 8, 8 and 7 bits over +-2500, +-2500 and
//       +-1000; 17 to 30 x, y in 16 bits, z in 12 bits over 0 .. 200, the
//       velocity companded in 7, 7 and 6 bits (M 2500, 2500, 1000); 31 as
//       the current layout but for an absolute z in 11 bits over 0 .. 200
//       (8, 8 and 9 bytes).
//   53: id, f32 x, y, z, f32 x, y, z of the velocity, f32 w, x, y, z of
//       the orientation (43 bytes)
//   54: id (3 bytes)
//   55: i16 id, u8 explosive type row, i16 thrower, f32 x, y, z, f32 x, y,
//       z of the velocity, f32 w, x, y, z of the orientation (45 bytes)
//   56: i16 id, then the ten f32 of 55 (42 bytes)
//   57: i16 id (2 bytes)
//
// Records come from saved battles, turn files and the network peer: an
// ammunition row outside the table, an explosive type outside the table or
// a plain float that is not a number refuses the record (and the list). Ids
// that name no copy (or no soldier or vehicle) are passed over when the
// event is applied.
#include <cstdint>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"
#include "turns/GameEvent.h"

class ExplosiveCharge;
class Projectile;

// The first format versions of the packed flight's layouts.
inline constexpr std::int32_t kFlightBits17Version = 17;
inline constexpr std::int32_t kFlightBits31Version = 31;
inline constexpr std::int32_t kFlightHeightVersion = 32;

class ProjectileLaunchEvent final : public GameEvent {
public:
    static constexpr int kType = 51;
    ProjectileLaunchEvent(std::uint32_t time, std::int32_t id, std::int32_t ammunition, std::int32_t shooter,
                          std::int32_t targetSoldier, std::int32_t targetVehicle, const Vector3& position,
                          const Vector3& velocity);
    explicit ProjectileLaunchEvent(EventSource& source);
    void Write(Stream& stream) override;
    bool Release() override;
    // A replay copy is made from the launch (Battle::SpawnReplayProjectile).
    void Apply() override;

    std::int32_t id = 0;
    std::int32_t ammunition = 0;  // the row of the ammunition table
    std::int16_t shooter = 0;
    std::int16_t targetSoldier = 0;
    std::int16_t targetVehicle = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
};

class ProjectileFlightEvent final : public GameEvent {
public:
    static constexpr int kType = 52;
    ProjectileFlightEvent(std::uint32_t time, std::int32_t id, const Vector3& position, const Vector3& velocity)
        : GameEvent(time), id(id), position(position), velocity(velocity) {}
    explicit ProjectileFlightEvent(EventSource& source);
    void Write(Stream& stream) override;
    bool Release() override;
    // The copy of the id flies on from the logged place and velocity.
    void Apply() override;

    std::int32_t id = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
};

class GuidedProjectileFlightEvent final : public GameEvent {
public:
    static constexpr int kType = 53;
    GuidedProjectileFlightEvent(std::uint32_t time, std::int32_t id, const Vector3& position,
                                const Vector3& velocity, const Quaternion& orientation)
        : GameEvent(time), id(id), position(position), velocity(velocity), orientation(orientation) {}
    explicit GuidedProjectileFlightEvent(EventSource& source);
    void Write(Stream& stream) override;
    // As 52, turned to the orientation too.
    void Apply() override;

    std::int32_t id = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    Quaternion orientation = Quaternion::Identity();
};

class ProjectileRemoveEvent final : public GameEvent {
public:
    static constexpr int kType = 54;
    ProjectileRemoveEvent(std::uint32_t time, std::int32_t id) : GameEvent(time), id(id) {}
    explicit ProjectileRemoveEvent(EventSource& source);
    void Write(Stream& stream) override;
    bool Release() override;
    // The copy of the id goes (Battle::RemoveReplayProjectile).
    void Apply() override;

    std::int32_t id = 0;
};

// The common part of the charge kinds: the charge's id.
class ChargeEvent : public GameEvent {
public:
    ChargeEvent(std::uint32_t time, std::int32_t chargeId)
        : GameEvent(time), id(static_cast<std::int16_t>(chargeId == -1 ? 0 : chargeId)) {}
    explicit ChargeEvent(EventSource& source);
    // The header and the i16 id (after the kind's type byte).
    void Write(Stream& stream) override;

    std::int16_t id = 0;
};

class ChargeAppearEvent final : public ChargeEvent {
public:
    static constexpr int kType = 55;
    ChargeAppearEvent(std::uint32_t time, std::int32_t chargeId, std::int32_t type, std::int32_t thrower,
                      const Vector3& position, const Vector3& velocity, const Quaternion& orientation)
        : ChargeEvent(time, chargeId),
          type(type),
          thrower(static_cast<std::int16_t>(thrower == -1 ? 0 : thrower)),
          position(position),
          velocity(velocity),
          orientation(orientation) {}
    explicit ChargeAppearEvent(EventSource& source);
    void Write(Stream& stream) override;
    // A replay copy is made (Battle::SpawnReplayCharge).
    void Apply() override;

    std::int32_t type = 0;  // the row of the explosive types
    std::int16_t thrower = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    Quaternion orientation = Quaternion::Identity();
};

class ChargeFlightEvent final : public ChargeEvent {
public:
    static constexpr int kType = 56;
    ChargeFlightEvent(std::uint32_t time, std::int32_t chargeId, const Vector3& position, const Vector3& velocity,
                      const Quaternion& orientation)
        : ChargeEvent(time, chargeId), position(position), velocity(velocity), orientation(orientation) {}
    explicit ChargeFlightEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The copy of the id takes the logged place, velocity and orientation.
    void Apply() override;

    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    Quaternion orientation = Quaternion::Identity();
};

class ChargeRemoveEvent final : public ChargeEvent {
public:
    static constexpr int kType = 57;
    ChargeRemoveEvent(std::uint32_t time, std::int32_t chargeId) : ChargeEvent(time, chargeId) {}
    explicit ChargeRemoveEvent(EventSource& source) : ChargeEvent(source) {}
    void Write(Stream& stream) override;
    // The copy of the id goes (Battle::RemoveReplayCharge).
    void Apply() override;
};

// The posting of the live objects' events, stamped with the game time;
// each asks Battle::RecordsEvents.
void PostProjectileLaunch(const Projectile& projectile);
void PostProjectileFlight(const Projectile& projectile);
void PostProjectileEnd(const Projectile& projectile);
void PostChargeAppear(const ExplosiveCharge& charge);
void PostChargeFlight(const ExplosiveCharge& charge);
void PostChargeEnd(const ExplosiveCharge& charge);

// The turn start's records of what is in flight, by id, as
// PostProjectileLaunchEvent and PostChargeAppearEvent (turns/EventPosting.h)
// log them once the kinds are registered: the launch or appearance of the
// projectile or charge the id names as it is now (none: no event), while
// the battle records.
void LogProjectileLaunchEvent(std::int32_t projectileId, std::uint32_t time);
void LogChargeAppearEvent(std::int32_t chargeId, std::uint32_t time);

// Registers the seven kinds (51, 52 and 54 pooled).
bool RegisterProjectileEventKinds();
