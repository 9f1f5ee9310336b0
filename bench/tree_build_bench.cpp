// Building trees from their species' models (the data maker's, read from
// the build's data folder, with a headless GL context for their textures):
// - TreeBuild: one tree of each species (the argument) at a time, the model,
//   textures and impostor already cached, so the figure is the leaves'
//   growth: the twig points, the seven clumping passes and the sprites.
// - FirstMapBuild: the first map built whole, trees with their models.
// - FirstMapTrees: every tree of that map built again where it stands, in
//   the same run, so the two give the trees' share of the map build.
//
// Counters: "leaves" per tree; "trees" and "leaves" of the map, and
// "leaf_mb", the megabytes its leaf sprites take (the objects and the
// pointers the trees hold them by, without the allocator's own).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "gfx/GlCapabilities.h"
#include "map/BattleMap.h"
#include "map/MapFile.h"
#include "model/Sprite.h"
#include "os/OsFakeBackend.h"
#include "os/OsFiles.h"
#include "os/OsGl.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "scene/MapObjects.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"

namespace {

struct World {
    OsFakeBackend fake;
    OsGlContext* context = nullptr;
    std::unique_ptr<Environment> environment;
    std::string error;

    World() {
        fake.desktop = {1024, 768, 32, 60};
        setenv("ALSOFT_DRIVERS", "null", 0);  // no sound device is wanted
        context = OsGlCreateHeadlessContext(64, 64, error);
        if (context == nullptr) return;
        LoadWglExtensions();
        if (!DetectGlCapabilities()) {
            error = "GL capabilities";
            return;
        }
        environment = std::make_unique<Environment>(nullptr);
        environment->SetFilesBaseFolder(FilePath(OsToProgramPath(WARGAME_BINARY_DIR "/game"), true));
        environment->Resources().BuildIndex();
        environment->SetGameTime(1000);
        if (!environment->Resources().HasMdrModel("tree1")) error = "no tree models: build the data folder first";
        CountFacadeStyles();
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
    }
    ~World() {
        environment.reset();
        if (context != nullptr) OsGlDeleteContext(context);
    }

    // The first map, built from its file as a starting battle's.
    BattleMap* BuildFirstMap(Battle& battle) {
        std::unique_ptr<Stream> file(environment->OpenExistingFile(FilePath("data\\maps\\first map.map"), true));
        MapData data;
        if (file == nullptr || ReadMapFile(*file, data) != MapSectionResult::kRead) return nullptr;
        MapBuildOptions options;
        options.startingBattle = true;
        BattleMap::FromMapData(data, options).release();  // the battle's
        return battle.map;
    }
};

void TreeBuild(benchmark::State& state) {
    World world;
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    const TreeSpeciesRow& species = kTreeSpecies[state.range(0)];
    SeedRandom(17);
    double leaves = 0;
    {
        const Tree warm(0.0f, 0.0f, 0, nullptr, species);  // loads the model and textures once
        leaves = static_cast<double>(warm.leaves.size());
    }
    for (auto _ : state) {
        Tree tree(50.0f, 50.0f, 0, nullptr, species);
        benchmark::DoNotOptimize(tree.leaves.data());
    }
    state.counters["leaves"] = leaves;
    state.SetLabel(species.name);
}

double LeafCount(const BattleMap& map) {
    double leaves = 0;
    for (const Tree* tree : map.trees) leaves += static_cast<double>(tree->leaves.size());
    return leaves;
}

void FirstMapBuild(benchmark::State& state) {
    World world;
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    double trees = 0, leaves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SeedRandom(11);
        auto battle = std::make_unique<Battle>(0);
        state.ResumeTiming();
        BattleMap* map = world.BuildFirstMap(*battle);
        state.PauseTiming();
        if (map == nullptr) {
            state.SkipWithError("no first map: build the data folder first");
            return;
        }
        trees = static_cast<double>(map->trees.size());
        leaves = LeafCount(*map);
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["trees"] = trees;
    state.counters["leaves"] = leaves;
    state.counters["leaf_mb"] = leaves * static_cast<double>(sizeof(Sprite) + sizeof(std::unique_ptr<Sprite>)) / 1e6;
}

void FirstMapTrees(benchmark::State& state) {
    World world;
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    SeedRandom(11);
    auto battle = std::make_unique<Battle>(0);
    BattleMap* map = world.BuildFirstMap(*battle);
    if (map == nullptr) {
        state.SkipWithError("no first map: build the data folder first");
        return;
    }
    double leaves = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Tree>> again;
        again.reserve(map->trees.size());
        for (const Tree* tree : map->trees) {
            again.push_back(std::make_unique<Tree>(tree->position.x, tree->position.y, tree->distanceClass, map,
                                                   kTreeSpecies[tree->speciesIndex]));
        }
        state.PauseTiming();
        leaves = 0;
        for (const auto& tree : again) leaves += static_cast<double>(tree->leaves.size());
        again.clear();
        state.ResumeTiming();
    }
    state.counters["trees"] = static_cast<double>(map->trees.size());
    state.counters["leaves"] = leaves;
}

}  // namespace

BENCHMARK(TreeBuild)->DenseRange(0, kTreeSpeciesCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstMapBuild)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FirstMapTrees)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
