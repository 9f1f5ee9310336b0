// Starting a battle on a map to its first drawn frame: the map read from
// its stored section, built for the battle with its textures, models, whole-
// map picture and location graph (the Environment stands on the build's
// data folder, a 1024 x 768 headless Mesa context takes the textures), the
// forces set up on it, and one frame of the battle view drawn to glFinish.
// On the data maker's first map (2 x 2 km) with a company of each side, and
// on a made 4 x 4 km map (tests/support/MadeBattalionMap.h) with a battalion
// of each.
//
// Counters: "build_ms" the map's build with its graph, "setup_ms" the
// forces, "frame_ms" the first frame, "goal_ms" the goal beside the whole
// (2 s on the first map, four times that on 4 x 4 km). The argument is the
// number of threads that price the map's location links: 1 the building
// thread alone, 0 the machine's cores (the program's choice); "cpu_ms" is
// the building thread's own processor time over the whole start.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "BenchForces.h"
#include "BenchGlWorld.h"
#include "app/ui/SceneLayers.h"
#include "app/ui/ScenePasses.h"
#include "app/ui/Widget.h"
#include "battle/Battle.h"
#include "gfx/Camera.h"
#include "gfx/LightSet.h"
#include "gfx/ShadowRenderer.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/MapFile.h"
#include "map/PricedLinks.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "support/MadeBattalionMap.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kStartGoalMs = 2000.0;
// The phase of a real-time battle under way.
constexpr std::int32_t kUnderWayPhase = 6;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

class MapTerrain final : public SceneTerrain {
public:
    explicit MapTerrain(BattleMap& map) : map_(map) {}
    void Draw() override { map_.Draw(); }
    void DrawOverlay(SceneSky* sky) override { map_.DrawOverlay(sky); }

private:
    BattleMap& map_;
};

// The battle view: each pass is the battle's.
class MapView final : public Widget {
public:
    explicit MapView(Battle& battle) : Widget(nullptr, 0, 0, kWidth, kHeight, false, true, false), battle_(battle) {}
    void DrawScene(int pass) override { battle_.DrawScenePass(pass, this); }

private:
    Battle& battle_;
};

struct Context {
    BenchGlWorld world{kWidth, kHeight};

    Context() {
        if (world.environment == nullptr) return;
        BuildTerrainMoveCosts();
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        LightSet& lights = world.environment->Lights();
        lights.SetAmbient(0.35f, 0.35f, 0.35f);
        lights.SetColour(0, 0.65f, 0.65f, 0.65f);
        lights.Enable(true, 1);
        world.environment->Shadows().Create();
    }
};

Context& TheContext() {
    static Context* context = new Context();  // one GL context for the run
    return *context;
}

// The stored section of the map, as a scenario holds it.
bool ReadMap(bool battalion, MapData& data) {
    if (battalion) return made_battalion_map::Read(data);
    std::unique_ptr<Stream> file(
        gEnvironment->OpenExistingFile(FilePath("data\\maps\\first map.map"), true));
    return file != nullptr && ReadMapFile(*file, data) == MapSectionResult::kRead;
}

void StartBattle(benchmark::State& state, bool battalion) {
    Context& context = TheContext();
    if (context.world.environment == nullptr) {
        state.SkipWithError(("no GL context: " + context.world.error).c_str());
        return;
    }
    SetLinkPricingThreads(static_cast<std::int32_t>(state.range(0)));
    double buildMs = 0, setupMs = 0, frameMs = 0, cpuMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpu = ThreadCpuMs();
        MapData data;
        if (!ReadMap(battalion, data)) {
            state.SkipWithError("no map: build the data folder first");
            return;
        }
        SeedRandom(4711);
        auto battle = std::make_unique<Battle>(kUnderWayPhase);
        MapBuildOptions options;
        options.startingBattle = true;
        BattleMap::FromMapData(data, options).release();  // the battle's
        if (battle->map == nullptr) {
            state.SkipWithError("the map did not build");
            return;
        }
        BattleMap& map = *battle->map;
        const auto built = Clock::now();
        PlaceBenchForces(map, battalion ? 600 : 150, battalion ? 60 : 15);
        const auto setUp = Clock::now();

        PerspectiveCamera camera;
        camera.farDistance = 3000.0f;
        camera.SetFieldOfView(45.0f);
        battle->camera = &camera;
        const float x = map.width * 0.25f;
        const float y = map.height * 0.5f;
        camera.SetEye(x, y, map.HeightAt(x, y) + 40.0f);
        camera.LookAt(Vector3(x + 300.0f, y, map.HeightAt(x + 300.0f, y)), nullptr);
        glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LightSet& lights = context.world.environment->Lights();
        lights.SetPosition(0, 3000.0f, 6000.0f, 5000.0f, false);
        lights.ApplyPosition(0);
        context.world.environment->Shadows().SetRange(ShadowRenderer::kDefaultRange, ShadowRenderer::kDefaultRangeAngle);
        MapView view(*battle);
        MapTerrain terrain(map);
        DrawScenePasses(view, true, camera, nullptr, &terrain);
        glFinish();
        frameMs += std::chrono::duration<double, std::milli>(Clock::now() - setUp).count();
        buildMs += std::chrono::duration<double, std::milli>(built - start).count();
        setupMs += std::chrono::duration<double, std::milli>(setUp - built).count();
        cpuMs += ThreadCpuMs() - cpu;
        state.SetIterationTime(MsSince(start) / 1000.0);
        state.PauseTiming();
        battle->camera = nullptr;
        battle.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = buildMs / n;
    state.counters["setup_ms"] = setupMs / n;
    state.counters["frame_ms"] = frameMs / n;
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["goal_ms"] = battalion ? 4.0 * kStartGoalMs : kStartGoalMs;
    state.counters["threads"] = LinkPricingThreads();
    SetLinkPricingThreads(0);
}

void BM_StartFirstMap(benchmark::State& state) { StartBattle(state, false); }
void BM_StartMade4x4Km(benchmark::State& state) { StartBattle(state, true); }

BENCHMARK(BM_StartFirstMap)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_StartMade4x4Km)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
