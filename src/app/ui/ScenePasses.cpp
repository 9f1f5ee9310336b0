// A view's scene passes around the sun-shadow renderer.
#include "app/ui/ScenePasses.h"

#include "app/ui/SceneLayers.h"
#include "app/ui/Widget.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "platform/Environment.h"

namespace {

class EnvironmentShadowSteps final : public ShadowPassSteps {
public:
    explicit EnvironmentShadowSteps(ShadowRenderer& renderer) : renderer_(renderer) {}
    ShadowRenderer::Target RenderTarget() const override { return renderer_.RenderTarget(); }
    void BeginFrame() override { renderer_.BeginFrame(); }
    void EndDepthPass() override { renderer_.EndDepthPass(); }
    void BeginShadowedPass() override { renderer_.BeginShadowedPass(); }
    void EndShadowedPass() override { renderer_.EndShadowedPass(); }
    void EndFrame() override { renderer_.EndFrame(); }

private:
    ShadowRenderer& renderer_;
};

// Without an Environment there is no renderer to ask: no shadows.
class NoShadowSteps final : public ShadowPassSteps {
public:
    ShadowRenderer::Target RenderTarget() const override { return ShadowRenderer::Target::kNone; }
    void BeginFrame() override {}
    void EndDepthPass() override {}
    void BeginShadowedPass() override {}
    void EndShadowedPass() override {}
    void EndFrame() override {}
};

}  // namespace

std::int32_t SceneShadowMode(bool shadowsWanted, ShadowRenderer::Target target) {
    if (!shadowsWanted) return 0;
    switch (target) {
        case ShadowRenderer::Target::kFramebuffer:
        case ShadowRenderer::Target::kPbuffer:
            return 2;
        case ShadowRenderer::Target::kCopy:
            return 1;
        case ShadowRenderer::Target::kNone:
            break;
    }
    return 0;
}

void DrawScenePasses(Widget& view, bool shadowsWanted, Camera& camera, SceneSky* sky, SceneTerrain* terrain) {
    if (gEnvironment == nullptr) {
        NoShadowSteps none;
        DrawScenePasses(view, false, camera, sky, terrain, none);
        return;
    }
    EnvironmentShadowSteps steps(gEnvironment->Shadows());
    DrawScenePasses(view, shadowsWanted, camera, sky, terrain, steps);
}

void DrawScenePasses(Widget& view, bool shadowsWanted, Camera& camera, SceneSky* sky, SceneTerrain* terrain,
                     ShadowPassSteps& shadows) {
    const std::int32_t mode = SceneShadowMode(shadowsWanted, shadows.RenderTarget());
    // An orthographic view (a map seen from above) shows no sky.
    if (!camera.IsPerspective()) sky = nullptr;

    if (sky != nullptr && mode != 1) {
        sky->Draw(camera);  // applies the camera at its end
    } else {
        camera.ApplyProjection(false);
    }
    if (sky != nullptr) sky->DrawGroundPlane(camera);

    if (mode == 0) {
        view.PrepareScene();
        view.DrawScene(2);
        if (terrain != nullptr) {
            terrain->Draw();
            terrain->DrawOverlay(sky);
        }
        view.DrawScene(0);
    } else {
        shadows.BeginFrame();
        view.DrawScene(1);
        shadows.EndDepthPass();
        // The copy target drew the depth pass into the back buffer: the sky
        // goes over it now.
        if (mode == 1 && sky != nullptr) sky->Draw(camera);
        view.PrepareScene();
        shadows.BeginShadowedPass();
        view.DrawScene(2);
        shadows.EndShadowedPass();
        if (terrain != nullptr) terrain->Draw();
        shadows.EndFrame();
        if (terrain != nullptr) terrain->DrawOverlay(sky);
        view.DrawScene(0);
    }
    DisableFog();
}
