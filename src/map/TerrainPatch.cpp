/*
 * Sets up one terrain patch and decides each frame how finely it is drawn. The errors measured
 * from the height grid are set against an allowance that grows with distance, and Cull takes the
 * first level that fits. Cull measures distance to the box, so UpdateBounds has to come before it.
 * The overview and midRange flags carry over between frames, so the result depends on the previous
 * frame as well as the camera.
 */
#include "map/TerrainPatch.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "gfx/Camera.h"
#include "map/Terrain.h"
#include "app/TerrainDetail.h"

namespace {

constexpr std::int32_t kSide = Terrain::kCellsPerBlock;
constexpr std::int32_t kVerticesPerSide = kSide + 1;

// Squared distance and view measure thresholds of the detail choice.
constexpr float kNearSquared = 160000.0f;  // 400 m
constexpr float kOverviewView = 18000.0f;
constexpr float kOverviewClearShare = 0.83f;
constexpr float kDecalErrorScale = 1.4f;
constexpr float kMidRangeClear = 500.0f;
constexpr float kMidRangeSet = 600.0f;

}  // namespace

TerrainPatch::TerrainPatch(Terrain& owner, std::int32_t blockCol, std::int32_t blockRow)
    : TerrainBlock(owner, blockCol, blockRow) {
    // The base constructor has set terrain, x0 and y0, which this reads. When put off, the errors
    // stay 0 until ComputeErrors is called.
    if (!owner.patchErrorsLater) ComputeErrors();
    level = 2;
    const std::size_t index = static_cast<std::size_t>(col) + static_cast<std::size_t>(row) * owner.blocksX;
    if (index < owner.patches.size()) owner.patches[index] = this;
}

void TerrainPatch::UpdateBounds() {
    const Terrain& t = *terrain;
    Vector3 points[kVerticesPerSide * kVerticesPerSide];
    int n = 0;
    for (std::int32_t j = 0; j <= kSide; ++j) {
        for (std::int32_t k = 0; k <= kSide; ++k) {
            const std::int32_t x = x0 + k;
            const std::int32_t y = y0 + j;
            points[n++] = Vector3(static_cast<float>(x) * t.cell, static_cast<float>(y) * t.cell, t.grid.At(x, y));
        }
    }
    sphere.EnclosePoints(points, n, false);
    box.EnclosePoints(points, n);
}

void TerrainPatch::ComputeErrors() {
    const HeightGrid& g = terrain->grid;
    const std::int32_t lastK = col == terrain->blocksX - 1 ? kSide - 1 : kSide;
    const std::int32_t lastJ = row == terrain->blocksY - 1 ? kSide - 1 : kSide;
    for (std::int32_t lvl = 3; lvl >= 0; --lvl) {
        const std::int32_t s = 1 << (4 - lvl);  // 2, 4, 8, 16
        float largest = 0.0f;
        for (std::int32_t j = 0; j <= lastJ; ++j) {
            for (std::int32_t k = 0; k <= lastK; ++k) {
                const std::int32_t km = k % s;
                const std::int32_t jm = j % s;
                if (km == 0 && jm == 0) continue;
                // The corner of the coarse cell holding the sample: with s = 4, k = 6 gives km = 2
                // and c = x0 + 4. At k = 16 the cell belongs to the next block.
                const std::int32_t c = x0 + k - km;
                const std::int32_t b = y0 + j - jm;
                const float tx = static_cast<float>(km) / static_cast<float>(s);
                const float ty = static_cast<float>(jm) / static_cast<float>(s);
                const float h00 = g.At(c, b);
                const float h11 = g.At(c + s, b + s);
                float plane;
                // The cell is split along the diagonal from h00 to h11; on it both formulas agree.
                if (km < jm) {
                    const float h01 = g.At(c, b + s);
                    plane = h00 + (h01 - h00) * ty + (h11 - h01) * tx;
                } else {
                    const float h10 = g.At(c + s, b);
                    plane = h00 + (h10 - h00) * tx + (h11 - h10) * ty;
                }
                largest = std::max(largest, std::fabs(g.At(x0 + k, y0 + j) - plane));
            }
        }
        errors[lvl] = largest * largest;
    }
}

TerrainPatch::~TerrainPatch() {
    DeleteBlendTextures();
}

void TerrainPatch::DeleteBlendTextures() {
    if (!blendTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(blendTextures.size()), blendTextures.data());
    }
    // Clearing the names keeps a second call from deleting them again.
    blendTextures.clear();
}

void TerrainPatch::Cull(const TerrainView& view) {
    Terrain& t = *terrain;
    const Camera& camera = view.camera;
    visible = 1;
    const Vector3& e = camera.eye;
    // Zero while the eye is within the box's span; an eye at 50 before a box from 80 to 120 gives
    // -30.
    const float dx = e.x - std::clamp(e.x, box.xmin, box.xmax);
    const float dy = e.y - std::clamp(e.y, box.ymin, box.ymax);
    const float dz = e.z - std::clamp(e.z, box.zmin, box.zmax);
    const float dist2 = std::max(1.0f, dx * dx + dy * dy + dz * dz);
    beyondShadowRange = view.shadowRangeSquared < dist2 ? 1 : 0;
    near = dist2 <= kNearSquared ? 1 : 0;

    const float viewMeasure = dist2 * camera.tanSquared;
    float err = viewMeasure * t.lodFactor;
    const float factor = gTerrainDetailFactor;
    // With factor 1 and a view measure under the limit, err 1.1 sets overview, 0.8 clears it and
    // 0.9 leaves it as it was, which stops flicker at the threshold.
    if (viewMeasure > kOverviewView) {
        overview = 1;
    } else if (overview != 0) {
        if (err < kOverviewClearShare * factor) overview = 0;
    } else if (err > factor) {
        overview = 1;
    }
    // Scaled only after the overview choice, so decals affect the level alone.
    if (decalLevel != 0) err *= kDecalErrorScale;

    // With errors 9, 4, 1, 0.25 and err 2 the walk from 0 stops at level 2. The finest level has
    // no errors entry, so the bound is tested before the read.
    std::uint32_t chosen = std::min<std::uint32_t>(markedLevel, kFinestLevel);
    while (chosen < static_cast<std::uint32_t>(kFinestLevel) && errors[chosen] > err) ++chosen;
    level = static_cast<std::int32_t>(chosen);

    singleQuad = (overview != 0 && level == 0) ? 1 : 0;
    if (singleQuad != 0) return;
    // Placed between the two returns: overview patches above level 0 still join the set, single
    // quads do not.
    if (decalLevel != 0) t.decalLevelSet.insert(this);
    if (overview != 0) return;

    // Between the two thresholds the flag keeps its value, as overview does above.
    if (midRange != 0) {
        if (viewMeasure < kMidRangeClear * factor) midRange = 0;
    } else if (viewMeasure > kMidRangeSet * factor) {
        midRange = 1;
    }
    const std::size_t onePass = t.textureUnits >= 4 ? 2 : 1;
    if (midRange != 0 && layers.size() > onePass) overview = 1;
}
