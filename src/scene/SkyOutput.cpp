/*
 * Turns the sky's requests into fixed-function GL calls and into calls on the Environment's
 * texture cache, lights and lens flares. The compile functions record geometry into display lists;
 * the caller keeps the returned name, replays it with CallList and gives it back to DeleteList.
 * State around drawing comes in Begin and End pairs: the matrix pairs use GL's stacks, but the sky
 * and depth-only pairs end by setting fixed values, not the ones they found. Loading and compiling
 * do nothing without a GL context, while the plain drawing calls assume that one is current.
 */
#include "scene/SkyOutput.h"

#include <GL/gl.h>

#include "gfx/AffineMatrix.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/QuadBatch.h"
#include "gfx/TextureCache.h"
#include "gfx/TextureRef.h"
#include "model/Sprite.h"
#include "os/OsGl.h"
#include "platform/Environment.h"
#include "scene/SkyShell.h"

namespace {

// The ground plane's texture runs from -40 to 41: 81 repeats.
constexpr float kGroundLowCoordinate = -40.0f;
constexpr float kGroundHighCoordinate = 41.0f;

// Passes the shell builder's callbacks straight to immediate mode. Used between glNewList and
// glEndList, the calls are recorded in the list instead of drawn.
class ImmediateShellSink final : public ShellVertexSink {
public:
    void BeginFan() override { glBegin(GL_TRIANGLE_FAN); }
    void BeginStrip() override { glBegin(GL_QUAD_STRIP); }
    void TexCoord(float s, float t) override { glTexCoord2f(s, t); }
    void Vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
    void End() override { glEnd(); }
};

bool HasContext() { return OsGlCurrentContext() != nullptr; }

}  // namespace

// The old texture is let go first, even when there is then no Environment or context to load the
// new one with.
void SkyOutput::LoadTexture(TextureRef& slot, const std::string& name, int mipMode, int wrapS, int wrapT) {
    ReleaseTexture(slot);
    if (gEnvironment == nullptr || !HasContext()) return;
    slot.texture = gEnvironment->Textures().Texture(name, mipMode, wrapS, wrapT, 0.0f, &slot.alphaMode, &slot.width,
                                                    &slot.height);
}

void SkyOutput::ReleaseTexture(TextureRef& slot) {
    if (gEnvironment != nullptr) {
        slot.Release(gEnvironment->Textures());
    } else {
        // With no cache to hand the reference back to, the slot is simply emptied.
        slot = TextureRef{};
    }
}

void SkyOutput::LoadLensFlares(bool load) {
    if (gEnvironment != nullptr && HasContext()) gEnvironment->LoadLensFlares(load);
}

// The list stores the texture's name as it is now, along with its alpha mode and the centre. If
// the slot is loaded again or the shell changes, the list has to be compiled again.
std::uint32_t SkyOutput::CompileShell(const SkyShell& shell, std::int32_t kind, float p, const TextureRef& texture,
                                      bool alphaStates, float cx, float cy) {
    if (!HasContext()) return 0;
    const GLuint list = glGenLists(1);
    // glGenLists returns 0 on failure, which is also the value callers and DeleteList read as "no
    // list".
    if (list == 0) return 0;
    glNewList(list, GL_COMPILE);
    PushShellTransform(cx, cy);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    if (alphaStates) BeginAlphaMode(texture.alphaMode);
    ImmediateShellSink sink;
    BuildShellGeometry(sink, shell, kind, p);
    // Recorded inside the list with the same mode as the begin, so that a replay closes the alpha
    // state it opened.
    if (alphaStates) EndAlphaMode(texture.alphaMode);
    PopShellTransform();
    glEndList();
    return list;
}

void SkyOutput::CallList(std::uint32_t list) { glCallList(list); }

void SkyOutput::DeleteList(std::uint32_t list) {
    if (list != 0 && HasContext()) glDeleteLists(list, 1);
}

