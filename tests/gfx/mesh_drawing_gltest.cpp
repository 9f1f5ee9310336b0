// Indexed meshes and mesh pieces on a real (headless Mesa) context: index
// chunks within the GL's limit, the opaque and transparent passes of a mesh
// that filters by opacity, display lists compiled once outside the depth
// pass, the state modes of consecutive pieces and short normals.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "gfx/MeshDrawing.h"
#include "gfx/TextureRef.h"
#include "support/GlTestContext.h"

namespace {

// Every glDrawRangeElements call's index count, passed on to GL.
std::vector<GLsizei> gDrawnCounts;
PFNGLDRAWRANGEELEMENTSPROC gRealDrawRangeElements = nullptr;

void APIENTRY RecordDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                      const void* indices) {
    gDrawnCounts.push_back(count);
    gRealDrawRangeElements(mode, start, end, count, type, indices);
}

class MeshDrawingTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ResetGlHelperState();
        ResetMaterialCache();
        gDrawingTransparent = false;
        gRealDrawRangeElements = gGlDrawRangeElements;
        gGlDrawRangeElements = RecordDrawRangeElements;
        gDrawnCounts.clear();
        // Pixel coordinates over the 64 x 64 view, nothing culled.
        SetUpPixelProjection();
        SetCullMode(0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
    }
    void TearDown() override {
        gDrawingTransparent = false;
        ResetGlHelperState();
        ResetMaterialCache();
        GlTest::TearDown();
    }

    // A strip of triangles, each its own three vertices.
    struct Triangles {
        std::vector<float> positions;
        std::vector<float> coordinates;
        std::vector<float> normals;
        std::vector<std::uint16_t> indices;
    };
    static Triangles MakeTriangles(int count) {
        Triangles t;
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i % 60);
            const float corners[3][2] = {{x, 0}, {x + 4, 0}, {x, 60}};
            for (const auto& c : corners) {
                t.positions.insert(t.positions.end(), {c[0], c[1], 0.0f});
                t.coordinates.insert(t.coordinates.end(), {0.0f, 0.0f});
                t.normals.insert(t.normals.end(), {0.0f, 0.0f, 1.0f});
                t.indices.push_back(static_cast<std::uint16_t>(t.indices.size()));
            }
        }
        return t;
    }
    // The first triangle of t as a piece.
    static MeshPiece PieceOf(const Triangles& t) {
        MeshPiece piece;
        piece.indices = t.indices.data();
        piece.positions = t.positions.data();
        piece.textureCoordinates = t.coordinates.data();
        piece.indexCount = 3;
        piece.highestIndex = 2;
        return piece;
    }
};

