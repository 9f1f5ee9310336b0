#include "map/TerrainPatch.h"

#include <algorithm>
#include <cmath>

#include "map/Terrain.h"

namespace {

constexpr std::int32_t kSide = Terrain::kCellsPerBlock;
constexpr std::int32_t kVerticesPerSide = kSide + 1;

}  // namespace

TerrainPatch::TerrainPatch(Terrain& owner, std::int32_t blockCol, std::int32_t blockRow)
    : TerrainBlock(owner, blockCol, blockRow) {
    ComputeErrors();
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
                const std::int32_t c = x0 + k - km;
                const std::int32_t b = y0 + j - jm;
                const float tx = static_cast<float>(km) / static_cast<float>(s);
                const float ty = static_cast<float>(jm) / static_cast<float>(s);
                const float h00 = g.At(c, b);
                const float h11 = g.At(c + s, b + s);
                float plane;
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
