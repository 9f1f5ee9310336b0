// The data maker's first map drawn as the game view draws it: the scene
// passes around the sun-shadow renderer, each through Battle::DrawScenePass.
// Seen from above, each house of the village shows where the picture
// without the battle's buildings shows the sky, and the houses near the
// camera are listed for the overlay.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/ScenePasses.h"
#include "app/ui/Widget.h"
#include "battle/Battle.h"
#include "gfx/ShadowRenderer.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapObjectMaker.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "support/FirstMap.h"
#include "support/MadeBuildingsGlTest.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr std::uint32_t kSky = 0xffu << 16;  // pure blue

// The battle's view: each pass of the renderer is the battle's.
class BattleView final : public Widget {
public:
    explicit BattleView(Battle& battle) : Widget(nullptr, 0, 0, kWidth, kHeight, true, false, false), battle_(battle) {}
    void DrawScene(int pass) override {
        battle_.DrawScenePass(pass, this);
        passes.push_back(pass);
    }
    std::vector<int> passes;

private:
    Battle& battle_;
};

class FirstMapPasses : public MadeBuildingsGlTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        MadeBuildingsGlTest::SetUp();
        SeedRandom(3);
        previousMaker = SetMapObjectMaker(InstallMapObjectMaker());
    }
    void TearDown() override {
        SetMapObjectMaker(previousMaker);
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
        MadeBuildingsGlTest::TearDown();
    }
    // One frame without the terrain, on a blue sky.
    void DrawFrame(BattleView& view, PerspectiveCamera& camera) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        camera.ApplyProjection(true);
        LightSet& lights = gEnvironment->Lights();
        lights.SetAmbient(0.45f, 0.45f, 0.45f);
        lights.SetColour(0, 0.75f, 0.75f, 0.72f);
        lights.Enable(true, 1);
        lights.SetPosition(0, camera.eye.x - 400.0f, camera.eye.y - 600.0f, camera.eye.z + 600.0f, false);
        lights.ApplyPosition(0);
        ApplyDefaultMaterial();
        gEnvironment->Shadows().SetRange(ShadowRenderer::kDefaultRange, ShadowRenderer::kDefaultRangeAngle);
        DrawScenePasses(view, true, camera, nullptr, nullptr);
        glFinish();
    }
    std::uint32_t PixelAt(PerspectiveCamera& camera, const Vector3& p) {
        std::int32_t x = 0, y = 0;
        if (!camera.ProjectToScreen(kWidth, kHeight, p, x, y, false)) return kSky;
        return gl->Pixel(x, y) & 0xffffffu;
    }
    MapObjectMaker* previousMaker = nullptr;
};

TEST_F(FirstMapPasses, TheFirstMapDrawnPassByPassShowsItsHouses) {
    Battle battle(6);  // a real-time battle under way
    ASSERT_NE(BuildFirstBattleMap(battle), nullptr);
    ASSERT_FALSE(battle.lists.standingBuildings.empty());
    ASSERT_TRUE(gEnvironment->Shadows().Create());
    battle.shadowsActive = true;

    // 120 m above the first house, looking down at it.
    const Building& house = *battle.lists.standingBuildings[0];
    PerspectiveCamera camera;
    camera.nearDistance = 1.0f;
    camera.farDistance = 3000.0f;
    camera.SetFieldOfView(45.0f);
    camera.SetEye(house.position.x, house.position.y - 30.0f, house.position.z + 120.0f);
    camera.LookAt(house.position, nullptr);
    battle.camera = &camera;
    BattleView view(battle);

    DrawFrame(view, camera);
    EXPECT_EQ(view.passes, (std::vector<int>{1, 2, 0}));
    std::vector<const Building*> shown;
    for (const Building* building : battle.lists.standingBuildings) {
        if (PixelAt(camera, building->position) != kSky) shown.push_back(building);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], &house);
    EXPECT_FALSE(battle.nearBuildings.empty());
    for (const Building* near : battle.nearBuildings) EXPECT_TRUE(near->IsNear());

    // Without the battle's buildings the same places show the sky.
    const std::vector<Building*> standing = battle.lists.standingBuildings;
    battle.lists.standingBuildings.clear();
    DrawFrame(view, camera);
    for (const Building* building : shown) EXPECT_EQ(PixelAt(camera, building->position), kSky);
    battle.lists.standingBuildings = standing;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
