// A location list as the map layers of saved battles, turn files and the
// network offer hold it (a u32 count and the location records), in an old
// or the current format as the first byte chooses: every read either refuses
// the list and leaves the old one, or takes a list whose counts, links and
// indices all lie inside it; a list read is written back and reads again to
// the same graph.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "map/MapLocation.h"
#include "platform/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const std::int32_t version = (data[0] & 1) != 0 ? MapLocation::kLastNarrowLinkVersion : 52;
    MemoryStream stream(static_cast<std::uint32_t>(size - 1));
    stream.Write(data + 1, static_cast<std::uint32_t>(size - 1));
    stream.Seek(0, 0);

    std::vector<MapLocation> list(1);
    list[0].blockX = 77;
    if (!ReadLocations(stream, version, list)) {
        FUZZ_CHECK(list.size() == 1 && list[0].blockX == 77);
        return 0;
    }
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        const MapLocation& l = list[i];
        FUZZ_CHECK(l.index == i);
        FUZZ_CHECK(l.linkCount <= MapLocation::kMostLinks);
        FUZZ_CHECK(l.partner < static_cast<std::int64_t>(n));
        for (int k = 0; k < l.linkCount; ++k) FUZZ_CHECK(l.links[k].target < n);
        FUZZ_CHECK(l.treeCount == 0 && l.building == nullptr);
    }

    MemoryStream written;
    WriteLocations(written, list);
    written.CutAndRewind();
    std::vector<MapLocation> again;
    FUZZ_CHECK(ReadLocations(written, 52, again));
    FUZZ_CHECK(written.Remaining() == 0 && again.size() == n);
    for (std::size_t i = 0; i < n; ++i) {
        const MapLocation& a = list[i];
        const MapLocation& b = again[i];
        FUZZ_CHECK(a.blockX == b.blockX && a.blockY == b.blockY && a.type == b.type && a.partner == b.partner);
        FUZZ_CHECK(a.storedBuilding == b.storedBuilding && a.linkCount == b.linkCount);
        if (a.storedBuilding == 0) FUZZ_CHECK(a.pointX == b.pointX && a.pointY == b.pointY);
        for (int k = 0; k < a.linkCount; ++k) {
            FUZZ_CHECK(a.links[k].target == b.links[k].target);
            for (int c = 0; c < 3; ++c) FUZZ_CHECK(a.links[k].cost[c] == b.links[k].cost[c]);
        }
    }
    return 0;
}
