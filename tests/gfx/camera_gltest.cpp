// Cameras against a real GL: what they load, when they load it, and the
// fitting of the shadow renderer's light camera.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "gfx/Camera.h"
#include "gfx/LightSet.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeClock.h"
#include "support/GlTestContext.h"

namespace {

class CameraGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ResetCameraFlags();
        fake.desktop = {1024, 768, 32, 60};
        environment = new Environment(nullptr);
        glViewport(0, 0, 64, 32);
        savedSun = gSunDirection;
    }
    void TearDown() override {
        gSunDirection = savedSun;
        ResetCameraFlags();
        delete environment;
        GlTest::TearDown();
    }
    static void Read(GLenum which, double out[16]) {
        float m[16];
        glGetFloatv(which, m);
        for (int i = 0; i < 16; ++i) out[i] = m[i];
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment* environment = nullptr;
    Vector3 savedSun;
};

// The frustum comes from the camera's own matrices; they are the ones GLU
// loads.
TEST_F(CameraGl, OwnMatricesAreTheOnesLoaded) {
    PerspectiveCamera perspective;
    perspective.SetEye(5, -3, 20);
    const Vector3 target(40, 60, 0);
    perspective.LookAt(target, nullptr);
    perspective.farDistance = 2000;
    OrthoCamera ortho;
    ortho.SetFieldOfView(160);
    ortho.pullBack = 1;
    for (Camera* c : {static_cast<Camera*>(&perspective), static_cast<Camera*>(&ortho)}) {
        c->ApplyProjection(true);
        EXPECT_FLOAT_EQ(c->lensAspect, 2.0f);
        EXPECT_FLOAT_EQ(c->horizontalFov, 2.0f * c->verticalFov);
        double gl[16], own[16];
        Read(GL_PROJECTION_MATRIX, gl);
        c->ProjectionMatrix(own);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(own[i], gl[i], 1e-5 * (1 + std::fabs(gl[i]))) << i;
        Read(GL_MODELVIEW_MATRIX, gl);
        c->ViewMatrix(own);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(own[i], gl[i], 1e-4 * (1 + std::fabs(gl[i]))) << i;
        EXPECT_EQ(gEnvironment->CurrentCamera(), c);
        EXPECT_EQ(gEnvironment->AppliedCamera(), c);
        EXPECT_EQ(c->frustumValid, 1);
    }
    // While picking, the pick matrix comes first.
    gPicking = true;
    perspective.SetPickPoint(10, 20);
    EXPECT_EQ(perspective.frustumValid, 0);
    double gl[16], own[16];
    Read(GL_PROJECTION_MATRIX, gl);
    perspective.ProjectionMatrix(own);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(own[i], gl[i], 1e-4 * (1 + std::fabs(gl[i]))) << i;
}

TEST_F(CameraGl, ApplyingTheCurrentCameraLoadsNothingUnlessForced) {
    PerspectiveCamera c;
    c.ApplyProjection(false);
    ASSERT_EQ(gEnvironment->CurrentCamera(), &c);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    c.ApplyProjection(false);
    double m[16];
    Read(GL_PROJECTION_MATRIX, m);
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(m[11], 0.0);
    c.ApplyProjection(true);
    Read(GL_PROJECTION_MATRIX, m);
    EXPECT_EQ(m[11], -1.0);
    // A camera that goes away is no longer current.
    {
        PerspectiveCamera other;
        other.ApplyProjection(false);
        EXPECT_EQ(gEnvironment->CurrentCamera(), &other);
    }
    EXPECT_EQ(gEnvironment->CurrentCamera(), nullptr);
    EXPECT_EQ(gEnvironment->AppliedCamera(), nullptr);
}

// A main camera looking north-east and down over flat land.
class ShadowFit : public CameraGl {
protected:
    void SetUp() override {
        CameraGl::SetUp();
        main.SetEye(100, 100, 50);
        const Vector3 look(1, 1, -0.4f);
        main.SetDirection(look, nullptr);
        main.ApplyProjection(true);
    }
    // C: the main camera's view, square, cut at the shadow distance.
    PerspectiveCamera Cut(float distance) {
        PerspectiveCamera c(main);
        c.farDistance = distance;
        c.lensAspect = 1.0f;
        c.ExtractFrustum();
        return c;
    }
    static bool AllInside(const Camera& light, const Camera& c) {
        for (const Vector3& p : c.corners) {
            if (!light.frustumSphere.IntersectsPoint(p)) return false;
            for (int i = 0; i < 6; ++i) {
                if (light.planes[i].SignedDistance(p) < 0.0f) return false;
            }
        }
        return true;
    }
    PerspectiveCamera main;
    // The shadow renderer's light camera has a square view.
    PerspectiveCamera light = [] {
        PerspectiveCamera c;
        c.SetSquareFieldOfView(30.0f);
        return c;
    }();
};

