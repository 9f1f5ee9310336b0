// The terrain's ground-cover pass on a real (headless Mesa) context: which
// squares of the near patches reach the cover hook (the 402.83 m cut, the
// view), the near flag of patches that gathered nothing, the light the
// cover is drawn under, and the state the pass leaves behind.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/ui/SceneLayers.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"

namespace {

class SunAt final : public SceneSky {
public:
    explicit SunAt(float angle) : angle_(angle) {}
    void Draw(Camera&) override {}
    void DrawGroundPlane(Camera&) override {}
    void DrawHorizonDepth() override {}
    float LightAngle() const override { return angle_; }

private:
    float angle_;
};

// A flat terrain whose hook records each square and the ambient light in
// force, and gathers one quad where asked.
class RecordingTerrain final : public Terrain {
public:
    RecordingTerrain(std::int32_t blocksAcross, std::int32_t blocksUp) : Terrain(blocksAcross, blocksUp, 0, 1.0f, nullptr) {}
    void DrawGroundCover(const GroundCoverSquare& square, GroundCoverCollection& collection) override {
        squares.push_back(square);
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
        if (gather) {
            GroundCoverQuad quad;
            const Vector3 p(square.x0 + 2.0f, square.y0 + 2.0f, 0.0f);
            quad.corners[0] = {p + Vector3(-1, 0, 0), 0, 0};
            quad.corners[1] = {p + Vector3(1, 0, 0), 1, 0};
            quad.corners[2] = {p + Vector3(1, 0, 2), 1, 1};
            quad.corners[3] = {p + Vector3(-1, 0, 2), 0, 1};
            collection.Add(1, texture, quad);
        }
    }
    std::vector<GroundCoverSquare> squares;
    float ambient[4] = {};
    bool gather = false;
    TextureRef texture;
};

class TerrainGroundCoverGl : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ResetRandom();
        LightWith(0.1f, 0.6f, Vector3(0, 0, 1000));
    }
    void TearDown() override {
        Terrain::ResetDetailFactorMemory();
        SceneGlTest::TearDown();
    }
    // The eye at (x, y, z) looking along +x.
    void LookAlongX(float x, float y, float z) {
        camera.SetEye(x, y, z);
        camera.LookAt(Vector3(x + 100.0f, y, 0.0f), nullptr);
        camera.ApplyProjection(true);
    }
};

TEST_F(TerrainGroundCoverGl, SquaresBeyondAbout402MetresOfTheEyeAreCut) {
    // 27 blocks along x: the last patch but one (400 .. 416 m) lies within
    // 400 m of the eye, and only its first column of squares within 402.83.
    // A narrow view keeps it drawn at its level rather than as a far quad.
    RecordingTerrain t(27, 1);
    camera.SetFieldOfView(20.0f);
    LookAlongX(2.0f, 8.0f, 0.0f);
    t.Draw();
    ASSERT_EQ(t.PatchAt(25, 0)->near, 1);
    ASSERT_EQ(t.PatchAt(25, 0)->drawn, 1);
    t.DrawGroundCoverPass(nullptr);
    std::vector<float> far;
    for (const GroundCoverSquare& s : t.squares) {
        if (s.x0 >= 400.0f) far.push_back(s.x0);
        // Every square lies within the cut, and its distance is measured
        // to its centre less half its diagonal.
        const float dx = s.x0 + 2.0f - 2.0f;
        const float dy = s.y0 + 2.0f - 8.0f;
        EXPECT_LE(dx * dx + dy * dy, 162270.75f);
        EXPECT_NEAR(s.distance, std::sqrt(dx * dx + dy * dy) - 2.828427f, 1e-2f);
        EXPECT_EQ(s.i0, static_cast<std::int32_t>(2.0f * s.x0));
        EXPECT_EQ(s.j0, static_cast<std::int32_t>(2.0f * s.y0));
        EXPECT_EQ(s.step, 0.5f);
        EXPECT_EQ(s.count, 8);
        EXPECT_EQ(s.coverTable, t.GroundCoverTable().data());
    }
    EXPECT_EQ(far, (std::vector<float>{400.0f, 400.0f, 400.0f, 400.0f}));
    // Squares behind the eye are out of view: none west of it.
    for (const GroundCoverSquare& s : t.squares) EXPECT_GE(s.x0 + 4.0f, 2.0f - 1e-3f);
}

TEST_F(TerrainGroundCoverGl, APatchThatGathersNothingIsNotWalkedAgainUntilTheNextCulling) {
    RecordingTerrain t(4, 1);
    LookAlongX(1.0f, 8.0f, 2.0f);
    t.Draw();
    t.DrawGroundCoverPass(nullptr);
    const std::size_t first = t.squares.size();
    ASSERT_GT(first, 0u);
    for (TerrainPatch* p : t.patches) EXPECT_EQ(p->near, 0);
    t.Draw();  // the same view: no culling
    t.DrawGroundCoverPass(nullptr);
    EXPECT_EQ(t.squares.size(), first);

    // Patches that gather keep their flag and are walked every frame.
    RecordingTerrain g(4, 1);
    g.gather = true;
    g.texture = SolidTexture(0xff00ff00u);
    LookAlongX(1.5f, 8.0f, 2.0f);
    g.Draw();
    g.DrawGroundCoverPass(nullptr);
    const std::size_t once = g.squares.size();
    g.Draw();
    g.DrawGroundCoverPass(nullptr);
    EXPECT_EQ(g.squares.size(), 2 * once);
    EXPECT_EQ(g.groundCoverQuads.QuadCount(), 16u);  // the last patch walked: one per square
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TerrainGroundCoverGl, CoverIsLitByLightZeroFoldedIntoTheAmbientBySunHeight) {
    struct Case {
        const char* what;
        bool sky;
        float angle;
        float share;
    };
    const Case cases[] = {
        {"no sky", false, 0.0f, 1.0f},
        {"sun overhead", true, 1.5707964f, 1.0f},
        {"sun on the horizon", true, 0.0f, 0.5f},
        {"night", true, -0.4f, 0.5f},
        {"sun at 30 degrees", true, 0.5235988f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SunAt sun(c.angle);
        EXPECT_NEAR(Terrain::GroundCoverLightFactor(c.sky ? &sun : nullptr), c.share, 1e-5f);
        RecordingTerrain t(2, 1);
        LookAlongX(1.0f, 8.0f, 2.0f);
        t.Draw();
        t.DrawGroundCoverPass(c.sky ? &sun : nullptr);
        ASSERT_FALSE(t.squares.empty());
        EXPECT_NEAR(t.ambient[0], 0.1f + 0.6f * c.share, 1e-4f);
        // Afterwards the ambient is the light set's own again.
        float after[4] = {};
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, after);
        EXPECT_NEAR(after[0], 0.1f, 1e-4f);
    }
}

TEST_F(TerrainGroundCoverGl, ThePassLeavesCullingAsItFoundItAndBlendingAndAlphaTestOff) {
    RecordingTerrain t(2, 1);
    t.gather = true;
    t.texture = SolidTexture(0xff00ff00u);
    LookAlongX(1.0f, 8.0f, 2.0f);
    SetCullMode(1);
    t.Draw();
    t.DrawGroundCoverPass(nullptr);
    EXPECT_EQ(ReadCullMode(), 1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    GLfloat reference = -1.0f;
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    EXPECT_EQ(reference, 0.0f);
    // Without a current camera nothing is walked.
    environment->SetCurrentCamera(nullptr);
    t.squares.clear();
    t.DrawGroundCoverPass(nullptr);
    EXPECT_TRUE(t.squares.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
