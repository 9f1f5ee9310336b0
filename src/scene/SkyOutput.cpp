#include "scene/SkyOutput.h"

#include <GL/gl.h>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/QuadBatch.h"
#include "gfx/TextureCache.h"
#include "gfx/TextureRef.h"
#include "os/OsGl.h"
#include "platform/Environment.h"
#include "scene/SkyShell.h"

namespace {

// The ground plane's texture runs from -40 to 41: 81 repeats.
constexpr float kGroundLowCoordinate = -40.0f;
constexpr float kGroundHighCoordinate = 41.0f;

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
        slot = TextureRef{};
    }
}

void SkyOutput::LoadLensFlares(bool load) {
    if (gEnvironment != nullptr && HasContext()) gEnvironment->LoadLensFlares(load);
}

std::uint32_t SkyOutput::CompileShell(const SkyShell& shell, std::int32_t kind, float p, const TextureRef& texture,
                                      bool alphaStates, float cx, float cy) {
    if (!HasContext()) return 0;
    const GLuint list = glGenLists(1);
    if (list == 0) return 0;
    glNewList(list, GL_COMPILE);
    PushShellTransform(cx, cy);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    if (alphaStates) BeginAlphaMode(texture.alphaMode);
    ImmediateShellSink sink;
    BuildShellGeometry(sink, shell, kind, p);
    if (alphaStates) EndAlphaMode(texture.alphaMode);
    PopShellTransform();
    glEndList();
    return list;
}

void SkyOutput::CallList(std::uint32_t list) { glCallList(list); }

void SkyOutput::DeleteList(std::uint32_t list) {
    if (list != 0 && HasContext()) glDeleteLists(list, 1);
}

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
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDepthMask(GL_TRUE);
    SetCullMode(1);
}

void SkyOutput::ApplyCamera(Camera& camera, bool force) { camera.ApplyProjection(force); }

Camera* SkyOutput::CurrentCamera() const { return gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr; }

void SkyOutput::SetColour(float r, float g, float b) { glColor4f(r, g, b, 1.0f); }

void SkyOutput::PushTextureMatrix() {
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void SkyOutput::SetTextureOffset(float u, float v) {
    glMatrixMode(GL_TEXTURE);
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
    const BatchVertex a{Vector3(-half, half, z), kGroundLowCoordinate, kGroundHighCoordinate};
    const BatchVertex b{Vector3(-half, -half, z), kGroundLowCoordinate, kGroundLowCoordinate};
    const BatchVertex c{Vector3(half, -half, z), kGroundHighCoordinate, kGroundLowCoordinate};
    const BatchVertex d{Vector3(half, half, z), kGroundHighCoordinate, kGroundHighCoordinate};
    DrawBatchQuad(a, b, c, d);
    EndQuadBatch();
    glDepthMask(GL_TRUE);
}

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

void SkyOutput::SetSunLight(const Vector3& direction, float colour, float ambient) {
    if (gEnvironment == nullptr) return;
    // The position is taken under the modelview in force: the current
    // camera's view is loaded first, whatever was drawn since it was made
    // current (a view that is current already is not loaded again).
    Camera* camera = gEnvironment->CurrentCamera();
    if (camera != nullptr && HasContext()) camera->ApplyProjection(true);
    LightSet& lights = gEnvironment->Lights();
    lights.SetAmbient(ambient, ambient, ambient);
    lights.SetColour(0, colour, colour, colour);
    lights.SetAttenuation(0, 0.0f, 0.0f);
    lights.SetPosition(0, direction.x, direction.y, direction.z, true);
    lights.ApplyPosition(0);
    lights.Enable(true, 1);
}

SkyOutput& GlSkyOutput() {
    static SkyOutput output;
    return output;
}
