// The small records that soldiers' and units' saved records hold: the
// order-taking part with its two orders, the combatant part and a path
// point, one kind chosen by the first byte and the file version by the
// second, then records one after another. A refused record leaves its
// object as it was; an accepted one is written, read back and written again:
// the two writings must be the same bytes.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "battle/Combatant.h"
#include "battle/MapPoint.h"
#include "battle/OrderTaker.h"
#include "platform/MemoryStream.h"
#include "support/RecordBytes.h"
#include "support/RecordCombatant.h"

namespace {

constexpr std::int32_t kCurrentVersion = 52;

struct FuzzTaker : OrderTaker {};

// Reads one record with read (into a fresh object made by make); checks the
// refusal or the stable rewrite. False once the stream has no more records.
template <class Make, class Read>
bool OneRecord(FuzzStream& stream, Make make, Read read) {
    auto object = make();
    const std::vector<std::uint8_t> before = WrittenBytes(*object);
    if (!read(*object, stream, 0)) {
        FUZZ_CHECK(WrittenBytes(*object) == before);
        return false;
    }
    const std::vector<std::uint8_t> first = WrittenBytes(*object);
    MemoryStream again;
    again.Write(first.data(), static_cast<std::uint32_t>(first.size()));
    again.CutAndRewind();
    auto copy = make();
    FUZZ_CHECK(read(*copy, again, 1));
    FUZZ_CHECK(again.Remaining() == 0);
    FUZZ_CHECK(WrittenBytes(*copy) == first);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > (1u << 16)) return 0;
    const std::uint8_t which = data[0] % 3;
    const std::int32_t version = data[1] % (kCurrentVersion + 1);
    FuzzStream stream(data + 2, size - 2);
    // The second reading of a record is of the program's own writing.
    const auto versionOf = [version](int pass) { return pass == 0 ? version : kCurrentVersion; };
    for (int i = 0; i < 256 && stream.Remaining() > 0; ++i) {
        bool more = false;
        switch (which) {
            case 0:
                more = OneRecord(
                    stream, [] { return std::make_unique<FuzzTaker>(); },
                    [&](FuzzTaker& taker, Stream& s, int pass) { return taker.Read(s, versionOf(pass)); });
                break;
            case 1: {
                const auto kind = static_cast<Combatant::Kind>(i % 3);
                more = OneRecord(
                    stream, [kind] { return std::make_unique<RecordCombatant>(kind); },
                    [&](RecordCombatant& part, Stream& s, int pass) { return part.Read(s, versionOf(pass)); });
                break;
            }
            default:
                more = OneRecord(
                    stream, [] { return std::make_unique<MapPoint>(); },
                    [](MapPoint& point, Stream& s, int /*pass*/) { return point.Read(s); });
                break;
        }
        if (!more) break;
    }
    return 0;
}
