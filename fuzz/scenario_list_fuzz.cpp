// The load screen's reader of a listed file's front: the game-file header
// checked field by field and the scenario header parsed from its own block.
// The first input byte chooses what the screen lists (bits 0-1: a new
// battle's kinds 0 and 1, a saved game's 2 and 3, campaigns alone, campaign
// battles alone); the rest is the file. A listed file has a header that
// writes and reads back, and its module check is 0 or -1.
#include <cstdint>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "frontend/LoadGameEntry.h"
#include "platform/MemoryStream.h"
#include "turns/ScenarioHeader.h"
#include "unit/Nationalities.h"

namespace {

struct Listing {
    std::int32_t kindA, kindB;
    bool campaignOnly;
};
constexpr Listing kListings[4] = {{0, 1, false}, {2, 3, false}, {4, -1, false}, {2, -1, true}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const Listing& listing = kListings[data[0] & 3];
    FuzzStream file(data + 1, size - 1);
    LoadGameEntry entry;
    const LoadGameEntryResult result =
        ReadLoadGameEntry(file, listing.kindA, listing.kindB, listing.campaignOnly, entry);
    if (result != LoadGameEntryResult::kListed) {
        FUZZ_CHECK(entry.header == nullptr);
        return 0;
    }
    FUZZ_CHECK(entry.header != nullptr);
    FUZZ_CHECK(entry.moduleCheck == 0 || entry.moduleCheck == -1);
    MemoryStream written;
    entry.header->Write(written);
    written.Seek(0, 0);
    ScenarioHeader again;
    FUZZ_CHECK(again.Read(written, 52, kNationalityCount));
    FUZZ_CHECK(again.title == entry.header->title);
    return 0;
}
