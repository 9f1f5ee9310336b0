// The first map (the data maker's "maps\first map.map", 2 x 2 km) built as
// a battle's map from its section, end to end, with a battle that makes its
// buildings and the scene's maker of trees, labels and props. Run headless:
// without a GL context or an Environment the textures are not loaded, so
// the figure is the map's own work.
//
// Counters: "cells", "locations", "trees", "walls".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "FirstMapData.h"
#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/MapFile.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"

namespace {

void FirstMapBuild(benchmark::State& state) {
    InstallMapObjectMaker();
    BattleMap::PrepareStaticTables();
    MapData stored;
    if (!ReadFirstMap(stored)) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    double cells = 0, locations = 0, trees = 0, walls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SeedRandom(11);
        MapData data;
        MemoryStream copy;
        WriteMapSection(copy, stored);
        copy.Seek(0, 0);
        LoadMapSection(copy, kMapFileVersion, data);
        auto battle = std::make_unique<Battle>(0);
        state.ResumeTiming();
        MapBuildOptions options;
        options.startingBattle = true;
        BattleMap* map = BattleMap::FromMapData(data, options).release();  // the battle's
        benchmark::DoNotOptimize(map);
        cells = static_cast<double>(map->cells.size());
        locations = static_cast<double>(map->locationGrid.locations.size());
        trees = static_cast<double>(map->trees.size());
        walls = static_cast<double>(map->walls.size());
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
    state.counters["locations"] = locations;
    state.counters["trees"] = trees;
    state.counters["walls"] = walls;
}

}  // namespace

BENCHMARK(FirstMapBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
