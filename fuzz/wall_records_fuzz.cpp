// The wall list of a saved battle's map layers, read against a small map of
// four tile locations: a list accepted must write bytes that read back as an
// accepted list writing the same bytes again.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "map/BattleMap.h"
#include "map/WallDrawing.h"
#include "map/WallSegment.h"
#include "platform/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFromTheSameState();
    if (size > (1u << 16)) return 0;
    static BattleMap* map = [] {
        auto* m = new BattleMap(1, 1, nullptr);
        m->BuildTileLocations({});
        return m;
    }();
    FuzzStream stream(data, size);
    std::vector<std::unique_ptr<WallSegment>> read;
    if (ReadWalls(stream, map, read) != WallRecordResult::kRead) {
        FUZZ_CHECK(read.empty());
        return 0;
    }
    FUZZ_CHECK(read.size() <= static_cast<std::size_t>(WallSegment::kMostWalls));
    std::vector<WallSegment*> walls;
    for (const auto& w : read) {
        FUZZ_CHECK(w->location >= 0 && static_cast<std::size_t>(w->location) < map->locationGrid.locations.size());
        walls.push_back(w.get());
    }
    for (WallSegment* w : walls) w->LinkNeighbours(walls);
    MemoryStream first;
    WriteWalls(first, walls);
    first.CutAndRewind();
    std::vector<std::unique_ptr<WallSegment>> again;
    FUZZ_CHECK(ReadWalls(first, map, again) == WallRecordResult::kRead);
    FUZZ_CHECK(again.size() == read.size());
    std::vector<WallSegment*> second;
    for (const auto& w : again) second.push_back(w.get());
    MemoryStream rewritten;
    WriteWalls(rewritten, second);
    rewritten.CutAndRewind();
    FUZZ_CHECK(rewritten.Size() == first.Size());
    FUZZ_CHECK(std::memcmp(rewritten.Data(), first.Data(), first.Size()) == 0);
    ResetWallBatches();
    return 0;
}
