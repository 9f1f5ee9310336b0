#include "vehicle/VehicleRecordHooks.h"

#include "battle/BattleHost.h"
#include "battle/IdRegistry.h"
#include "battle/UnitIdentity.h"
#include "model/WorldObject.h"
#include "platform/Stream.h"
#include "turns/BattleObjectLists.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// The file's version and the play mode a snapshot is read in.
std::int32_t FileVersionNow() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->FileVersion() : 52;
}
std::int32_t PlayModeNow() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->PlayMode() : 0;
}

}  // namespace

void InstallVehicleRecordHooks() {
    ObjectRecordHooks<Vehicle>& h = gBattleRecordHooks.vehicles;
    // The vehicle files itself into the battle's list.
    h.write = [](Stream& stream, Vehicle& vehicle) { vehicle.Write(stream); };
    h.readInVersion = &Vehicle::ReadSaved;
    h.resolveIds = [](Vehicle& vehicle) { vehicle.ResolveIds(); };
    h.writeState = [](Stream& stream, Vehicle& vehicle) { vehicle.WriteSnapshot(stream); };
    h.readState = [](Stream& stream, bool apply) {
        return Vehicle::ReadSnapshotMessage(stream, apply, FileVersionNow(), PlayModeNow());
    };
    h.side = [](Vehicle& vehicle) { return vehicle.identity.side; };
    h.recordSide = [](Stream& stream) -> std::int32_t {
        std::uint16_t id = 0;
        if (!stream.ReadU16(id)) return -1;
        stream.Seek(-2, 1);
        const Vehicle* vehicle = FindVehicleById(id);
        return vehicle != nullptr ? vehicle->identity.side : -1;
    };
    // The saved record's fixed part: job byte, combatant bits and value,
    // identity, name flag, world
    // state, ids, seeds, bits, the fixed fields, four counts, the lists'
    // counts, three empty stocks, charges, flag, time and the reserve; the
    // snapshot's: id, bits, unit, speeds, position, orientation, three
    // counts, two empty stocks and a cargo count, a byte, a position count.
    constexpr std::uint32_t kSavedMin = 1 + 1 + 4 + UnitIdentity::kStoredBytes + 1 + WorldObject::kStateBytesMin + 2 + 2 +
                                        4 + 4 + 2 + 4 * 4 + 5 * 4 + 4 + 2 + 4 + 4 + 4 + 2 + 3 * 2 + 1 + 1 + 4 + 95;
    constexpr std::uint32_t kSnapshotMin = 2 + 1 + 2 + 8 + 12 + 16 + 3 + 2 * 2 + 2 + 1 + 1;
    h.minRecordBytes = kSnapshotMin < kSavedMin ? kSnapshotMin : kSavedMin;

    // Weapon mounts travel only as their state records (their saved record
    // goes with their weapon's).
    ObjectRecordHooks<WeaponMount>& m = gBattleRecordHooks.mounts;
    m.writeState = [](Stream& stream, WeaponMount& mount) { mount.Write(stream); };
    m.readState = &ReadWeaponMountState;
    m.side = [](WeaponMount& mount) { return mount.side; };
    m.recordSide = [](Stream& stream) -> std::int32_t {
        std::uint16_t id = 0;
        if (!stream.ReadU16(id)) return -1;
        stream.Seek(-2, 1);
        const WeaponMount* mount = FindWeaponMount(id);
        return mount != nullptr ? mount->side : -1;
    };
    m.minRecordBytes = WeaponMount::kStateRecordBytes;
}
