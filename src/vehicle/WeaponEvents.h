#pragma once
// The game events of weapons: a crew-served weapon's mount records its
// set-up state, aim, placement, operator and damage (58 to 63 and 98), and
// every weapon its loaded ammunition (85). Applying one writes the values
// back or repeats the operation.
//
// Layouts after the type byte and the time header; the weapon id is a u16
// (a missing weapon and -1 as 0), read back as i16:
//   58 weapon id; one byte: state (7 bits), deployed (1 bit), high bits first
//   59 weapon id; f32 azimuth        60 weapon id; f32 elevation
//   61 weapon id; f32 x, y, z        62 weapon id; f32 w, x, y, z
//   63 weapon id; u16 operator soldier id
//   98 weapon id; i8 part; f32 damage change
//   85 weapon id; u16 stored ammunition id (0 none); u16 rounds
//
// Records come from other players' files and batches: the weapon (and the
// operator of 63) is looked up when the event is applied, and an id that
// finds no weapon, or a weapon without a mount for the mount kinds, makes
// the event do nothing. A stored ammunition id that no row of the
// ammunition table carries reads as row 1.
#include <cstdint>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"
#include "turns/GameEvent.h"

class Weapon;
class WeaponMount;

// The common part of the mount kinds: the weapon's id.
class WeaponEvent : public GameEvent {
public:
    WeaponEvent(std::uint32_t time, std::int32_t weaponId)
        : GameEvent(time), weaponId(static_cast<std::int16_t>(weaponId == -1 ? 0 : weaponId)) {}
    explicit WeaponEvent(EventSource& source);
    // The header and the u16 weapon id (the kind writes its type byte first).
    void Write(Stream& stream) override;
    // The mount of the weapon the id names, or null.
    WeaponMount* TargetMount() const;

    std::int16_t weaponId = 0;
};

class MountDeployEvent final : public WeaponEvent {
public:
    static constexpr int kType = 58;
    MountDeployEvent(std::uint32_t time, std::int32_t weaponId, std::int32_t state, bool deployed)
        : WeaponEvent(time, weaponId), state(state), deployed(deployed) {}
    explicit MountDeployEvent(EventSource& source);
    void Write(Stream& stream) override;
    // Deploy or Undeploy, then the recorded state.
    void Apply() override;
    std::int32_t state = 0;
    bool deployed = false;
};

class MountAzimuthEvent final : public WeaponEvent {
public:
    static constexpr int kType = 59;
    MountAzimuthEvent(std::uint32_t time, std::int32_t weaponId, float azimuth)
        : WeaponEvent(time, weaponId), azimuth(azimuth) {}
    explicit MountAzimuthEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    float azimuth = 0.0f;
};

class MountElevationEvent final : public WeaponEvent {
public:
    static constexpr int kType = 60;
    MountElevationEvent(std::uint32_t time, std::int32_t weaponId, float elevation)
        : WeaponEvent(time, weaponId), elevation(elevation) {}
    explicit MountElevationEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    float elevation = 0.0f;
};

class MountPositionEvent final : public WeaponEvent {
public:
    static constexpr int kType = 61;
    MountPositionEvent(std::uint32_t time, std::int32_t weaponId, const Vector3& point)
        : WeaponEvent(time, weaponId), point(point) {}
    explicit MountPositionEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The mount's position, then its bounds.
    void Apply() override;
    Vector3 point{0.0f, 0.0f, 0.0f};
};

class MountOrientationEvent final : public WeaponEvent {
public:
    static constexpr int kType = 62;
    MountOrientationEvent(std::uint32_t time, std::int32_t weaponId, const Quaternion& rotation)
        : WeaponEvent(time, weaponId), rotation(rotation) {}
    explicit MountOrientationEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The mount's orientation, then its bounds.
    void Apply() override;
    Quaternion rotation = Quaternion::Identity();
};

class MountOperatorEvent final : public WeaponEvent {
public:
    static constexpr int kType = 63;
    MountOperatorEvent(std::uint32_t time, std::int32_t weaponId, std::int32_t soldierId)
        : WeaponEvent(time, weaponId), soldierId(static_cast<std::int16_t>(soldierId == -1 ? 0 : soldierId)) {}
    explicit MountOperatorEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The mount's weapon is held by the soldier the id names (none clears).
    void Apply() override;
    std::int16_t soldierId = 0;
};

class MountDamageEvent final : public WeaponEvent {
public:
    static constexpr int kType = 98;
    MountDamageEvent(std::uint32_t time, std::int32_t weaponId, std::int32_t part, float change)
        : WeaponEvent(time, weaponId), part(part), change(change) {}
    explicit MountDamageEvent(EventSource& source);
    void Write(Stream& stream) override;
    // WeaponMount::AddDamage with the change and the part.
    void Apply() override;
    std::int32_t part = 0;
    float change = 0.0f;
};

class WeaponAmmoEvent final : public GameEvent {
public:
    static constexpr int kType = 85;
    // row: of the ammunition table, -1 none.
    WeaponAmmoEvent(std::uint32_t time, std::int32_t weaponId, std::int32_t row, std::int32_t rounds)
        : GameEvent(time), weaponId(static_cast<std::int16_t>(weaponId == -1 ? 0 : weaponId)), row(row),
          rounds(rounds) {}
    explicit WeaponAmmoEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The weapon's loaded row and rounds, when the weapon exists.
    void Apply() override;
    std::int16_t weaponId = 0;
    std::int32_t row = -1;
    std::int32_t rounds = 0;
};

void RegisterWeaponEventKinds();
// What PostWeaponAmmoEvent (turns/EventPosting.h) logs once 85 is
// registered: the ammunition row and rounds of the weapon the id names (no
// weapon: no event).
void LogWeaponAmmoEvent(std::int32_t weaponId, std::uint32_t time);

// The posters of the mount's own operations, at the game time while the
// battle records events: 58 its state and deployed flag, 98 a change to a
// part (already limited and held to 0..3 by the caller).
void PostMountDeployEvent(WeaponMount& mount);
void PostMountDamageEvent(WeaponMount& mount, std::int32_t part, float change);
