#pragma once
// The passes in which a 3D view draws its scene around the sun-shadow
// renderer. The view's own world drawing is its Widget::DrawScene, called
// with the pass: 1 the shadow depth pass (the casters, seen from the sun),
// 2 the main, shadow-receiving pass, 0 the final pass (what neither casts
// nor takes shadows). Widget::PrepareScene runs before the receiving pass.
//
// The shadow mode comes from the renderer's target: 0 no shadows (not
// wanted, or no target), 2 a framebuffer object or pbuffer (the depth pass
// leaves the back buffer alone, so the sky can be drawn first), 1 a copy
// from the back buffer (the depth pass overwrites it, so the sky is drawn
// after it).
#include <cstdint>

#include "gfx/ShadowRenderer.h"

class Camera;
class SceneSky;
class SceneTerrain;
class Widget;

// The renderer's frame steps as the passes call them. The Environment's
// renderer stands behind the plain DrawScenePasses; tests give their own.
class ShadowPassSteps {
public:
    virtual ShadowRenderer::Target RenderTarget() const = 0;
    virtual void BeginFrame() = 0;
    virtual void EndDepthPass() = 0;
    virtual void BeginShadowedPass() = 0;
    virtual void EndShadowedPass() = 0;
    virtual void EndFrame() = 0;

protected:
    ~ShadowPassSteps() = default;
};

// 0, 1 or 2 as above.
std::int32_t SceneShadowMode(bool shadowsWanted, ShadowRenderer::Target target);

// Draws the view's scene with the camera: the sky (only for a perspective
// camera) and its ground plane, the view's passes, the terrain and its
// overlay, in the order the shadow mode needs; fog is off afterwards. sky
// and terrain may be null.
void DrawScenePasses(Widget& view, bool shadowsWanted, Camera& camera, SceneSky* sky, SceneTerrain* terrain);
void DrawScenePasses(Widget& view, bool shadowsWanted, Camera& camera, SceneSky* sky, SceneTerrain* terrain,
                     ShadowPassSteps& shadows);