// Must be paired with EndSkyDraw, since the lights stay suspended until then.
void SkyOutput::BeginSkyDraw() {
    if (gEnvironment != nullptr) gEnvironment->Lights().Suspend();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    SetCullMode(0);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (depthWrites == GL_TRUE) glDepthMask(GL_FALSE);
}

void SkyOutput::EndSkyDraw() {
    if (gEnvironment != nullptr) gEnvironment->Lights().Resume();
    // The sky's tints stay in GL's current colour; white keeps them off what is drawn next.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Set without looking at the earlier mask: depth writes are on after the pair, whatever they
    // were before it.
    glDepthMask(GL_TRUE);
    SetCullMode(1);
}

void SkyOutput::ApplyCamera(Camera& camera, bool force) { camera.ApplyProjection(force); }

Camera* SkyOutput::CurrentCamera() const { return gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr; }

void SkyOutput::SetColour(float r, float g, float b) { glColor4f(r, g, b, 1.0f); }

// Like the other texture matrix functions, it leaves the modelview as the matrix mode, so that
// later matrix calls do not land on the texture matrix by mistake.
void SkyOutput::PushTextureMatrix() {
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void SkyOutput::SetTextureOffset(float u, float v) {
    glMatrixMode(GL_TEXTURE);
    // Starting from the identity makes offsets replace one another: 0.25 followed by 0.1 leaves
    // 0.1, not 0.35.
    glLoadIdentity();
    glTranslatef(u, v, 0.0f);
    glMatrixMode(GL_MODELVIEW);
}

void SkyOutput::PopTextureMatrix() {
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void SkyOutput::DrawGroundQuad(const TextureRef& texture, float z, float half) {
    SetCullMode(1);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (depthWrites == GL_TRUE) glDepthMask(GL_FALSE);
    BeginQuadBatch();
    SetBatchTexture(texture, true);
    // The corners run counterclockwise seen from above, which is the front face under GL's default
    // winding. The 81 repeats stretch with the quad: a half of 8100 makes one repeat 200 units
    // wide.
    const BatchVertex a{Vector3(-half, half, z), kGroundLowCoordinate, kGroundHighCoordinate};
    const BatchVertex b{Vector3(-half, -half, z), kGroundLowCoordinate, kGroundLowCoordinate};
    const BatchVertex c{Vector3(half, -half, z), kGroundHighCoordinate, kGroundLowCoordinate};
    const BatchVertex d{Vector3(half, half, z), kGroundHighCoordinate, kGroundHighCoordinate};
    DrawBatchQuad(a, b, c, d);
    // The batch is ended before depth writes return, so that the plane leaves no depth behind for
    // later drawing to fail against.
    EndQuadBatch();
    glDepthMask(GL_TRUE);
}

// The depth mask is not touched here. Depth is written only if depth writes are already on, and
// BeginSkyDraw turns them off.
void SkyOutput::BeginDepthOnly() {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    SetCullMode(0);
}

void SkyOutput::EndDepthOnly() {
    SetCullMode(1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void SkyOutput::LoadSpriteTexture(Sprite& sprite, const std::string& name) {
    if (HasContext()) sprite.SetTexture(name, kTextureGeneratedMipmaps, false);
}

void SkyOutput::DrawMoon(Sprite& moon, float opacity, bool additive) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    moon.Draw(opacity);
    // Normal blending is put back so that the additive mode does not reach later blended drawing.
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// What a list records also outlives its replay: point size, colour and, for the planets, the blend
// state stay as the list left them.
std::uint32_t SkyOutput::CompilePoints(const SkyPointList& list) {
    if (!HasContext()) return 0;
    const GLuint name = glGenLists(1);
    if (name == 0) return 0;
    glNewList(name, GL_COMPILE);
    switch (list.kind) {
        case SkyPointList::kPlanets:
            SetPointSmoothing(true);
            for (const SkyPoint& point : list.points) {
                glColor4f(point.colour[0], point.colour[1], point.colour[2], 1.0f);
                // glPointSize is not allowed between glBegin and glEnd, so points that differ in
                // size need a pair of their own.
                glPointSize(point.size);
                glBegin(GL_POINTS);
                glVertex3f(point.position.x, point.position.y, point.position.z);
                glEnd();
            }
            SetPointSmoothing(false);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            break;
        case SkyPointList::kFaint:
            glPointSize(1.0f);
            // One glBegin serves the whole faint list because only the colour changes, and that
            // may change between vertices.
            glBegin(GL_POINTS);
            for (const SkyPoint& point : list.points) {
                // glColor3f also sets alpha to 1, so an alpha set before the replay does not carry
                // over to these points.
                glColor3f(point.colour[0], point.colour[1], point.colour[2]);
                glVertex3f(point.position.x, point.position.y, point.position.z);
            }
            glEnd();
            break;
        case SkyPointList::kBright:
            for (const SkyPoint& point : list.points) {
                glPointSize(point.size);
                glBegin(GL_POINTS);
                // No colour is recorded, so the points take the colour that is current when the
                // list is called.
                glVertex3f(point.position.x, point.position.y, point.position.z);
                glEnd();
            }
            break;
    }
    glEndList();
    return name;
}

// Leaves a matrix pushed and texturing off until EndStars.
void SkyOutput::BeginStars(const Quaternion& q) {
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    AffineMatrix m;
    m.SetRotation(q);
    m.MultiplyGl();
}

void SkyOutput::EndStars() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // The lists leave the last point size in force.
    glPointSize(1.0f);
    glEnable(GL_TEXTURE_2D);
}

void SkyOutput::SetColourAlpha(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

void SkyOutput::SetPointSmoothing(bool on) {
    if (on) {
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_POINT_SMOOTH);
        // Off means blending disabled, not restored: blended drawing after this, or after a
        // replayed planet list, must enable it again.
        glDisable(GL_BLEND);
    }
}

void SkyOutput::SetFlareAnchor(const Vector3& point) {
    if (gEnvironment == nullptr) return;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float depth = 0.0f;
    // If the point cannot be projected, the Environment keeps the screen position it had.
    if (ProjectToScreen(true, point.x, point.y, point.z, x, y, depth)) gEnvironment->SetSunScreenPosition(x, y);
}

void SkyOutput::AddFlareSource(const Vector3& point) {
    if (gEnvironment != nullptr) gEnvironment->AddLensFlareSource(point.x, point.y, point.z);
}

bool SkyOutput::HasDepthClamp() const { return gHasDepthClamp; }

void SkyOutput::SetLightPosition(int light, const Vector3& position, bool directional) {
    if (gEnvironment == nullptr) return;
    // The position is taken under the modelview in force: the current
    // camera's view is loaded first, whatever was drawn since it was made
    // current (a view that is current already is not loaded again).
    Camera* camera = gEnvironment->CurrentCamera();
    if (camera != nullptr && HasContext()) camera->ApplyProjection(true);
    LightSet& lights = gEnvironment->Lights();
    lights.SetPosition(light, position.x, position.y, position.z, directional);
    // GL transforms a light position once, when it is given. After the camera moves, the position
    // has to be set again to stay fixed in the world.
    lights.ApplyPosition(light);
}

void SkyOutput::SetLightColour(int light, float r, float g, float b) {
    if (gEnvironment != nullptr) gEnvironment->Lights().SetColour(light, r, g, b);
}

void SkyOutput::SetLightAttenuation(int light, float linear, float quadratic) {
    if (gEnvironment != nullptr) gEnvironment->Lights().SetAttenuation(light, linear, quadratic);
}

void SkyOutput::SetAmbient(float r, float g, float b) {
    if (gEnvironment != nullptr) gEnvironment->Lights().SetAmbient(r, g, b);
}

void SkyOutput::EnableLights(int count) {
    if (gEnvironment != nullptr) gEnvironment->Lights().Enable(true, count);
}

// Created on the first call and kept until the program ends; callers share it and must not delete
// it.
SkyOutput& GlSkyOutput() {
    static SkyOutput output;
    return output;
}
