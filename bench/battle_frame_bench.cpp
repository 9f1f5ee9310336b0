// One battle frame of the first map (the data maker's "maps\first map.map",
// 2 x 2 km: hills, a stream, a village of ten houses with garden walls,
// hedged fields, woods and scattered trees) on a 1024 x 768 Mesa context
// (llvmpipe, through the os layer's headless EGL context), drawn as the
// battle draws it: the battle's GameView draws the whole frame (the camera
// shake, the clip planes, the sun's light, the scene passes around the
// sun-shadow renderer, the overlay hooks, the unit icons and the HUD), each
// pass through Battle::DrawScenePass (the map's trees, walls and buildings
// and the battle's lists in the shadow depth pass, the shadowed pass with
// its dynamic lights, the terrain with its shadow darkening, and the final
// pass, with the map's trees in the depth and the final pass). Two burning
// vehicles stand in the village and six flashes a frame go off around it,
// so that at night the shadowed pass sets dynamic lights up every frame.
// Two fixed camera paths: near the
// ground (2 m above it, along the road into the village while the view turns
// from the village toward the woods) and from height (400 m up, circling the
// village).
//
// The map is built with its textures, models and the whole-map picture (the
// Environment stands on the build's data folder), as a battle in progress
// would hold it.
//
// The frame is the battle's whole interface as the battle builds it: the
// game view above the bottom bar with its panels, in the interface fonts;
// the view's HUD holds twenty lines in its message log, thirty countdown
// labels and a flash every frame.
//
// The game view draws the ground cover too (the terrain's overlay pass after
// the shadow frame, with the data maker's cover pictures).
//
// Counters, milliseconds per frame. "frame_ms" is the wall time of a whole
// frame as the game view draws it, from its first call to glFinish after its
// last (what a player waits for), and "pick_ms" the wall time of one left
// press picked in the view's centre, timed apart after each frame (the
// battle's buildings and vehicles as the candidates, the ground test under
// them); "frame_pick_ms" is the two together, against the goal of 16.7 ms (60
// frames a second); and
// "cpu_ms" the drawing thread's own processor time in it: llvmpipe fills
// pixels on threads of its own, so on a busy machine frame_ms follows the
// free cores while cpu_ms stays what the frame costs the program; "work_ms"
// is the processor time of all the process's threads in the frame, what
// the frame costs the machine, drawing thread and llvmpipe together. The parts
// are timed in one more lap of the path, drawn by a view whose passes and
// terrain are timed one by one and whose frames end each part with
// glFinish (which keeps the pipeline from overlapping them, so they add up to
// more than a frame): "sky_ms" the sky drawn first (dome, both cloud
// layers, the horizon panels and the ground plane; at night the stars, the
// planets and the moon too), "shadow_ms" the shadow renderer's own steps,
// "terrain_ms", "pass1_ms" (the depth pass), "pass2_ms" (the shadowed pass
// with the light set-up), "pass0_ms" (the final pass), "cover_ms" the
// ground cover; "lights" is the number of dynamic lights set per frame;
// "hud_ms" the game view's HUD drawn alone with its load, to glFinish;
// "trees1_ms" and "trees0_ms" the map's trees in the depth and the final
// pass, "buildings_ms" the standing buildings in all passes (each building
// to its own glFinish).
//
// By day and at night, each frame under the battle's own sky, which lights
// the scene as the game view has it light the scene: by day (the plain
// benchmarks) the first map's sky in clear weather on its mission's date
// and hour, the sun high, its shadows drawn and no dynamic light lit; at
// night ("_Night") the same sky at midnight of a full moon (20 May 2008),
// the stars, the planets and the moon's disc over the dark dome, the
// moonlight the scene's light (and its shadows, while the moon gives them),
// the fires and flashes lit by the low daylight.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "BenchGlWorld.h"
#include "app/ui/SceneLayers.h"
#include "app/ui/ScenePasses.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/Widget.h"
#include "gfx/BitmapFont.h"
#include "battle/Battle.h"
#include "vehicle/Vehicle.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/ShadowRenderer.h"
#include "hud/GameView.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapFile.h"
#include "turns/MissionParameters.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "scene/SceneOutput.h"
#include "scene/Sky.h"
#include "scene/TreeDrawing.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPathSteps = 48;
// The village's centre and the road through it (metres).
constexpr float kVillageX = 1160.0f;
constexpr float kVillageY = 1004.0f;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Frame {
    double frameMs = 0;
    double pickMs = 0;
    double shadowMs = 0;
    double terrainMs = 0;
    double passMs[3] = {0, 0, 0};
    double coverMs = 0;
    double skyMs = 0;
    double treesMs[2] = {0, 0};  // the final pass, the depth pass
    double buildingsMs = 0;
    double lights = 0;
    double cpuMs = 0;
    double workMs = 0;

    void Add(const Frame& f) {
        frameMs += f.frameMs;
        pickMs += f.pickMs;
        cpuMs += f.cpuMs;
        workMs += f.workMs;
        shadowMs += f.shadowMs;
        terrainMs += f.terrainMs;
        for (int i = 0; i < 3; ++i) passMs[i] += f.passMs[i];
        coverMs += f.coverMs;
        skyMs += f.skyMs;
        for (int i = 0; i < 2; ++i) treesMs[i] += f.treesMs[i];
        buildingsMs += f.buildingsMs;
        lights += f.lights;
    }
};

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}
// The calling thread's processor time.
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
// The processor time of every thread of the process, llvmpipe's included.
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

