#include "gfx/ShadowRenderer.h"

#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "gfx/GlCapabilities.h"
#include "gfx/Draw2D.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "platform/Environment.h"

namespace {

constexpr float kSqrt2 = 1.4142135f;
constexpr float kSqrt3 = 1.7320508f;
// Below this distance from the cube's centre the light's cone cannot hold
// the sphere around it; the widest cone is used instead.
constexpr float kConeLimitDistance = 1.7859024f;
constexpr float kWidestCone = 160.0f;  // degrees
constexpr float kInfiniteW = 0.001f;
constexpr float kNearestLightNear = 0.001f;
constexpr std::int32_t kCopySize = 1024;
constexpr std::int32_t kCopySizeOneUnit = 512;
constexpr float kDegreesPerRadian = 57.29578f;

void ActiveUnit(int unit) {
    if (gGlActiveTextureARB != nullptr) gGlActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + unit));
}

LightSet* Lights() { return gEnvironment != nullptr ? &gEnvironment->Lights() : nullptr; }

Camera* MainCamera() { return gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr; }

// The texture environment of the active unit as one combine stage.
void CombineRgb(GLenum function, GLenum source0, GLenum source1, GLenum source2 = 0) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(function));
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, static_cast<GLint>(source0));
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, static_cast<GLint>(source1));
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    if (source2 != 0) {
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, static_cast<GLint>(source2));
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_COLOR);
    }
}

void ReplaceAlpha(GLenum source) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, static_cast<GLint>(source));
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
}

void UploadDepthImage(std::int32_t size) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
                 nullptr);
}

// The texture matrix of the active unit back to the identity.
void ResetTextureMatrix() {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

// ---- helpers ----

void DisableShadowTexGen() {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
}

GLuint CreateShadowDepthTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    const GLfloat border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    return texture;
}

void MultiplyMatrices4(float out[16], const float a[16], const float b[16]) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    }
}

// ---- life ----

ShadowRenderer::ShadowRenderer() { Reset(); }

ShadowRenderer::~ShadowRenderer() { ReleaseTarget(); }

void ShadowRenderer::Reset() {
    framebuffer_ = 0;
    pbuffer_.reset();
    depthTexture_ = 0;
    created_ = 0;
    SetPassMode(0);
    SetAdditiveDraw(false);
    SetRange(kDefaultRange, kDefaultRangeAngle);
    lightCamera_.SetSquareFieldOfView(kLightFieldOfView);
}

void ShadowRenderer::ReleaseTarget() {
    if (framebuffer_ != 0 && gGlDeleteFramebuffersEXT != nullptr) gGlDeleteFramebuffersEXT(1, &framebuffer_);
    framebuffer_ = 0;
    if (pbuffer_ != nullptr) {
        pbuffer_->Release();
        pbuffer_.reset();
    }
    if (depthTexture_ != 0) glDeleteTextures(1, &depthTexture_);
    depthTexture_ = 0;
}

void ShadowRenderer::Recreate() {
    ReleaseTarget();
    Reset();
}

bool ShadowRenderer::IsSupported() {
    return gHasShadowCompare && gTextureUnits > 3 && gGlBlendColor != nullptr && gHasCrossbar &&
           gMaxTextureSize >= 512;
}

ShadowRenderer::Target ShadowRenderer::RenderTarget() const {
    if (created_ == 0) return Target::kNone;
    if (framebuffer_ != 0) return Target::kFramebuffer;
    if (pbuffer_ != nullptr) return Target::kPbuffer;
    return Target::kCopy;
}

bool ShadowRenderer::Create() {
    if (created_ != 0) return true;
    created_ = IsSupported() ? 1 : 0;
    if (created_ == 0) return false;
    if (gHasFramebufferObject && CreateFramebufferTarget()) return true;

    depthTexture_ = CreateShadowDepthTexture();
    pbuffer_ = std::make_unique<ShadowPbuffer>();
    size_ = pbuffer_->Create();
    if (size_ != 0) return true;

    CreateCopyTarget();
    return true;
}

bool ShadowRenderer::CreateFramebufferTarget() {
    if (gGlGenFramebuffersEXT == nullptr || gGlBindFramebufferEXT == nullptr ||
        gGlFramebufferTexture2DEXT == nullptr || gGlCheckFramebufferStatusEXT == nullptr) {
        return false;
    }
    size_ = std::min(gMaxTextureSize, kLargestFramebufferMap);
    depthTexture_ = CreateShadowDepthTexture();
    UploadDepthImage(size_);
    framebuffer_ = 0;
    gGlGenFramebuffersEXT(1, &framebuffer_);
    if (framebuffer_ == 0) {
        glDeleteTextures(1, &depthTexture_);
        depthTexture_ = 0;
        return false;
    }
    gGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    gGlFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, depthTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (gGlCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        glDeleteTextures(1, &depthTexture_);
        depthTexture_ = 0;
        if (gGlDeleteFramebuffersEXT != nullptr) gGlDeleteFramebuffersEXT(1, &framebuffer_);
        framebuffer_ = 0;
    }
    gGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return framebuffer_ != 0;
}

