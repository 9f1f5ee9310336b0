#pragma once
// Sun shadows with the fixed-function pipeline. Each frame the depth of the
// shadow casters, seen from the sun, is rendered into a square depth texture;
// the receivers then get that texture projected onto them by eye-linear
// texture generation with a depth comparison, and texture-combine stages
// darken what lies in shadow.
//
// The map is a perspective shadow map: the light's projection is built in the
// post-projection space of the main camera (the Environment's current
// camera), so texels go where the viewer looks. The render target is a
// framebuffer object, else a pbuffer (never available here), else the back
// buffer copied into the texture after the depth pass.
//
// One frame, as the scene view drives it:
//   BeginFrame (pass 1) - casters - EndDepthPass (pass 2) -
//   BeginShadowedPass - receivers, each in BeginShadowedDraw / EndShadowedDraw -
//   EndShadowedPass - terrain (BeginTerrainShadowUnits or the darkening pair) -
//   EndFrame (pass 0).
// The pass mode and the additive-draw flag are mirrored into gShadowPassMode
// and gShadowAdditiveDraw ("gfx/GlHelpers.h") at every change, since the
// drawing helpers consult those.
//
// A member of the Environment, living as long as it. Nothing is reported: an
// unsupported GL leaves the renderer not created and the scene draws without
// shadows.
#include <GL/gl.h>

#include <cstdint>
#include <memory>

#include "gfx/AxisBox.h"
#include "gfx/Camera.h"
#include "gfx/ShadowPbuffer.h"
#include "platform/Vector3.h"

class ShadowRenderer {
public:
    static constexpr std::int32_t kLargestFramebufferMap = 2048;
    static constexpr float kDefaultRange = 750.0f;      // m
    static constexpr float kDefaultRangeAngle = 38.0f;  // degrees
    static constexpr float kLightFieldOfView = 30.0f;   // degrees, square

    // Where the depth pass renders.
    enum class Target { kNone, kFramebuffer, kPbuffer, kCopy };

    ShadowRenderer();
    ~ShadowRenderer();
    ShadowRenderer(const ShadowRenderer&) = delete;
    ShadowRenderer& operator=(const ShadowRenderer&) = delete;

    // ---- life ----
    // Forgets the target without deleting GL objects: not created, pass 0,
    // the default range, the light camera's square 30-degree view.
    void Reset();
    // Deletes the framebuffer, the pbuffer and the depth texture.
    void ReleaseTarget();
    // ReleaseTarget, then Reset (the game view closing).
    void Recreate();
    // Shadow compare, more than 3 texture units, glBlendColor, the crossbar
    // and a largest texture of at least 512.
    static bool IsSupported();
    // Makes the depth texture and the target once: framebuffer object, else
    // pbuffer, else copy mode (which always succeeds). False when the GL is
    // not supported.
    bool Create();
    // half-width = distance x tan(angle / 2); every call forces a refit.
    void SetRange(float distance, float angleDegrees);

    // ---- the frame ----
    // Computes the light matrix, refits the light camera when the main
    // camera or the range changed, starts the depth pass (pass 1). Nothing
    // when not created; a frame without a current camera does no shadow work
    // (pass 0), since there is no main view to build the light matrix from.
    void BeginFrame();
    // P x V into out: V the modelview in force (the main camera's view), P
    // the main camera's lens cut at its shadow distance. False (out
    // untouched) without a current camera.
    bool MainViewMatrix(float out[16]) const;
    // The light matrix from the main matrix M; answers whether it flips
    // depth (the sun lies behind the viewer in post-projection space).
    bool ComputeLightMatrix(const float main[16]);
    void BeginDepthPass();
    // Back to the main target with the depth map in the texture and the main
    // camera applied again; pass 2.
    void EndDepthPass();
    // On the active unit: eye-linear S, T, R, Q generation and the texture
    // matrix bias x light matrix; the modelview is selected again unless
    // keepTextureMatrix. Run it while the modelview holds only the view.
    void SetUpTexGen(bool keepTextureMatrix) const;
    void BeginShadowedPass();
    void BeginShadowedDraw();
    void EndShadowedDraw();
    void EndShadowedPass();
    // Terrain with one base texture on unit 0: primary colour x (lit ? base :
    // base x brightness). Both act in pass 2 only.
    void BeginTerrainShadowUnits();
    void EndTerrainShadowUnits();
    // Drawing a surface again to multiply the frame by the brightness where
    // it lies in shadow.
    void BeginDarkenPass();
    void EndDarkenPass();
    // Pass 0.
    void EndFrame();