// Set for the lap that times the parts.
bool gTimeParts = false;

// Runs f; while the parts are timed, adds its time, to glFinish, to the part.
template <typename F>
void Timed(double& part, F&& f) {
    if (!gTimeParts) {
        f();
        return;
    }
    const auto start = Clock::now();
    f();
    glFinish();
    part += MsSince(start);
}

// The frame the trees and buildings add their times to.
Frame* gTimedFrame = nullptr;

// The map's trees through its tree hook, timed by pass.
void DrawTimedTrees(BattleMap& map, std::int32_t pass) {
    if (gTimedFrame == nullptr) {
        DrawMapTrees(map, pass);
        return;
    }
    Timed(gTimedFrame->treesMs[pass == 1 ? 1 : 0], [&] { DrawMapTrees(map, pass); });
}

// The battle's scene output with its standing buildings timed.
class TimedSceneOutput final : public SceneOutput {
public:
    explicit TimedSceneOutput(Battle& battle) : battle_(battle) {}
    void Draw(WorldObject& object, float opacity) override {
        const bool building = std::find(battle_.lists.standingBuildings.begin(), battle_.lists.standingBuildings.end(),
                                        &object) != battle_.lists.standingBuildings.end();
        if (!building || gTimedFrame == nullptr) {
            SceneOutput::Draw(object, opacity);
            return;
        }
        Timed(gTimedFrame->buildingsMs, [&] { SceneOutput::Draw(object, opacity); });
    }

private:
    Battle& battle_;
};

// The Environment's shadow renderer, each step timed.
class TimedShadowSteps final : public ShadowPassSteps {
public:
    TimedShadowSteps(ShadowRenderer& renderer, Frame& frame) : renderer_(renderer), frame_(frame) {}
    ShadowRenderer::Target RenderTarget() const override { return renderer_.RenderTarget(); }
    void BeginFrame() override { Timed(frame_.shadowMs, [&] { renderer_.BeginFrame(); }); }
    void EndDepthPass() override { Timed(frame_.shadowMs, [&] { renderer_.EndDepthPass(); }); }
    void BeginShadowedPass() override { Timed(frame_.shadowMs, [&] { renderer_.BeginShadowedPass(); }); }
    void EndShadowedPass() override { Timed(frame_.shadowMs, [&] { renderer_.EndShadowedPass(); }); }
    void EndFrame() override { Timed(frame_.shadowMs, [&] { renderer_.EndFrame(); }); }

private:
    ShadowRenderer& renderer_;
    Frame& frame_;
};

// The map's terrain; its overlay pass (the ground cover) only while cover
// is set.
class TimedTerrain final : public SceneTerrain {
public:
    TimedTerrain(BattleMap& map, Frame& frame) : map_(map), frame_(frame) {}
    void Draw() override { Timed(frame_.terrainMs, [&] { map_.Draw(); }); }
    void DrawOverlay(SceneSky* sky) override {
        if (cover) Timed(frame_.coverMs, [&] { map_.DrawOverlay(sky); });
    }

    bool cover = false;

private:
    BattleMap& map_;
    Frame& frame_;
};

