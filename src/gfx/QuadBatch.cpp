#include "gfx/QuadBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <limits>

#include "gfx/GlCapabilities.h"
#include "gfx/AffineMatrix.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/ShadowRenderer.h"
#include "gfx/TextureRef.h"
#include "platform/Environment.h"

Material gBatchMaterial;

namespace {

constexpr float kCullCosine = 0.6428f;  // cos 50 degrees

struct BatchState {
    AffineMatrix start;
    float positions[4][3] = {};
    float coordinates[4][2] = {};
    float alpha = 1.0f;
    bool materialPending = true;
    int alphaMode = 0;
    bool flipWinding = false;
    bool noNormals = false;
    bool alphaTestForced = false;
};

BatchState gBatch;

// The alpha mode the applied material switched on goes off again.
void UndoAppliedMaterial() {
    if (gBatch.materialPending) return;
    if (!MaterialLightingOn()) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    EndAlphaMode(gBatch.alphaMode);
}

void DrawFace(GLenum primitive, const BatchVertex* const* corners, int count) {
    const Vector3& p = corners[0]->position;
    const Vector3& q = corners[1]->position;
    const Vector3& r = corners[2]->position;
    const bool useNormals = !gBatch.noNormals;
    Vector3 normal;
    if (useNormals) {
        // The normal of the submitted order; lighting takes the opposite
        // one under flip, culling never does.
        Vector3 submitted = (p - q).Cross(q - r);
        submitted.Normalize();
        normal = gBatch.flipWinding ? -submitted : submitted;
        const int cullMode = CurrentCullMode();
        const Camera* camera = gEnvironment != nullptr ? gEnvironment->AppliedCamera() : nullptr;
        if (cullMode != 0 && camera != nullptr) {
            const Vector3 view = camera->direction.Normalized();
            if (BatchFaceCulled(cullMode, view.Dot(submitted))) return;
        }
    }

    ShadowRenderer* shadows = gEnvironment != nullptr ? &gEnvironment->Shadows() : nullptr;
    ShadowRenderer::ReceiverDraws draws;
    if (shadows != nullptr) {
        // Measured from the last-applied camera's eye to the first corner.
        const Camera* camera = gEnvironment->AppliedCamera();
        draws = shadows->PlanReceiverDraws(camera != nullptr ? (p - camera->eye).LengthSquared()
                                                             : std::numeric_limits<float>::infinity());
    }

    if (gBatch.materialPending) {
        gBatchMaterial.alpha = gBatch.alpha;
        const int mode = gBatchMaterial.Apply(1.0f);
        BeginAlphaMode(mode);
        gBatch.alphaMode = mode;
        gBatch.materialPending = false;
    }
    if (useNormals) glNormal3f(normal.x, normal.y, normal.z);
    for (int i = 0; i < count; ++i) {
        gBatch.positions[i][0] = corners[i]->position.x;
        gBatch.positions[i][1] = corners[i]->position.y;
        gBatch.positions[i][2] = corners[i]->position.z;
        gBatch.coordinates[i][0] = corners[i]->u;
        gBatch.coordinates[i][1] = corners[i]->v;
    }

    if (draws.base) glDrawArrays(primitive, 0, count);
    if (draws.shadowed) {
        const bool alphaTestWasOn = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
        shadows->BeginReceiverShadowedDraw();
        glDrawArrays(primitive, 0, count);
        shadows->EndReceiverShadowedDraw();
        if (alphaTestWasOn) {
            glEnable(GL_ALPHA_TEST);
        } else {
            glDisable(GL_ALPHA_TEST);
        }
    }
}

}  // namespace

bool BatchFaceCulled(int cullMode, float d) {
    if (cullMode == 1) return d > kCullCosine;
    if (cullMode == 2) return d < -kCullCosine;
    return false;
}

void BeginQuadBatch() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glVertexPointer(3, GL_FLOAT, 0, gBatch.positions);
    glTexCoordPointer(2, GL_FLOAT, 0, gBatch.coordinates);
    gBatch.noNormals = !MaterialLightingOn();
    if (!gBatch.noNormals) glDisableClientState(GL_NORMAL_ARRAY);
    gBatch.start.FromGlModelview();
    gBatch.alpha = 1.0f;
    gBatchMaterial = gDefaultMaterial;
    gBatchMaterial.specular[0] = gBatchMaterial.specular[1] = gBatchMaterial.specular[2] = 0.0f;
    gBatch.materialPending = true;
    gBatch.alphaMode = 0;
    gBatch.flipWinding = false;
    gBatch.alphaTestForced = false;
}

void SetBatchMaterial(const TextureRef& texture, float alpha, bool forceBlend) {
    gBatch.materialPending = false;
    gBatch.alpha = alpha;
    gBatchMaterial.alpha = alpha;
    const int applied = gBatchMaterial.Apply(1.0f);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    const int mode = forceBlend ? 2 : std::max(applied, static_cast<int>(texture.alphaMode));
    BeginAlphaMode(mode);
    gBatch.alphaMode = mode;
}

void SetBatchAlpha(float alpha) {
    if (alpha == gBatch.alpha) return;
    UndoAppliedMaterial();
    gBatch.alpha = alpha;
    gBatch.materialPending = true;
}

void SetBatchTexture(const TextureRef& texture, bool alphaTest) {
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    if (alphaTest && texture.alphaMode == 1) {
        glEnable(GL_ALPHA_TEST);
        gBatch.alphaTestForced = true;
    }
}

void SetBatchTransform(const AffineMatrix& matrix) {
    gBatch.start.LoadGl();
    matrix.MultiplyGl();
}

void SetBatchFlipWinding(bool flip) { gBatch.flipWinding = flip; }

void SetBatchNoNormals(bool noNormals) { gBatch.noNormals = noNormals; }

void DrawBatchQuad(const BatchVertex& p, const BatchVertex& q, const BatchVertex& r, const BatchVertex& s) {
    const BatchVertex* corners[4] = {&p, &q, &r, &s};
    DrawFace(GL_QUADS, corners, 4);
}

void DrawBatchTriangle(const BatchVertex& p, const BatchVertex& q, const BatchVertex& r) {
    const BatchVertex* corners[3] = {&p, &q, &r};
    DrawFace(GL_TRIANGLES, corners, 3);
}

void EndQuadBatch() {
    UndoAppliedMaterial();
    if (gBatch.alphaTestForced) glDisable(GL_ALPHA_TEST);
    gBatch.alphaTestForced = false;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (MaterialLightingOn()) glEnableClientState(GL_NORMAL_ARRAY);
}
