// A burning vehicle or a flash at night lights the ground beside it: the
// battle's shadowed pass sets its fire (or the flash) up as a GL point light
// after the moon, and a lit quad under it is drawn brighter than without.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/LightFlash.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"
#include "vehicle/Vehicle.h"

namespace {

// A vehicle that burns and draws nothing of its own.
class BurningWreck final : public Vehicle {
public:
    BurningWreck() { AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f); }
};

class DynamicLightsGl : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
    }
    void TearDown() override {
        ClearIdRegistries();
        ResetRandom();
        SceneGlTest::TearDown();
    }
    // A grey ground quad 40 m across at z 0, facing up, under the lights in
    // force.
    static void DrawGround() {
        ApplyDefaultMaterial();
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glNormal3f(0.0f, 0.0f, 1.0f);
        for (int i = -10; i < 10; ++i) {  // 2 m strips, so that the lighting varies across it
            const float x0 = 2.0f * static_cast<float>(i);
            for (int j = -10; j < 10; ++j) {
                const float y0 = 2.0f * static_cast<float>(j);
                glVertex3f(x0, y0, 0.0f);
                glVertex3f(x0 + 2.0f, y0, 0.0f);
                glVertex3f(x0 + 2.0f, y0 + 2.0f, 0.0f);
                glVertex3f(x0, y0 + 2.0f, 0.0f);
            }
        }
        glEnd();
    }
};

TEST_F(DynamicLightsGl, ABurningVehicleAtNightBrightensTheGroundBesideIt) {
    Battle battle(0);
    battle.camera = &camera;
    auto* wreck = new BurningWreck;
    wreck->height = 2.5f;
    wreck->position = Vector3{2.0f, 0.0f, 0.0f};
    battle.AddVehicle(wreck);

    // A dim moon high above and a dark ambient.
    LightWith(0.05f, 0.1f, Vector3(0.0f, 0.0f, 1000.0f));
    const int before = [&] {
        battle.daylightLevel = 1.0f;  // daylight: no dynamic light
        ClearView();
        battle.DrawScenePass(2, nullptr);
        DrawGround();
        return RedAt(Vector3(0.0f, 0.0f, 0.0f));
    }();
    EXPECT_EQ(Lights().Count(), 1);

    battle.daylightLevel = 0.0f;
    camera.ApplyProjection(true);
    ClearView();
    battle.DrawScenePass(2, nullptr);
    ASSERT_EQ(Lights().Count(), 2) << "the moon and the fire";
    EXPECT_FLOAT_EQ(Lights().Position(1)[2], 3.0f);
    DrawGround();
    const int lit = RedAt(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_GT(lit, before + 60) << before << " " << lit;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    Lights().Enable(false);
}

TEST_F(DynamicLightsGl, ALightFlashAtNightBrightensTheGroundUnderIt) {
    Battle battle(0);
    battle.camera = &camera;
    environment->SetGameTime(5000);
    auto* flash = new LightFlash(2.0f, Vector3{0.0f, 0.0f, 1.5f}, 1000, 0, 4);  // the battle's list owns it
    environment->SetGameTime(5200);  // a fifth of its life: its brightest
    flash->OnAdvance(200);
    ASSERT_GT(flash->LightStrength(), 10.0f);

    LightWith(0.05f, 0.1f, Vector3(0.0f, 0.0f, 1000.0f));
    battle.daylightLevel = 1.0f;
    ClearView();
    battle.SetUpDynamicLights();
    DrawGround();
    const int before = RedAt(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Lights().Count(), 1);

    battle.daylightLevel = 0.0f;
    camera.ApplyProjection(true);
    ClearView();
    battle.SetUpDynamicLights();
    ASSERT_EQ(Lights().Count(), 2) << "the moon and the flash";
    DrawGround();
    const int lit = RedAt(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_GT(lit, before + 60) << before << " " << lit;

    // Two fifths into its life the flash gives no light any more.
    environment->SetGameTime(5400);
    flash->OnAdvance(200);
    Lights().Enable(true, 1);
    camera.ApplyProjection(true);
    ClearView();
    battle.SetUpDynamicLights();
    EXPECT_EQ(Lights().Count(), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    Lights().Enable(false);
}

}  // namespace
