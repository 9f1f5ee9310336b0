// The terrain's ground-cover pass: the near patches drawn this frame are
// walked in squares of 4 m, the squares within reach and in view are handed
// to the cover hook (the battle map's), and what it gathered is drawn
// alpha-tested through the quad batch, batch by batch.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "app/ui/SceneLayers.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "gfx/QuadBatch.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/Environment.h"

namespace {

// Four squares of 4 m span the 16 samples of a patch side, and eight spots of 0.5 m span one
// square, so these values have to change together.
constexpr std::int32_t kSquaresPerSide = 4;
constexpr float kSquareSide = 4.0f;
constexpr float kHalfSquare = 2.0f;
// 2 times the square root of 2: from a square's centre to its corner.
constexpr float kHalfDiagonal = 2.828427f;
constexpr float kSpotStep = 0.5f;
constexpr std::int32_t kSpotsPerSide = 8;
// About 402.83 m: the near patches' 400 m and half a square's diagonal.
constexpr float kReachSquared = 162270.75f;
constexpr float kColumnDepth = 99999.0f;
constexpr float kCoverAlphaTest = 0.7f;
constexpr int kFoldLit = 0;

}  // namespace

// The base terrain adds no quads, so the pass then clears near on each patch it walks.
void Terrain::DrawGroundCover(const GroundCoverSquare& /*square*/, GroundCoverCollection& /*collection*/) {}

void Terrain::DrawOverlay(SceneSky* sky) { DrawGroundCoverPass(sky); }

// Runs from 0.5 while the sine is zero or negative up to 1 at its peak; a sine of 0.5 gives 0.75.
// Without a sky the light stays at full strength.
float Terrain::GroundCoverLightFactor(const SceneSky* sky) {
    if (sky == nullptr) return 1.0f;
    return 0.5f + 0.5f * std::max(std::sin(sky->LightAngle()), 0.0f);
}

void Terrain::DrawGroundCoverPass(SceneSky* sky) {
    Camera* camera = gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr;
    if (camera == nullptr) return;
    BeginQuadBatch();
    SetBatchNoNormals(true);
    const int cullMode = CurrentCullMode();
    SetCullMode(0);
    LightSet& lights = gEnvironment->Lights();
    // The fold lasts until ReapplyAll after the loop, so an early return in between would leave
    // the lights folded.
    lights.FoldIntoAmbient(kFoldLit, GroundCoverLightFactor(sky));

    const Vector3& eye = camera->eye;
    for (auto it = patches.rbegin(); it != patches.rend(); ++it) {
        TerrainPatch* patch = *it;
        if (patch == nullptr || patch->drawn == 0 || patch->near == 0) continue;
        // One collection serves all patches; without emptying it the previous patch's quads would
        // be drawn again.
        groundCoverQuads.Clear();
        for (std::int32_t a = 0; a < kSquaresPerSide; ++a) {
            for (std::int32_t b = 0; b < kSquaresPerSide; ++b) {
                // The centre of the square: with x0 = 32 and a = 1 it is 38, for a square from 36
                // to 40.
                const float x = static_cast<float>(patch->x0) + kHalfSquare + kSquareSide * static_cast<float>(a);
                const float y = static_cast<float>(patch->y0) + kHalfSquare + kSquareSide * static_cast<float>(b);
                const float h = Sample(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
                const float dx = eye.x - x;
                const float dy = eye.y - y;
                const float dz = eye.z - h;
                const float d2 = dx * dx + dy * dy + dz * dz;
                // Written as a negation so that a NaN distance is skipped too.
                if (!(d2 <= kReachSquared)) continue;
                // The column is tall enough that the ground's height does not decide whether a
                // square is in view.
                const AxisBox column(x - kHalfSquare, x + kHalfSquare, y - kHalfSquare, y + kHalfSquare, -kColumnDepth,
                                     kColumnDepth);
                if (!camera->frustumSphere.IntersectsAxisBox(column) || BoxBehindAPlane(column, *camera)) continue;
                GroundCoverSquare square;
                square.x0 = x - kHalfSquare;
                square.y0 = y - kHalfSquare;
                square.step = kSpotStep;
                square.count = kSpotsPerSide;
                // Spot indices count half metres over the whole map: a square at 36 starts at 72
                // and the next at 80, so numbering runs on across squares.
                square.i0 = static_cast<std::int32_t>(2.0f * square.x0);
                square.j0 = static_cast<std::int32_t>(2.0f * square.y0);
                square.eye = eye;
                // A lower estimate, taken from the centre; it goes negative when the eye is within
                // about 2.83 m of it.
                square.distance = std::sqrt(d2) - kHalfDiagonal;
                square.coverTable = GroundCoverTable().data();
                DrawGroundCover(square, groundCoverQuads);
            }
        }
        // A patch without cover is passed over until the next culling.
        patch->near = groundCoverQuads.Empty() ? 0 : 1;
        if (groundCoverQuads.Empty()) continue;
        glAlphaFunc(GL_GREATER, kCoverAlphaTest);
        glEnable(GL_ALPHA_TEST);
        for (const auto& [slot, batch] : groundCoverQuads.Batches()) {
            SetBatchMaterial(batch.texture, 1.0f, true);
            for (const GroundCoverQuad& q : batch.quads) DrawBatchQuad(q.corners[0], q.corners[1], q.corners[2], q.corners[3]);
        }
        // Only the threshold is reset per patch; the alpha test itself stays on until the pass
        // ends.
        glAlphaFunc(GL_GREATER, 0.0f);
    }

    lights.ReapplyAll();
    SetCullMode(cullMode);
    EndQuadBatch();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    ApplyDefaultMaterial();
}