// The battle's sky, drawn and timed as the scene passes draw it.
class TimedSky final : public SceneSky {
public:
    TimedSky(Sky& sky, Frame& frame) : sky_(sky), frame_(frame) {}
    void Draw(Camera& camera) override { Timed(frame_.skyMs, [&] { sky_.Draw(camera); }); }
    void DrawGroundPlane(Camera& camera) override { Timed(frame_.skyMs, [&] { sky_.DrawGroundPlane(camera); }); }
    void DrawHorizonDepth() override { sky_.DrawHorizonDepth(); }
    float LightAngle() const override { return sky_.LightAngle(); }

private:
    Sky& sky_;
    Frame& frame_;
};

// The battle view: each pass is the battle's, timed; the lights the
// shadowed pass sets are counted.
class MapView final : public Widget {
public:
    MapView(Battle& battle, Frame& frame)
        : Widget(nullptr, 0, 0, kWidth, kHeight, false, true, false), battle_(battle), frame_(frame) {}
    void DrawScene(int pass) override {
        if (pass < 0 || pass > 2) return;
        const int before = gEnvironment->Lights().Count();
        Timed(frame_.passMs[pass], [&] { battle_.DrawScenePass(pass, this); });
        if (pass == 2) frame_.lights += gEnvironment->Lights().Count() - before;
    }

private:
    Battle& battle_;
    Frame& frame_;
};

struct World {
    BenchGlWorld gl{kWidth, kHeight};
    Environment* environment = gl.environment.get();
    std::unique_ptr<Battle> battle;
    PerspectiveCamera camera;
    std::string error;
    // What the view, the terrain and the shadow steps time, frame by frame.
    Frame current;
    std::unique_ptr<MapView> view;
    std::unique_ptr<TimedTerrain> terrain;
    std::unique_ptr<TimedShadowSteps> steps;
    // The screen with the battle's interface on it, the fonts it draws its
    // texts in, and the battle's own view, which draws the timed frames.
    std::unique_ptr<Widget> screen;
    std::unique_ptr<BitmapFont> fonts[kInterfaceFontCount];
    BitmapFont* fontTable[kInterfaceFontCount] = {};
    GameView* gameView = nullptr;
    // The battle holds the day's sky or the night's, the other waits here;
    // the parts lap times the one the battle holds.
    std::unique_ptr<Sky> spareSky;
    bool nightSkyShown = false;
    std::unique_ptr<TimedSky> timedSky;
    std::unique_ptr<TimedSceneOutput> output;

    World() {
        if (environment == nullptr) {
            error = gl.error;
            return;
        }
        std::unique_ptr<Stream> file(environment->OpenExistingFile(FilePath("data\\maps\\first map.map"), true));
        MapData data;
        if (file == nullptr || ReadMapFile(*file, data) != MapSectionResult::kRead) {
            error = "no first map: build the data folder first";
            return;
        }
        SeedRandom(4711);
        battle = std::make_unique<Battle>(6);  // a real-time battle under way
        MapBuildOptions options;
        options.startingBattle = true;
        BattleMap::FromMapData(data, options).release();  // the battle's
        if (battle->map == nullptr) {
            error = "the first map did not build";
            return;
        }
        battle->camera = &camera;
        BattleMap::SetTreeDrawer(DrawTimedTrees);
        output = std::make_unique<TimedSceneOutput>(*battle);
        battle->sceneOutput = output.get();
        gTimedFrame = &current;
        for (const float dx : {-20.0f, 30.0f}) {
            auto* vehicle = new Vehicle;
            vehicle->position = Vector3(kVillageX + dx, kVillageY - 10.0f, 0.0f);
            battle->map->PlaceOnGround(vehicle->position);
            vehicle->UpdateBounds();
            vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
            battle->AddVehicle(vehicle);
        }

        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        camera.farDistance = 3000.0f;
        camera.SetFieldOfView(45.0f);
        environment->Shadows().Create();
        view = std::make_unique<MapView>(*battle, current);
        terrain = std::make_unique<TimedTerrain>(*battle->map, current);
        steps = std::make_unique<TimedShadowSteps>(environment->Shadows(), current);
        // The night's sky, then the day's, which the battle keeps.
        const MissionParameters day = gMissionParameters;
        gMissionParameters.day = 20;
        gMissionParameters.startTime = 0;
        battle->CreateSky();
        spareSky = std::move(battle->sky);
        gMissionParameters = day;
        battle->CreateSky();
        if (battle->sky == nullptr || spareSky == nullptr) {
            error = "the sky did not build";
            return;
        }
        // The HUD's fonts (small, medium and big).
        const char* fontNames[kInterfaceFontCount] = {"font monaco 12", nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      "font modern 12 aa", nullptr, nullptr, "font modern big aa"};
        const float white[3] = {1.0f, 1.0f, 1.0f};
        for (int i = 0; i < kInterfaceFontCount; ++i) {
            if (fontNames[i] == nullptr) continue;
            fonts[i] = std::make_unique<BitmapFont>(fontNames[i], i == 0 ? nullptr : white);
            fontTable[i] = fonts[i].get();
        }
        UseInterfaceFonts(fontTable);
        screen = std::make_unique<Widget>(nullptr, 0, 0, kWidth, kHeight, true, true, false);
        battle->BuildInterface(screen.get());
        battle->rootWidget->SetVisible(true);
        gameView = battle->gameView;
    }

