// Overlay meshes: the polygon offset and depth writes in force while an
// overlay or a terrain decal draws (seen from inside the draw call), the
// decal's time window, texture ranges, the polygon-to-triangle builder and
// the decal box.
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cmath>
#include <vector>

#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/OrientedBox.h"
#include "gfx/PolygonClip.h"
#include "model/OverlayMesh.h"
#include "platform/Environment.h"
#include "support/SceneGlTest.h"

namespace {

// What GL had in force at each indexed draw.
struct DrawState {
    bool offsetOn;
    float factor;
    float units;
    bool depthWrites;
};
std::vector<DrawState> gDraws;
PFNGLDRAWRANGEELEMENTSPROC gRealDraw = nullptr;

void APIENTRY RecordDraw(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) {
    DrawState state{};
    state.offsetOn = glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &state.factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &state.units);
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    state.depthWrites = writes == GL_TRUE;
    gDraws.push_back(state);
    gRealDraw(mode, start, end, count, type, indices);
}

// One triangle as overlay data.
OverlayMeshData Triangle() {
    OverlayMeshData data;
    data.indexCount = 3;
    data.coordinateCount = 9;
    data.indices = {0, 1, 2};
    data.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    data.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    data.textureCoordinates = {0, 0, 1, 0, 0, 1};
    return data;
}

class OverlayMeshTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        gRealDraw = gGlDrawRangeElements;
        gGlDrawRangeElements = RecordDraw;
        gDraws.clear();
    }
};

// One step nearer than the offset in force, without depth writes, and both
// put back: from 1 the overlay draws without offset, from 0 with -1.
TEST_F(OverlayMeshTest, OverlaysDrawOnePolygonOffsetStepNearer) {
    OverlayMesh overlay(Triangle());
    struct OffsetCase {
        std::int32_t before;
        bool offsetOn;
        float factor;
    } const cases[] = {{1, false, 0.0f}, {0, true, -1.0f}, {3, true, 2.0f}};
    for (const OffsetCase& c : cases) {
        SetPolygonOffset(c.before);
        glDepthMask(GL_TRUE);
        gDraws.clear();
        overlay.Draw(false);
        ASSERT_EQ(gDraws.size(), 1u) << c.before;
        EXPECT_EQ(gDraws[0].offsetOn, c.offsetOn) << c.before;
        if (c.offsetOn) {
            EXPECT_FLOAT_EQ(gDraws[0].factor, c.factor);
            EXPECT_FLOAT_EQ(gDraws[0].units, c.factor);
        }
        EXPECT_FALSE(gDraws[0].depthWrites);
        EXPECT_EQ(gPolygonOffset, c.before);
        EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE, c.before != 0);
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        EXPECT_TRUE(writes) << "depth writes back on";
    }
    // Nothing in the depth pass.
    SetPolygonOffset(0);
    gShadowPassMode = 1;
    gDraws.clear();
    overlay.Draw(false);
    EXPECT_TRUE(gDraws.empty());
    gShadowPassMode = 0;
}

// A terrain decal draws at its own offset -(priority + 1) and leaves it in
// force, and only inside its game-time window.
TEST_F(OverlayMeshTest, TerrainDecalsKeepTheirOffsetAndTimeWindow) {
    TerrainDecal low(Triangle(), 7, 0, 0, 0);
    TerrainDecal high(Triangle(), 8, 4, 0, 0);
    low.Draw(false);
    EXPECT_EQ(gPolygonOffset, -1);
    high.Draw(false);
    EXPECT_EQ(gPolygonOffset, -5);
    ASSERT_EQ(gDraws.size(), 2u);
    EXPECT_FLOAT_EQ(gDraws[1].factor, -5.0f);
    EXPECT_EQ(high.recordIndex, 8);
    EXPECT_NEAR(low.bounds.radius, std::sqrt(0.5f), 0.05f);

    TerrainDecal later(Triangle(), 0, 0, 60000, 0);
    TerrainDecal window(Triangle(), 0, 0, 1000, 5000);
    struct TimeCase {
        std::uint32_t ms;
        bool later;
        bool window;
    } const times[] = {{999, false, false}, {1000, false, true}, {4999, false, true},
                       {5000, false, false}, {59999, false, false}, {60000, true, false}, {900000, true, false}};
    for (const TimeCase& t : times) {
        environment->SetGameTime(t.ms);
        EXPECT_EQ(later.ShownAt(environment->GameTime()), t.later) << t.ms;
        EXPECT_EQ(window.ShownAt(environment->GameTime()), t.window) << t.ms;
        gDraws.clear();
        later.Draw(false);
        window.Draw(false);
        EXPECT_EQ(gDraws.size(), static_cast<std::size_t>(t.later) + static_cast<std::size_t>(t.window)) << t.ms;
    }
    SetPolygonOffset(0);
}

