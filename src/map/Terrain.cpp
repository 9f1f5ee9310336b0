#include "map/Terrain.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gfx/GlCapabilities.h"
#include "map/CellIndex.h"
#include "map/CloudShadowTexture.h"
#include "map/MapBuildWorkers.h"
#include "map/PricedLinks.h"
#include "map/TerrainNode.h"
#include "map/TerrainPatch.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/Stream.h"

namespace {

// The detail factor set last, shared by every terrain; -1 before any.
float gLastDetailFactor = -1.0f;

constexpr float kConstructionDetailFactor = 0.4f;
constexpr float kLodScale = 0.0004f;

// The border fade: the outer 16 samples of the grid blend toward this level.
constexpr float kFadeHighWeight = 0.2f;
constexpr float kFadeLowWeight = 0.8f;

// Rectangles of normals at least this large are worked on several threads
// (smaller ones, as a crater's, cost less than starting them).
constexpr std::size_t kThreadedNormalSamples = 65536;

// Floor division, so that a sample left of the grid names a block left of
// the map (which marking ignores) rather than block 0.
std::int32_t BlockOfSample(std::int32_t s) {
    return s >= 0 ? s / Terrain::kCellsPerBlock : -((-s + Terrain::kCellsPerBlock - 1) / Terrain::kCellsPerBlock);
}

Vector3 Normalised(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0f)) return Vector3(0.0f, 0.0f, 1.0f);
    return Vector3(x / length, y / length, z / length);
}

}  // namespace

Terrain::Terrain(std::int32_t blocksAcross, std::int32_t blocksUp, std::int32_t border, float cellSize,
                 const HeightGrid* initial) {
    grid.Init();
    // The table's draws are taken now (the sequence after construction is
    // as if it had been filled) and the table made from them when first
    // asked for.
    groundCoverSeed_ = RandomState();
    SkipRandomDraws(kGroundCoverDraws);
    if (!(cellSize >= kSmallestCell)) cellSize = kSmallestCell;
    cell = cellSize;
    blocksX = blocksAcross <= 0 ? 1 : blocksAcross;
    blocksY = blocksUp <= 0 ? 1 : blocksUp;
    borderBlocks = border < 0 ? 0 : border;
    SetSizes();
    if (initial != nullptr && initial->width == samplesX && initial->height == samplesY) {
        grid.CopyFrom(*initial);
    } else {
        grid.Allocate(samplesX, samplesY, true);
    }
    BlendBorderHeights();
    BuildPatches();
    lodFactor = kConstructionDetailFactor * kConstructionDetailFactor * kLodScale;
    gLastDetailFactor = kConstructionDetailFactor;
    ResetDetailMarks();
}

Terrain::~Terrain() {
    DeleteTree();
    if (gEnvironment != nullptr) {
        for (TextureRef& ref : layerTextures) ref.Release(gEnvironment->Textures());
    }
    if (overviewTexture != 0) glDeleteTextures(1, &overviewTexture);
    // The material's own destructor tells the material cache when it was the
    // one applied last.
}

void Terrain::DeleteTree() {
    // The per-frame sets and lists point at the blocks.
    decalLevelSet.clear();
    singleQuadList.clear();
    overviewList.clear();
    borderList.clear();
    delete root;
    root = nullptr;
    allBlocks.clear();
    patches.clear();
    borderPatches.clear();
}

void Terrain::SetSizes() {
    width = static_cast<float>(kCellsPerBlock * blocksX) * cell;
    height = static_cast<float>(kCellsPerBlock * blocksY) * cell;
    samplesX = kCellsPerBlock * blocksX + 1;
    samplesY = kCellsPerBlock * blocksY + 1;
    sampleCount = samplesX * samplesY;
}

std::int8_t Terrain::NormalByte(float c) {
    if (!(c >= -1.0f)) c = c > 0.0f ? 1.0f : -1.0f;  // NaN and below -1
    if (c > 1.0f) c = 1.0f;
    return static_cast<std::int8_t>(c >= 0.0f ? static_cast<std::int32_t>(c * 127.0f)
                                              : static_cast<std::int32_t>(c * 128.0f));
}

std::int32_t Terrain::TextureUnitsFor(std::int32_t offered, bool hasCombine, bool hasCrossbar) {
    // The four-unit passes mix by another unit's texture (the crossbar); the
    // two-unit passes need combine; the one-unit passes need neither.
    if (offered < 2 || !hasCombine) return 1;
    if (offered >= 4 && hasCrossbar) return 4;
    return 2;
}

