// The soldier's records from other players' files and from the peer: the
// first byte chooses the saved record or the state snapshot message (outside
// network play or in it), the second the stream's version, then records one
// after another. A refused saved record leaves no soldier registered or
// listed; an accepted one writes bytes that read back and write the same. A
// snapshot message is applied to the soldier it names (one of two) or read
// through; a refused one changes neither soldier.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/IdRegistry.h"
#include "battle/BattlePhases.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"

namespace {

constexpr std::int32_t kCurrentVersion = Soldier::kRecordVersion;

std::vector<std::uint8_t> Written(const Soldier& soldier, bool snapshot) {
    MemoryStream s;
    if (snapshot) {
        soldier.WriteSnapshot(s);
    } else {
        soldier.Write(s);
    }
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
}

Soldier* NewSoldier(std::int32_t side) {
    auto* soldier = new Soldier;
    soldier->side = side;
    soldier->SetActive(true);
    return soldier;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFromTheSameState();
    if (size < 2 || size > (1u << 16)) return 0;
    const std::uint8_t which = data[0] % 3;
    const std::int32_t version = data[1] % (kCurrentVersion + 1);
    static FakeBattleHost host;
    host.playMode = which == 2 ? PhasePlayMode::kNetwork : PhasePlayMode::kTurns;
    SetBattleHost(&host);
    ClearIdRegistries();
    FuzzStream stream(data + 2, size - 2);
    {
        Battle battle(Battle::kLoadedPhase);
        if (which == 0) {
            for (int i = 0; i < 64 && stream.Remaining() > 0; ++i) {
                const std::size_t listed = battle.lists.soldiers.Size() + battle.lists.removedSoldiers.Size();
                const std::size_t registered = gSoldierRegistry.Size();
                Soldier* soldier = Soldier::ReadFromStream(stream, version);
                if (soldier == nullptr) {
                    FUZZ_CHECK(gSoldierRegistry.Size() == registered);
                    FUZZ_CHECK(battle.lists.soldiers.Size() + battle.lists.removedSoldiers.Size() == listed);
                    break;
                }
                soldier->ResolveIds();
                const std::vector<std::uint8_t> first = Written(*soldier, false);
                // Read again under a free id: the copy writes the same.
                const std::int32_t id = soldier->Id();
                soldier->Unregister();
                MemoryStream again;
                again.Write(first.data(), static_cast<std::uint32_t>(first.size()));
                again.Seek(0, 0);
                Soldier* copy = Soldier::ReadFromStream(again, kCurrentVersion);
                FUZZ_CHECK(copy != nullptr && copy->Id() == id);
                FUZZ_CHECK(again.Remaining() == 0);
                copy->ResolveIds();
                FUZZ_CHECK(Written(*copy, false) == first);
            }
        } else {
            Soldier* soldiers[2] = {NewSoldier(0), NewSoldier(1)};
            for (int i = 0; i < 64 && stream.Remaining() > 0; ++i) {
                const std::vector<std::uint8_t> before[2] = {Written(*soldiers[0], true), Written(*soldiers[1], true)};
                if (!Soldier::ReadSnapshotMessage(stream, version)) {
                    FUZZ_CHECK(Written(*soldiers[0], true) == before[0]);
                    FUZZ_CHECK(Written(*soldiers[1], true) == before[1]);
                    break;
                }
            }
        }
    }
    gBattle = nullptr;
    SetBattleHost(nullptr);
    ClearIdRegistries();
    return 0;
}
