// Rigid parts drawn on the headless GL context: the depth, shadowed and
// final passes of the scene, the display list and vertex edits, and a decal
// cut from a part and drawn over it.
#include <GL/gl.h>

#include <memory>

#include "gfx/GlHelpers.h"
#include "gfx/OrientedBox.h"
#include "gfx/ShadowRenderer.h"
#include "model/OverlayMesh.h"
#include "model/RigidMesh.h"
#include "platform/Environment.h"
#include "support/SceneGlTest.h"

namespace {

// A 6 m cube standing on the origin, each face its own four vertices with
// its outward normal, counter-clockwise from outside.
void MakeCube(RigidMesh& mesh) {
    const float h = 3.0f;
    const float t = 6.0f;
    struct Face {
        float corners[4][3];
        std::int16_t normal[3];
    } const faces[] = {
        {{{-h, -h, t}, {h, -h, t}, {h, h, t}, {-h, h, t}}, {0, 0, 32767}},
        {{{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}}, {0, 0, -32767}},
        {{{-h, -h, 0}, {h, -h, 0}, {h, -h, t}, {-h, -h, t}}, {0, -32767, 0}},
        {{{h, h, 0}, {-h, h, 0}, {-h, h, t}, {h, h, t}}, {0, 32767, 0}},
        {{{h, -h, 0}, {h, h, 0}, {h, h, t}, {h, -h, t}}, {32767, 0, 0}},
        {{{-h, h, 0}, {-h, -h, 0}, {-h, -h, t}, {-h, h, t}}, {-32767, 0, 0}},
    };
    mesh.name = "cube";
    for (const Face& f : faces) {
        const auto first = static_cast<std::uint16_t>(mesh.positions.size() / 3);
        for (const auto& c : f.corners) {
            mesh.positions.insert(mesh.positions.end(), {c[0], c[1], c[2]});
            mesh.normals.insert(mesh.normals.end(), {f.normal[0], f.normal[1], f.normal[2]});
        }
        mesh.texCoords.insert(mesh.texCoords.end(), {0, 0, 1, 0, 1, 1, 0, 1});
        for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<std::uint16_t>(first + i));
    }
    mesh.maxVertexIndex = static_cast<std::uint32_t>(mesh.positions.size() / 3 - 1);
    mesh.FitBoundsToPositions();
}

class RigidMeshDrawing : public SceneGlTest {
protected:
    RigidMeshDrawing() : SceneGlTest(128) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        MakeCube(cube);
        white = SolidTexture(0xffffffffu);
        glEnable(GL_TEXTURE_2D);
        SetCullMode(1);
    }
    void Light() { LightWith(0.2f, 0.8f, Vector3(-3000, -6000, 5000)); }

    RigidMesh cube;
    TextureRef white;
    // The middle of the cube's south face, which the camera looks at.
    const Vector3 southFace{0, -3, 3};
};

// Nothing is compiled in the depth pass; the shadowed pass's base and lit
// draws add up to the plain draw of the final pass for a part in the sun.
TEST_F(RigidMeshDrawing, APartDrawsInEveryPass) {
    ASSERT_TRUE(Shadows().Create());
    ClearView();
    Light();
    Shadows().BeginFrame();
    cube.Draw(Vector3(0, 0, 0), white, 1.0f, false, false);
    EXPECT_EQ(cube.displayList, 0u) << "never compiled in the depth pass";
    Shadows().EndDepthPass();
    Shadows().BeginShadowedPass();
    SetCullMode(1);
    cube.Draw(Vector3(0, 0, 0), white, 1.0f, false, false);
    Shadows().EndShadowedPass();
    Shadows().EndFrame();
    EXPECT_NE(cube.displayList, 0u);
    const int shadowed = RedAt(southFace);

    ClearView();
    Light();
    cube.Draw(Vector3(0, 0, 0), white, 1.0f, false, false);
    const int plain = RedAt(southFace);
    EXPECT_GT(plain, 80);
    EXPECT_NEAR(shadowed, plain, 3);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteLists(cube.displayList, 1);
}

// Edited vertices are drawn from the arrays and put back after the draw, or
// after the next one when the edit is kept once.
TEST_F(RigidMeshDrawing, VertexEditsAreDrawnAndUndone) {
    cube.vertexGroups.push_back(VertexGroup{{0, 0, 0}, {0}});
    cube.restPositions = cube.positions;
    cube.positions[2] = 9.0f;
    cube.verticesEdited = true;
    cube.keepEditsOnce = true;
    cube.Draw(Vector3(0, 0, 0), white, 1.0f, false, false);
    EXPECT_EQ(cube.displayList, 0u) << "edited vertices are not compiled";
    EXPECT_FLOAT_EQ(cube.positions[2], 9.0f) << "kept once";
    EXPECT_TRUE(cube.verticesEdited);
    cube.Draw(Vector3(0, 0, 0), white, 1.0f, false, false);
    EXPECT_FLOAT_EQ(cube.positions[2], 6.0f) << "restored";
    EXPECT_FALSE(cube.verticesEdited);

    // Without vertex groups there is nothing to restore from.
    RigidMesh plain;
    MakeCube(plain);
    plain.positions[2] = 9.0f;
    plain.verticesEdited = true;
    plain.Draw(Vector3(0, 0, 0), white, 1.0f, false, false);
    EXPECT_FLOAT_EQ(plain.positions[2], 9.0f);
    EXPECT_FALSE(plain.verticesEdited);
    if (cube.displayList != 0) glDeleteLists(cube.displayList, 1);
}

// A mark cut from the south face shows over it in its own texture; the
// face around it keeps the part's.
TEST_F(RigidMeshDrawing, ADecalCutFromAPartDrawsOverIt) {
    OrientedBox box;
    const Vector3 up(0, 0, 1);
    const Vector3 facing(0, -1, 0);
    MakeDecalBox(&box, southFace, facing, 2.0f, 2.0f, 1.0f, &up);
    std::unique_ptr<OverlayMesh> decal(cube.CutDecal(box, facing));
    ASSERT_NE(decal, nullptr);
    EXPECT_GE(decal->vertexCount, 4);
    for (int i = 1; i < decal->vertexCount * 3; i += 3) EXPECT_NEAR(decal->positions[i], -3.0f, 1e-4f);
    EXPECT_NEAR(decal->normals[1], -1.0f, 1e-4f) << "unit normals";

    // A direction along the face's plane takes none of it.
    EXPECT_EQ(cube.CutDecal(box, Vector3(1, 0, 0)), nullptr);

    TextureRef red = SolidTexture(0xff0000ffu);
    decal->texture = SolidTexture(0xff00ff00u);
    glDisable(GL_LIGHTING);
    ClearView();
    cube.Draw(Vector3(0, 0, 0), red, 1.0f, false, false);
    decal->Draw(false);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(WindowOf(southFace, x, y));
    EXPECT_EQ(gl_.Pixel(x, y), Rgba(0, 255, 0));
    ASSERT_TRUE(WindowOf(Vector3(2.5f, -3, 3), x, y));
    EXPECT_EQ(gl_.Pixel(x, y), Rgba(255, 0, 0));
    EXPECT_EQ(gPolygonOffset, 0);
    decal->texture = TextureRef{};
    if (cube.displayList != 0) glDeleteLists(cube.displayList, 1);
}

}  // namespace
