// The quad batch on a real (headless Mesa) context: software back-face
// culling against GL's own culling for every cull mode and winding, the
// lighting normal under flipped winding, the second draw of a face in the
// shadowed pass within the shadow range, and the state a batch leaves.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/GlCapabilities.h"
#include "gfx/AffineMatrix.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "gfx/QuadBatch.h"
#include "gfx/ShadowRenderer.h"
#include "gfx/TextureRef.h"
#include "platform/Environment.h"
#include "support/SceneGlTest.h"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

class QuadBatchTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        camera.SetEye(0, 0, 10);
        camera.LookAt(Vector3(0, 0, 0), nullptr);
        camera.ApplyProjection(true);
        glDisable(GL_TEXTURE_2D);
    }
    // Lighting on with ambient only, so that every face shows white
    // whichever way its normal points.
    void AmbientOnly() {
        LightSet& lights = environment->Lights();
        lights.SetAmbient(1, 1, 1);
        lights.Enable(true, 0);
    }
    void Clear() { ClearView(); }
    bool CentreDrawn() const { return (gl_.Pixel(32, 32) & 0xff) > 40; }

    // A 6 m square through the origin whose counter-clockwise normal makes
    // the given angle with the view direction (0, 0, -1).
    static void SquareAt(float degrees, BatchVertex corners[4]) {
        const Vector3 n(std::sin(degrees * kDegree), 0.0f, -std::cos(degrees * kDegree));
        const Vector3 e2(0, 3, 0);
        const Vector3 e1 = e2.Cross(n);
        const Vector3 at[4] = {-e1 - e2, e1 - e2, e1 + e2, -e1 + e2};
        for (int i = 0; i < 4; ++i) corners[i] = BatchVertex{at[i], 0.0f, 0.0f};
    }
    static void DrawBatched(const BatchVertex c[4], bool flip) {
        BeginQuadBatch();
        SetBatchFlipWinding(flip);
        DrawBatchQuad(c[0], c[1], c[2], c[3]);
        EndQuadBatch();
    }
    static void DrawPlain(const BatchVertex c[4]) {
        glDisableClientState(GL_VERTEX_ARRAY);
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i) glVertex3f(c[i].position.x, c[i].position.y, c[i].position.z);
        glEnd();
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    static void SyncCullMode(int mode) {
        gCullModeStale = true;
        SetCullMode(mode);
    }
};

struct CullCase {
    int mode;
    bool flip;
    float degrees;
    bool submitted;  // what the software rule lets through
};

// The software rule only drops faces GL would cull anyway, for both windings:
// back-face culling drops a face turned away within 50 degrees of the view
// direction, front-face culling one turned toward the viewer as much; with
// GL culling on, the batch shows exactly what GL shows.
TEST_F(QuadBatchTest, SoftwareCullingMatchesGlForEveryModeAndWinding) {
    AmbientOnly();
    std::vector<CullCase> cases;
    for (int mode : {1, 2}) {
        for (bool flip : {false, true}) {
            for (float degrees : {30.0f, 60.0f, 120.0f, 150.0f}) {
                const bool dropped = mode == 1 ? degrees == 30.0f : degrees == 150.0f;
                cases.push_back({mode, flip, degrees, !dropped});
            }
        }
    }
    for (const CullCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cull " << c.mode << (c.flip ? " flipped " : " ") << c.degrees
                                        << " degrees");
        BatchVertex square[4];
        SquareAt(c.degrees, square);

        // What the batch submits: the cache says the mode, GL culls nothing.
        SyncCullMode(c.mode);
        glDisable(GL_CULL_FACE);
        Clear();
        DrawBatched(square, c.flip);
        EXPECT_EQ(CentreDrawn(), c.submitted) << "software rule";

        // GL's own culling of the submitted order.
        SyncCullMode(c.mode);
        Clear();
        DrawPlain(square);
        const bool glDraws = CentreDrawn();
        EXPECT_EQ(glDraws, c.mode == 1 ? c.degrees > 90 : c.degrees < 90);
        if (glDraws) EXPECT_TRUE(c.submitted) << "a face GL draws was dropped";

        Clear();
        DrawBatched(square, c.flip);
        EXPECT_EQ(CentreDrawn(), glDraws) << "batch under GL culling";
    }
    EXPECT_FALSE(BatchFaceCulled(0, 1.0f));
}

