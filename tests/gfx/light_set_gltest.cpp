// The lighting record on a real (headless Mesa) context: switching with the
// light limit, suspend and resume, the setters and their light-index checks,
// the re-weighting for shadowed passes read back from GL, and a lit quad.
#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "gfx/GlCapabilities.h"
#include "gfx/LightSet.h"
#include "support/GlTestContext.h"

namespace {

class LightSetTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_GE(gMaxLights, 8);
        gMaxLights = 8;  // the limit the cases below are written for
    }
    static bool Enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }
    static bool LightOn(int i) { return Enabled(static_cast<GLenum>(GL_LIGHT0 + i)); }
    static void ExpectLight(int i, GLenum which, float r, float g, float b) {
        GLfloat value[4] = {};
        glGetLightfv(static_cast<GLenum>(GL_LIGHT0 + i), which, value);
        EXPECT_NEAR(value[0], r, 1e-5f) << "light " << i << " " << which;
        EXPECT_NEAR(value[1], g, 1e-5f) << "light " << i << " " << which;
        EXPECT_NEAR(value[2], b, 1e-5f) << "light " << i << " " << which;
    }
    static void ExpectAmbient(float r, float g, float b) {
        GLfloat value[4] = {};
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, value);
        EXPECT_NEAR(value[0], r, 1e-5f);
        EXPECT_NEAR(value[1], g, 1e-5f);
        EXPECT_NEAR(value[2], b, 1e-5f);
        EXPECT_FLOAT_EQ(value[3], 1.0f);
    }
};

TEST_F(LightSetTest, ConstructionSwitchesLightingReallyOff) {
    glEnable(GL_LIGHTING);
    glEnableClientState(GL_NORMAL_ARRAY);
    gShadowLightFraction = 0.9f;
    LightSet lights;
    EXPECT_FALSE(lights.On());
    EXPECT_FALSE(lights.Wanted());
    EXPECT_EQ(lights.Count(), 0);
    EXPECT_FALSE(Enabled(GL_LIGHTING));
    EXPECT_FALSE(Enabled(GL_NORMAL_ARRAY));
    EXPECT_FLOAT_EQ(gShadowLightFraction, 0.3f);
    EXPECT_FLOAT_EQ(lights.LinearAttenuation(31), 0.0f);
}

TEST_F(LightSetTest, EnablingIsHeldToTheLimitAndDisablesTheRest) {
    LightSet lights;
    for (int i = 0; i < 8; ++i) glEnable(static_cast<GLenum>(GL_LIGHT0 + i));
    EXPECT_TRUE(lights.Enable(true, 40));
    EXPECT_EQ(lights.Count(), 8);
    EXPECT_TRUE(Enabled(GL_LIGHTING));
    EXPECT_TRUE(Enabled(GL_NORMAL_ARRAY));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(LightOn(i)) << i;

    EXPECT_TRUE(lights.Enable(true, 3));
    EXPECT_EQ(lights.Count(), 3);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(LightOn(i), i < 3) << i;

    EXPECT_FALSE(lights.Enable(false));
    EXPECT_FALSE(Enabled(GL_LIGHTING));
    EXPECT_FALSE(Enabled(GL_NORMAL_ARRAY));
    EXPECT_EQ(lights.Count(), 3);
}

TEST_F(LightSetTest, EnablingWithoutACountUsesTheStoredOneAndIsFreeWhileOn) {
    LightSet lights;
    lights.Enable(true, 2);
    lights.Enable(false);
    EXPECT_TRUE(lights.Enable(true, -1));
    EXPECT_EQ(lights.Count(), 2);
    EXPECT_TRUE(LightOn(1));
    EXPECT_FALSE(LightOn(2));

    // While on with the same count (or -1) nothing is sent.
    glDisable(GL_LIGHT0);
    EXPECT_TRUE(lights.Enable(true, -1));
    EXPECT_TRUE(lights.Enable(true, 2));
    EXPECT_FALSE(LightOn(0));
    EXPECT_TRUE(lights.Enable(true, 1));
    EXPECT_TRUE(LightOn(0));
    EXPECT_FALSE(LightOn(1));
}