void Terrain::BuildPatches() {
    DeleteTree();
    patchCount = blocksX * blocksY;
    const std::int32_t acrossWithBorder = blocksX + 2 * borderBlocks;
    const std::int32_t upWithBorder = blocksY + 2 * borderBlocks;
    blockCount = acrossWithBorder * upWithBorder;
    sampleCount = samplesX * samplesY;
    invCell = 1.0f / cell;
    blockSize = static_cast<float>(kCellsPerBlock) * cell;
    viewCacheInvalid = 1;
    textureUnits = TextureUnitsFor(gTextureUnits, gHasTextureCombine, gHasCrossbar);

    const std::size_t samples = static_cast<std::size_t>(sampleCount);
    tint.assign(3 * samples, 255);
    normals.assign(3 * samples, 0);
    patches.assign(static_cast<std::size_t>(patchCount), nullptr);
    allBlocks.assign(static_cast<std::size_t>(blockCount), nullptr);
    ComputeNormals(0, 0, samplesX - 1, samplesY - 1);

    material.ambient[0] = material.ambient[1] = material.ambient[2] = 0.0f;
    material.diffuse[0] = material.diffuse[1] = material.diffuse[2] = 0.87f;
    material.specular[0] = material.specular[1] = material.specular[2] = 0.23f;
    material.shininess = 20.0f;
    material.alpha = 1.0f;
    material.extra = 0.0f;

    patchErrorsLater = true;
    if (blocksX == 1 && blocksY == 1 && borderBlocks == 0) {
        root = new TerrainPatch(*this, 0, 0);
    } else {
        root = new TerrainQuadNode(*this, -borderBlocks, acrossWithBorder, -borderBlocks, upWithBorder);
    }
    patchErrorsLater = false;
    // Each patch's errors read only the grid and write only the patch.
    ForEachRange(patches.size(), LinkPricingThreads(), [this](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (patches[i] != nullptr) patches[i]->ComputeErrors();
        }
    });
    root->UpdateBounds();

    if (borderBlocks > 0) {
        for (std::int32_t row = -borderBlocks; row < blocksY + borderBlocks; ++row) {
            for (std::int32_t col = -borderBlocks; col < blocksX + borderBlocks; ++col) {
                if (col >= 0 && col < blocksX && row >= 0 && row < blocksY) continue;
                const std::size_t index = static_cast<std::size_t>(col + borderBlocks) +
                                          static_cast<std::size_t>(row + borderBlocks) * acrossWithBorder;
                borderPatches.push_back(static_cast<BorderPatch*>(allBlocks[index]));
            }
        }
    }
}

void Terrain::ComputeNormals(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, samplesX - 1);
    y1 = std::min(y1, samplesY - 1);
    if (normals.size() < 3 * static_cast<std::size_t>(sampleCount)) return;
    if (x1 < x0 || y1 < y0) return;
    // Each row's normals read only the grid and write only that row.
    const auto rows = [this, x0, x1, y0](std::size_t begin, std::size_t end) {
        for (std::int32_t i = y0 + static_cast<std::int32_t>(begin); i < y0 + static_cast<std::int32_t>(end); ++i) {
            NormalsOfRow(i, x0, x1);
        }
    };
    const std::size_t rowCount = static_cast<std::size_t>(y1 - y0) + 1;
    const std::size_t area = rowCount * (static_cast<std::size_t>(x1 - x0) + 1);
    ForEachRange(rowCount, area >= kThreadedNormalSamples ? LinkPricingThreads() : 1, rows);
}

void Terrain::NormalsOfRow(std::int32_t i, std::int32_t x0, std::int32_t x1) {
    for (std::int32_t j = x0; j <= x1; ++j) {
        const float h = grid.At(j, i);
        // Neighbours from the whole grid: a rectangle rebuilt around a
        // change must meet the normals outside it without a seam.
        const float left = j > 0 ? grid.At(j - 1, i) : h;
        const float right = j < samplesX - 1 ? grid.At(j + 1, i) : h;
        const float down = i > 0 ? grid.At(j, i - 1) : h;
        const float up = i < samplesY - 1 ? grid.At(j, i + 1) : h;
        const Vector3 na = Normalised(left - h, h - up, cell);
        const Vector3 nb = Normalised(h - right, down - h, cell);
        const Vector3 n = Normalised(na.x + nb.x, na.y + nb.y, na.z + nb.z);
        std::int8_t* out = &normals[3 * (static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * samplesX)];
        out[0] = NormalByte(n.x);
        out[1] = NormalByte(n.y);
        out[2] = NormalByte(n.z);
    }
}

void Terrain::BlendBorderHeights() {
    if (borderBlocks <= 0 || grid.width <= 0 || grid.height <= 0) return;
    const std::int32_t w = grid.width;
    const std::int32_t h = grid.height;
    float hmax = grid.At(0, 0);
    float hmin = hmax;
    const auto consider = [&](std::int32_t x, std::int32_t y) {
        const float v = grid.At(x, y);
        hmax = std::max(hmax, v);
        hmin = std::min(hmin, v);
    };
    for (std::int32_t x = 0; x < w; ++x) {
        consider(x, 0);
        consider(x, h - 1);
    }
    for (std::int32_t y = 0; y < h; ++y) {
        consider(0, y);
        consider(w - 1, y);
    }
    const float level = kFadeHighWeight * hmax + kFadeLowWeight * hmin;
    // Each sample within 16 of an outer edge takes d/16 of its own height,
    // d its distance in samples from the nearest outer edge. On grids too
    // small for separate strips and corners every sample is faded once, by
    // its nearest edge.
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            if (d >= kCellsPerBlock) continue;
            const float weight = static_cast<float>(d) / static_cast<float>(kCellsPerBlock);
            grid.Set(x, y, level * (1.0f - weight) + grid.At(x, y) * weight);
        }
    }
    grid.outside = level;
}

