// The terrain section of saved battles, turn files and the network offer, in
// a format version the first byte chooses (with or without decal times), the
// samples capped so that every run stays small: a section is refused whole,
// leaving the terrain as it was, or read whole; one that was read is written
// back to bytes that read again and write to the same bytes.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/MemoryStream.h"

namespace {

// 8 x 8 blocks of 1 m cells.
constexpr std::uint64_t kMostSamples = 129 * 129;

std::vector<std::uint8_t> Written(const Terrain& t) {
    MemoryStream s;
    t.Write(s);
    s.CutAndRewind();
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
}

TerrainSectionResult Read(Terrain& t, const std::uint8_t* data, std::size_t size, std::int32_t version,
                          std::uint32_t& left) {
    MemoryStream s(static_cast<std::uint32_t>(size));
    s.Write(data, static_cast<std::uint32_t>(size));
    s.Seek(0, 0);
    const TerrainSectionResult result = t.ReadFromStream(s, version, kMostSamples);
    left = s.Remaining();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 18)) return 0;
    const std::int32_t version = (data[0] & 1) != 0 ? 30 : 52;
    // Made once: a terrain's construction fills its ground-cover table, the
    // slow part of a run.
    static Terrain* first = new Terrain(1, 1, 0, 1.0f, nullptr);
    static Terrain* second = new Terrain(1, 1, 0, 1.0f, nullptr);

    const std::vector<std::uint8_t> before = Written(*first);
    std::uint32_t left = 0;
    if (Read(*first, data + 1, size - 1, version, left) != TerrainSectionResult::kRead) {
        FUZZ_CHECK(Written(*first) == before);
        return 0;
    }
    const Terrain& t = *first;
    FUZZ_CHECK(t.blocksX >= 1 && t.blocksY >= 1 && t.borderBlocks >= 0);
    FUZZ_CHECK(t.grid.width == t.samplesX && t.grid.height == t.samplesY);
    FUZZ_CHECK(t.patches.size() == static_cast<std::size_t>(t.blocksX) * static_cast<std::size_t>(t.blocksY));
    FUZZ_CHECK(t.tint.size() == 3 * static_cast<std::size_t>(t.sampleCount));
    FUZZ_CHECK(t.blend.size() == t.BlendPlaneBytes());
    for (const TerrainPatch* p : t.patches) {
        for (std::uint32_t layer : p->layers) FUZZ_CHECK(layer < static_cast<std::uint32_t>(std::max(t.layerCount, 1)));
        for (std::int32_t level = 0; level < TerrainPatch::kLevels; ++level) {
            for (const auto& decal : p->DecalsAt(level)) {
                FUZZ_CHECK(decal->recordIndex >= 0 &&
                           static_cast<std::size_t>(decal->recordIndex) < p->decalRecords.size());
                for (std::int32_t k = 0; k < decal->indexCount; ++k) {
                    FUZZ_CHECK(decal->indices[static_cast<std::size_t>(k)] < decal->vertexCount);
                }
            }
        }
    }

    const std::vector<std::uint8_t> once = Written(t);
    FUZZ_CHECK(Read(*second, once.data(), once.size(), 52, left) == TerrainSectionResult::kRead);
    FUZZ_CHECK(left == 0);
    FUZZ_CHECK(Written(*second) == once);
    return 0;
}