void ShadowRenderer::CreateCopyTarget() {
    if (pbuffer_ != nullptr) {
        pbuffer_->Release();
        pbuffer_.reset();
    }
    size_ = gTextureUnits < 2 ? kCopySizeOneUnit : kCopySize;
    size_ = std::min(size_, gMaxTextureSize);
    if (gEnvironment != nullptr) {
        const std::int32_t screen = std::min(gEnvironment->ScreenWidth(), gEnvironment->ScreenHeight());
        while (size_ > screen && size_ > 1) size_ /= 2;
    }
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    UploadDepthImage(size_);
}

void ShadowRenderer::SetRange(float distance, float angleDegrees) {
    halfWidth_ = distance * std::tan(angleDegrees / kDegreesPerRadian / 2.0f);
    rangeChanged_ = 1;
}

void ShadowRenderer::SetPassMode(std::int32_t mode) {
    passMode_ = mode;
    gShadowPassMode = mode;
}

void ShadowRenderer::SetAdditiveDraw(bool on) {
    additiveDraw_ = on ? 1 : 0;
    gShadowAdditiveDraw = on;
}

// ---- the frame ----

bool ShadowRenderer::MainCameraChanged(const Camera& camera) const {
    return !cached_.set || !(cached_.eye == camera.eye) || !(cached_.direction == camera.direction) ||
           !(cached_.up == camera.up) || cached_.verticalFov != camera.verticalFov ||
           cached_.nearDistance != camera.nearDistance || cached_.farDistance != camera.farDistance ||
           cached_.pullBack != camera.pullBack;
}

void ShadowRenderer::CacheMainCamera(const Camera& camera) {
    cached_.set = true;
    cached_.eye = camera.eye;
    cached_.direction = camera.direction;
    cached_.up = camera.up;
    cached_.verticalFov = camera.verticalFov;
    cached_.horizontalFov = camera.horizontalFov;
    cached_.nearDistance = camera.nearDistance;
    cached_.farDistance = camera.farDistance;
    cached_.pullBack = camera.pullBack;
}

void ShadowRenderer::BeginFrame() {
    if (created_ == 0) return;
    float main[16];
    if (!MainViewMatrix(main)) {
        // No main view to build the light matrix from: no shadow work.
        SetPassMode(0);
        return;
    }
    depthFlipped_ = ComputeLightMatrix(main) ? 1 : 0;
    BeginDepthPass();

    Camera* camera = MainCamera();
    if (rangeChanged_ != 0 || MainCameraChanged(*camera)) {
        rangeChanged_ = 0;
        CacheMainCamera(*camera);
        const float distance = halfWidth_ / std::tan(camera->verticalFov / kDegreesPerRadian / 2.0f);
        shadowDistanceSquared_ = distance * distance;
        Camera::FitShadowView(lightCamera_, distance);
        ++refitCount_;
    }
    SetPassMode(1);
}

