#include "map/Terrain.h"

#include <cmath>

namespace {

// trunc toward zero as an index; values beyond any grid (and NaN) give an
// index far outside it, never an undefined conversion.
std::int32_t TruncIndex(float f) {
    constexpr float kFar = 1.0e9f;
    if (!(f > -kFar)) return -static_cast<std::int32_t>(kFar);
    if (f > kFar) return static_cast<std::int32_t>(kFar);
    return static_cast<std::int32_t>(f);
}

}  // namespace

Terrain::Terrain(std::int32_t blocksAcross, std::int32_t blocksUp, std::int32_t border, float cellSize,
                 const HeightGrid* initial) {
    if (!(cellSize >= kSmallestCell)) cellSize = kSmallestCell;
    cell = cellSize;
    blocksX = blocksAcross <= 0 ? 1 : blocksAcross;
    blocksY = blocksUp <= 0 ? 1 : blocksUp;
    borderBlocks = border < 0 ? 0 : border;
    grid.Init();
    SetSizes();
    if (initial != nullptr && initial->width == samplesX && initial->height == samplesY) {
        grid.CopyFrom(*initial);
    } else {
        grid.Allocate(samplesX, samplesY, true);
    }
    invCell = 1.0f / cell;
    blockSize = static_cast<float>(kCellsPerBlock) * cell;
}

Terrain::~Terrain() = default;

void Terrain::SetSizes() {
    width = static_cast<float>(kCellsPerBlock * blocksX) * cell;
    height = static_cast<float>(kCellsPerBlock * blocksY) * cell;
    samplesX = kCellsPerBlock * blocksX + 1;
    samplesY = kCellsPerBlock * blocksY + 1;
    sampleCount = samplesX * samplesY;
}

float Terrain::Sample(std::int32_t i, std::int32_t j) const {
    if (borderBlocks == 0) {
        if (i < 0) i = 0;
        if (i > samplesX - 1) i = samplesX - 1;
        if (j < 0) j = 0;
        if (j > samplesY - 1) j = samplesY - 1;
    }
    return grid.At(i, j);
}

float Terrain::HeightAt(float x, float y) const {
    const float fx = x * invCell;
    const float fy = y * invCell;
    const std::int32_t ix = TruncIndex(fx);
    const std::int32_t iy = TruncIndex(fy);
    const float tx = fx - static_cast<float>(ix);
    const float ty = fy - static_cast<float>(iy);
    const float h00 = Sample(ix, iy);
    const float h10 = Sample(ix + 1, iy);
    const float h01 = Sample(ix, iy + 1);
    const float h11 = Sample(ix + 1, iy + 1);
    if (ty <= tx) return h00 + (h10 - h00) * tx + (h11 - h10) * ty;
    return h00 + (h01 - h00) * ty + (h11 - h01) * tx;
}
