// The terrain's ground decals (craters and road pieces) and the rebuild after
// a change of heights: records added to the patches their box touches, cut
// into each patch's triangles per level, superseded and cut again when the
// ground under them changes.
#include <algorithm>
#include <cmath>

#include "gfx/PolygonClip.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"

namespace {

constexpr std::int32_t kSide = Terrain::kCellsPerBlock;
constexpr float kDecalDepthFactor = 1000.0f;
// The rebuild's area reaches through every height a map holds.
constexpr float kAreaDepth = 9999.0f;
// A normal byte back to a component.
constexpr float kNormalUnit = 127.0f;

// v held to lo .. hi (NaN to lo), so that it converts to an integer safely.
float Held(float v, float lo, float hi) {
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}

// The first and last block along one axis that the extent lo .. hi touches,
// clamped to the map's count; false when it touches none.
bool BlockRange(float lo, float hi, float blockSize, std::int32_t count, std::int32_t& first,
                std::int32_t& last) {
    const float limit = static_cast<float>(count) + 1.0f;
    first = static_cast<std::int32_t>(Held(lo / blockSize, -1.0f, limit));
    last = static_cast<std::int32_t>(Held(hi / blockSize, -1.0f, limit));
    first = std::max(first, 0);
    if (first >= count) return false;
    last = std::min(last, count - 1);
    return last >= first;
}

// A level's first cell along an axis: the record's low edge (in samples
// from the block's first) rounded down to the level's step.
std::int32_t FirstCell(float low, std::int32_t step) {
    if (low <= 0.0f) return 0;
    if (low >= static_cast<float>(kSide)) return kSide;
    const auto at = static_cast<std::int32_t>(low);
    return at - at % step;
}

// The end of the level's cells: the high edge rounded up to the step.
std::int32_t EndCell(float high, std::int32_t step) {
    if (high < 0.0f) return 0;
    if (high >= static_cast<float>(kSide)) return kSide;
    const auto at = static_cast<std::int32_t>(high);
    return (at + step - 1) / step * step;
}

}  // namespace

std::uint32_t Terrain::CurrentGameTime() { return gEnvironment != nullptr ? gEnvironment->GameTime() : 0; }

// ---- adding and rebuilding ----

void Terrain::AddDecal(float uMin, float vMin, float uMax, float vMax, const Vector3& point, float widthMetres,
                       float lengthMetres, std::int32_t priority, const Vector3* direction,
                       const std::string& textureName, std::int32_t textureKind) {
    DecalRecord record;
    // The box's depth runs down the vertical; its length along the road.
    MakeDecalBox(&record.box, point, Vector3(0.0f, 0.0f, 1.0f), widthMetres, lengthMetres, kDecalDepthFactor,
                 direction);
    record.bounds.EncloseOrientedBox(record.box);
    record.texture = textureName;
    record.uMin = uMin;
    record.vMin = vMin;
    record.uMax = uMax;
    record.vMax = vMax;
    record.textureKind = textureKind;
    record.priority = static_cast<std::uint8_t>(priority);
    record.createdAt = static_cast<std::int32_t>(CurrentGameTime());
    record.supersededAt = 0;

    std::int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!BlockRange(record.bounds.xmin, record.bounds.xmax, blockSize, blocksX, c0, c1)) return;
    if (!BlockRange(record.bounds.ymin, record.bounds.ymax, blockSize, blocksY, r0, r1)) return;
    for (std::int32_t row = r0; row <= r1; ++row) {
        for (std::int32_t col = c0; col <= c1; ++col) {
            if (TerrainPatch* patch = PatchAt(col, row)) patch->ApplyDecal(record, -1);
        }
    }
}

