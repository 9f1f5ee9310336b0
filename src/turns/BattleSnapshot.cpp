// The start-of-turn snapshot: the state of the objects that a replay rewinds
// to, written when a turn begins and read back at every backward seek. Its
// records are the kinds' own state records (the ones the side-state message
// carries), reached through the battle's records (turns/BattleRecords.h).
//
// Layout, little-endian: u32 count and the smoke and dust effect records;
// then, each an i16 count and its records: standing buildings (index and
// building snapshot), soldiers (active, then removed), armed IEDs, weapon
// mounts (active, then inactive), squads (active, then removed), teams
// (active, then removed), vehicles.
//
// A snapshot travels in saved battles and turn files, so reading it trusts
// nothing: a count below 0, above the objects its kind has in the battle, or
// above what the bytes left can hold refuses it, and so does a record that
// its reader refuses (each reader finds its object and reads the record
// whole before changing anything).
#include <cstdint>
#include <type_traits>

#include "battle/Battle.h"
#include "combat/Ied.h"
#include "map/Building.h"
#include "model/PuffSprite.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "turns/BattleObjectLists.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

// The i16 count of both lists and the state record of each object, first
// list first; 0 without a state writer.
template <class T>
void WriteGroup(Stream& stream, const BattleList<T>& first, const std::type_identity_t<BattleList<T>>* second,
                const ObjectRecords<T>& hooks, void (*afterWrite)(T&) = nullptr) {
    if (hooks.writeState == nullptr) {
        stream.WriteI16(0);
        return;
    }
    const std::size_t count = first.Size() + (second != nullptr ? second->Size() : 0);
    stream.WriteI16(static_cast<std::int16_t>(count));
    for (const BattleList<T>* list : {&first, second}) {
        if (list == nullptr) continue;
        for (T* object : *list) {
            hooks.writeState(stream, *object);
            if (afterWrite != nullptr) afterWrite(*object);
        }
    }
}

// Reads an i16 count of records of a kind of which the battle holds
// `objects`, each through the kind's state reader.
template <class T>
bool ReadGroup(Stream& stream, std::size_t objects, const ObjectRecords<T>& hooks, bool apply) {
    std::int16_t count = 0;
    if (!stream.ReadI16(count) || count < 0) return false;
    if (count == 0) return true;
    if (hooks.readState == nullptr || static_cast<std::size_t>(count) > objects ||
        !ListCountFits(stream, count, hooks.minRecordBytes)) {
        return false;
    }
    for (std::int16_t i = 0; i < count; ++i) {
        if (!hooks.readState(stream, apply)) return false;
    }
    return true;
}

// Its change marks go, and its update posts everything afresh.
void ClearVehicleMarks(Vehicle& vehicle) {
    vehicle.ClearChangeMarks();
    vehicle.ResendReplicatedState();
}

}  // namespace

void Battle::WriteSnapshot() {
    MemoryStream& stream = snapshotStream;
    const BattleRecords& h = CurrentBattleRecords();
    if (h.smokeEffects.write != nullptr) {
        stream.WriteU32(static_cast<std::uint32_t>(lists.smokeEffects.Size()));
        for (PuffSprite* effect : lists.smokeEffects) h.smokeEffects.write(stream, *effect);
    } else {
        stream.WriteU32(0);
    }
    WriteBuildingSnapshots(stream, lists.standingBuildings);
    WriteGroup(stream, lists.soldiers, &lists.removedSoldiers, h.soldiers);
    WriteGroup(stream, lists.armedIeds, nullptr, h.ieds);
    WriteGroup(stream, lists.activeMounts, &lists.inactiveMounts, h.mounts);
    WriteGroup(stream, lists.squads, &lists.removedSquads, h.squads);
    WriteGroup(stream, lists.teams, &lists.removedTeams, h.teams);
    WriteGroup(stream, lists.vehicles, nullptr, h.vehicles, &ClearVehicleMarks);
    // What was written becomes the whole snapshot, to be read from its start.
    stream.CutAndRewind();
}

bool Battle::RestoreSnapshot() {
    MemoryStream& stream = snapshotStream;
    // Only rewound, before and after: reading never cuts the stream, so a
    // snapshot refused half way is still whole for the next attempt.
    stream.Seek(0, 0);
    const bool read = ReadSnapshotRecords(stream, true);
    stream.Seek(0, 0);
    return read;
}

bool Battle::CheckSnapshot(Stream& snapshot) { return ReadSnapshotRecords(snapshot, false); }

bool Battle::ReadSnapshotRecords(Stream& stream, bool apply) {
    const BattleRecords& h = CurrentBattleRecords();
    std::uint32_t effects = 0;
    if (!stream.ReadU32(effects)) return false;
    if (effects > 0) {
        if (h.smokeEffects.read == nullptr || effects > 0x7fffffffu ||
            !ListCountFits(stream, static_cast<std::int32_t>(effects), h.smokeEffects.minRecordBytes)) {
            return false;
        }
        for (std::uint32_t i = 0; i < effects; ++i) {
            PuffSprite* effect = h.smokeEffects.read(stream);
            if (effect == nullptr) return false;
            if (apply) {
                lists.smokeEffects.Append(effect, h.smokeEffects.destroy);
            } else if (h.smokeEffects.destroy != nullptr) {
                h.smokeEffects.destroy(effect);
            } else {
                delete effect;
            }
        }
    }
    if (ReadBuildingSnapshots(stream, apply) != BuildingRecordResult::kRead) return false;
    return ReadGroup(stream, lists.soldiers.Size() + lists.removedSoldiers.Size(), h.soldiers, apply) &&
           // An IED spent during the turn is armed again by its record.
           ReadGroup(stream, lists.armedIeds.Size() + lists.spentIeds.Size(), h.ieds, apply) &&
           ReadGroup(stream, lists.activeMounts.Size() + lists.inactiveMounts.Size(), h.mounts, apply) &&
           ReadGroup(stream, lists.squads.Size() + lists.removedSquads.Size(), h.squads, apply) &&
           ReadGroup(stream, lists.teams.Size() + lists.removedTeams.Size(), h.teams, apply) &&
           ReadGroup(stream, lists.vehicles.Size(), h.vehicles, apply);
}
