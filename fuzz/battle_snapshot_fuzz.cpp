// The start-of-turn snapshot as a saved battle or a turn file stores it, read
// back into a small battle of every kind the snapshot names (the tests'
// doubles and their state records). A refused snapshot must leave the stream
// byte for byte as it was; an accepted one must be written again to bytes
// that read back and write the same a second time.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "platform/MemoryStream.h"
#include "support/TurnTestWorld.h"
#include "turns/BattleObjectLists.h"

namespace {

std::vector<std::uint8_t> Content(MemoryStream& stream) {
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFromTheSameState();
    if (size > (1u << 16)) return 0;
    ClearIdRegistries();
    UseEmptyRecordDoubles();
    turn_test::InstallStateHooks();
    {
        Battle battle(Battle::kLoadedPhase);
        turn_test::SnapshotWorld world(battle);
        MemoryStream& stream = battle.snapshotStream;
        if (size > 0) stream.Write(data, static_cast<std::uint32_t>(size));
        stream.Seek(0, 0);
        const std::vector<std::uint8_t> input = Content(stream);
        if (!battle.RestoreSnapshot()) {
            FUZZ_CHECK(Content(stream) == input);
            FUZZ_CHECK(stream.Position() == 0);
        } else {
            stream.Seek(0, 0);
            stream.Truncate();
            battle.WriteSnapshot();
            const std::vector<std::uint8_t> first = Content(stream);
            FUZZ_CHECK(battle.RestoreSnapshot());
            stream.Seek(0, 0);
            battle.WriteSnapshot();
            FUZZ_CHECK(Content(stream) == first);
        }
    }
    UseProgramRecords();
    ClearIdRegistries();
    gBattle = nullptr;
    return 0;
}
