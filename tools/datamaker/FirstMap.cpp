#include "FirstMap.h"

#include <cmath>
#include <cstdint>

#include "DataFiles.h"
#include "map/EditorStructure.h"
#include "map/MapFile.h"
#include "map/MapSectionBuilder.h"
#include "platform/MemoryStream.h"

namespace datamaker {

namespace {

constexpr std::int32_t kOrigin = 100;  // tiles in the 500 x 500 grid
constexpr std::int32_t kSize = 250;

// Ground type rows.
constexpr std::int32_t kGrass = 1;
constexpr std::int32_t kTallGrass = 2;
constexpr std::int32_t kGrain = 8;
constexpr std::int32_t kMarsh = 9;
constexpr std::int32_t kWater = 10;
// Feature pieces: a straight dirt road, a straight paved road, a stone wall
// and a hedge; quarter turn 1 runs them west to east.
constexpr std::int32_t kDirtRoad = 1;
constexpr std::int32_t kPavedRoad = 3;
constexpr std::int32_t kStoneWall = 4;
constexpr std::int32_t kHedge = 5;
constexpr std::int32_t kDitch = 6;

constexpr std::int32_t kRoadRow = 125;
constexpr std::int32_t kLaneColumn = 152;
constexpr std::int32_t kVillageWest = 138;

// The stream's column at a row: a slow meander west of the village.
std::int32_t StreamColumn(std::int32_t row) {
    return 70 + static_cast<std::int32_t>(std::lround(12.0 * std::sin(row / 23.0)));
}

// Deterministic scatter: a hash of the tile.
std::uint32_t Scatter(std::int32_t x, std::int32_t y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

void PlaceHouse(MapSectionBuilder& b, std::int32_t tileX, std::int32_t tileY, std::int32_t type,
                std::int32_t storeys) {
    // Structures are placed in absolute 4 m units.
    EditorStructure house(2 * (kOrigin + tileX), 2 * (kOrigin + tileY), 0, type, false, storeys);
    house.facadeStyle = 1;
    house.variant = 1;
    b.Structure(house);
}

}  // namespace

void BuildFirstMap(MapSectionBuilder& b) {
    for (std::int32_t y = 0; y < kSize; ++y) {
        for (std::int32_t x = 0; x < kSize; ++x) b.Ground(x, y, kGrass);
    }
    // Woods in the north-west, tall grass under them, with a clearing.
    for (std::int32_t y = 160; y < 215; ++y) {
        for (std::int32_t x = 15; x < 60; ++x) {
            const std::int32_t dx = x - 35, dy = y - 190;
            if (dx * dx + dy * dy < 36) continue;
            b.Ground(x, y, kTallGrass);
            b.Tile(x, y).treeGroup = 1 + static_cast<std::int32_t>(Scatter(x, y) % 20);
        }
    }
    // A grain field south-east of the village, hedged on two sides.
    for (std::int32_t y = 60; y < 100; ++y) {
        for (std::int32_t x = 170; x < 215; ++x) b.Ground(x, y, kGrain);
    }
    for (std::int32_t y = 60; y < 100; ++y) b.Feature(169, y, kHedge, 0);
    for (std::int32_t x = 170; x < 215; ++x) b.Feature(x, 100, kHedge, 1);
    // Hedged meadows west of the stream.
    for (std::int32_t y = 20; y < 110; ++y) b.Feature(30, y, kHedge, 0);
    for (std::int32_t x = 31; x < 55; ++x) b.Feature(x, 60, kHedge, 1);
    // Scattered trees in the open.
    for (std::int32_t y = 0; y < kSize; ++y) {
        for (std::int32_t x = 0; x < kSize; ++x) {
            MapTile& t = b.Tile(x, y);
            if (t.treeGroup == 0 && t.groundType == kGrass && Scatter(x, y) % 97 == 0) t.treeGroup = 4;
        }
    }
    // A drainage ditch across the meadow east of the stream, from south to
    // north.
    for (std::int32_t y = 140; y < 180; ++y) {
        b.Tile(100, y).treeGroup = 0;
        b.Feature(100, y, kDitch, 0);
    }
    // The stream, with marsh on both banks, from south to north.
    for (std::int32_t y = 0; y < kSize; ++y) {
        const std::int32_t c = StreamColumn(y);
        for (std::int32_t x = c - 2; x <= c + 2; ++x) {
            b.Tile(x, y).treeGroup = 0;
            b.Tile(x, y).featurePiece = 0;
            b.Ground(x, y, x == c ? kWater : kMarsh);
        }
    }
    // The paved road from west to east, the dirt lane north from the village.
    for (std::int32_t x = 0; x < kSize; ++x) {
        b.Tile(x, kRoadRow).treeGroup = 0;
        b.Feature(x, kRoadRow, kPavedRoad, 1);
    }
    for (std::int32_t y = kRoadRow + 1; y < kSize; ++y) {
        b.Tile(kLaneColumn, y).treeGroup = 0;
        b.Feature(kLaneColumn, y, kDirtRoad, 0);
    }
    // The village: five houses on each side of the road, gardens behind the
    // northern row walled in.
    const std::int32_t types[5] = {1, 2, 3, 6, 1};
    for (std::int32_t i = 0; i < 5; ++i) {
        const std::int32_t x = kVillageWest + 3 * i;
        PlaceHouse(b, x, kRoadRow + 1, types[i], 1 + i % 2);
        PlaceHouse(b, x, kRoadRow - 2, types[4 - i], 1 + (i + 1) % 2);
        for (std::int32_t dx = 0; dx < 3; ++dx) {
            for (std::int32_t dy = -2; dy <= 2; ++dy) b.Tile(x + dx, kRoadRow + dy).treeGroup = 0;
        }
    }
    for (std::int32_t x = kVillageWest; x < kVillageWest + 15; ++x) {
        if (x != kLaneColumn) b.Feature(x, kRoadRow + 4, kStoneWall, 1);
    }
    // Hills: Mill Hill in the north-east, a lower ridge in the south-west;
    // the stream's valley lower than the fields.
    b.ControlPoint(0, 0, 200).ControlPoint(kSize - 1, 0, 210);
    b.ControlPoint(0, kSize - 1, 230).ControlPoint(kSize - 1, kSize - 1, 220);
    b.ControlPoint(200, 195, 650).ControlPoint(180, 210, 480).ControlPoint(215, 170, 420);
    b.ControlPoint(40, 35, 420).ControlPoint(25, 50, 330);
    b.ControlPoint(kVillageWest + 7, kRoadRow, 240);
    for (std::int32_t y = 10; y < kSize; y += 40) b.ControlPoint(StreamColumn(y), y, 170);
    b.Label(200, 195, "Mill Hill");
    b.Label(kVillageWest + 7, kRoadRow + 2, "Eastbrook");
    // Set-up zones: side 0 in the west, side 1 in the east, each a strip of
    // 20 x 50 tiles across the road.
    for (std::int32_t y = 100; y < 150; ++y) {
        for (std::int32_t x = 0; x < 20; ++x) b.Zone(x, y, 1);
        for (std::int32_t x = kSize - 20; x < kSize; ++x) b.Zone(x, y, 4);
    }
    // Each side starts looking at the village from about 500 m, south-west
    // and north-east of it, with the hedged grain field in view.
    b.Viewpoint(0, {760.0f, 820.0f, 80.0f}, {440.0f, 140.0f, -56.0f});
    b.Viewpoint(1, {1560.0f, 1180.0f, 80.0f}, {-440.0f, -140.0f, -56.0f});
}

bool MakeFirstMap(const std::filesystem::path& data) {
    MapSectionBuilder builder(kOrigin, kOrigin, kSize, kSize);
    BuildFirstMap(builder);
    MemoryStream s;
    WriteMapFile(s, builder);
    return WriteDataFile(data / "maps" / "first map.map", s.Data(), s.Size());
}

}  // namespace datamaker