    // ---- receivers ----
    // How a receiver whose squared distance from the eye is given is drawn
    // in the current pass. Outside the shadowed pass: once, plainly. In it,
    // with the shadow-ambient extension: the shadowed draw alone; without
    // it, within the shadow range: a base draw under the shadowed base
    // lights (set here) and the shadowed draw; beyond the range: once,
    // plainly.
    struct ReceiverDraws {
        bool base = true;
        bool shadowed = false;
    };
    ReceiverDraws PlanReceiverDraws(float distanceSquared);
    // The same for a receiver standing at position, measured from the
    // current camera's eye (beyond the range without one).
    ReceiverDraws PlanReceiverDrawsAt(const Vector3& position);
    // Around a receiver's shadowed draw: the shadow unit on, and without the
    // shadow-ambient extension the lit share of the lights with depth writes
    // off; the end restores both and the base lights.
    void BeginReceiverShadowedDraw();
    void EndReceiverShadowedDraw();

    // ---- state ----
    bool Created() const { return created_ != 0; }
    Target RenderTarget() const;
    std::int32_t PassMode() const { return passMode_; }
    bool DepthFlipped() const { return depthFlipped_ != 0; }
    bool AdditiveDraw() const { return additiveDraw_ != 0; }
    bool RangeChanged() const { return rangeChanged_ != 0; }
    float HalfWidth() const { return halfWidth_; }
    float ShadowDistanceSquared() const { return shadowDistanceSquared_; }
    GLuint DepthTexture() const { return depthTexture_; }
    std::int32_t Size() const { return size_; }
    float Brightness() const { return brightness_; }
    const float* LightMatrix() const { return lightMatrix_; }
    Camera& LightCamera() { return lightCamera_; }
    // How many times the light camera was refitted (for tests of the refit
    // rule).
    std::uint32_t RefitCount() const { return refitCount_; }

    // Whether multisampling should come back on after the depth pass; the
    // application installs its preference. Without one it stays off.
    using MultisampleQuery = bool (*)();
    void SetMultisampleQuery(MultisampleQuery query) { multisampleQuery_ = query; }

    // ---- the battle's scene ----
    // Where the battle's shadows may fall: the terrain's box raised by 15 m,
    // set when a battle is set up; not valid before.
    AxisBox sceneBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool sceneBoxValid = false;

private:
    void SetPassMode(std::int32_t mode);
    void SetAdditiveDraw(bool on);
    bool CreateFramebufferTarget();
    void CreateCopyTarget();
    bool MainCameraChanged(const Camera& camera) const;
    void CacheMainCamera(const Camera& camera);

    std::uint8_t created_ = 0;
    std::uint8_t depthFlipped_ = 0;
    std::uint8_t additiveDraw_ = 0;
    std::uint8_t rangeChanged_ = 0;
    float halfWidth_ = 0.0f;
    float shadowDistanceSquared_ = 0.0f;
    std::int32_t passMode_ = 0;
    GLuint depthTexture_ = 0;
    std::int32_t size_ = 0;
    float brightness_ = 1.0f;
    GLuint framebuffer_ = 0;
    std::unique_ptr<ShadowPbuffer> pbuffer_;
    float lightMatrix_[16] = {};
    GLint savedViewport_[4] = {};
    PerspectiveCamera lightCamera_;

    // The main camera at the last fitting.
    struct CachedCamera {
        bool set = false;
        Vector3 eye;
        Vector3 direction;
        Vector3 up;
        float verticalFov = 0.0f;
        float horizontalFov = 0.0f;
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
        std::uint8_t pullBack = 0;
    } cached_;

    bool fogWasOn_ = false;
    GLboolean receiverDepthWrites_ = GL_TRUE;
    std::uint32_t refitCount_ = 0;
    MultisampleQuery multisampleQuery_ = nullptr;
};

// Generation of S, T, R and Q off on the active unit.
void DisableShadowTexGen();
// A depth texture for shadow comparison: linear filtering, intensity depth
// mode, compare R to texture with GL_LEQUAL, white border, clamped to the
// border (everything outside the map is lit). Answers the texture name.
GLuint CreateShadowDepthTexture();
// out = a x b for column-major 4 x 4 matrices (out may not alias a or b).
void MultiplyMatrices4(float out[16], const float a[16], const float b[16]);
