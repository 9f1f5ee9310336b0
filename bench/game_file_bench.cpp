// Saving a battle with its forces to a game file and loading it back, the
// whole container as the program writes and reads it (Application::SaveGame
// and Application::LoadGameFile: header, scenario blocks, the game state with
// its battle section and map layers compressed, the file written through the
// file services), on the data maker's first map (2 x 2 km) with a company of
// each side and on a made 4 x 4 km map (tests/support/MadeBattalionMap.h) with a
// battalion of each side. The program runs on the build's data folder from
// a temporary base folder, headless.
//
// Counters: "file_mb" the file's size, "state_mb" the battle section (the
// bulk of the game state) before compression, "goal_ms" the goal beside the
// time (a save of the first map's battle in 1.5 s, its load in 1 s; four
// times these on 4 x 4 km).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "BenchForces.h"
#include "FirstMapData.h"
#include "app/GameFileKinds.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "os/OsFakeBackend.h"
#include "os/OsFiles.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "support/MadeBattalionMap.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSaveGoalMs = 1500.0;
constexpr double kLoadGoalMs = 1000.0;
// The phase of a real-time battle under way.
constexpr std::int32_t kUnderWayPhase = 6;

// A base folder of its own whose "data" is the build's data folder.
struct BaseFolder {
    fs::path path;
    BaseFolder() {
        path = fs::temp_directory_path() / ("wargame-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        std::error_code ignored;
        fs::create_directory_symlink(fs::path(WARGAME_BINARY_DIR) / "game" / "data", path / "data", ignored);
    }
    ~BaseFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// The application with a battle on a map and forces of both sides.
struct SavedBattle {
    BaseFolder folder;
    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    Application* application = nullptr;
    std::string error;
    double stateMb = 0.0;

    // The first map, or the made 4 x 4 km one.
    SavedBattle(bool battalion, std::int32_t soldiers, std::int32_t vehicles) {
        fake.desktop = {1024, 768, 32, 60};
        setenv("ALSOFT_DRIVERS", "null", 0);
        environment = std::make_unique<Environment>(nullptr);
        environment->SetFilesBaseFolder(FilePath(OsToProgramPath(folder.path.string()), true));
        environment->Resources().BuildIndex();
        application = new Application();
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
        BuildTerrainMoveCosts();
        MapData data;
        if (!(battalion ? made_battalion_map::Read(data) : ReadFirstMap(data))) {
            error = "no first map: build the data folder first";
            return;
        }
        auto* battle = new Battle(kUnderWayPhase);  // the application's from now on
        SeedRandom(4711);
        MapBuildOptions options;
        options.startingBattle = true;
        BattleMap* map = BattleMap::FromMapData(data, options).release();  // the battle's
        if (battle->map != map) {
            error = "the map did not build";
            return;
        }
        PlaceBenchForces(*map, soldiers, vehicles);
        environment->SetGameTime(20000);
        MemoryStream state;
        gBattle->WriteSection(state);
        stateMb = static_cast<double>(state.Size()) / 1e6;
    }
    ~SavedBattle() {
        delete application;  // with the battle
        environment.reset();
    }

    bool Save() { return application->SaveGame("bench", kBattleKind, true); }
    FilePath SavedPath() const {
        FilePath path = application->folders[3];
        path.Assign("bench.bts", true, false);
        return path;
    }
    double FileMb() const {
        std::unique_ptr<Stream> file(environment->OpenExistingFile(SavedPath(), false));
        return file != nullptr ? static_cast<double>(file->Size()) / 1e6 : 0.0;
    }
    bool Load() {
        application->chosenFile = SavedPath();
        std::int32_t kind = -1;
        return application->LoadGameFile(kUnderWayPhase, &kind) && kind == kBattleKind && gBattle != nullptr;
    }
};

SavedBattle& World(bool battalion, bool forces) {
    // One world at a time (it holds the program's environment), kept while
    // the benchmarks that follow use the same map and forces.
    static std::unique_ptr<SavedBattle> world;
    static int made = -1;
    const int wanted = (battalion ? 2 : 0) + (forces ? 1 : 0);
    if (made != wanted) {
        world.reset();
        const std::int32_t soldiers = forces ? (battalion ? 600 : 150) : 0;
        const std::int32_t vehicles = forces ? (battalion ? 60 : 15) : 0;
        world = std::make_unique<SavedBattle>(battalion, soldiers, vehicles);
        made = wanted;
    }
    return *world;
}

void Finish(benchmark::State& state, SavedBattle& world, double goalMs) {
    state.counters["goal_ms"] = goalMs;
    state.counters["file_mb"] = world.FileMb();
    state.counters["state_mb"] = world.stateMb;
}

void SaveBattle(benchmark::State& state, bool battalion) {
    SavedBattle& world = World(battalion, true);
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!world.Save()) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    Finish(state, world, battalion ? 4.0 * kSaveGoalMs : kSaveGoalMs);
}

// The load reads the battle without the made forces: their teams of
// soldiers stand in no squad and carry no type, and the battle's record
// readers refuse such a team. The forces are a small part of the section
// (state_mb beside the save's).
void LoadBattle(benchmark::State& state, bool battalion) {
    SavedBattle& world = World(battalion, false);
    if (!world.error.empty() || !world.Save()) {
        state.SkipWithError(world.error.empty() ? "the save failed" : world.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!world.Load()) {
            state.SkipWithError("the load failed");
            return;
        }
    }
    Finish(state, world, battalion ? 4.0 * kLoadGoalMs : kLoadGoalMs);
}

void BM_SaveFirstMap(benchmark::State& state) { SaveBattle(state, false); }
void BM_LoadFirstMap(benchmark::State& state) { LoadBattle(state, false); }
void BM_SaveMade4x4Km(benchmark::State& state) { SaveBattle(state, true); }
void BM_LoadMade4x4Km(benchmark::State& state) { LoadBattle(state, true); }

BENCHMARK(BM_SaveFirstMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadFirstMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveMade4x4Km)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadMade4x4Km)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
