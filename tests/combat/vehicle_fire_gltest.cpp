// A burning vehicle drawn on the headless Mesa context: its grown flames,
// queued by the battle's overlays for the burning vehicles drawn, and the
// smoke column a smoking fire sends up show where the unburnt frame shows
// nothing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/SmokeColumn.h"
#include "combat/VehicleFire.h"
#include "model/TransparentQueue.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/BattleObjects.h"
#include "support/SceneGlTest.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::uint32_t kLit = 20000;
constexpr std::uint32_t kBlack = 0xFF000000u;

class VehicleFireGl : public SceneGlTest {
protected:
    VehicleFireGl() : SceneGlTest(128) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
        glEnable(GL_TEXTURE_2D);
        camera.SetEye(0, -6, 1.5f);
        camera.LookAt(Vector3(0, 0, 1.5f), nullptr);
        camera.ApplyProjection(true);
    }
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        ClearIdRegistries();
        ResetRandom();
        SceneGlTest::TearDown();
    }
    std::uint32_t PixelAt(const Vector3& p) {
        int x = 0;
        int y = 0;
        if (!WindowOf(p, x, y)) return 0;
        return gl_.Pixel(x, y) | 0xFF000000u;
    }
    // One frame of the battle's overlays and of the smoke given.
    void DrawFrame(Battle& battle, SmokeColumn* column) {
        camera.ApplyProjection(true);
        ClearView();
        battle.DrawUnitOverlays(nullptr);
        if (column != nullptr) QueueTransparentObject(*column, 1.0f);
        DrawTransparentObjects();
    }
};

TEST_F(VehicleFireGl, ABurningVehicleShowsItsFlameAndItsSmokeWhereTheUnburntOneShowsNothing) {
    Battle battle(0);
    battle.camera = &camera;
    TextureRef flame = SolidTexture(0xFF2080FFu);
    TextureRef smoke = SolidTexture(0xFFC0C0C0u);
    // The test's frames stand in for what the battle loaded (kept aside).
    FrameTable loadedFlames;
    FrameTable loadedSmoke;
    loadedFlames.swap(battle.effectTextures[Battle::kFlameTexture]);
    loadedSmoke.swap(battle.effectTextures[SmokeColumn::kTextureKind]);
    battle.effectTextures[Battle::kFlameTexture].push_back(&flame);
    battle.effectTextures[SmokeColumn::kTextureKind].push_back(&smoke);
    environment->SetGameTime(kLit);
    // No model: its fires stand on its own place; one on its top, 1 m up.
    Vehicle* vehicle = AddBattleVehicle(battle, 0, Vector3(0.0f, 0.0f, 0.0f));
    battle.burningVehicles.push_back(vehicle);

    const Vector3 flameAt(0.0f, 0.0f, 1.2f);
    DrawFrame(battle, nullptr);
    const std::uint32_t unburnt = PixelAt(flameAt);
    EXPECT_EQ(unburnt, kBlack);

    VehicleFire& fire = vehicle->AddFire(0, Vector3(0.0f, 0.0f, 1.0f), 1.0f);
    ASSERT_TRUE(fire.smokes);
    // Grown, and its first smoke sent up.
    environment->SetGameTime(kLit + 6000);
    vehicle->UpdateFires(true, 16);
    ASSERT_TRUE(fire.grown);
    ASSERT_EQ(battle.lists.smokeEffects.Size(), 1u);
    auto* column = dynamic_cast<SmokeColumn*>(battle.lists.smokeEffects[0]);
    ASSERT_NE(column, nullptr);
    // The column a few seconds on, risen above the flame.
    environment->SetGameTime(kLit + 9000);
    column->position = Vector3(0.0f, 0.0f, 2.6f);
    column->UpdateLook();
    column->UpdateBounds();

    DrawFrame(battle, column);
    const std::uint32_t burning = PixelAt(Vector3(0.0f, 0.0f, 1.0f + fire.halfHeight));
    EXPECT_NE(burning, unburnt) << "the flame shows";
    EXPECT_NE(PixelAt(Vector3(0.0f, 0.0f, 2.6f)), kBlack) << "the smoke shows";
    EXPECT_EQ(PixelAt(Vector3(2.5f, 0.0f, 1.2f)), kBlack) << "nothing beside them";

    // Off the list of burning vehicles drawn, its flame is not queued.
    battle.burningVehicles.clear();
    DrawFrame(battle, nullptr);
    EXPECT_EQ(PixelAt(Vector3(0.0f, 0.0f, 1.0f + fire.halfHeight)), kBlack);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The test's frames are not the battle's to release.
    loadedFlames.swap(battle.effectTextures[Battle::kFlameTexture]);
    loadedSmoke.swap(battle.effectTextures[SmokeColumn::kTextureKind]);
    vehicle->PutOutFires();
}

}  // namespace
