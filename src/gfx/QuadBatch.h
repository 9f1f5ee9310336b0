#pragma once
// Textured quads and triangles given vertex by vertex (terrain edges, ground
// planes, walls, decals), drawn through a four-vertex array. Each face gets
// its normal from its corners, back faces are dropped in software with the
// cached cull mode, the batch material (white, with the batch alpha) is
// applied lazily before the first face after a change, and in the shadowed
// pass a face is drawn a second time under the shadow map when the GL lacks
// the shadow-ambient extension.
//
// A batch runs from BeginQuadBatch to EndQuadBatch; batches do not nest.
#include "gfx/Material.h"
#include "platform/Vector3.h"

struct AffineMatrix;
struct TextureRef;

// One corner: position and texture coordinates.
struct BatchVertex {
    Vector3 position;
    float u = 0.0f;
    float v = 0.0f;
};

// White, no specular; its alpha is the batch alpha.
extern Material gBatchMaterial;

// Pushes the modelview and keeps it as the start matrix; points the vertex
// and coordinate arrays at the batch buffers. With lighting on the normal
// array is switched off and each face gets its own normal; with lighting off
// faces carry no normals. Alpha 1, the material pending.
void BeginQuadBatch();
// Applies the batch material with this alpha and binds the texture; the
// alpha mode (2 when forceBlend, else the larger of the material's and the
// texture's) is switched on until the batch ends or its alpha changes.
void SetBatchMaterial(const TextureRef& texture, float alpha, bool forceBlend);
// A new batch alpha: the alpha mode in force is switched off and the
// material applied again before the next face. Nothing for the same alpha.
void SetBatchAlpha(float alpha);
// Binds the texture; with alphaTest and an alpha-tested texture the alpha
// test is switched on until the batch ends.
void SetBatchTexture(const TextureRef& texture, bool alphaTest);
// The start matrix times the given one.
void SetBatchTransform(const AffineMatrix& matrix);
// Normals from the opposite edge order (lighting only: culling always
// follows the submitted order, as GL's does).
void SetBatchFlipWinding(bool flip);
// Faces without normals from now on.
void SetBatchNoNormals(bool noNormals);
// One quad p, q, r, s (counter-clockwise is the front) or one triangle.
void DrawBatchQuad(const BatchVertex& p, const BatchVertex& q, const BatchVertex& r, const BatchVertex& s);
void DrawBatchTriangle(const BatchVertex& p, const BatchVertex& q, const BatchVertex& r);
// Switches off what the batch switched on and pops the modelview.
void EndQuadBatch();

// The software culling rule: with d = the unit view direction . the face
// normal in submitted order, back-face culling (1) skips d > 0.6428 (about
// 50 degrees around facing straight away) and front-face culling (2) skips
// d < -0.6428; mode 0 skips nothing. Faces it keeps may still be culled by
// GL; it never drops a face GL would draw.
bool BatchFaceCulled(int cullMode, float d);
