/*
 * Saves the battle's object lists to a stream, reads them back and relinks them, and exchanges one
 * side's share of them between two network players. How a kind of object is written, read or
 * relinked comes from the hooks of CurrentBattleRecords(); the functions here fix which lists take
 * part and in what order. Writer and reader must therefore change together, since a list is
 * recognised by its position alone. A load runs ReadBattleObjectLists first and
 * FixUpBattleObjectLists after it. SendSideState packs the per-side lists, and OnSideState
 * unpacks, checks and applies them before moving the phase on.
 */
#include "turns/BattleObjectLists.h"

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "map/Building.h"
#include "platform/MemoryStream.h"

namespace {

// A pooled list of a program without the pool's class: only an empty one is
// read.
bool ReadNoList(Stream& stream) {
    std::int32_t count = 0;
    // The count is consumed even without a pool, which leaves the stream at whatever follows the
    // list. A count above zero is refused because there is no slot to read its records into.
    return stream.ReadI32(count) && count == 0;
}

}  // namespace

void WriteBattleObjectLists(Battle& battle, Stream& stream) {
    const BattleRecords& h = CurrentBattleRecords();
    BattleLists& l = battle.lists;
    WriteObjectList(stream, l.armedIeds, h.ieds);
    WriteObjectList(stream, l.spentIeds, h.ieds);
    WriteObjectList(stream, l.formationNodes, h.formationNodes);
    // Waiting squads share one list with those in play because the reader makes a single call for
    // both. The same holds for the other merged kinds below; splitting a pair here would shift
    // everything read after it.
    WriteMergedObjectList(stream, l.squads, l.waitingSquads, h.squads);
    WriteObjectList(stream, l.removedSquads, h.squads);
    WriteMergedObjectList(stream, l.teams, l.waitingTeams, h.teams);
    WriteObjectList(stream, l.removedTeams, h.teams);
    WriteMergedObjectList(stream, l.soldiers, l.waitingSoldiers, h.soldiers);
    WriteObjectList(stream, l.removedSoldiers, h.soldiers);
    {
        // WriteObjectList takes a BattleList, so the battle's own container is copied into a
        // temporary one. It borrows the pointers in the container's order, which the reader relies
        // on to give each building its index again.
        BattleList<Building> buildings;
        for (Building* building : l.buildings) buildings.Append(building);
        WriteObjectList(stream, buildings, h.buildings);
    }
    WriteMergedObjectList(stream, l.vehicles, l.waitingVehicles, h.vehicles);
    WriteMergedObjectList(stream, l.batteries, l.waitingBatteries, h.batteries);
    WriteMergedObjectList(stream, l.aircraft, l.waitingAircraft, h.aircraft);
    WriteObjectList(stream, l.minefields, h.minefields);
    WriteObjectList(stream, l.props, h.props);
    WriteObjectList(stream, l.rubble, h.rubble);
    WriteObjectList(stream, l.smokeEffects, h.smokeEffects);
    WriteObjectList(stream, l.items, h.items);
    // A bare number with no records behind it. It is written unconditionally, so the data must be
    // read with a version that expects it, or the reader would take it for the projectile count.
    stream.WriteI32(battle.emptyMapObjectCount);
    WriteObjectList(stream, battle.projectiles, h.projectiles);
    WriteObjectList(stream, battle.charges, h.charges);
}

