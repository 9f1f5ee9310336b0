// One battle frame on a 1024 x 768 Mesa context (llvmpipe, through the os
// layer's headless EGL context), as the scene view draws it: the shadow
// depth pass of the casters, the shadowed pass, then the terrain with its
// shadow darkening. Two fixed camera paths: near the ground (2 m above it,
// moving across the map) and from height (400 m up, looking down at 40
// degrees while circling the centre).
//
// The ground is a 2 x 2 km battle map (125 x 125 blocks of 1 m cells) made
// from a fixed seed: rolling hills and six ground layers painted in patches
// (256 x 256 mipmapped textures of noise), with a 1024 x 1024 whole-map
// picture for the far blocks; its cells are grass with fields of tall grass
// and grain. The "WithCover" runs draw the ground cover after the terrain
// (64 x 64 cut-out textures of noise in the cover kinds' slots).
//
// Counters: "frame_ms" the whole frame and "terrain_ms", "shadow_ms",
// "cover_ms" its parts, each measured to glFinish; the goal is 16.7 ms a
// frame (60 frames a second).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchHills.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/ShadowRenderer.h"
#include "map/BattleMap.h"
#include "map/GroundCover.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "os/OsFakeBackend.h"
#include "os/OsGl.h"
#include "platform/Environment.h"
#include "platform/Random.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::int32_t kBlocks = 125;  // 2,000 m
constexpr std::int32_t kLayers = 6;
constexpr int kPathSteps = 48;

GLuint NoiseTexture(std::uint32_t base, int side, bool mipmaps) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
    for (std::uint32_t& p : pixels) {
        const std::uint32_t shade = static_cast<std::uint32_t>(RandomDraw() % 48);
        const std::uint32_t r = ((base & 0xff) * (208 + shade)) >> 8;
        const std::uint32_t g = (((base >> 8) & 0xff) * (208 + shade)) >> 8;
        const std::uint32_t b = (((base >> 16) & 0xff) * (208 + shade)) >> 8;
        p = r | g << 8 | b << 16 | 0xff000000u;
    }
    GLuint name = 0;
    std::int32_t w = side;
    std::int32_t h = side;
    CreateTexture(name, 0, mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE, mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE, 0.0f,
                  GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data(), nullptr, mipmaps);
    return name;
}

// A cut-out picture: noise of the colour where a column's blade reaches,
// clear above.
GLuint CoverTexture(std::uint32_t base) {
    constexpr int kSide = 64;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide, 0u);
    for (int x = 0; x < kSide; ++x) {
        const int top = kSide / 3 + static_cast<int>(RandomDraw() % (2 * kSide / 3));
        for (int y = 0; y < top; ++y) {
            const std::uint32_t shade = static_cast<std::uint32_t>(RandomDraw() % 64);
            const std::uint32_t r = ((base & 0xff) * (192 + shade)) >> 8;
            const std::uint32_t g = (((base >> 8) & 0xff) * (192 + shade)) >> 8;
            const std::uint32_t b = (((base >> 16) & 0xff) * (192 + shade)) >> 8;
            pixels[static_cast<std::size_t>(y) * kSide + x] = r | g << 8 | b << 16 | 0xff000000u;
        }
    }
    GLuint name = 0;
    std::int32_t w = kSide;
    std::int32_t h = kSide;
    CreateTexture(name, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0.0f, GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                  pixels.data(), nullptr, true);
    return name;
}

