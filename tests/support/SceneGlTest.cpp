#include "support/SceneGlTest.h"

#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "gfx/MeshDrawing.h"
#include "gfx/ShadowRenderer.h"
#include "platform/Environment.h"

void SceneGlTest::SetUp() {
    GlTest::SetUp();
    if (viewSize_ != 64) {
        ResetGlCapabilities();
        ASSERT_TRUE(gl_.Make(viewSize_, viewSize_)) << gl_.Error();
        LoadWglExtensions();
        ASSERT_TRUE(DetectGlCapabilities());
    }
    ResetGlHelperState();
    ResetCameraFlags();
    ResetMaterialCache();
    gDrawingTransparent = false;
    fake.desktop = {viewSize_, viewSize_, 32, 60};
    environment = new Environment(nullptr);
    savedSun_ = gSunDirection;
    glViewport(0, 0, viewSize_, viewSize_);
    glEnable(GL_DEPTH_TEST);
    camera.SetEye(0, -30, 24);
    camera.LookAt(Vector3(0, 0, 0), nullptr);
    camera.farDistance = 3000;
    camera.SetFieldOfView(60.0f);
    camera.ApplyProjection(true);
}

void SceneGlTest::TearDown() {
    gSunDirection = savedSun_;
    if (textureCount_ > 0) glDeleteTextures(textureCount_, textures_);
    delete environment;
    environment = nullptr;
    ResetGlHelperState();
    ResetCameraFlags();
    ResetMaterialCache();
    gDrawingTransparent = false;
    GlTest::TearDown();
}

LightSet& SceneGlTest::Lights() { return environment->Lights(); }

ShadowRenderer& SceneGlTest::Shadows() { return environment->Shadows(); }

void SceneGlTest::LightWith(float ambient, float sun, const Vector3& sunPosition) {
    LightSet& lights = Lights();
    lights.SetAmbient(ambient, ambient, ambient);
    lights.SetColour(0, sun, sun, sun);
    lights.Enable(true, 1);
    camera.ApplyProjection(true);
    lights.SetPosition(0, sunPosition.x, sunPosition.y, sunPosition.z, false);
    lights.ApplyPosition(0);
}

TextureRef SceneGlTest::SolidTexture(std::uint32_t rgba) {
    TextureRef ref;
    if (textureCount_ >= 8) return ref;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
    textures_[textureCount_++] = name;
    ref.texture = name;
    ref.width = ref.height = 1;
    return ref;
}

void SceneGlTest::ClearView() {
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool SceneGlTest::WindowOf(const Vector3& p, int& x, int& y) {
    camera.ApplyProjection(true);
    float depth = 0;
    return ProjectToScreen(false, p.x, p.y, p.z, x, y, depth);
}

int SceneGlTest::RedAt(const Vector3& p) {
    int x = 0;
    int y = 0;
    if (!WindowOf(p, x, y)) return -1;
    return static_cast<int>(gl_.Pixel(x, y) & 0xff);
}
