// Model node trees drawn on the headless GL context: nothing without a
// texture, the one-draw skip flags, the texture scroll's matrix, and the
// default textures of one texture group.
#include <GL/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gfx/TextureCache.h"
#include "model/AnimatedModel.h"
#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/SceneGlTest.h"

namespace {

// A 2 m square part in the x, z plane facing the camera (-y), centred on x.
void MakeQuad(RigidMesh& mesh, const std::string& name, float x, float group) {
    mesh.name = name;
    mesh.textureName = name + " texture";
    mesh.positions = {x - 1, 0, 0, x + 1, 0, 0, x + 1, 0, 2, x - 1, 0, 2};
    mesh.normals = {0, -32767, 0, 0, -32767, 0, 0, -32767, 0, 0, -32767, 0};
    mesh.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.maxVertexIndex = 3;
    mesh.material.extra = group;
    mesh.FitBoundsToPositions();
}

// hull on the left, turret in the middle and wheel on the right, the last
// two children of the hull.
class NodeDrawing : public SceneGlTest {
protected:
    NodeDrawing() : SceneGlTest(128) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        MakeQuad(hull, "hull", -5, 1);
        MakeQuad(turret, "turret", 0, 1);
        MakeQuad(wheel, "wheel", 5, 2);
        hull.subMeshes = {&turret, &wheel};
        root = std::make_unique<ModelNode>();
        root->firstModel = root->currentModel = &hull;
        root->variants = {&hull};
        hull.BuildNodeTree(root.get());
        white = SolidTexture(0xffffffffu);
        for (ModelNode* node : Nodes()) node->textureSlots[0] = white;
        glEnable(GL_TEXTURE_2D);
    }
    void TearDown() override {
        // The slots hold the fixture's texture, which is not the cache's.
        for (ModelNode* node : Nodes()) node->textureSlots[0] = TextureRef{};
        root.reset();
        for (RigidMesh* mesh : {&hull, &turret, &wheel}) {
            if (mesh->displayList != 0) glDeleteLists(mesh->displayList, 1);
        }
        SceneGlTest::TearDown();
    }
    std::vector<ModelNode*> Nodes() {
        std::vector<ModelNode*> nodes;
        root->CollectNodes(nodes, nullptr);
        return nodes;
    }
    // Which of hull, turret and wheel one draw of the tree shows.
    std::array<bool, 3> DrawnParts() {
        ClearView();
        LightWith(0.2f, 0.8f, Vector3(-3000, -6000, 5000));
        root->Draw(nullptr, 1.0f);
        return {RedAt({-5, 0, 1}) > 80, RedAt({0, 0, 1}) > 80, RedAt({5, 0, 1}) > 80};
    }

    RigidMesh hull, turret, wheel;
    std::unique_ptr<ModelNode> root;
    TextureRef white;
};

}  // namespace

TEST_F(NodeDrawing, EveryPartDrawsAndAnUntexturedRootDrawsNothing) {
    EXPECT_EQ(DrawnParts(), (std::array<bool, 3>{true, true, true}));
    root->textureSlots[0] = TextureRef{};
    EXPECT_EQ(DrawnParts(), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(NodeDrawing, DrawOnlyChildOnceShowsThatChildForOneDraw) {
    root->DrawOnlyChildOnce(root->children[0].get());
    EXPECT_EQ(DrawnParts(), (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(DrawnParts(), (std::array<bool, 3>{true, true, true}));
}

TEST_F(NodeDrawing, AClearedDrawFlagHidesTheSubtreeUntilSetAgain) {
    root->drawEnabled = false;
    root->skipOwnModelOnce = true;
    EXPECT_EQ(DrawnParts(), (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(root->skipOwnModelOnce) << "the one-draw flag lasts one draw even when hidden";
    EXPECT_EQ(DrawnParts(), (std::array<bool, 3>{false, false, false}));
    root->drawEnabled = true;
    root->children[1]->drawEnabled = false;
    EXPECT_EQ(DrawnParts(), (std::array<bool, 3>{true, true, false}));
}

TEST_F(NodeDrawing, TextureScrollLeavesTheTextureMatrixAsItWas) {
    root->textureScrollU = 0.25f;
    DrawnParts();
    float m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(NodeDrawing, DefaultTexturesOfTheRootsGroupOnly) {
    for (ModelNode* node : Nodes()) node->textureSlots[0] = TextureRef{};
    int group = -1;
    root->LoadDefaultTextures(&group, 1);
    EXPECT_EQ(group, 1);
    EXPECT_NE(root->textureSlots[0].texture, 0u);
    EXPECT_NE(root->children[0]->textureSlots[0].texture, 0u);
    EXPECT_EQ(root->children[1]->textureSlots[0].texture, 0u);

    // -2 loads every node; a named texture for all of one group.
    group = -2;
    root->LoadDefaultTextures(&group, 1);
    EXPECT_NE(root->children[1]->textureSlots[0].texture, 0u);
    root->SetTextureAll("other", 2, 1);
    EXPECT_NE(root->children[1]->textureSlots[0].texture, 0u);
    for (ModelNode* node : Nodes()) node->textureSlots[0].Release(environment->Textures());
}

// Posed on a bone while drawing, the tree feeds GL the matrices of its own
// stack: the part shows where the recorded world transform puts it, and the
// modelview is as it was afterwards.
TEST_F(NodeDrawing, PoseWhileDrawingMatchesTheRecordedWorldTransforms) {
    AnimationFile file;
    file.lengthMs = 1000;
    file.tracks.push_back({"pelvis", "", 0, {{0, {0, 0, 1}}}, {}});
    file.tracks.push_back({"hand", "pelvis", 0, {{0, {4, 0, 2}}}, {{0, AxisAngleQuaternion({0, 0, 1}, 0.3f)}}});
    MemoryStream s;
    Animation::Write(s, file);
    s.Seek(0, 0);
    Animation animation;
    ASSERT_TRUE(animation.Read(s));
    AnimationClip clip;
    clip.animation = &animation;
    AnimatedModel figure;
    figure.primaryAnimations.Play(clip, 0);
    const int handId = static_cast<int>(environment->Resources().NameId("hand", true));

    // Without drawing: the world transforms alone.
    root->PoseOnSkeleton(nullptr, 1.0f, &figure, true, handId);
    const AffineMatrix cpuOnly = root->worldTransform;

    ClearView();
    LightWith(0.2f, 0.8f, Vector3(-3000, -6000, 5000));
    float before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    const Vector3 at(0, 0, 0);
    root->PoseOnSkeleton(&at, 1.0f, &figure, true, handId);
    float after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(root->worldTransform.m[i], cpuOnly.m[i], 1e-4f) << i;

    // The hull quad's middle (-5, 0, 1) in its own frame, where the bone
    // carries it: drawn there and not at its rest place.
    const Vector3 posed = cpuOnly.TransformPoint({-5, 0, 1});
    EXPECT_GT(RedAt(posed), 80);
    EXPECT_LT(RedAt({-5, 0, 1}), 80);
    figure.primaryAnimations.Items().clear();
}