struct Frame {
    double frameMs = 0;
    double shadowMs = 0;
    double terrainMs = 0;
    double coverMs = 0;
};

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct World {
    OsFakeBackend fake;
    OsGlContext* context = nullptr;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<BattleMap> terrain;
    PerspectiveCamera camera;
    std::vector<GLuint> textures;
    std::string error;

    World() {
        fake.desktop = {kWidth, kHeight, 32, 60};
        setenv("ALSOFT_DRIVERS", "null", 0);  // no sound device is wanted
        context = OsGlCreateHeadlessContext(kWidth, kHeight, error);
        if (context == nullptr) return;
        LoadWglExtensions();
        if (!DetectGlCapabilities()) {
            error = "GL capabilities";
            return;
        }
        environment = std::make_unique<Environment>(nullptr);
        environment->SetGameTime(1000);
        SeedRandom(4711);
        terrain = std::make_unique<BattleMap>(kBlocks, kBlocks, nullptr);
        RaiseHills();
        PaintLayers();
        PaintCover();
        terrain->overviewTexture = NoiseTexture(0x407050u, 1024, false);
        terrain->overviewWidth = terrain->overviewHeight = 1024;
        terrain->overviewSamplesPerTexelX = terrain->overviewSamplesPerTexelY = 2000.0f / 1024.0f;
        terrain->SetDetailFactor(20.0f);

        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        camera.farDistance = 3000.0f;
        camera.SetFieldOfView(45.0f);
        LightSet& lights = environment->Lights();
        lights.SetAmbient(0.35f, 0.35f, 0.35f);
        lights.SetColour(0, 0.65f, 0.65f, 0.65f);
        lights.Enable(true, 1);
        environment->Shadows().Create();
    }

    ~World() {
        if (terrain != nullptr) {
            terrain->layerTextures.clear();  // ours, not the cache's
            for (GroundCoverTextureSlot& slot : terrain->groundCoverTextures) slot.texture = TextureRef();
        }
        terrain.reset();
        if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        environment.reset();
        if (context != nullptr) OsGlDeleteContext(context);
    }

    void RaiseHills() {
        Terrain& t = *terrain;
        RaiseBenchHills(t.grid, t.samplesX, 2000.0f, 90);
        t.ComputeNormals(0, 0, t.samplesX - 1, t.samplesY - 1);
        for (TerrainPatch* p : t.patches) p->ComputeErrors();
        t.root->UpdateBounds();
    }

    // Layer 0 everywhere, each other layer at full weight on 8 m tiles of
    // round patches, then the map build's preparation (seams, smoothing,
    // layer lists, blend textures).
    void PaintLayers() {
        Terrain& t = *terrain;
        const std::uint32_t colours[kLayers] = {0x3a7a3au, 0x5a8a30u, 0x6a5a40u, 0xa09060u, 0x808080u, 0x305a28u};
        t.layerCount = kLayers;
        t.layerNames.assign(kLayers, "layer");
        t.layerRepeat.assign(kLayers, 16.0f / 10.0f);
        t.layerTextures.assign(kLayers, TextureRef());
        for (int i = 0; i < kLayers; ++i) {
            textures.push_back(NoiseTexture(colours[i], 256, true));
            t.layerTextures[static_cast<std::size_t>(i)].texture = textures.back();
        }
        const auto samples = static_cast<std::size_t>(t.sampleCount);
        t.blend.assign(static_cast<std::size_t>(kLayers - 1) * samples, 0);
        const std::int32_t tiles = kBlocks * 2;
        for (int patch = 0; patch < 1400; ++patch) {
            const std::int32_t layer = 1 + static_cast<std::int32_t>(RandomDraw() % (kLayers - 1));
            const std::int32_t cx = RandomDraw() % tiles;
            const std::int32_t cy = RandomDraw() % tiles;
            const std::int32_t r = 1 + RandomDraw() % 4;
            for (std::int32_t ty = cy - r; ty <= cy + r; ++ty) {
                for (std::int32_t tx = cx - r; tx <= cx + r; ++tx) {
                    if (tx < 0 || ty < 0 || tx >= tiles || ty >= tiles) continue;
                    if ((tx - cx) * (tx - cx) + (ty - cy) * (ty - cy) > r * r) continue;
                    for (std::int32_t y = ty * 8; y < ty * 8 + 8; ++y) {
                        for (std::int32_t x = tx * 8; x < tx * 8 + 8; ++x) {
                            const std::size_t s = static_cast<std::size_t>(x + y * t.samplesX);
                            for (std::int32_t k = 1; k < kLayers; ++k) {
                                t.blend[static_cast<std::size_t>(k - 1) * samples + s] = k == layer ? 255 : 0;
                            }
                        }
                    }
                }
            }
        }
        t.PrepareLayers(false);
    }

    // Grass everywhere, with round fields of tall grass (type 28) and grain
    // (type 1) 24 to 72 m across; every cover kind's slot holds its own
    // texture.
    void PaintCover() {
        PrepareGroundCoverSets();
        BattleMap& map = *terrain;
        for (MapCell& c : map.cells) c.terrain = 26;
        for (int field = 0; field < 300; ++field) {
            const std::uint8_t type = RandomDraw() % 2 == 0 ? 28 : 1;
            const std::int32_t cx = RandomDraw() % map.samplesX;
            const std::int32_t cy = RandomDraw() % map.samplesY;
            const std::int32_t r = 12 + RandomDraw() % 25;
            for (std::int32_t y = std::max(cy - r, 0); y <= std::min(cy + r, map.samplesY - 1); ++y) {
                for (std::int32_t x = std::max(cx - r, 0); x <= std::min(cx + r, map.samplesX - 1); ++x) {
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) map.CellAt(x, y)->terrain = type;
                }
            }
        }
        const std::uint32_t colours[] = {0x3a8a3au, 0x60a040u, 0x40c0c0u, 0x808080u, 0x305a28u, 0x60b0d0u};
        for (std::int32_t k = 1; k < kGroundCoverKindCount; ++k) {
            textures.push_back(CoverTexture(colours[k % 6]));
            GroundCoverTextureSlot& slot = map.groundCoverTextures[k];
            slot.texture.texture = textures.back();
            slot.texture.width = slot.texture.height = 64;
            slot.texture.alphaMode = slot.alphaMode = 1;
            slot.loaded = 1;
        }
    }

    // Camera pose `step` of a path.
    void Place(bool nearGround, int step) {
        const float f = static_cast<float>(step) / static_cast<float>(kPathSteps);
        if (nearGround) {
            const float x = 300.0f + 1400.0f * f;
            const float y = 250.0f + 1300.0f * f;
            camera.SetEye(x, y, terrain->HeightAt(x, y) + 2.0f);
            const float tx = x + 100.0f;
            const float ty = y + 90.0f;
            camera.LookAt(Vector3(tx, ty, terrain->HeightAt(tx, ty)), nullptr);
        } else {
            const float angle = 6.2831853f * f;
            const float x = 1000.0f + 700.0f * std::cos(angle);
            const float y = 1000.0f + 700.0f * std::sin(angle);
            camera.SetEye(x, y, 400.0f);
            camera.LookAt(Vector3(x + 340.0f * -std::cos(angle), y + 340.0f * -std::sin(angle), 100.0f), nullptr);
        }
    }

    Frame Draw(bool nearGround, bool cover, int step) {
        Frame frame;
        const auto start = std::chrono::steady_clock::now();
        Place(nearGround, step);
        glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera.ApplyProjection(true);
        LightSet& lights = environment->Lights();
        lights.SetPosition(0, 3000.0f, 6000.0f, 5000.0f, false);
        lights.ApplyPosition(0);
        ShadowRenderer& shadows = environment->Shadows();
        shadows.SetRange(ShadowRenderer::kDefaultRange, ShadowRenderer::kDefaultRangeAngle);
        auto part = std::chrono::steady_clock::now();
        shadows.BeginFrame();
        shadows.EndDepthPass();
        shadows.BeginShadowedPass();
        shadows.EndShadowedPass();
        glFinish();
        frame.shadowMs = MsSince(part);
        part = std::chrono::steady_clock::now();
        terrain->Draw();
        glFinish();
        frame.terrainMs = MsSince(part);
        shadows.EndFrame();
        if (cover) {
            part = std::chrono::steady_clock::now();
            terrain->DrawOverlay(nullptr);
            glFinish();
            frame.coverMs = MsSince(part);
        }
        DisableFog();
        glFinish();
        frame.frameMs = MsSince(start);
        return frame;
    }
};