TEST_F(LightSetTest, SuspendAndResumeRestoreTheSameLights) {
    LightSet lights;
    lights.Resume();  // nothing was wanted
    EXPECT_FALSE(lights.On());
    EXPECT_FALSE(Enabled(GL_LIGHTING));
    lights.Suspend();
    EXPECT_FALSE(lights.Wanted());

    lights.SetColour(1, 0.5f, 0.25f, 0.125f);
    lights.Enable(true, 2);
    lights.Suspend();
    EXPECT_FALSE(lights.On());
    EXPECT_TRUE(lights.Wanted());
    EXPECT_FALSE(Enabled(GL_LIGHTING));
    glLightfv(GL_LIGHT1, GL_DIFFUSE, std::array<GLfloat, 4>{0, 0, 0, 1}.data());
    lights.Resume();
    EXPECT_TRUE(lights.On());
    EXPECT_TRUE(Enabled(GL_LIGHTING));
    EXPECT_EQ(lights.Count(), 2);
    EXPECT_TRUE(LightOn(1));
    ExpectLight(1, GL_DIFFUSE, 0.5f, 0.25f, 0.125f);

    // Switched off for good, a resume does nothing.
    lights.Enable(false);
    lights.Resume();
    EXPECT_FALSE(lights.On());
}

TEST_F(LightSetTest, SettersSendAtOnceOnlyWhileOn) {
    LightSet lights;
    lights.SetAmbient(0.1f, 0.2f, 0.3f);
    lights.SetColour(0, 0.4f, 0.5f, 0.6f);
    lights.SetAttenuation(0, 0.01f, 0.002f);
    ExpectAmbient(0.2f, 0.2f, 0.2f);  // GL's own default, untouched while off
    ExpectLight(0, GL_DIFFUSE, 1.0f, 1.0f, 1.0f);

    lights.Enable(true, 1);
    ExpectAmbient(0.1f, 0.2f, 0.3f);
    ExpectLight(0, GL_DIFFUSE, 0.4f, 0.5f, 0.6f);
    ExpectLight(0, GL_SPECULAR, 0.4f, 0.5f, 0.6f);
    GLfloat linear = 0.0f, quadratic = 0.0f;
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &linear);
    glGetLightfv(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, &quadratic);
    EXPECT_FLOAT_EQ(linear, 0.01f);
    EXPECT_FLOAT_EQ(quadratic, 0.002f);

    lights.SetColour(0, 1.0f, 0.0f, 0.0f);
    ExpectLight(0, GL_DIFFUSE, 1.0f, 0.0f, 0.0f);
    lights.SetAttenuation(0, 0.5f, 0.25f);
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &linear);
    EXPECT_FLOAT_EQ(linear, 0.5f);

    // A point light's position goes through the modelview in force.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 0.0f, 0.0f);
    lights.SetPosition(0, 2.0f, 3.0f, 4.0f, false);
    glLoadIdentity();
    GLfloat position[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], 3.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
}

