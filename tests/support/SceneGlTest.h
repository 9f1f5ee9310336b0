#pragma once
// Fixture for drawing 3D scenes on the headless GL context: a square view of
// the chosen size with the capabilities detected on it, an Environment (so
// the light set, the shadow renderer and the current camera are the
// program's own) over the fake os backend with a screen of the view's size,
// and a perspective camera applied. GL helper, camera and material state are
// reset around each test.
#include <GL/gl.h>

#include <cstdint>

#include "gfx/Camera.h"
#include "gfx/TextureRef.h"
#include "platform/Vector3.h"
#include "os/OsFakeBackend.h"
#include "support/FakeClock.h"
#include "support/GlTestContext.h"

class Environment;
class LightSet;
class ShadowRenderer;

class SceneGlTest : public GlTest {
protected:
    explicit SceneGlTest(int viewSize = 64) : viewSize_(viewSize) {}
    void SetUp() override;
    void TearDown() override;

    int ViewSize() const { return viewSize_; }
    LightSet& Lights();
    ShadowRenderer& Shadows();
    // Grey ambient and light 0 (the sun, a light at sunPosition, which is
    // also gSunDirection); lighting on with that one light, its position
    // applied under the camera's view.
    void LightWith(float ambient, float sun, const Vector3& sunPosition);
    // A 1 x 1 texture of one colour (0xAABBGGRR), deleted after the test.
    TextureRef SolidTexture(std::uint32_t rgba);
    void ClearView();
    // The window position of a world point under the camera.
    bool WindowOf(const Vector3& p, int& x, int& y);
    // The red channel at a world point's window position.
    int RedAt(const Vector3& p);

    OsFakeBackend fake;
    FakeClock clock;
    Environment* environment = nullptr;
    PerspectiveCamera camera;

private:
    int viewSize_;
    Vector3 savedSun_{};
    std::uint32_t textures_[8] = {};
    int textureCount_ = 0;
};
