// A thrown grenade drawn on the headless Mesa context: its model posed at
// the charge, by its own draw and by the battle's final pass.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "battle/Battle.h"
#include "battle/BattlePools.h"
#include "battle/IdRegistry.h"
#include "combat/ExplosiveCharge.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"

namespace {

constexpr std::int32_t kFragGrenade = 1;

class ExplosiveChargeGl : public SceneGlTest {
protected:
    ExplosiveChargeGl() : SceneGlTest(128) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(6);
        battle->camera = &camera;
        white = SolidTexture(0xffffffffu);
        glEnable(GL_TEXTURE_2D);
        // A 2 m square facing the camera, its origin at its bottom middle.
        body.name = "body";
        body.textureName = "body texture";
        body.positions = {-1, 0, 0, 1, 0, 0, 1, 0, 2, -1, 0, 2};
        body.normals = {0, -32767, 0, 0, -32767, 0, 0, -32767, 0, 0, -32767, 0};
        body.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
        body.indices = {0, 1, 2, 0, 2, 3};
        body.maxVertexIndex = 3;
        body.FitBoundsToPositions();
    }
    void TearDown() override {
        if (body.displayList != 0) glDeleteLists(body.displayList, 1);
        glDisable(GL_TEXTURE_2D);
        battle.reset();
        ClearIdRegistries();
        ResetRandom();
        SceneGlTest::TearDown();
    }
    // The charge's model made of the fixture's square, left at its own
    // origin so that a draw that does not pose it shows there.
    void GiveModel(ExplosiveCharge& charge) {
        ModelNode& model = charge.model;
        model.firstModel = model.currentModel = &body;
        model.variants = {&body};
        body.BuildNodeTree(&model);
        model.textureSlots[0] = white;
        AffineMatrix origin;
        origin.SetIdentity();
        model.localTransform = origin;
        model.hasLocalTransform = true;
    }
    bool Lit(const Vector3& p) { return RedAt(p) > 80; }

    std::unique_ptr<Battle> battle;
    TextureRef white;
    RigidMesh body;
};

TEST_F(ExplosiveChargeGl, AThrownGrenadeIsItsModelAtTheCharge) {
    ExplosiveCharge* grenade = battle->PlaceCharge(kFragGrenade, nullptr, Vector3(4.0f, 0.0f, 0.0f), Vector3{});
    GiveModel(*grenade);
    struct Case {
        const char* what;
        bool throughTheBattle;
    };
    for (const Case c : {Case{"its own draw", false}, Case{"the battle's final pass", true}}) {
        SCOPED_TRACE(c.what);
        ClearView();
        LightWith(0.2f, 0.8f, Vector3(-3000, -6000, 5000));
        if (c.throughTheBattle) {
            battle->DrawScenePass(0, nullptr);
        } else {
            grenade->Draw(1.0f);
        }
        EXPECT_TRUE(Lit(Vector3(4.0f, 0.0f, 1.0f))) << "the model around the charge";
        EXPECT_FALSE(Lit(Vector3(0.0f, 0.0f, 1.0f))) << "not at the model's own origin";
    }
    grenade->model.textureSlots[0] = TextureRef{};
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