    ~World() {
        screen.reset();
        ResetInterfaceFonts();
        for (auto& font : fonts) font.reset();
        gTimedFrame = nullptr;
        steps.reset();
        timedSky.reset();
        spareSky.reset();
        terrain.reset();
        view.reset();
        battle.reset();
        output.reset();
    }

    // The battle under the day's sky or the night's: the game view takes
    // the scene's light, and whether shadows are drawn, from it.
    void SetNight(bool night) {
        if (night != nightSkyShown) {
            std::swap(battle->sky, spareSky);
            nightSkyShown = night;
        }
        timedSky = std::make_unique<TimedSky>(*battle->sky, current);
    }

    // Camera pose `step` of a path.
    void Place(bool nearGround, int step) {
        BattleMap& map = *battle->map;
        const float f = static_cast<float>(step) / static_cast<float>(kPathSteps);
        if (nearGround) {
            // Along the road from the west into the village, the view
            // turning from straight ahead to the woods in the north-west.
            const float x = 700.0f + 560.0f * f;
            const float y = kVillageY - 14.0f;
            camera.SetEye(x, y, map.HeightAt(x, y) + 2.0f);
            const float turn = 2.4f * f;
            const float tx = x + 100.0f * std::cos(turn);
            const float ty = y + 100.0f * std::sin(turn);
            camera.LookAt(Vector3(tx, ty, map.HeightAt(tx, ty) + 1.0f), nullptr);
        } else {
            const float angle = 6.2831853f * f;
            const float x = kVillageX + 700.0f * std::cos(angle);
            const float y = kVillageY + 700.0f * std::sin(angle);
            camera.SetEye(x, y, 400.0f);
            camera.LookAt(Vector3(x + 340.0f * -std::cos(angle), y + 340.0f * -std::sin(angle), 60.0f), nullptr);
        }
    }

    // Six flashes a frame around the village for the shadowed pass's
    // dynamic lights (the sky sets the sun's or the moon's light).
    void PrepareLights(int step) {
        for (int i = 0; i < 6; ++i) {
            const float a = 1.047f * static_cast<float>(i) + 0.1f * static_cast<float>(step);
            const Vector3 flash(kVillageX + 60.0f * std::cos(a), kVillageY + 60.0f * std::sin(a), 0.0f);
            battle->AddDynamicLight(Vector3(flash.x, flash.y, battle->map->HeightAt(flash.x, flash.y) + 2.0f),
                                    0.5f + 0.1f * static_cast<float>(i));
        }
        environment->Shadows().SetRange(ShadowRenderer::kDefaultRange, ShadowRenderer::kDefaultRangeAngle);
    }

    // The HUD's load of a frame: a full message log (its lines run out
    // after 45 s), thirty countdowns across the view and a flash.
    void LoadHud(int step) {
        while (gameView->MessageLog().size() < GameView::kMostLogLines) {
            gameView->AddChatText(false, "Second squad, move up to the hedge by the farm");
        }
        for (int i = 0; i < 30; ++i) {
            gameView->AddCountdownLabel(1000 * (i + step), 30 + 32 * i, 100 + 12 * (i % 10));
        }
        gameView->SetFlashLevel(0.5f);
    }

    // One frame as the game view draws it, then one pick timed apart.
    Frame Draw(bool nearGround, int step) {
        current = Frame();
        Place(nearGround, step);
        const auto start = Clock::now();
        const double c0 = ThreadCpuMs();
        const double w0 = ProcessCpuMs();
        PrepareLights(step);
        LoadHud(step);
        screen->DrawTree(true);
        glFinish();
        current.frameMs = MsSince(start);
        current.cpuMs = ThreadCpuMs() - c0;
        current.workMs = ProcessCpuMs() - w0;
        const auto pickStart = Clock::now();
        ViewPick pick;
        gameView->PickAt(Widget::kLeftPress, kWidth / 2, kHeight / 2, [&](bool withBuildings,
                                                                         std::vector<WorldObject*>& out) {
            if (withBuildings) out.insert(out.end(), battle->lists.buildings.begin(), battle->lists.buildings.end());
            for (Vehicle* vehicle : battle->lists.vehicles) out.push_back(vehicle);
        }, pick);
        glFinish();
        current.pickMs = MsSince(pickStart);
        return current;
    }