bool ReadBattleObjectLists(Battle& battle, Stream& stream, std::int32_t fileVersion) {
    const BattleRecords& h = CurrentBattleRecords();
    BattleLists& l = battle.lists;
    // Kinds that file themselves are read with a list they leave alone.
    if (!ReadObjectList(stream, l.armedIeds, h.ieds, h.ieds.destroy, fileVersion) ||
        !ReadObjectList(stream, l.spentIeds, h.ieds, h.ieds.destroy, fileVersion) ||
        !ReadObjectList(stream, l.formationNodes, h.formationNodes, nullptr, fileVersion) ||
        !ReadObjectList(stream, l.squads, h.squads, nullptr, fileVersion) ||
        !ReadObjectList(stream, l.removedSquads, h.squads, nullptr, fileVersion) ||
        !ReadObjectList(stream, l.teams, h.teams, nullptr, fileVersion) ||
        !ReadObjectList(stream, l.removedTeams, h.teams, nullptr, fileVersion) ||
        !ReadObjectList(stream, l.soldiers, h.soldiers, nullptr, fileVersion) ||
        !ReadObjectList(stream, l.removedSoldiers, h.soldiers, nullptr, fileVersion)) {
        return false;
    }
    {
        // Buildings are appended by the reader: the battle takes each one at
        // its index.
        BattleList<Building> read;
        // The result is kept rather than returned on at once: buildings made before a failure are
        // in the temporary list and still need an owner.
        const bool ok = ReadObjectList(stream, read, h.buildings);
        // After one refusal the rest are deleted too, since taking a later building would give it
        // the wrong index. If the second of three is refused, the battle keeps the first, and the
        // second and third are deleted.
        bool taken = true;
        for (Building* building : read) {
            if (taken && battle.AddBuilding(building)) continue;
            taken = false;
            delete building;  // past the most buildings an interior position can name
        }
        if (!ok || !taken) return false;
    }
    // A vehicle's record changed with the versions (its parts' counts).
    if (!ReadObjectList(stream, l.vehicles, h.vehicles, nullptr, fileVersion) ||
        !ReadObjectList(stream, l.batteries, h.batteries, h.batteries.destroy, fileVersion) ||
        !ReadObjectList(stream, l.aircraft, h.aircraft, h.aircraft.destroy, fileVersion) ||
        !ReadObjectList(stream, l.minefields, h.minefields, h.minefields.destroy, fileVersion) ||
        !ReadObjectList(stream, l.props, h.props, h.props.destroy, fileVersion) ||
        !ReadObjectList(stream, l.rubble, h.rubble, h.rubble.destroy, fileVersion) ||
        !ReadObjectList(stream, l.smokeEffects, h.smokeEffects, h.smokeEffects.destroy, fileVersion) ||
        !ReadObjectList(stream, l.items, h.items, h.items.destroy, fileVersion)) {
        return false;
    }
    // Older data has no such number: the next value there is already the projectile list's, so
    // nothing may be read and the battle's count stays as it was.
    if (fileVersion >= kFirstEmptyObjectCountVersion) {
        std::int32_t count = 0;
        // They hold nothing but their number.
        if (!stream.ReadI32(count) || count < 0) return false;
        battle.emptyMapObjectCount = count;
    }
    // A program without a pool's class has no pool: only an empty list then.
    const bool projectiles = battle.projectilePool != nullptr
                                 ? ReadPooledObjectList(stream, *battle.projectilePool, battle.projectiles, h.projectiles,
                                                        fileVersion)
                                 : ReadNoList(stream);
    if (!projectiles) return false;
    return battle.chargePool != nullptr
               ? ReadPooledObjectList(stream, *battle.chargePool, battle.charges, h.charges, fileVersion)
               : ReadNoList(stream);
}

// Runs after all lists are read, because a record may name by id an object that is stored in a
// later list. Kinds without a resolveIds hook, such as props and rubble, are not visited.
void FixUpBattleObjectLists(Battle& battle) {
    const BattleRecords& h = CurrentBattleRecords();
    BattleLists& l = battle.lists;
    FixUpObjectList(l.armedIeds, h.ieds.resolveIds);
    FixUpObjectList(l.spentIeds, h.ieds.resolveIds);
    FixUpObjectList(l.formationNodes, h.formationNodes.resolveIds);
    FixUpObjectList(l.squads, h.squads.resolveIds);
    FixUpObjectList(l.removedSquads, h.squads.resolveIds);
    FixUpObjectList(l.teams, h.teams.resolveIds);
    FixUpObjectList(l.removedTeams, h.teams.resolveIds);
    FixUpObjectList(l.soldiers, h.soldiers.resolveIds);
    FixUpObjectList(l.removedSoldiers, h.soldiers.resolveIds);
    // The refresh waits until both soldier lists have resolved their ids, so a soldier never
    // refreshes while another still holds unresolved ones. Vehicles and the kinds after them are
    // not yet resolved at this point.
    FixUpObjectList(l.soldiers, h.soldiers.afterLoad);
    FixUpObjectList(l.removedSoldiers, h.soldiers.afterLoad);
    FixUpObjectList(l.vehicles, h.vehicles.resolveIds);
    FixUpObjectList(l.batteries, h.batteries.resolveIds);
    FixUpObjectList(l.aircraft, h.aircraft.resolveIds);
    FixUpObjectList(l.items, h.items.resolveIds);
    FixUpObjectList(battle.projectiles, h.projectiles.resolveIds);
    FixUpObjectList(battle.charges, h.charges.resolveIds);
}

// The order and number of groups must match ReadSideStateLists. Waiting units and removed soldiers
// are not part of the message.
void WriteSideStateLists(Battle& battle, std::int32_t side, Stream& stream) {
    const BattleRecords& h = CurrentBattleRecords();
    BattleLists& l = battle.lists;
    WriteSideObjectList(stream, l.armedIeds, side, h.ieds);
    WriteSideObjectList(stream, l.formationNodes, side, h.formationNodes);
    WriteSideObjectList(stream, l.squads, side, h.squads);
    WriteSideObjectList(stream, l.removedSquads, side, h.squads);
    WriteSideObjectList(stream, l.teams, side, h.teams);
    WriteSideObjectList(stream, l.removedTeams, side, h.teams);
    WriteSideObjectList(stream, l.soldiers, side, h.soldiers);
    WriteSideObjectList(stream, l.vehicles, side, h.vehicles);
    WriteSideObjectList(stream, l.batteries, side, h.batteries);
    WriteSideObjectList(stream, l.aircraft, side, h.aircraft);
    WriteSideObjectList(stream, l.minefields, side, h.minefields);
    WriteSideObjectList(stream, l.activeMounts, side, h.mounts);
    WriteSideObjectList(stream, l.inactiveMounts, side, h.mounts);
}

