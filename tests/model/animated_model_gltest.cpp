// An animated model on the headless GL context: a skin posed by two blended
// clips is drawn where the blend puts it, and the owned clips are purged by
// the draw once their interval has passed.
#include <GL/gl.h>

#include <memory>
#include <vector>

#include "gfx/GlHelpers.h"
#include "gfx/Segment.h"
#include "model/AnimatedModel.h"
#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "model/SkinnedMesh.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/SceneGlTest.h"

namespace {

class AnimatedModelDrawing : public SceneGlTest {
protected:
    AnimatedModelDrawing() : SceneGlTest(128) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        ResetSkinningState();
        environment->SetClockRunning(true);
        environment->SetGameTime(1000);
        MakeWall();
        model.firstModel = model.currentModel = &wall;
        model.variants = {&wall};
        model.textureSlots = {SolidTexture(0xff0000ffu)};
        glEnable(GL_TEXTURE_2D);
        SetCullMode(1);
    }
    void TearDown() override {
        model.textureSlots.clear();  // the fixture's textures, not the cache's
        model.firstModel = model.currentModel = nullptr;
        ResetSkinningState();
        SceneGlTest::TearDown();
    }
    // A 6 m wall facing the camera at y = -3 from x -3 to 3, on one bone.
    void MakeWall() {
        wall.name = "wall";
        MeshBone bone;
        bone.name = "spine";
        bone.nameId = environment->Resources().NameId("spine", true);
        bone.inverseBindPose.SetIdentity();
        wall.bones = {bone};
        for (float x : {-3.0f, 3.0f}) {
            wall.bindPositions.push_back(Vector3(x, -3, 0));
            wall.bindPositions.push_back(Vector3(x, -3, 6));
        }
        MeshWeight weight;
        weight.weights = {1, 0, 0};
        wall.vertexWeights.assign(4, weight);
        wall.indices = {0, 2, 3, 0, 3, 1};
        wall.texCoords.assign(8, 0.0f);
        wall.maxVertexIndex = 3;
        wall.smoothingData = wall.SmoothingPerVertex();
        SkinDrawGroup group;
        group.triangleCount = 2;
        group.lastVertex = 3;
        wall.drawGroups = {group};
        // Bounds around the wall and where the clips move it.
        wall.bounds.kind = 0;
        wall.bounds.sphere = Sphere(Vector3(0, -3, 3), 12.0f);
        wall.ReserveSharedBuffers();
    }
    // A clip moving the spine bone x metres along x.
    AnimationClip* Clip(float x) {
        AnimationFile file;
        file.lengthMs = 1000;
        file.tracks.push_back({"spine", "", 0, {{0, {x, 0, 0}}}, {{0, Quaternion::Identity()}}});
        MemoryStream s;
        Animation::Write(s, file);
        s.Seek(0, 0);
        animations.push_back(std::make_unique<Animation>());
        EXPECT_TRUE(animations.back()->Read(s));
        clips.push_back(std::make_unique<AnimationClip>());
        clips.back()->animation = animations.back().get();
        clips.back()->loop = true;
        return clips.back().get();
    }
    bool RedAtX(float x) { return RedAt(Vector3(x, -3, 3)) > 80; }
    void DrawModel() {
        ClearView();
        LightWith(0.2f, 0.8f, Vector3(0, -6000, 3000));
        model.Draw(nullptr, 1.0f);
    }

    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    SkinnedMesh wall;
    AnimatedModel model;
};

}  // namespace

TEST_F(AnimatedModelDrawing, BlendedClipsPlaceTheSkin) {
    // At rest (nothing playing) the wall covers x -3 .. 3.
    DrawModel();
    EXPECT_TRUE(RedAtX(-2.0f));
    EXPECT_FALSE(RedAtX(4.5f));

    // Still, then blended half with a clip moving it 6 m: 3 m to the right.
    model.primaryAnimations.Play(*Clip(0.0f), 0);
    model.primaryAnimations.Blend(*Clip(6.0f), 0.5f, 0);
    environment->SetGameTime(1010);
    DrawModel();
    EXPECT_FALSE(RedAtX(-2.0f));
    EXPECT_TRUE(RedAtX(1.0f));
    EXPECT_TRUE(RedAtX(4.5f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Segment hits answer on the posed skin: 3 m right of the rest wall.
    std::vector<ModelHit> hits;
    EXPECT_TRUE(model.FindSegmentHits(Segment(Vector3(4.5f, -10, 3), Vector3(0, 20, 0)), hits, false,
                                      false, true));
    EXPECT_FALSE(model.FindSegmentHits(Segment(Vector3(-2, -10, 3), Vector3(0, 20, 0)), hits, false,
                                       false, true));
}

TEST_F(AnimatedModelDrawing, DrawPurgesOwnedClipsOncePerInterval) {
    model.primaryAnimations.Play(*Clip(0.0f), 0);
    model.ownedClips.push_back(std::make_unique<AnimationClip>());
    model.lastPurgeTime = 1000;
    environment->SetGameTime(1000 + 4999);
    DrawModel();
    EXPECT_EQ(model.ownedClips.size(), 1u);
    environment->SetGameTime(1000 + 5000);
    DrawModel();
    EXPECT_TRUE(model.ownedClips.empty());
    EXPECT_EQ(model.lastPurgeTime, 6000);
}
