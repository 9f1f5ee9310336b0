/*
 * Turns changes to weapons and their mounts into event records and plays them back. The posting
 * functions copy current values into an event, Write packs it into a stream, and the constructor
 * taking an EventSource unpacks the fields in the order Write put them. Apply then looks the
 * weapon or mount up by id and sets its values or calls its operation. Write puts the kind's
 * number first, while the constructors here start at the base part, so a changed layout must be
 * changed in both places, field for field.
 */
#include "vehicle/WeaponEvents.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "vehicle/AmmoTypes.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "vehicle/VehicleEvent.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// The operations an applied event calls post nothing (turns/GameEvent.h).

void ReadVector(EventSource& source, Vector3& v) {
    ReadEventField(source, v.x);
    ReadEventField(source, v.y);
    ReadEventField(source, v.z);
}

}  // namespace

WeaponEvent::WeaponEvent(EventSource& source) : GameEvent(source) { ReadEventField(source, weaponId); }

void WeaponEvent::Write(Stream& stream) {
    GameEvent::Write(stream);
    // The cast keeps the bit pattern, so a negative id survives the trip: -2 goes out as 65534 and
    // reads back as -2.
    stream.WriteU16(static_cast<std::uint16_t>(weaponId));
}

WeaponMount* WeaponEvent::TargetMount() const { return FindWeaponMount(weaponId); }

// ---- 58 ----

MountDeployEvent::MountDeployEvent(EventSource& source) : WeaponEvent(source) {
    std::uint8_t bits = 0;
    ReadEventField(source, bits);
    // The byte undoes the packing in Write: 7 gives state 3 and deployed true, 6 gives state 3 and
    // deployed false.
    state = bits >> 1;
    deployed = (bits & 1) != 0;
}

void MountDeployEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    WeaponEvent::Write(stream);
    // Only the low seven bits of the state fit, so 0 to 127 return unchanged, while 128 would come
    // back as 0 and -1 as 127.
    stream.WriteU8(static_cast<std::uint8_t>((static_cast<std::uint32_t>(state) & 0x7f) << 1 | (deployed ? 1u : 0u)));
}

void MountDeployEvent::Apply() {
    // Named so that it lasts until the function returns and covers the Deploy or Undeploy call.
    const ApplyingEventScope applying;
    WeaponMount* mount = TargetMount();
    if (mount == nullptr) return;
    if (deployed) {
        mount->Deploy();
    } else {
        mount->Undeploy();
    }
    // Assigned last so that the recorded state stands, whatever Deploy or Undeploy left in the
    // field.
    mount->state = state;
}

// ---- 59 to 63 ----

MountAzimuthEvent::MountAzimuthEvent(EventSource& source) : WeaponEvent(source) { ReadEventField(source, azimuth); }

void MountAzimuthEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    WeaponEvent::Write(stream);
    stream.WriteFloat(azimuth);
}

void MountAzimuthEvent::Apply() {
    if (WeaponMount* mount = TargetMount()) mount->azimuth = azimuth;
}

MountElevationEvent::MountElevationEvent(EventSource& source) : WeaponEvent(source) {
    ReadEventField(source, elevation);
}

void MountElevationEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    WeaponEvent::Write(stream);
    stream.WriteFloat(elevation);
}

void MountElevationEvent::Apply() {
    if (WeaponMount* mount = TargetMount()) mount->elevation = elevation;
}

MountPositionEvent::MountPositionEvent(EventSource& source) : WeaponEvent(source) { ReadVector(source, point); }

void MountPositionEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    WeaponEvent::Write(stream);
    stream.WriteFloat(point.x);
    stream.WriteFloat(point.y);
    stream.WriteFloat(point.z);
}

void MountPositionEvent::Apply() {
    WeaponMount* mount = TargetMount();
    if (mount == nullptr) return;
    mount->position = point;
    mount->UpdateBounds();
}

MountOrientationEvent::MountOrientationEvent(EventSource& source) : WeaponEvent(source) {
    // The scalar part w comes first in the stream, as Write puts it.
    ReadEventField(source, rotation.w);
    ReadEventField(source, rotation.x);
    ReadEventField(source, rotation.y);
    ReadEventField(source, rotation.z);
}

void MountOrientationEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    WeaponEvent::Write(stream);
    stream.WriteFloat(rotation.w);
    stream.WriteFloat(rotation.x);
    stream.WriteFloat(rotation.y);
    stream.WriteFloat(rotation.z);
}

