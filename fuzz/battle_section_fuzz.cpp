// The battle section of saved battles, turn files and the network host's
// battle data, read into a fresh battle (its map capped small so that every
// run stays quick). A section is refused or read; one that was read writes a
// section that reads again.
#include <cstdint>

#include "application/GameEventKinds.h"
#include "battle/Battle.h"
#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "map/BattleMap.h"
#include "scene/MapObjects.h"
#include "vehicle/ItemRecords.h"

namespace {

// 4 x 4 blocks of 1 m cells.
constexpr std::uint64_t kMostSamples = 65 * 65;
constexpr std::int32_t kVersion = 52;
// A battle under way.
constexpr std::int32_t kLoaderPhase = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFromTheSameState();
    if (size > (1u << 18)) return 0;
    static const bool prepared = [] {
        InstallMapObjectMaker();
        PrepareGameEvents();
        return true;
    }();
    (void)prepared;
    FuzzStream stream(data, size);
    MemoryStream again;
    {
        Battle battle(kLoaderPhase);
        if (!battle.ReadSection(stream, kVersion, kMostSamples)) return 0;
        FUZZ_CHECK(battle.map != nullptr);
        FUZZ_CHECK(battle.turnStart <= battle.turnEnd && battle.replayCursor <= battle.turnEnd);
        battle.WriteSection(again);
    }
    again.Seek(0, 0);
    Battle reread(kLoaderPhase);
    FUZZ_CHECK(reread.ReadSection(again, kVersion, kMostSamples));
    return 0;
}
