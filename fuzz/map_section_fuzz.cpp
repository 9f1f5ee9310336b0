// The map section of a stored scenario (scenarios, saved battles, turn files
// and the network offer all carry one), for a format version the first byte
// chooses: a section is refused whole or read whole, and one that was read
// is written back in the current layout to bytes that read back to the same
// bytes again.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "map/MapSection.h"
#include "platform/MemoryStream.h"

namespace {

std::vector<std::uint8_t> Written(const MapData& d) {
    MemoryStream s;
    WriteMapSection(s, d);
    s.CutAndRewind();
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    // Versions on both sides of the record and reserved-list branches.
    static const std::int32_t kVersions[] = {52, 48, 47, 35, 34};
    const std::int32_t version = kVersions[data[0] % 5];
    MemoryStream stream(static_cast<std::uint32_t>(size - 1));
    stream.Write(data + 1, static_cast<std::uint32_t>(size - 1));
    stream.Seek(0, 0);

    MapData d;
    d.originX = -7;
    const MapSectionResult result = LoadMapSection(stream, version, d);
    if (result != MapSectionResult::kRead) {
        FUZZ_CHECK(d.originX == -7 && d.tiles.empty() && !d.elevations);
        return 0;
    }
    FUZZ_CHECK(d.evenWidth % 2 == 0 && d.evenHeight % 2 == 0);
    FUZZ_CHECK(d.tiles.size() == static_cast<std::size_t>(d.evenWidth) * static_cast<std::size_t>(d.evenHeight));
    FUZZ_CHECK(d.structures.size() == d.editorStructures.size());
    for (const MapTile& t : d.tiles) FUZZ_CHECK(t.NamesKnownRows());

    const std::vector<std::uint8_t> once = Written(d);
    MemoryStream again(static_cast<std::uint32_t>(once.size()));
    again.Write(once.data(), static_cast<std::uint32_t>(once.size()));
    again.Seek(0, 0);
    MapData e;
    FUZZ_CHECK(LoadMapSection(again, 52, e) == MapSectionResult::kRead);
    FUZZ_CHECK(again.Remaining() == 0);
    FUZZ_CHECK(Written(e) == once);

    // Small windows also build their height grid.
    if (d.evenWidth * d.evenHeight <= 64) {
        HeightGrid heights;
        FUZZ_CHECK(d.BuildHeightGrid(heights));
        FUZZ_CHECK(heights.width == 8 * d.evenWidth + 1);
    }
    return 0;
}
