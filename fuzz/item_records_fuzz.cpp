// The item records of saved battles' weapon-object list, read one after
// another into a battle until the bytes end or a record is refused: a read
// item is filed in the battle's list, and its record written again reads
// back to the same bytes. The first byte chooses the file version (so that
// the mounts' older layouts are reached too).
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "platform/MemoryStream.h"
#include "vehicle/Item.h"
#include "vehicle/ItemRecords.h"

namespace {

// A battle under way.
constexpr std::int32_t kLoaderPhase = 6;
// At most this many records a run.
constexpr int kMostRecords = 64;

std::vector<std::uint8_t> RecordOf(const Item& item) {
    MemoryStream s;
    item.Write(s, true);
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFromTheSameState();
    if (size < 1 || size > (1u << 16)) return 0;
    const std::int32_t version = 30 + data[0] % 23;
    FuzzStream stream(data + 1, size - 1);
    ClearIdRegistries();
    {
        Battle battle(kLoaderPhase);
        for (int i = 0; i < kMostRecords && stream.Remaining() != 0; ++i) {
            std::unique_ptr<Item> item = ReadItem(stream, version);
            if (item == nullptr) break;
            const std::vector<std::uint8_t> first = RecordOf(*item);
            battle.AddItem(item.release());
            // Read again (its ids are taken now, so without them) and
            // written once more: the same bytes.
            Item* kept = battle.lists.items[battle.lists.items.Size() - 1];
            if (WeaponIdEntry* weapon = dynamic_cast<WeaponIdEntry*>(kept)) weapon->Unregister();
            if (EquipmentIdEntry* equipment = dynamic_cast<EquipmentIdEntry*>(kept)) equipment->Unregister();
            if (ExplosiveIdEntry* explosive = dynamic_cast<ExplosiveIdEntry*>(kept)) explosive->Unregister();
            FuzzStream again(first.data(), first.size());
            std::unique_ptr<Item> reread = ReadItem(again, 52);
            FUZZ_CHECK(reread != nullptr);
            FUZZ_CHECK(again.Remaining() == 0);
            FUZZ_CHECK(RecordOf(*reread) == first);
            battle.AddItem(reread.release());
        }
    }
    ClearIdRegistries();
    return 0;
}