void Terrain::RebuildArea(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, bool updateBounds,
                          bool dropEnclosed, bool recut) {
    if (updateBounds && root != nullptr) root->UpdateBounds();
    const std::int32_t xa = std::max(x0, 1) - 1;
    const std::int32_t ya = std::max(y0, 1) - 1;
    const std::int32_t xb = std::min(x1, samplesX - 2) + 1;
    const std::int32_t yb = std::min(y1, samplesY - 2) + 1;
    ComputeNormals(xa, ya, xb, yb);
    for (std::size_t i = patches.size(); i-- > 0;) {
        TerrainPatch* p = patches[i];
        if (p == nullptr) continue;
        if (p->x0 + kSide < xa || p->x0 > xb || p->y0 + kSide < ya || p->y0 > yb) continue;
        p->ComputeErrors();
        if (recut) p->RecutDecals(xa, ya, xb, yb, dropEnclosed);
    }
    viewCacheInvalid = 1;
}

// ---- a patch's decals ----

const TerrainPatch::DecalList& TerrainPatch::DecalsAt(std::int32_t lvl) const {
    static const DecalList kNone;
    if (decalLists == nullptr || lvl < 0 || lvl >= kLevels) return kNone;
    return (*decalLists)[static_cast<std::size_t>(lvl)];
}

bool TerrainPatch::ApplyDecal(const DecalRecord& record, std::int32_t index) {
    const Terrain& t = *terrain;
    // The record's extent in samples from the block's first sample, held a
    // few blocks either side (what lies beyond touches nothing here).
    const float far = 4.0f * kSide;
    float ax0 = Held(record.bounds.xmin * t.invCell - static_cast<float>(x0), -far, far);
    float ax1 = Held(record.bounds.xmax * t.invCell - static_cast<float>(x0), -far, far);
    float ay0 = Held(record.bounds.ymin * t.invCell - static_cast<float>(y0), -far, far);
    float ay1 = Held(record.bounds.ymax * t.invCell - static_cast<float>(y0), -far, far);
    const std::int32_t s0 = std::max(0, static_cast<std::int32_t>(ax0));
    const std::int32_t s1 = std::min(kSide, static_cast<std::int32_t>(ax1 + 0.999f));
    const std::int32_t t0 = std::max(0, static_cast<std::int32_t>(ay0));
    const std::int32_t t1 = std::min(kSide, static_cast<std::int32_t>(ay1 + 0.999f));
    ax1 += 1.0f;
    ay1 += 1.0f;

    // How near the mark comes to an edge shared with a neighbour: that
    // neighbour must be drawn fine enough there for the mark to meet it.
    std::int32_t gap = kSide;
    if (col >= 1) gap = std::min(gap, s0);
    if (col < t.blocksX - 1) gap = std::min(gap, kSide - s1);
    if (row >= 1) gap = std::min(gap, t0);
    if (row < t.blocksY - 1) gap = std::min(gap, kSide - t1);
    gap = std::max(gap, 0);
    const std::int32_t asked = kFinestLevel - CeilLog2(static_cast<std::uint32_t>(gap) + 1);
    if (asked > static_cast<std::int32_t>(decalLevel)) decalLevel = static_cast<std::uint32_t>(asked);

    const auto vertex = [&](std::int32_t x, std::int32_t y, float position[3], float normal[3]) {
        const std::int32_t i = x0 + x;
        const std::int32_t j = y0 + y;
        position[0] = static_cast<float>(i) * t.cell;
        position[1] = static_cast<float>(j) * t.cell;
        position[2] = t.Sample(i, j);
        std::int8_t n[3];
        t.NormalAt(i, j, n);
        for (int c = 0; c < 3; ++c) normal[c] = static_cast<float>(n[c]) / kNormalUnit;
    };

    const auto recordIndex = index == -1 ? static_cast<std::int32_t>(decalRecords.size()) : index;
    bool cut = false;
    for (std::int32_t lvl = kFinestLevel; lvl >= 0; --lvl) {
        const std::int32_t s = 1 << (kFinestLevel - lvl);
        const std::int32_t cx0 = FirstCell(ax0, s);
        const std::int32_t cx1 = EndCell(ax1, s);
        const std::int32_t cy0 = FirstCell(ay0, s);
        const std::int32_t cy1 = EndCell(ay1, s);
        OverlayMeshData data;
        for (std::int32_t y = cy0; y < cy1; y += s) {
            for (std::int32_t x = cx0; x < cx1; x += s) {
                // Corners 0 (x, y), 1 (x + s, y), 2 (x + s, y + s), 3 (x, y + s),
                // split from corner 0 to 2; the level-1 fan splits its
                // south-east and north-west cells from 1 to 3.
                const bool otherDiagonal = lvl == 1 && x != y;
                static const int kUsual[2][3] = {{0, 1, 2}, {0, 2, 3}};
                static const int kOther[2][3] = {{0, 1, 3}, {1, 2, 3}};
                const int(*triangles)[3] = otherDiagonal ? kOther : kUsual;
                const std::int32_t cornerX[4] = {x, x + s, x + s, x};
                const std::int32_t cornerY[4] = {y, y, y + s, y + s};
                for (int k = 0; k < 2; ++k) {
                    PolygonClipBuffer buffer{};
                    for (int c = 0; c < 3; ++c) {
                        const int corner = triangles[k][c];
                        vertex(cornerX[corner], cornerY[corner], buffer.triangle[c], buffer.triangleAttributes[c]);
                    }
                    if (record.box.ClipPolygon(buffer)) AppendClippedPolygon(buffer, data);
                }
            }
        }
        if (data.indexCount <= 0) continue;
        auto decal = std::make_unique<TerrainDecal>(data, recordIndex, record.priority, record.createdAt,
                                                    record.supersededAt);
        decal->MapTextureRange(record.uMin, record.vMin, record.uMax, record.vMax);
        decal->SetTexture(record.texture, record.textureKind);
        if (decalLists == nullptr) decalLists = std::make_unique<std::array<DecalList, kLevels>>();
        (*decalLists)[static_cast<std::size_t>(lvl)].push_back(std::move(decal));
        cut = true;
    }
    if (index == -1 && cut) decalRecords.push_back(record);
    return cut;
}