TEST_F(OverlayMeshTest, TextureRangesMapEveryCoordinate) {
    OverlayMesh overlay(Triangle());
    overlay.MapTextureRange(0, 0, 1, 1);
    EXPECT_EQ(overlay.textureCoordinates, (std::vector<float>{0, 0, 1, 0, 0, 1}));
    overlay.MapTextureRange(0, 0, 0.5f, 0.5f);
    EXPECT_EQ(overlay.textureCoordinates, (std::vector<float>{0, 0, 0.5f, 0, 0, 0.5f}));
    overlay.MapTextureRange(0.5f, 0.25f, 1.0f, 0.75f);
    EXPECT_EQ(overlay.textureCoordinates, (std::vector<float>{0.5f, 0.25f, 0.75f, 0.25f, 0.5f, 0.5f}));
}

// Two triangles sharing an edge with equal normals give four vertices and
// six indices; a five-sided polygon adds a fan of nine indices.
TEST(OverlayBuilder, ClippedPolygonsShareEqualVertices) {
    auto polygon = [](std::vector<std::array<float, 3>> corners, float nz) {
        PolygonClipBuffer buffer{};
        buffer.count = static_cast<std::int32_t>(corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i) {
            for (int k = 0; k < 3; ++k) buffer.vertices[i][k] = corners[i][k];
            buffer.attributes[i][2] = nz;
            buffer.textureCoordinates[i][0] = corners[i][0];
        }
        return buffer;
    };
    OverlayMeshData data;
    AppendClippedPolygon(polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1), data);
    AppendClippedPolygon(polygon({{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1), data);
    EXPECT_EQ(data.coordinateCount, 12);
    EXPECT_EQ(data.indexCount, 6);
    EXPECT_EQ(data.indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
    // The same corner with another normal is a new vertex.
    AppendClippedPolygon(polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, -1), data);
    EXPECT_EQ(data.coordinateCount, 21);
    AppendClippedPolygon(polygon({{5, 0, 0}, {6, 0, 0}, {7, 1, 0}, {6, 2, 0}, {5, 1, 0}}, 1), data);
    EXPECT_EQ(data.indexCount, 9 + 9);
    EXPECT_EQ(data.coordinateCount, 36);
    EXPECT_EQ(std::vector<std::uint16_t>(data.indices.end() - 9, data.indices.end()),
              (std::vector<std::uint16_t>{7, 8, 9, 7, 9, 10, 7, 10, 11}));
    OverlayMesh overlay(data);
    EXPECT_EQ(overlay.vertexCount, 12);
    EXPECT_EQ(overlay.indexCount, 18);
}

TEST(OverlayBuilder, DecalBoxesTakeTheirSidesFromWidthHeightAndDepth) {
    OrientedBox box;
    const Vector3 up(0, 0, 1);
    MakeDecalBox(&box, Vector3(1, 2, 3), Vector3(0, -1, 0), 0.4f, 0.2f, 2.0f, &up);
    EXPECT_NEAR(box.sides[0], 0.4f, 1e-5f);
    EXPECT_NEAR(box.sides[1], 0.2f, 1e-5f);
    EXPECT_NEAR(box.sides[2], 0.8f, 1e-5f);
    const Vector3 centre = box.Centre();
    EXPECT_NEAR(centre.x, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 2.0f, 1e-5f);
    EXPECT_NEAR(centre.z, 3.0f, 1e-5f);
    EXPECT_NEAR(box.Axis(2).y, 1.0f, 1e-5f) << "depth axis against the direction";
    EXPECT_NEAR(box.Axis(1).z, 1.0f, 1e-5f);
    // Without an up vector a random perpendicular one.
    OrientedBox turned;
    MakeDecalBox(&turned, Vector3(0, 0, 0), Vector3(0, -1, 0), 0.4f, 0.2f, 2.0f, nullptr);
    EXPECT_NEAR(turned.Axis(1).Dot(Vector3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(turned.Axis(1).Length(), 1.0f, 1e-5f);
}

}  // namespace