const std::vector<GroundCoverRecord>& Terrain::GroundCoverTable() const {
    if (groundCover_.empty()) FillGroundCoverTable();
    return groundCover_;
}

void Terrain::FillGroundCoverTable() const {
    // Drawn from the state saved at construction; the generator's own state
    // is left as it was.
    const std::uint32_t saved = RandomState();
    SeedRandom(groundCoverSeed_);
    groundCover_.resize(static_cast<std::size_t>(kGroundCoverSide) * kGroundCoverSide);
    for (GroundCoverRecord& r : groundCover_) {
        r.u = RandomUniform();
        r.v = RandomUniform();
        r.a = RandomUniform() * 0.5f - 0.25f;
        r.b = RandomUniform() * 0.5f - 0.25f;
        r.half = static_cast<std::int32_t>(RandomUniform() * 2.0f) == 0 ? 1 : 0;
        r.keep = RandomUniform() < 0.4f ? 1 : 0;
    }
    SeedRandom(saved);
}

void Terrain::SetDetailFactor(float f) {
    if (f == gLastDetailFactor) return;
    gLastDetailFactor = f;
    lodFactor = f * f * kLodScale;
    viewCacheInvalid = 1;
}

void Terrain::ResetDetailFactorMemory() { gLastDetailFactor = -1.0f; }

void Terrain::ResetDetailMarks() {
    std::fill(tint.begin(), tint.end(), 255);
    for (TerrainPatch* p : patches) {
        if (p != nullptr) p->markedLevel = 0;
    }
}

TerrainPatch* Terrain::PatchAt(std::int32_t col, std::int32_t row) const {
    if (col < 0 || row < 0 || col >= blocksX || row >= blocksY) return nullptr;
    const std::size_t index = static_cast<std::size_t>(col) + static_cast<std::size_t>(row) * blocksX;
    return index < patches.size() ? patches[index] : nullptr;
}

void Terrain::MarkBlockDetail(std::int32_t col, std::int32_t row, std::int32_t level) {
    TerrainPatch* p = PatchAt(col, row);
    if (p == nullptr) return;
    const std::uint32_t wanted = static_cast<std::uint32_t>(std::clamp(level, 0, kMostDetailMark));
    if (wanted > p->markedLevel) p->markedLevel = wanted;
    viewCacheInvalid = 1;
}

void Terrain::MarkDetailAt(std::int32_t x, std::int32_t y, std::int32_t level) {
    const std::int32_t col = BlockOfSample(x);
    const std::int32_t row = BlockOfSample(y);
    const bool onColumnEdge = x % kCellsPerBlock == 0;
    const bool onRowEdge = y % kCellsPerBlock == 0;
    MarkBlockDetail(col, row, level);
    if (onColumnEdge) MarkBlockDetail(col - 1, row, level);
    if (onRowEdge) MarkBlockDetail(col, row - 1, level);
    if (onColumnEdge && onRowEdge) MarkBlockDetail(col - 1, row - 1, level);
}

float Terrain::Sample(std::int32_t i, std::int32_t j) const {
    if (borderBlocks == 0) {
        i = std::clamp(i, 0, samplesX - 1);
        j = std::clamp(j, 0, samplesY - 1);
    }
    return grid.At(i, j);
}

float Terrain::HeightAt(float x, float y) const {
    const float fx = x * invCell;
    const float fy = y * invCell;
    const std::int32_t ix = SampleIndexOf(fx);
    const std::int32_t iy = SampleIndexOf(fy);
    const float tx = fx - static_cast<float>(ix);
    const float ty = fy - static_cast<float>(iy);
    const float h00 = Sample(ix, iy);
    const float h10 = Sample(ix + 1, iy);
    const float h01 = Sample(ix, iy + 1);
    const float h11 = Sample(ix + 1, iy + 1);
    if (ty <= tx) return h00 + (h10 - h00) * tx + (h11 - h10) * ty;
    return h00 + (h01 - h00) * ty + (h11 - h01) * tx;
}

void Terrain::NormalAt(std::int32_t i, std::int32_t j, std::int8_t out[3]) const {
    out[0] = out[1] = out[2] = 0;
    if (i < 0 || j < 0 || i >= samplesX || j >= samplesY) return;
    const std::size_t at = 3 * (static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * samplesX);
    if (at + 2 >= normals.size()) return;
    out[0] = normals[at];
    out[1] = normals[at + 1];
    out[2] = normals[at + 2];
}