// 1000 triangles with a limit of 1024 indices go as 1023 + 1023 + 954.
TEST_F(MeshDrawingTest, LargeGroupsAreDrawnInChunksWithinTheLimit) {
    gMaxElementsTriangleIndices = TriangleIndexLimit(1024);
    const Triangles t = MakeTriangles(1000);
    MeshDrawGroup group;
    group.triangleCount = 1000;
    group.highestIndex = 2999;
    IndexedMesh mesh;
    mesh.indices = t.indices.data();
    mesh.positions = t.positions.data();
    mesh.textureCoordinates = t.coordinates.data();
    mesh.groupCount = 1;
    mesh.groups = &group;
    DrawIndexedMesh(mesh);
    EXPECT_EQ(gDrawnCounts, (std::vector<GLsizei>{1023, 1023, 954}));
    EXPECT_EQ(gl_.Pixel(10, 10), Rgba(255, 255, 255));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Group one is opaque (2 triangles), group two blended (3 triangles): a
// mesh that filters by opacity draws the first outside the transparent
// queue and the second in it; the depth pass and a mesh that does not filter
// draw both.
TEST_F(MeshDrawingTest, BlendedGroupsDrawOnlyWhileTheTransparentQueueDraws) {
    const Triangles t = MakeTriangles(5);
    MeshDrawGroup groups[2];
    groups[0].triangleCount = 2;
    groups[0].highestIndex = 5;
    groups[1].triangleCount = 3;
    groups[1].lowestIndex = 6;
    groups[1].highestIndex = 14;
    groups[1].material.alpha = 0.5f;
    IndexedMesh mesh;
    mesh.indices = t.indices.data();
    mesh.positions = t.positions.data();
    mesh.textureCoordinates = t.coordinates.data();
    mesh.groupCount = 2;
    mesh.groups = groups;
    struct PassCase {
        const char* name;
        bool filter;
        bool transparent;
        int shadowPass;
        std::vector<GLsizei> drawn;
    } const cases[] = {
        {"normal pass", true, false, 0, {6}},
        {"transparent queue", true, true, 0, {9}},
        {"shadowed pass", true, false, 2, {6}},
        {"depth pass", true, false, 1, {6, 9}},
        {"no filter", false, false, 0, {6, 9}},
    };
    for (const PassCase& c : cases) {
        mesh.filterByOpacity = c.filter;
        gDrawingTransparent = c.transparent;
        gShadowPassMode = c.shadowPass;
        gDrawnCounts.clear();
        DrawIndexedMesh(mesh);
        EXPECT_EQ(gDrawnCounts, c.drawn) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << c.name;
    }
}

// A piece with a list slot is compiled on its first draw outside the depth
// pass and called afterwards; in the depth pass it is drawn directly.
TEST_F(MeshDrawingTest, PiecesCompileOnceOutsideTheDepthPass) {
    const Triangles t = MakeTriangles(1);
    GLuint list = 0;
    MeshPiece piece = PieceOf(t);
    piece.displayList = &list;

    gShadowPassMode = 1;
    DrawMeshPiece(piece);
    EXPECT_EQ(list, 0u) << "not compiled in the depth pass";
    EXPECT_EQ(gDrawnCounts.size(), 1u);

    gShadowPassMode = 0;
    glClear(GL_COLOR_BUFFER_BIT);
    DrawMeshPiece(piece);
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(glIsList(list));
    EXPECT_EQ(gDrawnCounts.size(), 2u);
    EXPECT_EQ(gl_.Pixel(1, 10), Rgba(255, 255, 255)) << "the new list is called";

    glClear(GL_COLOR_BUFFER_BIT);
    const GLuint compiled = list;
    DrawMeshPiece(piece);
    DrawMeshPiece(piece);
    EXPECT_EQ(list, compiled);
    EXPECT_EQ(gDrawnCounts.size(), 2u) << "the list is called, the arrays not drawn again";
    EXPECT_EQ(gl_.Pixel(1, 10), Rgba(255, 255, 255));

    MeshPiece direct = piece;
    direct.displayList = nullptr;
    DrawMeshPiece(direct);
    EXPECT_EQ(gDrawnCounts.size(), 3u);
    glDeleteLists(list, 1);
}

// A piece that sets the state and leaves it (1) keeps blending on for the
// next piece, which finds it set (2) and switches it off after itself.
TEST_F(MeshDrawingTest, StateModesCarryTheStateAcrossPieces) {
    const Triangles t = MakeTriangles(1);
    TextureRef blended;
    blended.alphaMode = 2;
    MeshPiece piece = PieceOf(t);
    piece.texture = &blended;

    piece.stateMode = MeshPiece::kSetAndLeave;
    DrawMeshPiece(piece);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    MeshPiece next = piece;
    next.texture = nullptr;
    next.stateMode = MeshPiece::kAlreadySet;
    DrawMeshPiece(next);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

    // Set and reset in one piece; no alpha test when the piece asks so.
    piece.stateMode = MeshPiece::kSetAndReset;
    piece.noAlphaTest = true;
    glEnable(GL_ALPHA_TEST);
    DrawMeshPiece(piece);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

    // A filtered piece draws nothing but still resets what it set.
    piece.noAlphaTest = false;
    piece.filterByOpacity = true;
    gDrawnCounts.clear();
    DrawMeshPiece(piece);
    EXPECT_TRUE(gDrawnCounts.empty());
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// Signed 16-bit normals light a piece as the same float normals do.
TEST_F(MeshDrawingTest, ShortNormalsLightLikeFloatNormals) {
    LightSet lights;
    lights.SetAmbient(0.1f, 0.1f, 0.1f);
    lights.SetColour(0, 0.9f, 0.9f, 0.9f);
    lights.Enable(true, 1);
    lights.SetPosition(0, 0.6f, 0.0f, 0.8f, true);
    lights.ApplyPosition(0);
    SetMaterialLightSet(&lights);
    const Triangles t = MakeTriangles(1);
    const std::vector<float> floats = {0.6f, 0, 0.8f, 0.6f, 0, 0.8f, 0.6f, 0, 0.8f};
    const std::vector<std::int16_t> shorts = {19660, 0, 26214, 19660, 0, 26214, 19660, 0, 26214};
    MeshPiece piece = PieceOf(t);
    piece.material = &gDefaultMaterial;
    piece.normals = floats.data();
    DrawMeshPiece(piece);
    const std::uint32_t withFloats = gl_.Pixel(1, 10);
    glClear(GL_COLOR_BUFFER_BIT);
    piece.normals = shorts.data();
    piece.shortNormals = true;
    DrawMeshPiece(piece);
    const std::uint32_t withShorts = gl_.Pixel(1, 10);
    lights.Enable(false);
    SetMaterialLightSet(nullptr);
    EXPECT_EQ(withFloats & 0xff, 255u);
    EXPECT_NEAR(static_cast<int>(withShorts & 0xff), static_cast<int>(withFloats & 0xff), 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
