#include "soldier/SoldierRecordHooks.h"

#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/BattleObjectLists.h"

namespace {

// The soldier the state record at the stream's position names (the stream
// is left where it was), or null.
Soldier* NamedSoldier(Stream& stream) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return nullptr;
    stream.Seek(-2, 1);
    return FindSoldierById(id);
}

// The fewest bytes of a state snapshot: id, active byte, posture, wound,
// team, heading, position, vehicle and casualty time, then the network
// play tail (action byte, fatigue, weapon, empty ammunition and grenades),
// the shorter of the two.
constexpr std::uint32_t kLeastSnapshotBytes = 2 + 1 + 1 + 1 + 2 + 4 + 12 + 2 + 4 + (1 + 4 + 2 + 2 + 2);

}  // namespace

void InstallSoldierRecordHooks() {
    BattleRecordHooks& h = gBattleRecordHooks;
    // The reader files each soldier into the list his active flag names.
    h.soldiers.write = [](Stream& stream, Soldier& soldier) { soldier.Write(stream); };
    h.soldiers.readInVersion = &Soldier::ReadFromStream;
    h.soldiers.resolveIds = [](Soldier& soldier) { soldier.ResolveIds(); };
    h.soldiers.afterLoad = [](Soldier& soldier) { soldier.RestoreAfterLoad(); };
    h.soldiers.fromOrderTaker = [](OrderTaker* taker) { return dynamic_cast<Soldier*>(taker); };
    h.soldiers.side = [](Soldier& soldier) { return soldier.side; };
    h.soldiers.writeState = [](Stream& stream, Soldier& soldier) { soldier.WriteSnapshot(stream); };
    // The side state and the turn's snapshot name existing soldiers only.
    h.soldiers.readState = [](Stream& stream, bool apply) {
        if (NamedSoldier(stream) == nullptr) return false;
        return Soldier::ReadSnapshotMessage(stream, Soldier::kRecordVersion, apply);
    };
    h.soldiers.recordSide = [](Stream& stream) -> std::int32_t {
        const Soldier* soldier = NamedSoldier(stream);
        return soldier != nullptr ? soldier->side : -1;
    };
    h.soldiers.minRecordBytes = kLeastSnapshotBytes;
}