// Reached from the exit actions that hand over the side state. Without a sender nothing is built,
// and without a host the side is taken as 0. If packing fails, no message goes out.
void Battle::SendSideState() {
    if (sender_ == nullptr) return;
    BattleHost* host = GetBattleHost();
    const std::int32_t side = host != nullptr ? host->LocalSide() : 0;
    MemoryStream state(16384);
    WriteSideStateLists(*this, side, state);
    MemoryStream packed(16384);
    if (!packed.WriteCompressed(state)) return;
    sender_->SendMessage(kMsgSideState, &packed, false);
}

namespace {

// Rows whose side state leads to the other side's confirmation of the start.
constexpr std::int32_t kHostSetUpPeerIntel = 41;
constexpr std::int32_t kHostConfirmsStart = 44;
constexpr std::int32_t kJoinerSetUpHostIntel = 45;
constexpr std::int32_t kJoinerConfirmsStart = 48;
// The network set-up rows, in which the side state and done are taken.
constexpr std::int32_t kFirstNetworkSetUpRow = 41;
// Both ends of the range are included, so rows 41 to 48 accept the message.
constexpr std::int32_t kLastNetworkSetUpRow = 48;

// One group of the side state: an i16 count, then each record, which must
// name an object of the sender's side; with apply false only checked.
template <class T>
bool ReadSideStateGroup(Stream& stream, const ObjectRecords<T>& hooks, std::int32_t senderSide, bool apply) {
    std::int16_t count = 0;
    if (!stream.ReadI16(count) || count < 0) return false;
    // An empty group passes before the hooks are looked at, so a kind lacking them can still take
    // its place in the message as a zero count.
    if (count == 0) return true;
    if (hooks.readState == nullptr || hooks.recordSide == nullptr ||
        !ListCountFits(stream, count, hooks.minRecordBytes)) {
        return false;
    }
    for (std::int16_t i = 0; i < count; ++i) {
        // The side is looked up before readState consumes the record, so the hook has to leave the
        // stream where it found it. The soldier hook, for instance, reads the two-byte id and
        // seeks back by 2. It answers -1 for an unknown id, which matches neither side 0 nor side
        // 1.
        if (hooks.recordSide(stream) != senderSide) return false;
        // Even with apply false the hook must move past its record, as the next one starts where
        // it stops.
        if (!hooks.readState(stream, apply)) return false;
    }
    return true;
}

// Squads, teams and mounts appear twice because the writer sends two lists of each: in play and
// removed, or active and inactive. Both use the same record form. The first refused group ends the
// reading.
bool ReadSideStateLists(Stream& stream, std::int32_t senderSide, bool apply) {
    const BattleRecords& h = CurrentBattleRecords();
    return ReadSideStateGroup(stream, h.ieds, senderSide, apply) &&
           ReadSideStateGroup(stream, h.formationNodes, senderSide, apply) &&
           ReadSideStateGroup(stream, h.squads, senderSide, apply) &&
           ReadSideStateGroup(stream, h.squads, senderSide, apply) &&
           ReadSideStateGroup(stream, h.teams, senderSide, apply) &&
           ReadSideStateGroup(stream, h.teams, senderSide, apply) &&
           ReadSideStateGroup(stream, h.soldiers, senderSide, apply) &&
           ReadSideStateGroup(stream, h.vehicles, senderSide, apply) &&
           ReadSideStateGroup(stream, h.batteries, senderSide, apply) &&
           ReadSideStateGroup(stream, h.aircraft, senderSide, apply) &&
           ReadSideStateGroup(stream, h.minefields, senderSide, apply) &&
           ReadSideStateGroup(stream, h.mounts, senderSide, apply) &&
           ReadSideStateGroup(stream, h.mounts, senderSide, apply);
}

}  // namespace

// Returns false, leaving the phase alone, when the message comes outside the set-up rows or its
// content is refused.
bool Battle::OnSideState(MemoryStream* payload, std::int32_t senderSide) {
    if (phase_ < kFirstNetworkSetUpRow || phase_ > kLastNetworkSetUpRow) return false;
    // A null payload brings no lists and just moves the phase on.
    if (payload != nullptr) {
        MemoryStream state(16384);
        if (ExpandMessageBlock(*payload, state) != ExpandCheck::kOk) return false;
        // Every record is checked before any is applied: one bad record
        // refuses the whole state and its phase change.
        if (!ReadSideStateLists(state, senderSide, false)) return false;
        // The checking pass has run through the expanded data, so the applying pass must start
        // again from its beginning.
        state.Seek(0, 0);
        if (!ReadSideStateLists(state, senderSide, true)) return false;
    }
    // Row 41 jumps to 44 and row 45 to 48. Setting the row directly skips the exit action that
    // AdvancePhase would run for the row being left.
    if (phase_ == kHostSetUpPeerIntel || phase_ == kJoinerSetUpHostIntel) {
        SetPhaseRow(phase_ == kHostSetUpPeerIntel ? kHostConfirmsStart : kJoinerConfirmsStart);
        EnterPhase(false);
    } else {
        // Other rows, such as 42 or 46, leave in the ordinary way: exit action first, then the
        // next row named by the phase table.
        AdvancePhase();
    }
    return true;
}