void TerrainPatch::RecutDecals(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                               bool dropEnclosed) {
    if (decalLists == nullptr) return;
    const Terrain& t = *terrain;
    const std::uint32_t now = Terrain::CurrentGameTime();
    const AxisBox area(static_cast<float>(xa) * t.cell, static_cast<float>(xb) * t.cell,
                       static_cast<float>(ya) * t.cell, static_cast<float>(yb) * t.cell, -kAreaDepth, kAreaDepth);
    const std::size_t count = decalRecords.size();
    std::vector<std::uint8_t> superseded(count, 0);
    std::vector<std::size_t> renewed;
    for (std::size_t i = 0; i < count; ++i) {
        DecalRecord& r = decalRecords[i];
        if (!r.ShownAt(now) || !area.IntersectsOrientedBox(r.box)) continue;
        superseded[i] = 1;
        if (!(dropEnclosed && area.ContainsOrientedBox(r.box))) renewed.push_back(i);
        r.supersededAt = static_cast<std::int32_t>(now);
    }
    if (std::find(superseded.begin(), superseded.end(), 1) == superseded.end()) return;
    for (DecalList& list : *decalLists) {
        for (const std::unique_ptr<TerrainDecal>& decal : list) {
            const auto i = static_cast<std::size_t>(decal->recordIndex);
            if (decal->recordIndex >= 0 && i < count && superseded[i] != 0) {
                decal->hiddenFrom = static_cast<std::int32_t>(now);
            }
        }
    }
    for (std::size_t i : renewed) {
        DecalRecord fresh = decalRecords[i];  // a copy: applying appends to the list
        fresh.createdAt = static_cast<std::int32_t>(now);
        fresh.supersededAt = 0;
        ApplyDecal(fresh, -1);
    }
}
