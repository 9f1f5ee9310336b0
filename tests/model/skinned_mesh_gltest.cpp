// A skinned mesh drawn from the deformation buffers on the headless GL
// context: each draw group with its texture slot, in the depth, shadowed and
// final passes.
#include <GL/gl.h>

#include <vector>

#include "gfx/GlHelpers.h"
#include "gfx/ShadowRenderer.h"
#include "model/SkinnedMesh.h"
#include "platform/Environment.h"
#include "support/SceneGlTest.h"

namespace {

// A 6 m wall facing the camera (-y) at y = -3: its left half one draw
// group, its right half another, each of two triangles; one bone.
void MakeWall(SkinnedMesh& mesh) {
    mesh.name = "wall";
    MeshBone bone;
    bone.name = "bip01";
    bone.inverseBindPose.SetIdentity();
    mesh.bones = {bone};
    // Three columns of vertices, each bottom then top, so even indices lie at z = 0 and odd ones
    // at z = 6. The winding makes the normals face the camera: triangle 0, 2, 3 has the edges (3,
    // 0, 0) and (3, 0, 6), whose cross product is (0, -18, 0).
    for (float x : {-3.0f, 0.0f, 3.0f}) {
        mesh.bindPositions.push_back(Vector3(x, -3, 0));
        mesh.bindPositions.push_back(Vector3(x, -3, 6));
    }
    MeshWeight weight;
    weight.weights = {1, 0, 0};
    mesh.vertexWeights.assign(6, weight);
    mesh.indices = {0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3};
    mesh.texCoords.assign(12, 0.0f);
    mesh.maxVertexIndex = 5;
    // Set after the indices, because smoothing records name triangles as well as vertices.
    mesh.smoothingData = mesh.SmoothingPerVertex();
    SkinDrawGroup left;
    left.triangleCount = 2;
    left.lastVertex = 3;
    SkinDrawGroup right;
    right.triangleCount = 2;
    // Vertex ranges are inclusive and may overlap: both groups use vertices 2 and 3, the column at
    // x = 0.
    right.firstVertex = 2;
    right.lastVertex = 5;
    mesh.drawGroups = {left, right};
}

class SkinnedMeshDrawing : public SceneGlTest {
protected:
    SkinnedMeshDrawing() : SceneGlTest(128) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        ResetSkinningState();
        MakeWall(wall);
        // Red is the lowest byte, so these are opaque red and opaque green; Left() and Right()
        // return pixels in the same layout.
        slots = {SolidTexture(0xff0000ffu), SolidTexture(0xff00ff00u)};
        glEnable(GL_TEXTURE_2D);
        SetCullMode(1);
    }
    void TearDown() override {
        ResetSkinningState();
        SceneGlTest::TearDown();
    }
    void Light() { LightWith(0.2f, 0.8f, Vector3(0, -6000, 3000)); }
    // Samples the middle of the left half, well away from the edge shared with the other group.
    std::uint32_t Left() {
        int x = 0, y = 0;
        WindowOf(Vector3(-1.5f, -3, 3), x, y);
        return gl_.Pixel(x, y);
    }
    std::uint32_t Right() {
        int x = 0, y = 0;
        WindowOf(Vector3(1.5f, -3, 3), x, y);
        return gl_.Pixel(x, y);
    }

    SkinnedMesh wall;
    std::vector<TextureRef> slots;
};

TEST_F(SkinnedMeshDrawing, GroupsDrawWithTheirSlotsInEveryPass) {
    ASSERT_TRUE(Shadows().Create());
    ClearView();
    Light();
    Shadows().BeginFrame();
    wall.BindPose();
    wall.Draw(Vector3(0, 0, 0), slots, 1.0f, false);
    Shadows().EndDepthPass();
    Shadows().BeginShadowedPass();
    SetCullMode(1);
    // The depth pass writes no normals, so the pose is written again before the lit draw.
    wall.BindPose();
    wall.Draw(Vector3(0, 0, 0), slots, 1.0f, false);
    Shadows().EndShadowedPass();
    Shadows().EndFrame();
    // Read now, because the next ClearView wipes the picture.
    const std::uint32_t shadowedLeft = Left();
    const std::uint32_t shadowedRight = Right();

    ClearView();
    Light();
    wall.BindPose();
    wall.Draw(Vector3(0, 0, 0), slots, 1.0f, false);
    const std::uint32_t left = Left();
    const std::uint32_t right = Right();
    EXPECT_GT(left & 0xff, 150u) << "red slot 0";
    EXPECT_EQ((left >> 8) & 0xff, 0u);
    EXPECT_GT((right >> 8) & 0xff, 150u) << "green slot 1";
    EXPECT_EQ(right & 0xff, 0u);
    // Nothing stands in front of the wall, so the shadowed picture has to match the plain one
    // within 3 steps of 255.
    EXPECT_NEAR(static_cast<int>(shadowedLeft & 0xff), static_cast<int>(left & 0xff), 3);
    EXPECT_NEAR(static_cast<int>((shadowedRight >> 8) & 0xff), static_cast<int>((right >> 8) & 0xff), 3);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Fewer slots than groups: the group without one draws untextured.
    ClearView();
    // No BindPose is needed: the shared buffers still hold the pose of the draw before.
    wall.Draw(Vector3(0, 0, 0), {slots[0]}, 1.0f, false);
    EXPECT_GT(Left() & 0xff, 150u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
