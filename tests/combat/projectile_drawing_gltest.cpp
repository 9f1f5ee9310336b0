// Rounds in flight drawn on the headless Mesa context: a tracer as a streak
// behind the round, a missile as its model posed at the round, and neither
// when the local player can see neither who fired it nor, within 50 m, what
// it was fired at; the battle's final pass draws the rounds in flight.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "battle/Battle.h"
#include "battle/BattlePools.h"
#include "battle/IdRegistry.h"
#include "combat/Projectile.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/FlyingObjectGlTest.h"
#include "unit/TargetRef.h"

namespace {

constexpr std::int32_t kMissileRow = 235;
// A battle under way in real time: the local player sees only what his side
// has spotted.
constexpr std::int32_t kRealTimeRow = 6;

class ProjectileDrawingGl : public FlyingObjectGlTest {
protected:
    ProjectileDrawingGl() : FlyingObjectGlTest(kRealTimeRow) {}
    // A tracer whose last move went from x = -2 to x = 2, 1 m up.
    void MakeTracer(Projectile& round) {
        round.texture = white;
        round.halfWidth = 0.5f;
        round.previousPosition = Vector3(-2.0f, 0.0f, 1.0f);
        round.position = Vector3(2.0f, 0.0f, 1.0f);
        round.velocity = Vector3(300.0f, 0.0f, 0.0f);
        round.StretchToTail(nullptr);
    }
};

TEST_F(ProjectileDrawingGl, ATracerIsAStreakBehindTheRoundWhereThePlayerMaySeeIt) {
    glDisable(GL_LIGHTING);
    Projectile round;
    MakeTracer(round);
    ClearView();
    round.Draw(1.0f);
    EXPECT_TRUE(Lit(Vector3(0.0f, 0.0f, 1.0f))) << "along its last move";
    EXPECT_FALSE(Lit(Vector3(-6.0f, 0.0f, 1.0f))) << "not behind where it came from";
    EXPECT_FALSE(Lit(Vector3(6.0f, 0.0f, 1.0f))) << "not ahead of it";

    // Fired by an enemy the local player has not seen, at nothing: hidden.
    Soldier enemy;
    enemy.side = 1;
    round.owner = &enemy;
    ClearView();
    round.Draw(1.0f);
    EXPECT_FALSE(Lit(Vector3(0.0f, 0.0f, 1.0f)));

    // Fired at one of the local player's men: seen within 50 m of him.
    Soldier ours;
    ours.side = 0;
    round.target = TargetRef::ForCombatant(&ours, TargetRef::kSoldier);
    struct Case {
        Vector3 at;
        bool shown;
    };
    for (const Case c : {Case{{2.0f, 49.9f, 1.0f}, true}, Case{{2.0f, 50.1f, 1.0f}, false}}) {
        SCOPED_TRACE(c.at.y);
        ours.position = c.at;
        ClearView();
        round.Draw(1.0f);
        EXPECT_EQ(Lit(Vector3(0.0f, 0.0f, 1.0f)), c.shown);
    }
    round.target = TargetRef{};
    round.owner = nullptr;
    round.texture = TextureRef{};  // the fixture's, not the cache's
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProjectileDrawingGl, TheBattlesFinalPassDrawsItsRoundsInFlight) {
    auto* round = new (battle->projectilePool->TakeSlot()) Projectile();
    battle->projectiles.Append(round);
    MakeTracer(*round);
    ClearView();
    battle->DrawScenePass(0, nullptr);
    EXPECT_TRUE(Lit(Vector3(0.0f, 0.0f, 1.0f)));
    round->texture = TextureRef{};
    battle->projectiles.Clear();
    battle->projectilePool->DestroyAndReturn(round);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProjectileDrawingGl, AMissileIsItsModelPosedAtTheRound) {
    Projectile round;
    round.ammunition = kMissileRow;
    round.texture = white;
    round.model = new ModelNode;
    ModelNode& model = *round.model;
    model.firstModel = model.currentModel = &body;
    model.variants = {&body};
    body.BuildNodeTree(&model);
    model.textureSlots[0] = white;
    round.position = Vector3(4.0f, 0.0f, 0.0f);
    round.previousPosition = Vector3(3.0f, 0.0f, 0.0f);
    round.velocity = Vector3(150.0f, 0.0f, 0.0f);
    round.StretchToTail(nullptr);
    // Its model at the model's own place first, to see that the draw poses it.
    AffineMatrix elsewhere;
    elsewhere.SetIdentity();
    model.localTransform = elsewhere;
    model.hasLocalTransform = true;

    ClearView();
    LightWith(0.2f, 0.8f, Vector3(-3000, -6000, 5000));
    round.Draw(1.0f);
    EXPECT_TRUE(Lit(Vector3(4.0f, 0.0f, 1.0f))) << "the body around the round";
    EXPECT_FALSE(Lit(Vector3(0.0f, 0.0f, 1.0f))) << "not at the model's own origin";

    // Turned to fly along +y, seen edge on: nothing where its face was.
    round.orientation = OrientationAlong(Vector3(0.0f, 1.0f, 0.0f));
    ClearView();
    round.Draw(1.0f);
    EXPECT_FALSE(Lit(Vector3(4.6f, 0.0f, 1.5f)));

    // Far off it is also a streak, drawn at the distance's width; its own
    // width (its hit radius) stays.
    round.halfWidth = 0.02f;
    round.position = Vector3(0.0f, 400.0f, -300.0f);
    round.Draw(1.0f);
    EXPECT_EQ(round.halfWidth, 0.02f);

    model.textureSlots[0] = TextureRef{};
    round.texture = TextureRef{};
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
