// Standing positions of the units' position lists, one record after
// another: a record cut short ends the list and leaves its target as it was;
// an accepted one is written again and must give the same bytes.
#include <cstdint>
#include <cstring>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "map/StandingPosition.h"
#include "platform/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16)) return 0;
    FuzzStream stream(data, size);
    while (stream.Remaining() > 0) {
        const std::uint32_t start = stream.Position();
        StandingPosition position;
        position.x = 77;
        if (!position.Read(stream)) {
            FUZZ_CHECK(position.x == 77);
            return 0;
        }
        const std::uint32_t used = stream.Position() - start;
        FUZZ_CHECK(used == (position.occupant >= 0 ? 11u : 10u));
        MemoryStream again;
        position.Write(again);
        again.CutAndRewind();
        FUZZ_CHECK(again.Size() == used);
        FUZZ_CHECK(std::memcmp(again.Data(), data + start, used) == 0);
    }
    return 0;
}
