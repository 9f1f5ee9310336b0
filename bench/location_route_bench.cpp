// Location routes on the first map (the data maker's "maps\first map.map",
// 2 x 2 km) built as a battle's map: 400 routes between locations up to
// 150 m apart (a squad's bound), then 40 to locations anywhere on the map,
// each searched to the end by the map's own location search, for every
// movement class. The pairs come from a fixed seed.
//
// Counters: "routes", "found", "expanded" (location nodes expanded by all
// the searches of one iteration) and "time_per_node" (seconds per expanded
// node).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "FirstMapData.h"
#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/LocationPathfinder.h"
#include "map/MapFile.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"

namespace {

constexpr std::int32_t kNearRoutes = 400;
constexpr std::int32_t kFarRoutes = 40;
constexpr float kNearReach = 150.0f;

struct FirstMapBattle {
    std::unique_ptr<Battle> battle;
    BattleMap* map = nullptr;  // the battle's
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;

    bool Build() {
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
        MapData data;
        if (!ReadFirstMap(data)) return false;
        SeedRandom(11);
        battle = std::make_unique<Battle>(0);
        MapBuildOptions options;
        options.startingBattle = true;
        map = BattleMap::FromMapData(data, options).release();
        if (map == nullptr) return false;
        std::mt19937 rng(606u);
        auto unit = [&rng]() { return static_cast<float>(rng() % 100000u) / 100000.0f; };
        const float size = map->width;
        for (std::int32_t i = 0; i < kNearRoutes + kFarRoutes; ++i) {
            const Vector3 from(1.0f + unit() * (size - 2.0f), 1.0f + unit() * (size - 2.0f), 0.0f);
            const float reach = i < kNearRoutes ? kNearReach : size;
            const Vector3 to(std::clamp(from.x + (unit() - 0.5f) * 2.0f * reach, 1.0f, size - 1.0f),
                             std::clamp(from.y + (unit() - 0.5f) * 2.0f * reach, 1.0f, size - 1.0f), 0.0f);
            const MapLocation* a = map->LocationAt(from);
            const MapLocation* b = map->LocationAt(to);
            if (a == nullptr || b == nullptr) continue;
            pairs.emplace_back(static_cast<std::int32_t>(a->index), static_cast<std::int32_t>(b->index));
        }
        return true;
    }
};

void LocationRoutes(benchmark::State& state) {
    FirstMapBattle field;
    if (!field.Build()) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    const auto movementClass = static_cast<std::int32_t>(state.range(0));
    BattleMap& map = *field.map;
    std::vector<std::int32_t> waypoints;
    std::int64_t found = 0;
    std::uint64_t expanded = 0;
    for (auto _ : state) {
        found = 0;
        const std::uint64_t before = map.locationSearch->ExpandedNodes();
        for (const auto& [start, goal] : field.pairs) {
            std::int32_t cost = 0;
            waypoints.clear();
            const std::int32_t result =
                map.StartLocationRoute(start, goal, &waypoints, true, &cost, movementClass, 0, 1, nullptr);
            if (result == kRouteFound) ++found;
            benchmark::DoNotOptimize(cost);
        }
        expanded = map.locationSearch->ExpandedNodes() - before;
    }
    state.counters["routes"] = static_cast<double>(field.pairs.size());
    state.counters["found"] = static_cast<double>(found);
    state.counters["expanded"] = static_cast<double>(expanded);
    state.counters["time_per_node"] = benchmark::Counter(
        static_cast<double>(expanded), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(LocationRoutes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
