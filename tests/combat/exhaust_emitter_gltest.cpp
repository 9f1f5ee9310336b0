// A missile's motor flare drawn on the headless Mesa context: the flame
// stands out of the nozzle of a fixture round's model while the motor burns
// and adds its light to the battle's candidates; between the burn phases
// nothing is drawn and no light is added.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/ExhaustEmitter.h"
#include "gfx/AffineMatrix.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"
#include "vehicle/RoundClasses.h"

namespace {

constexpr std::uint32_t kLaunch = 20000;

class ExhaustEmitterGl : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
        glEnable(GL_TEXTURE_2D);
        // The round at the origin, nose along +x, its nozzle 1 m behind
        // pointing backwards.
        AffineMatrix nozzle;
        nozzle.SetRotationZ(3.14159265f);
        nozzle.m[9] = -1.0f;
        body.name = "body";
        body.hotSpots.push_back(HotSpot{"exhaust", nozzle});
        model.firstModel = model.currentModel = &body;
        model.variants = {&body};
        AffineMatrix pose;
        pose.SetIdentity();
        model.ApplyTransform(pose);
        // Burning to 10 ms, and again from 100 ms: a flame 1 m wide, 6 m long.
        roundClass.column6 = 1;
        roundClass.column7 = 10;
        roundClass.column8 = 100;
        roundClass.column10 = 1.0f;
        roundClass.column11 = 6.0f;
    }
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        ClearIdRegistries();
        ResetRandom();
        SceneGlTest::TearDown();
    }
    // The colour at a world point, opaque, as 0xAABBGGRR.
    std::uint32_t PixelAt(const Vector3& p) {
        int x = 0;
        int y = 0;
        if (!WindowOf(p, x, y)) return 0;
        return gl_.Pixel(x, y) | 0xFF000000u;
    }

    RigidMesh body;
    ModelNode model;
    RoundClass roundClass{};
};

TEST_F(ExhaustEmitterGl, TheFlareBurnsOutOfTheNozzleAndLightsOnlyWhileTheMotorBurns) {
    Battle battle(0);
    battle.camera = &camera;
    // The flame frames: one orange texture the test owns.
    TextureRef flame = SolidTexture(0xFF2080FFu);
    battle.effectTextures[Battle::kRocketFlameTexture].push_back(&flame);
    environment->SetGameTime(kLaunch);
    ExhaustEmitter emitter(roundClass);
    const std::uint32_t black = 0xFF000000u;
    struct Case {
        std::uint32_t t;
        bool burns;
    };
    for (const Case c : {Case{5, true}, Case{50, false}, Case{500, true}}) {
        SCOPED_TRACE(c.t);
        environment->SetGameTime(kLaunch + c.t);
        camera.ApplyProjection(true);
        ClearView();
        battle.dynamicLights.clear();
        emitter.DrawFlare(model);
        // The flame reaches from the nozzle at x = -1 out to about x = -7.
        if (c.burns) {
            EXPECT_NE(PixelAt(Vector3(-4.0f, 0.0f, 0.0f)), black);
            ASSERT_EQ(battle.dynamicLights.size(), 1u);
            EXPECT_FLOAT_EQ(battle.dynamicLights[0].power, emitter.FlarePower());
            EXPECT_NEAR(battle.dynamicLights[0].position.x, -1.0f - emitter.halfHeight, 1e-4f);
        } else {
            EXPECT_EQ(PixelAt(Vector3(-4.0f, 0.0f, 0.0f)), black);
            EXPECT_TRUE(battle.dynamicLights.empty());
        }
        EXPECT_EQ(PixelAt(Vector3(4.0f, 0.0f, 0.0f)), black) << "nothing ahead of the round";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    battle.effectTextures[Battle::kRocketFlameTexture].clear();  // not the battle's to release
}

}  // namespace