bool ShadowRenderer::MainViewMatrix(float out[16]) const {
    const Camera* camera = MainCamera();
    if (camera == nullptr) return false;
    glMatrixMode(GL_MODELVIEW);
    GLfloat view[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(camera->verticalFov, ViewportAspect(), camera->nearDistance, camera->shadowDistance);
    glMultMatrixf(view);
    glGetFloatv(GL_MODELVIEW_MATRIX, out);
    glPopMatrix();
    return true;
}

bool ShadowRenderer::ComputeLightMatrix(const float main[16]) {
    const float sun[4] = {gSunDirection.x, gSunDirection.y, gSunDirection.z, 1.0f};
    float p[4];
    for (int row = 0; row < 4; ++row) {
        p[row] = 0.0f;
        for (int k = 0; k < 4; ++k) p[row] += main[k * 4 + row] * sun[k];
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    bool flipped = false;
    if (std::fabs(p[3]) <= kInfiniteW) {
        // The sun at infinity in post-projection space: a parallel light.
        glOrtho(-kSqrt2, kSqrt2, -kSqrt2, kSqrt2, -kSqrt2, kSqrt2);
        gluLookAt(0.0, 0.0, 0.0, -p[0], -p[1], -p[2], 0.0, 1.0, 0.0);
    } else {
        if (p[3] < 0.0f) {
            glScalef(1.0f, 1.0f, -1.0f);
            flipped = true;
        }
        const float q[3] = {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
        const float d = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        const float nearDistance = std::max(d - kSqrt3, kNearestLightNear);
        const float farDistance = d + kSqrt3;
        // The cone holds the sphere of radius sqrt(3) around the unit cube.
        const float fov = d > kConeLimitDistance
                              ? 2.0f * std::atan(kSqrt3 / std::sqrt(d * d - 3.0f)) * kDegreesPerRadian
                              : kWidestCone;
        gluPerspective(fov, 1.0, nearDistance, farDistance);
        gluLookAt(q[0], q[1], q[2], 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    }
    GLfloat light[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, light);
    glPopMatrix();
    MultiplyMatrices4(lightMatrix_, light, main);
    return flipped;
}

void ShadowRenderer::BeginDepthPass() {
    switch (RenderTarget()) {
        case Target::kFramebuffer:
            gGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
            glClear(GL_DEPTH_BUFFER_BIT);
            glGetIntegerv(GL_VIEWPORT, savedViewport_);
            glViewport(0, 0, size_, size_);
            break;
        case Target::kPbuffer:
            pbuffer_->MakeCurrent();
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            break;
        case Target::kCopy:
            glGetIntegerv(GL_VIEWPORT, savedViewport_);
            glViewport(0, 0, size_, size_);
            // The back buffer still holds the last frame's depth, which
            // would hide the casters.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Target::kNone:
            return;
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glShadeModel(GL_FLAT);
    if (gHasMultisample) glDisable(GL_MULTISAMPLE);
    if (LightSet* lights = Lights()) lights->Suspend();

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(lightMatrix_);

    if (gHasDepthClamp) glEnable(GL_DEPTH_CLAMP_NV);
    gCullModeStale = true;
    SetCullMode(2);
    SetPolygonOffset(1);
}

void ShadowRenderer::EndDepthPass() {
    if (created_ == 0 || passMode_ != 1) return;
    if (gHasMultisample && multisampleQuery_ != nullptr && multisampleQuery_()) glEnable(GL_MULTISAMPLE);
    glShadeModel(GL_SMOOTH);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (LightSet* lights = Lights()) lights->Resume();
    SetPolygonOffset(0);
    if (gHasDepthClamp) glDisable(GL_DEPTH_CLAMP_NV);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    switch (RenderTarget()) {
        case Target::kFramebuffer:
            gGlBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
            gCullModeStale = true;
            SetCullMode(1);
            break;
        case Target::kPbuffer:
            pbuffer_->MakeMainCurrent();
            glBindTexture(GL_TEXTURE_2D, depthTexture_);
            pbuffer_->BindTexImage();
            break;
        case Target::kCopy:
            glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
            gCullModeStale = true;
            SetCullMode(1);
            glBindTexture(GL_TEXTURE_2D, depthTexture_);
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size_, size_);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Target::kNone:
            break;
    }
    if (Camera* camera = MainCamera()) camera->ApplyProjection(true);
    SetPassMode(2);
    gCullModeStale = true;
}

void ShadowRenderer::SetUpTexGen(bool keepTextureMatrix) const {
    static const GLfloat kPlanes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static const GLenum kCoordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum kGenerations[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                           GL_TEXTURE_GEN_Q};
    for (int i = 0; i < 4; ++i) {
        glTexGeni(kCoordinates[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(kCoordinates[i], GL_EYE_PLANE, kPlanes[i]);
        glEnable(kGenerations[i]);
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0.5f);
    glScalef(0.5f, 0.5f, 0.5f);
    glMultMatrixf(lightMatrix_);
    if (!keepTextureMatrix) glMatrixMode(GL_MODELVIEW);
}

void ShadowRenderer::BeginShadowedPass() {
    if (created_ == 0 || passMode_ != 2) return;
    if (LightSet* lights = Lights()) brightness_ = lights->ShadowBrightness();
    ActiveUnit(1);
    SetUpTexGen(false);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    CombineRgb(GL_MODULATE, GL_PREVIOUS, GL_TEXTURE);
    ReplaceAlpha(GL_PREVIOUS);
    if (gHasShadowAmbient) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FAIL_VALUE_ARB, brightness_);
    ActiveUnit(0);
}

void ShadowRenderer::BeginShadowedDraw() {
    EnableTextureUnit(1);
    ActiveUnit(0);
    if (!gHasShadowAmbient) {
        glEnable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        fogWasOn_ = glIsEnabled(GL_FOG) == GL_TRUE;
        glDisable(GL_FOG);
        SetAdditiveDraw(true);
    }
}

void ShadowRenderer::EndShadowedDraw() {
    if (gHasShadowAmbient) DisableTextureUnit(2);
    DisableTextureUnit(1);
    ActiveUnit(0);
    if (!gHasShadowAmbient) {
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (fogWasOn_) glEnable(GL_FOG);
        SetAdditiveDraw(false);
    }
}

void ShadowRenderer::EndShadowedPass() {
    if (created_ == 0 || passMode_ != 2) return;
    if (gHasShadowAmbient) {
        DisableTextureUnit(2);
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.0f);
    }
    DisableTextureUnit(1);
    if (gHasShadowAmbient) {
        glBindTexture(GL_TEXTURE_2D, depthTexture_);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FAIL_VALUE_ARB, 0.0f);
    }
    DisableShadowTexGen();
    // Unit 1's coordinates come from arrays again in later drawing.
    ResetTextureMatrix();
    ActiveUnit(0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void ShadowRenderer::BeginTerrainShadowUnits() {
    if (passMode_ != 2) return;
    EnableTextureUnit(1);
    SetUpTexGen(false);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    CombineRgb(GL_INTERPOLATE, GL_TEXTURE0, GL_PREVIOUS, GL_TEXTURE);
    ReplaceAlpha(GL_PREVIOUS);

    EnableTextureUnit(2);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    CombineRgb(GL_MODULATE, GL_PRIMARY_COLOR, GL_PREVIOUS);
    ReplaceAlpha(GL_PREVIOUS);

    ActiveUnit(0);
    const GLfloat colour[4] = {brightness_, brightness_, brightness_, 1.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    CombineRgb(GL_MODULATE, GL_TEXTURE, GL_CONSTANT);
    ReplaceAlpha(GL_TEXTURE);
}

void ShadowRenderer::EndTerrainShadowUnits() {
    if (passMode_ != 2) return;
    DisableTextureUnit(1);
    DisableShadowTexGen();
    ResetTextureMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    DisableTextureUnit(2);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    ActiveUnit(0);
    // Unit 0's brightness stage would darken everything drawn after.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void ShadowRenderer::BeginDarkenPass() {
    if (LightSet* lights = Lights()) brightness_ = lights->ShadowBrightness();
    ActiveUnit(0);
    SetUpTexGen(true);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_LESS, 0.1f);
    glDepthMask(GL_FALSE);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (gGlBlendColor != nullptr) gGlBlendColor(0.0f, 0.0f, 0.0f, brightness_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_CONSTANT_ALPHA);
}

void ShadowRenderer::EndDarkenPass() {
    ActiveUnit(0);
    DisableShadowTexGen();
    // The pass left the texture matrix selected and holding the light matrix.
    ResetTextureMatrix();
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDepthMask(GL_TRUE);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

ShadowRenderer::ReceiverDraws ShadowRenderer::PlanReceiverDraws(float distanceSquared) {
    ReceiverDraws draws;
    if (passMode_ != 2) return draws;
    if (gHasShadowAmbient) {
        draws.base = false;
        draws.shadowed = true;
    } else if (distanceSquared <= shadowDistanceSquared_) {
        if (LightSet* lights = Lights()) lights->BeginShadowBasePass();
        draws.shadowed = true;
    }
    return draws;
}

ShadowRenderer::ReceiverDraws ShadowRenderer::PlanReceiverDrawsAt(const Vector3& position) {
    const Camera* camera = MainCamera();
    return PlanReceiverDraws(camera != nullptr ? (position - camera->eye).LengthSquared()
                                               : std::numeric_limits<float>::infinity());
}

void ShadowRenderer::BeginReceiverShadowedDraw() {
    BeginShadowedDraw();
    if (gHasShadowAmbient) return;
    if (LightSet* lights = Lights()) lights->BeginShadowLitPass();
    glGetBooleanv(GL_DEPTH_WRITEMASK, &receiverDepthWrites_);
    glDepthMask(GL_FALSE);
}

void ShadowRenderer::EndReceiverShadowedDraw() {
    if (!gHasShadowAmbient) {
        glDepthMask(receiverDepthWrites_);
        if (LightSet* lights = Lights()) lights->EndShadowPasses();
    }
    EndShadowedDraw();
}

void ShadowRenderer::EndFrame() {
    if (created_ == 0) return;
    if (RenderTarget() == Target::kPbuffer) pbuffer_->ReleaseTexImage();
    SetPassMode(0);
}