TEST_F(LightSetTest, LightIndicesOutsideTheLimitAreIgnoredByEverySetter) {
    LightSet lights;
    lights.SetPosition(0, 1.0f, 2.0f, 3.0f, true);  // off, and still the sun direction
    EXPECT_FLOAT_EQ(gSunDirection.x, 1.0f);
    EXPECT_FLOAT_EQ(gSunDirection.z, 3.0f);
    EXPECT_FLOAT_EQ(lights.Position(0)[3], 0.0f);

    for (const int light : {8, 31, 32, 1000, -1, -1000}) {
        SCOPED_TRACE(light);
        lights.SetPosition(light, 9.0f, 9.0f, 9.0f, false);
        lights.SetColour(light, 9.0f, 9.0f, 9.0f);
        lights.SetAttenuation(light, 9.0f, 9.0f);
        lights.ApplyPosition(light);
    }
    EXPECT_FLOAT_EQ(gSunDirection.x, 1.0f);
    for (int i = 0; i < LightSet::kMaxLights; ++i) {
        EXPECT_FLOAT_EQ(lights.Position(i)[0], i == 0 ? 1.0f : 0.0f) << i;
        EXPECT_FLOAT_EQ(lights.Colour(i)[0], 0.0f) << i;
        EXPECT_FLOAT_EQ(lights.LinearAttenuation(i), 0.0f) << i;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LightSetTest, ShadowBrightnessWeighsTheSunAgainstTheAmbient) {
    LightSet lights;
    float total = -1.0f;
    EXPECT_FLOAT_EQ(lights.ShadowBrightness(&total), 1.0f);  // no light at all
    EXPECT_FLOAT_EQ(total, 0.0f);
    lights.SetAmbient(0.2f, 0.2f, 0.2f);
    lights.SetColour(0, 0.8f, 0.8f, 0.8f);
    EXPECT_NEAR(lights.ShadowBrightness(&total), 0.44f, 1e-6f);
    EXPECT_NEAR(total, 1.0f, 1e-6f);
    EXPECT_NEAR(lights.ShadowBrightness(), 0.44f, 1e-6f);
}

TEST_F(LightSetTest, ReweightingForPassesKeepsTheStoredColours) {
    LightSet lights;
    lights.SetAmbient(0.1f, 0.1f, 0.1f);
    lights.SetColour(0, 1.0f, 1.0f, 1.0f);
    lights.SetColour(1, 0.5f, 0.0f, 0.0f);
    lights.Enable(true, 2);

    lights.FoldIntoAmbient(2, 1.0f);
    ExpectAmbient(0.7f, 0.7f, 0.7f);
    ExpectLight(0, GL_DIFFUSE, 1.0f, 1.0f, 1.0f);  // mode 2 leaves the lights
    lights.FoldIntoAmbient(0, 0.5f);
    ExpectAmbient(0.6f, 0.6f, 0.6f);
    ExpectLight(1, GL_DIFFUSE, 0.0f, 0.0f, 0.0f);
    lights.FoldIntoAmbient(1, 1.0f);
    ExpectAmbient(0.4f, 0.4f, 0.4f);
    lights.ReapplyAll();
    ExpectAmbient(0.1f, 0.1f, 0.1f);
    ExpectLight(1, GL_DIFFUSE, 0.5f, 0.0f, 0.0f);

    lights.BeginShadowBasePass();
    ExpectLight(0, GL_DIFFUSE, 0.3f, 0.3f, 0.3f);
    ExpectLight(0, GL_SPECULAR, 0.0f, 0.0f, 0.0f);
    lights.BeginShadowLitPass();
    ExpectAmbient(0.0f, 0.0f, 0.0f);
    ExpectLight(1, GL_DIFFUSE, 0.35f, 0.0f, 0.0f);
    ExpectLight(1, GL_SPECULAR, 0.5f, 0.0f, 0.0f);
    lights.EndShadowPasses();
    ExpectAmbient(0.1f, 0.1f, 0.1f);
    ExpectLight(0, GL_DIFFUSE, 1.0f, 1.0f, 1.0f);

    lights.BlackOutLights();
    ExpectLight(0, GL_SPECULAR, 0.0f, 0.0f, 0.0f);
    lights.ReapplyLightColours();
    ExpectLight(0, GL_SPECULAR, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(lights.Colour(1)[0], 0.5f);

    // While off the pass helpers leave GL alone.
    lights.Enable(false);
    lights.BlackOutLights();
    lights.BeginShadowLitPass();
    ExpectLight(0, GL_DIFFUSE, 1.0f, 1.0f, 1.0f);
}

TEST_F(LightSetTest, TheSunLightsAQuadFacingIt) {
    LightSet lights;
    lights.SetAmbient(0.0f, 0.0f, 0.0f);
    lights.SetColour(0, 1.0f, 0.5f, 0.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    lights.SetPosition(0, 0.0f, 0.0f, 1.0f, true);
    lights.Enable(true, 1, true);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glNormal3f(0, 0, 1);
    glRectf(-1, -1, 1, 1);
    EXPECT_EQ(gl_.Pixel(32, 32), Rgba(255, 128, 0)) << std::hex << gl_.Pixel(32, 32);

    lights.Suspend();
    glColor4f(0, 0, 1, 1);
    glRectf(-1, -1, 1, 1);
    EXPECT_EQ(gl_.Pixel(32, 32), Rgba(0, 0, 255));
    lights.Enable(false);
}

TEST(SunGlareTest, AngleIsPiLookingIntoTheSun) {
    gSunDirection = {0.0f, 10.0f, 0.0f};
    EXPECT_NEAR(SunGlareAngle({0.0f, 1.0f, 0.0f}), 3.14159265f, 1e-4f);
    EXPECT_NEAR(SunGlareAngle({0.0f, -1.0f, 0.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(SunGlareAngle({1.0f, 0.0f, 0.0f}), 1.5707963f, 1e-4f);
    EXPECT_FLOAT_EQ(SunGlareAngle(), 0.0f);  // no Environment, so no current camera
    gSunDirection = {0.0f, 0.0f, 0.0f};
}

}  // namespace