TEST_F(ShadowFit, AFreshLightCameraIsFittedAroundTheWholeFrustum) {
    gSunDirection = Vector3(-3000, 1000, 8000);
    Camera::FitShadowView(light, 300.0f);
    EXPECT_EQ(main.shadowDistance, 300.0f);
    EXPECT_FALSE(gShadowFitInProgress);
    EXPECT_EQ(gEnvironment->CurrentCamera(), &main);
    EXPECT_EQ(gEnvironment->AppliedCamera(), &main);
    EXPECT_EQ(light.eye, Vector3(-3000, 1000, 8000));
    for (const Camera* c : {static_cast<const Camera*>(&light)}) {
        for (const Vector3& v : {c->direction, c->up, c->nearCentre, c->frustumSphere.centre}) {
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
        EXPECT_TRUE(std::isfinite(c->verticalFov));
    }
    const PerspectiveCamera cut = Cut(300.0f);
    EXPECT_TRUE(AllInside(light, cut));
    EXPECT_EQ(light.nearDistance, 100.0f);
    float reach = 0;
    for (const Vector3& p : cut.corners) reach = std::fmax(reach, (p - light.eye).Length());
    EXPECT_NEAR(light.farDistance, 1.01f * reach, 1e-3f * reach);
    EXPECT_EQ(light.verticalFov, light.horizontalFov);
    // One step narrower loses a corner.
    ASSERT_LT(light.verticalFov, 178.0f);
    PerspectiveCamera narrower(light);
    narrower.SetFieldOfView(light.verticalFov * 0.95f);
    narrower.ExtractFrustum();
    EXPECT_FALSE(AllInside(narrower, cut));
    // The roll puts the outermost corner on a diagonal of the square view.
    const Vector3 side = light.direction.Cross(light.up);
    float widest = -1;
    Vector3 outermost;
    for (const Vector3& p : cut.corners) {
        const float angle = light.direction.AngleTo(p - light.eye);
        if (angle > widest) {
            widest = angle;
            outermost = p - light.eye;
        }
    }
    const float across = std::fabs(outermost.Dot(side)), upward = std::fabs(outermost.Dot(light.up));
    EXPECT_NEAR(across, upward, 0.02f * (across + upward));
    // Fitting again from the fitted state gives the same view.
    const float fov = light.verticalFov;
    Camera::FitShadowView(light, 300.0f);
    EXPECT_NEAR(light.verticalFov, fov, fov * 0.05f);
}

TEST_F(ShadowFit, CasterPlanesFaceTheLight) {
    Vector3 ahead = main.direction * 9000.0f + main.eye;
    ahead.z = main.eye.z + 500;  // beyond the cut-off far plane, in front
    gSunDirection = ahead;
    Camera::FitShadowView(light, 300.0f);
    ASSERT_GT(light.planeCount, 6);
    EXPECT_LE(light.planeCount, 12);
    const PerspectiveCamera cut = Cut(300.0f);
    auto has = [&](int slot) {
        for (int i = 6; i < light.planeCount; ++i) {
            if ((light.planes[i].normal - cut.planes[slot].normal).Length() < 1e-4f &&
                std::fabs(light.planes[i].d - (cut.planes[slot].d + 5.0f)) < 1e-2f) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(Camera::kNearPlane));
    EXPECT_FALSE(has(Camera::kFarPlane));

    Vector3 behind = main.eye - main.direction * 5000.0f;
    behind.z = 4000;
    gSunDirection = behind;
    Camera::FitShadowView(light, 300.0f);
    EXPECT_LE(light.planeCount, 12);
    EXPECT_TRUE(has(Camera::kFarPlane));
    EXPECT_FALSE(has(Camera::kNearPlane));
    // A caster on the far side of the far plane, away from the light, is out;
    // one between the light and the view stays in.
    EXPECT_EQ(light.ClassifySphere(Sphere(main.eye + main.direction * 600.0f, 2.0f)), 0);
}

TEST_F(ShadowFit, AFarSunIsBroughtToTenKilometres) {
    gSunDirection = Vector3(0, -30000, 40000);
    Camera::FitShadowView(light, 200.0f);
    EXPECT_NEAR(light.eye.Length(), 10000.0f, 0.5f);
    EXPECT_TRUE(std::isfinite(light.verticalFov));
}

TEST_F(ShadowFit, NothingWithoutACurrentCamera) {
    gEnvironment->SetCurrentCamera(nullptr);
    gSunDirection = Vector3(0, 0, 5000);
    Camera::FitShadowView(light, 200.0f);
    EXPECT_EQ(light.eye, Vector3(0, 0, 0));
    EXPECT_FALSE(gShadowFitInProgress);
}

}  // namespace
