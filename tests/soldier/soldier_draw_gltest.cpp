// A test battle's soldiers drawn on the headless GL context as the battle's
// passes draw them: the data maker's soldier near the camera in full detail
// and posed every frame, one further off coarser and posed at less detail,
// one beyond the last threshold not drawn at all; the ground marker under
// the men of the selected team only. The picture is written beside the test
// as "soldiers drawn.bmp" for a look by eye.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "battle/Battle.h"
#include "gfx/BmpWriter.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "gfx/TextureCache.h"
#include "model/SkinnedMesh.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/MadeDataGlTest.h"
#include "support/PhaseRows.h"
#include "unit/Team.h"

namespace {

constexpr int kSide = 256;
constexpr float kBackground[3] = {0.0f, 0.0f, 1.0f};  // pure blue

class SoldierDrawGlTest : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        if (HasFatalFailure()) return;
        ResetGlCapabilities();
        ASSERT_TRUE(gl_.Make(kSide, kSide)) << gl_.Error();
        LoadWglExtensions();
        ASSERT_TRUE(DetectGlCapabilities());
        ResetGlHelperState();
        ResetMaterialCache();
        gEnvironment->SetClockRunning(true);
        gEnvironment->SetGameTime(10000);
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        camera.nearDistance = 0.5f;
        camera.farDistance = 3000.0f;
        camera.SetFieldOfView(40.0f);
        // Behind and above the first man, looking past him up the field.
        camera.SetEye(0.0f, -7.0f, 2.5f);
        camera.LookAt(Vector3(0.0f, 10.0f, 0.3f), nullptr);
        battle->camera = &camera;
    }
    void TearDown() override {
        battle.reset();
        ResetGlHelperState();
        ResetMaterialCache();
        gEnvironment->SetCurrentCamera(nullptr);
        gEnvironment->SetAppliedCamera(nullptr);
        gEnvironment->Lights().Enable(false);
        MadeDataGlTest::TearDown();
    }
    // A soldier of the team with the made body, standing at the point.
    Soldier* Man(Team* team, const Vector3& at) {
        Soldier* s = AddActiveSoldier(0, at, team);
        s->LoadModel(nullptr, "ussoldierm4", "");
        if (s->model.BaseMesh() != nullptr) {
            s->model.SetTexture(0, s->model.BaseMesh()->drawGroups[0].textureName, kTextureGeneratedMipmaps);
        }
        s->modelDetail = -1;  // not drawn yet
        s->UpdateBounds();
        return s;
    }
    // One final pass of the battle's soldiers on the blue background.
    void DrawFrame() {
        glViewport(0, 0, kSide, kSide);
        glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        camera.ApplyProjection(true);
        LightSet& lights = gEnvironment->Lights();
        lights.SetAmbient(0.45f, 0.45f, 0.45f);
        lights.SetColour(0, 0.75f, 0.75f, 0.72f);
        lights.Enable(true, 1);
        lights.SetPosition(0, -40.0f, -60.0f, 60.0f, false);
        lights.ApplyPosition(0);
        ApplyDefaultMaterial();
        for (Soldier* s : battle->lists.soldiers) s->drawn = false;
        battle->DrawSoldiers();
        glFinish();
        gEnvironment->Lights().Enable(false);
    }
    std::uint32_t PixelAt(const Vector3& p) {
        std::int32_t x = 0, y = 0;
        if (!camera.ProjectToScreen(kSide, kSide, p, x, y, false)) return 0xff0000u;
        const std::vector<std::uint8_t> bytes = gl_.ReadPixels(x, y, 1, 1);
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16;
    }
    static bool IsBackground(std::uint32_t rgb) { return rgb == 0xff0000u; }
    static bool IsGreen(std::uint32_t rgb) {
        const int r = rgb & 0xff, g = rgb >> 8 & 0xff, b = rgb >> 16 & 0xff;
        return g > 120 && r < g / 2 && b < g / 2;
    }
    void WritePicture(const char* name) {
        std::vector<std::uint8_t> bytes = gl_.ReadPixels(0, 0, kSide, kSide);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | 0xffu << 24;
        }
        MemoryStream bmp(pixels.size() * 3 + 64);
        ASSERT_TRUE(WriteBmp24(bmp, kSide, kSide, pixels.data()));
        FILE* file = std::fopen(name, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bmp.Data(), 1, bmp.Size(), file);
        std::fclose(file);
    }

    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    PerspectiveCamera camera;
};

TEST_F(SoldierDrawGlTest, SoldiersAreDrawnByTheirDistanceAndTheSelectedTeamShowsItsMarkers) {
    Team* selected = AddActiveTeam(0);
    Team* other = AddActiveTeam(0);
    Soldier* near = Man(selected, Vector3(0.0f, 0.0f, 0.0f));
    Soldier* beside = Man(other, Vector3(1.6f, 0.0f, 0.0f));
    Soldier* middle = Man(selected, Vector3(-4.0f, 45.0f, 0.0f));
    Soldier* far = Man(selected, Vector3(0.0f, 900.0f, 0.0f));
    ASSERT_NE(near->model.CurrentMesh(), nullptr) << "the made soldier's body";

    DrawFrame();
    // The battle's detail scale doubles the camera distance: 8 m counts as
    // 16 m (detail 1), 45 m as 90 m (detail 3), 900 m as 1800 m (none).
    EXPECT_EQ(near->modelDetail, 1);
    EXPECT_EQ(middle->modelDetail, 3);
    EXPECT_EQ(far->modelDetail, -1) << "beyond the last threshold no model is drawn";
    EXPECT_TRUE(near->drawn && middle->drawn && far->drawn);
    EXPECT_EQ(near->animationDetail, 7);
    EXPECT_EQ(near->animationInterval, 1);
    EXPECT_EQ(middle->animationDetail, 3);
    EXPECT_FALSE(IsBackground(PixelAt(Vector3(0.0f, 0.0f, 1.0f)))) << "the near man shows";
    EXPECT_FALSE(IsBackground(PixelAt(Vector3(-4.0f, 45.0f, 1.0f)))) << "so does the one further off";
    const Vector3 ringNear(0.0f, -0.43f, 0.06f);
    const Vector3 ringBeside(1.6f, -0.43f, 0.06f);
    EXPECT_TRUE(IsBackground(PixelAt(ringNear))) << "no unit selected, no marker";

    host.selectedUnit = selected;
    DrawFrame();
    WritePicture("soldiers drawn.bmp");
    EXPECT_TRUE(IsGreen(PixelAt(ringNear))) << "the fit man of the selected team has his marker";
    EXPECT_TRUE(IsBackground(PixelAt(ringBeside))) << "the other team's man has none";

    beside->woundLevel = 1;
    host.selectedUnit = other;
    DrawFrame();
    EXPECT_FALSE(IsGreen(PixelAt(ringBeside)));
    EXPECT_FALSE(IsBackground(PixelAt(ringBeside))) << "a wounded man's marker is another colour";
    EXPECT_TRUE(IsBackground(PixelAt(ringNear)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