// Flipped winding turns the lighting normal: a square facing the light is
// lit when submitted as it faces, and only by the ambient term when flipped.
TEST_F(QuadBatchTest, FlipWindingTurnsTheLightingNormal) {
    LightWith(0.2f, 0.8f, Vector3(0, 0, 100000));
    SyncCullMode(0);
    BatchVertex square[4];
    SquareAt(180.0f, square);  // facing the viewer and the light
    Clear();
    DrawBatched(square, false);
    const int lit = static_cast<int>(gl_.Pixel(32, 32) & 0xff);
    Clear();
    DrawBatched(square, true);
    const int flipped = static_cast<int>(gl_.Pixel(32, 32) & 0xff);
    EXPECT_GT(lit, 240);
    EXPECT_NEAR(flipped, 51, 3);
}

// In the shadowed pass, without the shadow-ambient extension, a face within
// the shadow range is drawn twice (a base draw and the shadowed additive
// one) and a face beyond it once; with the extension every face once.
TEST_F(QuadBatchTest, ShadowedPassDrawsFacesWithinTheRangeTwice) {
    AmbientOnly();
    SyncCullMode(1);
    ShadowRenderer& shadows = environment->Shadows();
    ASSERT_TRUE(shadows.Create());
    shadows.BeginFrame();
    shadows.EndDepthPass();
    ASSERT_EQ(gShadowPassMode, 2);
    ASSERT_NEAR(std::sqrt(shadows.ShadowDistanceSquared()), 447.0f, 1.0f);  // 60 degrees
    shadows.BeginShadowedPass();

    auto polygons = [&](float z, float half) {
        std::vector<GLfloat> buffer(4096);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        BeginQuadBatch();
        DrawBatchQuad(BatchVertex{Vector3(-half, -half, z)}, BatchVertex{Vector3(half, -half, z)},
                      BatchVertex{Vector3(half, half, z)}, BatchVertex{Vector3(-half, half, z)});
        EndQuadBatch();
        const GLint values = glRenderMode(GL_RENDER);
        int count = 0;
        for (GLint i = 0; i < values;) {
            const auto token = static_cast<GLint>(buffer[i]);
            if (token != GL_POLYGON_TOKEN) break;
            const auto vertices = static_cast<GLint>(buffer[i + 1]);
            i += 2 + 3 * vertices;
            ++count;
        }
        return count;
    };
    struct RangeCase {
        bool ambientExtension;
        float z;
        float half;
        int draws;
    } const cases[] = {
        {false, 0.0f, 1.0f, 2},      // a corner 10 m from the eye
        {false, -600.0f, 200.0f, 1},  // beyond 447 m
        {true, 0.0f, 1.0f, 1},
        {true, -600.0f, 200.0f, 1},
    };
    const int once = polygons(0.0f, 1.0f) / 2;
    ASSERT_GT(once, 0);
    for (const RangeCase& c : cases) {
        gHasShadowAmbient = c.ambientExtension;
        EXPECT_EQ(polygons(c.z, c.half), c.draws * once)
            << (c.ambientExtension ? "extension, " : "no extension, ") << "z " << c.z;
    }
    gHasShadowAmbient = false;
    shadows.EndShadowedPass();
    shadows.EndFrame();
    EXPECT_FALSE(gShadowAdditiveDraw);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The batch switches on what its material and textures need and off again
// at the end, whatever it switched on.
TEST_F(QuadBatchTest, TheBatchSwitchesOffWhatItSwitchedOn) {
    SyncCullMode(0);
    TextureRef blended;
    blended.alphaMode = 2;
    TextureRef tested;
    tested.alphaMode = 1;
    const BatchVertex a{Vector3(-1, -1, 0)};
    const BatchVertex b{Vector3(1, -1, 0)};
    const BatchVertex c{Vector3(1, 1, 0)};

    BeginQuadBatch();
    SetBatchMaterial(blended, 1.0f, false);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    DrawBatchTriangle(a, b, c);
    EndQuadBatch();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

    // A new alpha takes effect at the next face, and the old mode goes off.
    BeginQuadBatch();
    SetBatchAlpha(0.5f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "applied lazily";
    DrawBatchTriangle(a, b, c);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    SetBatchAlpha(1.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    DrawBatchTriangle(a, b, c);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    SetBatchTexture(tested, true);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EndQuadBatch();
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A batch transform is taken relative to the modelview at the start.
TEST_F(QuadBatchTest, TransformsAreRelativeToTheStartMatrix) {
    SyncCullMode(0);
    AffineMatrix shift;
    shift.SetTranslation(100, 0, 0);
    BeginQuadBatch();
    SetBatchTransform(shift);
    SetBatchTransform(shift);  // not cumulative
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EndQuadBatch();
    float start[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, start);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[12 + i], start[12 + i] + 100.0f * start[i], 1e-3f);
}

}  // namespace
