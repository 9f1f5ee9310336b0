// The location graph of a 2048 x 2048 m map built once: the tile locations
// (with the alternate locations of wall tiles) and every link between
// neighbouring tiles priced by its three grid searches, as the map build
// links them (each split tile with its partner, every tile with its east,
// north-east, north and north-west neighbours).
//
// The map is painted from a fixed seed: grass, woods, rough ground, ponds,
// a grid of paved roads and stone wall tiles along field edges.
//
// Counters: "locations", "links" (pairs) and "expanded" (grid nodes
// expanded by all the searches).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "map/MapTile.h"
#include "platform/Random.h"

namespace {

constexpr std::int32_t kBlocks = 128;  // 2048 m
constexpr std::int32_t kTiles = 2 * kBlocks;

constexpr std::uint8_t kGrass = 26;
constexpr std::uint8_t kPavement = 30;
constexpr std::uint8_t kRough = 10;
constexpr std::uint8_t kWoods = 9;
constexpr std::uint8_t kWater = 54;
constexpr std::uint8_t kWallGround = 11;
constexpr std::int32_t kStoneWall = 4;

struct PaintedMap {
    BattleMap map{kBlocks, kBlocks, nullptr};
    std::vector<MapTile> tiles;

    PaintedMap() : tiles(std::size_t(kTiles) * kTiles) {
        SeedRandom(4343);
        const std::int32_t side = map.cellGrid.width;
        for (MapTile& t : tiles) t.groundType = 1;  // grass
        for (MapCell& c : map.cells) c.terrain = kGrass;
        auto blob = [&](std::uint8_t type, std::int32_t count, std::int32_t smallest, std::int32_t largest) {
            for (std::int32_t n = 0; n < count; ++n) {
                const std::int32_t cx = RandomDraw() % side;
                const std::int32_t cy = RandomDraw() % side;
                const std::int32_t r = smallest + RandomDraw() % (largest - smallest + 1);
                for (std::int32_t y = std::max(0, cy - r); y < std::min(side, cy + r); ++y) {
                    for (std::int32_t x = std::max(0, cx - r); x < std::min(side, cx + r); ++x) {
                        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) map.CellAt(x, y)->terrain = type;
                    }
                }
            }
        };
        blob(kWoods, 90, 15, 70);
        blob(kRough, 120, 10, 50);
        blob(kWater, 40, 8, 35);
        for (std::int32_t k = 128; k < side - 6; k += 256) {
            for (std::int32_t i = 0; i < side; ++i) {
                for (std::int32_t w = 0; w < 6; ++w) {
                    map.CellAt(i, k + w)->terrain = kPavement;
                    map.CellAt(k + w, i)->terrain = kPavement;
                }
            }
        }
        // Field walls: runs of wall tiles, their centre cells wall ground.
        for (std::int32_t n = 0; n < 400; ++n) {
            const std::int32_t tx = RandomDraw() % kTiles;
            const std::int32_t ty0 = RandomDraw() % kTiles;
            const std::int32_t length = 2 + RandomDraw() % 8;
            for (std::int32_t ty = ty0; ty < std::min(kTiles, ty0 + length); ++ty) {
                tiles[std::size_t(tx) + std::size_t(ty) * kTiles].featurePiece = kStoneWall;
                for (std::int32_t y = 0; y < 8; ++y) {
                    map.CellAt(tx * 8 + 3, ty * 8 + y)->terrain = kWallGround;
                    map.CellAt(tx * 8 + 4, ty * 8 + y)->terrain = kWallGround;
                }
            }
        }
        ResetRandom();
    }
};

std::int64_t LinkPairs(const BattleMap& map) {
    std::int64_t links = 0;
    for (const MapLocation& l : map.locationGrid.locations) links += l.linkCount;
    return links / 2;
}

void BuildLocationGraph(benchmark::State& state) {
    BuildTerrainMoveCosts();
    PaintedMap painted;
    BattleMap& map = painted.map;
    std::int64_t expandedBefore = 0;
    for (auto _ : state) {
        map.BuildTileLocations(painted.tiles);
        if (map.gridSearch != nullptr) expandedBefore = std::int64_t(map.gridSearch->ExpandedNodes());
        const std::size_t tileCount = std::size_t(kTiles) * kTiles;
        for (std::size_t i = 0; i < tileCount; ++i) {
            const MapLocation& l = map.locationGrid.locations[i];
            if (l.HasPartner() && std::size_t(l.partner) > i) map.LinkLocationWithPartner(l.index);
        }
        const std::int32_t offsets[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
        for (std::int32_t by = 0; by < kTiles; ++by) {
            for (std::int32_t bx = 0; bx < kTiles; ++bx) {
                for (const auto& o : offsets) {
                    const std::int32_t nx = bx + o[0];
                    const std::int32_t ny = by + o[1];
                    if (nx < 0 || ny < 0 || nx >= kTiles || ny >= kTiles) continue;
                    map.LinkLocationPair(std::uint32_t(bx + by * kTiles), std::uint32_t(nx + ny * kTiles));
                }
            }
        }
    }
    state.counters["locations"] = double(map.locationGrid.locations.size());
    state.counters["links"] = double(LinkPairs(map));
    if (map.gridSearch != nullptr) {
        state.counters["expanded"] = double(std::int64_t(map.gridSearch->ExpandedNodes()) - expandedBefore);
    }
}

}  // namespace

BENCHMARK(BuildLocationGraph)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