    // One frame of the timed passes and terrain, for the parts.
    Frame DrawParts(bool nearGround, int step) {
        current = Frame();
        terrain->cover = true;
        Place(nearGround, step);
        glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        PrepareLights(step);
        // The sky's light as the game view sets it for its frame.
        gameView->UpdateSkyLight();
        battle->shadowsActive = SceneShadowMode(battle->sunShadows, environment->Shadows().RenderTarget()) != 0;
        DrawScenePasses(*view, battle->sunShadows, camera, timedSky.get(), terrain.get(), *steps);
        battle->shadowsActive = false;
        glFinish();
        return current;
    }
};

World& TheWorld() {
    static World* world = new World();  // one context for the run
    return *world;
}

void RunPath(benchmark::State& state, bool nearGround, bool night) {
    World& world = TheWorld();
    if (world.battle == nullptr || world.battle->map == nullptr) {
        state.SkipWithError(("cannot draw the first map: " + world.error).c_str());
        return;
    }
    world.SetNight(night);
    for (int i = 0; i < 4; ++i) world.Draw(nearGround, i);  // first fits, textures and display lists
    Frame total;
    int frames = 0;
    int step = 0;
    for (auto _ : state) {
        total.Add(world.Draw(nearGround, step));
        step = (step + 1) % kPathSteps;
        ++frames;
    }
    if (frames == 0) return;
    Frame parts;
    gTimeParts = true;
    for (int i = 0; i < kPathSteps; ++i) parts.Add(world.DrawParts(nearGround, i));
    gTimeParts = false;
    double hudMs = 0;
    for (int i = 0; i < kPathSteps; ++i) {
        world.LoadHud(i);
        const auto start = Clock::now();
        world.gameView->DrawHud();
        glFinish();
        hudMs += MsSince(start);
    }
    state.counters["hud_ms"] = hudMs / kPathSteps;
    state.counters["frame_ms"] = total.frameMs / frames;
    state.counters["pick_ms"] = total.pickMs / frames;
    state.counters["frame_pick_ms"] = (total.frameMs + total.pickMs) / frames;
    state.counters["cpu_ms"] = total.cpuMs / frames;
    state.counters["work_ms"] = total.workMs / frames;
    state.counters["shadow_ms"] = parts.shadowMs / kPathSteps;
    state.counters["terrain_ms"] = parts.terrainMs / kPathSteps;
    state.counters["pass1_ms"] = parts.passMs[1] / kPathSteps;
    state.counters["pass2_ms"] = parts.passMs[2] / kPathSteps;
    state.counters["pass0_ms"] = parts.passMs[0] / kPathSteps;
    state.counters["lights"] = parts.lights / kPathSteps;
    state.counters["cover_ms"] = parts.coverMs / kPathSteps;
    state.counters["sky_ms"] = parts.skyMs / kPathSteps;
    state.counters["trees1_ms"] = parts.treesMs[1] / kPathSteps;
    state.counters["trees0_ms"] = parts.treesMs[0] / kPathSteps;
    state.counters["buildings_ms"] = parts.buildingsMs / kPathSteps;
    state.counters["goal_ms"] = 16.7;
}

void BM_NearGround(benchmark::State& state) { RunPath(state, true, false); }
void BM_FromHeight(benchmark::State& state) { RunPath(state, false, false); }
void BM_NearGround_Night(benchmark::State& state) { RunPath(state, true, true); }
void BM_FromHeight_Night(benchmark::State& state) { RunPath(state, false, true); }

BENCHMARK(BM_NearGround)->Unit(benchmark::kMillisecond)->Iterations(96);
BENCHMARK(BM_FromHeight)->Unit(benchmark::kMillisecond)->Iterations(96);
BENCHMARK(BM_NearGround_Night)->Unit(benchmark::kMillisecond)->Iterations(96);
BENCHMARK(BM_FromHeight_Night)->Unit(benchmark::kMillisecond)->Iterations(96);

}  // namespace

BENCHMARK_MAIN();