void MountOrientationEvent::Apply() {
    WeaponMount* mount = TargetMount();
    if (mount == nullptr) return;
    mount->orientation = rotation;
    mount->UpdateBounds();
}

MountOperatorEvent::MountOperatorEvent(EventSource& source) : WeaponEvent(source) {
    ReadEventField(source, soldierId);
}

void MountOperatorEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    WeaponEvent::Write(stream);
    stream.WriteU16(static_cast<std::uint16_t>(soldierId));
}

void MountOperatorEvent::Apply() {
    // The lookup result is passed on unchecked, because null is how the weapon loses its holder.
    if (WeaponMount* mount = TargetMount()) mount->GetWeapon().SetHolder(FindSoldierById(soldierId));
}

// ---- 98 ----

MountDamageEvent::MountDamageEvent(EventSource& source) : WeaponEvent(source) {
    std::uint8_t byte = 0;
    ReadEventField(source, byte);
    // Going through a signed byte restores negative parts: 255 becomes -1.
    part = static_cast<std::int8_t>(byte);
    ReadEventField(source, change);
}

void MountDamageEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    WeaponEvent::Write(stream);
    stream.WriteI8(static_cast<std::int8_t>(part));
    stream.WriteFloat(change);
}

void MountDamageEvent::Apply() {
    const ApplyingEventScope applying;
    // The record carries a change and not a total, so applying it twice would pass the same damage
    // to AddDamage twice.
    if (WeaponMount* mount = TargetMount()) mount->AddDamage(change, part);
}

// ---- 85 ----

WeaponAmmoEvent::WeaponAmmoEvent(EventSource& source) : GameEvent(source) {
    std::uint16_t stored = 0;
    std::uint16_t loaded = 0;
    ReadEventField(source, weaponId);
    ReadEventField(source, stored);
    ReadEventField(source, loaded);
    // After a failed read the row stays -1 and the rounds 0, instead of values taken from a
    // cut-off record.
    if (!source.ok) return;
    rounds = loaded;
    if (stored == 0) {
        row = -1;
        return;
    }
    row = AmmoTypeIndexFromId(stored);
}

void WeaponAmmoEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteU16(static_cast<std::uint16_t>(weaponId));
    // The stream holds the ammunition's id and not its table row, so the reader must translate it
    // back; a negative row becomes 0, which reads as -1 again.
    stream.WriteU16(row >= 0 ? AmmoTypeId(row) : 0);
    // Clamped before narrowing, since a bare cast would wrap: 70000 is stored as 65535, not 4464,
    // and -3 as 0.
    stream.WriteU16(static_cast<std::uint16_t>(std::clamp(rounds, 0, 65535)));
}

void WeaponAmmoEvent::Apply() {
    Weapon* weapon = FindWeaponById(weaponId);
    if (weapon == nullptr) return;
    // Row and rounds are overwritten together as absolute values, so applying the record again
    // changes nothing.
    weapon->ammoRow = row;
    weapon->rounds = rounds;
}

// ---- registration and posting ----

void RegisterWeaponEventKinds() {
    RegisterEventKind<MountDeployEvent>();
    RegisterEventKind<MountAzimuthEvent>();
    RegisterEventKind<MountElevationEvent>();
    RegisterEventKind<MountPositionEvent>();
    RegisterEventKind<MountOrientationEvent>();
    RegisterEventKind<MountOperatorEvent>();
    RegisterEventKind<MountDamageEvent>();
    RegisterEventKind<WeaponAmmoEvent>();
}

void LogWeaponAmmoEvent(std::int32_t weaponId, std::uint32_t time) {
    if (Weapon* weapon = FindWeaponById(weaponId)) {
        // Takes the row and rounds as they are now, so callers change the weapon first, as
        // LaunchRound does by taking off the round before it posts.
        PostEvent(new WeaponAmmoEvent(time, weaponId, weapon->ammoRow, weapon->rounds));
    }
}

// Reads state and deployed from the mount itself, so it records the result only when called after
// both have been set.
void PostMountDeployEvent(WeaponMount& mount) {
    if (!PostingVehicleEvents()) return;
    PostEvent(new MountDeployEvent(GameTimeNow(), mount.GetWeapon().Id(), mount.state, mount.deployed));
}

void PostMountDamageEvent(WeaponMount& mount, std::int32_t part, float change) {
    if (!PostingVehicleEvents()) return;
    PostEvent(new MountDamageEvent(GameTimeNow(), mount.GetWeapon().Id(), part, change));
}
