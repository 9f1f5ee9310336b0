// The map layers of saved battles, turn files and the network offer: the
// terrain section (its samples capped so that every run stays small) and
// the layers after it. A map is refused whole, leaving no map and no current
// map behind, or read whole; one that was read writes bytes that read again
// to the same bytes.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "map/BattleMap.h"
#include "platform/MemoryStream.h"
#include "scene/MapObjects.h"

namespace {

// 4 x 4 blocks of 1 m cells.
constexpr std::uint64_t kMostSamples = 65 * 65;
constexpr std::int32_t kVersion = 52;

std::vector<std::uint8_t> Written(const BattleMap& map) {
    MemoryStream s;
    map.Write(s);
    s.CutAndRewind();
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
}

MapLayersResult Read(const std::uint8_t* data, std::size_t size, std::unique_ptr<BattleMap>& out) {
    MemoryStream s(static_cast<std::uint32_t>(size));
    s.Write(data, static_cast<std::uint32_t>(size));
    s.Seek(0, 0);
    return BattleMap::ReadFromStream(s, kVersion, out, kMostSamples);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 18)) return 0;
    InstallMapObjectMaker();
    std::unique_ptr<BattleMap> map;
    if (Read(data, size, map) != MapLayersResult::kRead) {
        FUZZ_CHECK(map == nullptr);
        FUZZ_CHECK(gBattleMap == nullptr);
        return 0;
    }
    FUZZ_CHECK(gBattleMap == map.get());
    FUZZ_CHECK(map->cells.size() == static_cast<std::size_t>(map->samplesX) * map->samplesY);
    FUZZ_CHECK(map->edges.size() == map->cells.size());
    FUZZ_CHECK(map->locationGrid.locations.size() >=
               static_cast<std::size_t>(map->locationGrid.tilesPerRow) * map->locationGrid.tilesPerColumn);
    for (const MapCell& cell : map->cells) FUZZ_CHECK(IsTerrainType(cell.terrain));
    for (const auto& [cell, depth] : map->craters) {
        FUZZ_CHECK(cell.first >= 0 && cell.first < map->samplesX && cell.second >= 0 && cell.second < map->samplesY);
    }
    const std::vector<std::uint8_t> once = Written(*map);
    map.reset();
    FUZZ_CHECK(gBattleMap == nullptr);
    std::unique_ptr<BattleMap> again;
    FUZZ_CHECK(Read(once.data(), once.size(), again) == MapLayersResult::kRead);
    FUZZ_CHECK(Written(*again) == once);
    return 0;
}