World& TheWorld() {
    static World* world = new World();  // one context for the run
    return *world;
}

void RunPath(benchmark::State& state, bool nearGround, bool cover) {
    World& world = TheWorld();
    if (world.terrain == nullptr) {
        state.SkipWithError(("no GL context: " + world.error).c_str());
        return;
    }
    for (int i = 0; i < 4; ++i) world.Draw(nearGround, cover, i);  // first fits and display lists
    Frame total;
    int frames = 0;
    int step = 0;
    for (auto _ : state) {
        const Frame f = world.Draw(nearGround, cover, step);
        step = (step + 1) % kPathSteps;
        total.frameMs += f.frameMs;
        total.shadowMs += f.shadowMs;
        total.terrainMs += f.terrainMs;
        total.coverMs += f.coverMs;
        ++frames;
    }
    if (frames == 0) return;
    state.counters["frame_ms"] = total.frameMs / frames;
    state.counters["shadow_ms"] = total.shadowMs / frames;
    state.counters["terrain_ms"] = total.terrainMs / frames;
    if (cover) state.counters["cover_ms"] = total.coverMs / frames;
    state.counters["goal_ms"] = 16.7;
}

void BM_NearGround(benchmark::State& state) { RunPath(state, true, false); }
void BM_FromHeight(benchmark::State& state) { RunPath(state, false, false); }
void BM_NearGroundWithCover(benchmark::State& state) { RunPath(state, true, true); }
void BM_FromHeightWithCover(benchmark::State& state) { RunPath(state, false, true); }

BENCHMARK(BM_NearGround)->Unit(benchmark::kMillisecond)->Iterations(96);
BENCHMARK(BM_FromHeight)->Unit(benchmark::kMillisecond)->Iterations(96);
BENCHMARK(BM_NearGroundWithCover)->Unit(benchmark::kMillisecond)->Iterations(96);
BENCHMARK(BM_FromHeightWithCover)->Unit(benchmark::kMillisecond)->Iterations(96);

}  // namespace

BENCHMARK_MAIN();
