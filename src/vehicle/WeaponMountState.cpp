// A weapon mount's state record: what a turn changes of a crew-served
// weapon's mount, for the turn's snapshot and the side state.
#include "battle/IdRegistry.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// An id of -1 is written as 0, the value for none; other ids must fit in 16 bits to come back
// unchanged.
std::uint16_t WireId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }

}  // namespace

// The order and widths here must match ReadWeaponMountState. Seven state bits and one flag bit
// fill one byte, flushed before the floats.
void WeaponMount::Write(Stream& stream) const {
    stream.WriteU16(WireId(weapon_.Id()));
    stream.WriteBits(static_cast<std::uint32_t>(state), 7);
    stream.WriteBits(deployed ? 1 : 0, 1);
    stream.FlushBits();
    stream.WriteFloat(azimuth);
    stream.WriteFloat(elevation);
    WriteRecordVector(stream, position);
    WriteRecordQuaternion(stream, orientation);
    const Soldier* holder = weapon_.holder;
    stream.WriteU16(WireId(holder != nullptr ? holder->Id() : 0));
}

bool ReadWeaponMountState(Stream& stream, bool apply) {
    std::uint16_t weaponId = 0;
    if (!stream.ReadU16(weaponId)) return false;
    WeaponMount* mount = FindWeaponMount(weaponId);
    if (mount == nullptr || !stream.LoadBits(1)) return false;
    const auto state = static_cast<std::int32_t>(stream.ReadBits(7));
    const bool setUp = stream.ReadBits(1) != 0;
    float angles[2] = {};
    Vector3 position;
    Quaternion orientation;
    std::uint16_t operatorId = 0;
    // Everything is read into locals and checked first, so a refused record leaves the mount as it
    // was.
    if (state > WeaponMount::kKnockedOut || !ReadFiniteFloats(stream, angles, 2) ||
        !ReadFiniteVector(stream, position) || !ReadFiniteQuaternion(stream, orientation) ||
        !stream.ReadU16(operatorId)) {
        return false;
    }
    // Without apply the record is still checked in full and the stream stands behind it.
    if (!apply) return true;
    if (setUp) {
        mount->Deploy();
    } else {
        mount->Undeploy();
    }
    mount->SetActive(setUp);
    // The state is set directly, not through KnockOut: a wreck's tilt and sinking already lie in
    // the recorded pose, and posing again would add to them.
    mount->state = state;
    mount->azimuth = angles[0];
    mount->elevation = angles[1];
    mount->position = position;
    mount->orientation = orientation;
    // Bounds depend on the pose, so they follow both position and orientation.
    mount->UpdateBounds();
    Soldier* holder = operatorId != 0 ? FindSoldierById(operatorId) : nullptr;
    if (holder != nullptr) {
        mount->GetWeapon().SetHolder(holder);
    } else {
        mount->GetWeapon().ClearHolder();
    }
    return true;
}
