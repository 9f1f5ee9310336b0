// The terrain's segment queries: the nearest ground hit down the patch tree,
// the first ray hit over the cells under a short segment, the slope along a
// heading and the bounding box. All of them use the triangles that are drawn
// at full detail: two per cell, split along the diagonal from (i, j) to
// (i + 1, j + 1).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/AxisBox.h"
#include "gfx/Plane.h"
#include "gfx/Segment.h"
#include "gfx/Sphere.h"
#include "platform/Vector3.h"
#include "map/CellIndex.h"
#include "map/Terrain.h"
#include "map/TerrainNode.h"
#include "map/TerrainPatch.h"

namespace {

SegmentCandidate CandidateOf(const Segment& s, TerrainNode& node) {
    const float d = (node.sphere.centre - s.start).Length();
    return SegmentCandidate{d - node.sphere.radius, d + node.sphere.radius, &node};
}

// The corner of sample (i, j) on the ground.
Vector3 Corner(const Terrain& t, std::int32_t i, std::int32_t j) {
    return Vector3(float(i) * t.cell, float(j) * t.cell, t.Sample(i, j));
}

// Keeps the part of the segment on the front side of the plane; false when
// no part is there.
bool KeepFront(const Plane& plane, Segment& s) {
    if (plane.ClipSegment(s)) return true;
    return plane.SignedDistance(s.start) >= 0.0f;
}

// Nearest first, candidates at the same distance in the order they were
// collected (a stable sort): a segment meets a handful of patches, which an
// insertion sort orders without the buffer std::stable_sort asks for.
constexpr std::size_t kInsertionSortMost = 32;

void SortByNear(std::vector<SegmentCandidate>& list) {
    if (list.size() > kInsertionSortMost) {
        std::stable_sort(list.begin(), list.end(),
                         [](const SegmentCandidate& a, const SegmentCandidate& b) { return a.near < b.near; });
        return;
    }
    for (std::size_t i = 1; i < list.size(); ++i) {
        const SegmentCandidate c = list[i];
        std::size_t j = i;
        for (; j > 0 && c.near < list[j - 1].near; --j) list[j] = list[j - 1];
        list[j] = c;
    }
}

}  // namespace

// ---- nodes ----

bool TerrainNode::PassesSegment(const Segment& s) const {
    Vector3 entry;
    return sphere.SegmentEntry(s, entry) && box.SegmentEntry(s, entry);
}

void TerrainQuadNode::CollectSegmentCandidates(const Segment& s, std::vector<SegmentCandidate>& list,
                                               bool includeBorder) {
    if (!containsMap && !includeBorder) return;
    if (!PassesSegment(s)) return;
    for (TerrainNode* child : children) {
        if (child) child->CollectSegmentCandidates(s, list, includeBorder);
    }
}

void TerrainQuadNode::CollectPatchesOnSegment(const Segment& s, std::vector<TerrainPatch*>& list) {
    if (!containsMap || !PassesSegment(s)) return;
    for (TerrainNode* child : children) {
        if (child) child->CollectPatchesOnSegment(s, list);
    }
}

bool TerrainQuadNode::HitsSegment(const Segment& s) {
    if (!containsMap || !PassesSegment(s)) return false;
    for (TerrainNode* child : children) {
        if (child && child->HitsSegment(s)) return true;
    }
    return false;
}

void BorderPatch::CollectSegmentCandidates(const Segment& s, std::vector<SegmentCandidate>& list,
                                           bool includeBorder) {
    Vector3 entry;
    if (includeBorder && sphere.SegmentEntry(s, entry)) list.push_back(CandidateOf(s, *this));
}

bool BorderPatch::IntersectSegment(const Segment& s, Vector3& out) {
    const Plane ground(Vector3(0.0f, 0.0f, 1.0f), -terrain->grid.outside);
    Vector3 hit;
    if (!ground.IntersectSegment(s, hit)) return false;
    if (hit.x < box.xmin || hit.x > box.xmax || hit.y < box.ymin || hit.y > box.ymax) return false;
    out = hit;
    return true;
}

void TerrainPatch::CollectSegmentCandidates(const Segment& s, std::vector<SegmentCandidate>& list,
                                            bool /*includeBorder*/) {
    if (PassesSegment(s)) list.push_back(CandidateOf(s, *this));
}

void TerrainPatch::CollectPatchesOnSegment(const Segment& s, std::vector<TerrainPatch*>& list) {
    if (PassesSegment(s)) list.push_back(this);
}

bool TerrainPatch::HitsSegment(const Segment& s) {
    if (!PassesSegment(s)) return false;
    const Terrain& t = *terrain;
    Vector3 hit;
    for (std::int32_t j = y0; j < y0 + Terrain::kCellsPerBlock; ++j) {
        for (std::int32_t i = x0; i < x0 + Terrain::kCellsPerBlock; ++i) {
            const Vector3 p00 = Corner(t, i, j);
            const Vector3 p10 = Corner(t, i + 1, j);
            const Vector3 p11 = Corner(t, i + 1, j + 1);
            const Vector3 p01 = Corner(t, i, j + 1);
            if (s.IntersectTriangle(p00, p10, p11, hit) || s.IntersectTriangle(p00, p11, p01, hit)) return true;
        }
    }
    return false;
}

bool TerrainPatch::IntersectSegment(const Segment& s, Vector3& out) {
    const Terrain& t = *terrain;
    const float left = float(x0) * t.cell;
    const float bottom = float(y0) * t.cell;
    Segment cut = s;
    if (!KeepFront(Plane(Vector3(1.0f, 0.0f, 0.0f), -left), cut) ||
        !KeepFront(Plane(Vector3(-1.0f, 0.0f, 0.0f), left + t.blockSize), cut) ||
        !KeepFront(Plane(Vector3(0.0f, 1.0f, 0.0f), -bottom), cut) ||
        !KeepFront(Plane(Vector3(0.0f, -1.0f, 0.0f), bottom + t.blockSize), cut)) {
        return false;
    }
    const Vector3 a = cut.start;
    const Vector3 b = cut.start + cut.delta;
    const float minX = std::min(a.x, b.x);
    const float maxX = std::max(a.x, b.x);
    const float minY = std::min(a.y, b.y);
    const float maxY = std::max(a.y, b.y);

    // Wholly above every sample under the cut segment: no triangle can be hit.
    const std::int32_t i0 = std::clamp(SampleIndexOf(minX * t.invCell), 0, t.samplesX - 1);
    const std::int32_t i1 = std::clamp(SampleIndexOf((maxX + 0.9999f) * t.invCell), 0, t.samplesX - 1);
    const std::int32_t j0 = std::clamp(SampleIndexOf(minY * t.invCell), 0, t.samplesY - 1);
    const std::int32_t j1 = std::clamp(SampleIndexOf((maxY + 0.9999f) * t.invCell), 0, t.samplesY - 1);
    const float lowestEnd = std::min(a.z, b.z);
    bool reachable = false;
    for (std::int32_t j = j0; j <= j1 && !reachable; ++j) {
        for (std::int32_t i = i0; i <= i1; ++i) {
            if (t.grid.At(i, j) >= lowestEnd) {
                reachable = true;
                break;
            }
        }
    }
    if (!reachable) return false;

    float best = s.delta.LengthSquared();
    bool found = false;
    Vector3 hit;
    // Takes the triangle's hit when it is nearer than the best so far.
    const auto consider = [&](const Vector3& p, const Vector3& q, const Vector3& r) {
        if (!s.IntersectTriangle(p, q, r, hit)) return;
        const float d = (hit - s.start).LengthSquared();
        if (!(d < best)) return;
        best = d;
        out = hit;
        found = true;
    };
    for (std::int32_t j = y0; j < y0 + Terrain::kCellsPerBlock; ++j) {
        const float cellBottom = float(j) * t.cell;
        if (cellBottom > maxY || cellBottom + t.cell < minY) continue;
        for (std::int32_t i = x0; i < x0 + Terrain::kCellsPerBlock; ++i) {
            const float cellLeft = float(i) * t.cell;
            if (cellLeft > maxX || cellLeft + t.cell < minX) continue;
            const Vector3 p00 = Corner(t, i, j);
            const Vector3 p10 = Corner(t, i + 1, j);
            const Vector3 p11 = Corner(t, i + 1, j + 1);
            const Vector3 p01 = Corner(t, i, j + 1);
            consider(p00, p10, p11);
            consider(p00, p11, p01);
        }
    }
    return found;
}

// ---- the terrain ----

bool Terrain::IntersectSegment(const Segment& s, Vector3& out, bool includeBorder) {
    segmentCandidates.clear();
    if (!root) return false;
    root->CollectSegmentCandidates(s, segmentCandidates, includeBorder);
    SortByNear(segmentCandidates);
    std::size_t k = 0;
    Vector3 answer;
    const SegmentCandidate* best = nullptr;
    for (; k < segmentCandidates.size(); ++k) {
        if (segmentCandidates[k].patch->IntersectSegment(s, answer)) {
            best = &segmentCandidates[k];
            break;
        }
    }
    if (!best) return false;
    float answerDistance = (answer - s.start).LengthSquared();
    Vector3 hit;
    for (++k; k < segmentCandidates.size() && segmentCandidates[k].near <= best->far; ++k) {
        const SegmentCandidate& c = segmentCandidates[k];
        if (!c.patch->IntersectSegment(s, hit)) continue;
        const float d = (hit - s.start).LengthSquared();
        if (!(d < answerDistance)) continue;
        answer = hit;
        answerDistance = d;
        if (best->far > c.far) best = &c;
    }
    out = answer;
    return true;
}

bool Terrain::IntersectSegmentCells(const Segment& s, Vector3& out) const {
    const Vector3 end = s.start + s.delta;
    std::int32_t i0 = SampleIndexOf(s.start.x * invCell);
    std::int32_t i1 = SampleIndexOf(end.x * invCell);
    if (s.delta.x < 0.0f) std::swap(i0, i1);
    std::int32_t j0 = SampleIndexOf(s.start.y * invCell);
    std::int32_t j1 = SampleIndexOf(end.y * invCell);
    if (s.delta.y < 0.0f) std::swap(j0, j1);
    // The ground's cells only: a far-off segment must not scan millions of
    // copies of the edge.
    i0 = std::max(i0, 0);
    j0 = std::max(j0, 0);
    i1 = std::min(i1, samplesX - 2);
    j1 = std::min(j1, samplesY - 2);
    // Corners pushed away from the triangle by 0.00001 m on each axis
    // (0.000014 m in all), so that rays along the cells' edges and diagonals
    // are not missed between two triangles.
    constexpr float e = 0.00001f;
    Vector3 hit;
    for (std::int32_t i = i0; i <= i1; ++i) {
        for (std::int32_t j = j0; j <= j1; ++j) {
            const float x = float(i) * cell;
            const float y = float(j) * cell;
            const float h00 = Sample(i, j);
            const float h10 = Sample(i + 1, j);
            const float h01 = Sample(i, j + 1);
            const float h11 = Sample(i + 1, j + 1);
            // (p00, p01, p11): the triangle above the diagonal.
            if (s.RayIntersectTriangle(Vector3(x - e, y - e, h00), Vector3(x - e, y + cell + e, h01),
                                       Vector3(x + cell + e, y + cell + e, h11), hit) ||
                // (p00, p10, p11): the triangle below it.
                s.RayIntersectTriangle(Vector3(x - e, y - e, h00), Vector3(x + cell + e, y - e, h10),
                                       Vector3(x + cell + e, y + cell + e, h11), hit)) {
                out = hit;
                return true;
            }
        }
    }
    return false;
}

float Terrain::SlopeAngleAlong(float x, float y, float heading, float distance) const {
    const float dx = std::cos(heading) * distance;
    const float dy = std::sin(heading) * distance;
    const float z1 = HeightAt(x + dx, y + dy);
    const float z0 = HeightAt(x, y);
    return Vector3(dx, dy, z1 - z0).Elevation();
}

AxisBox& Terrain::BoundingBox(AxisBox& out, bool useTreeBounds, float extraHeight) const {
    if (!root) return out;
    if (useTreeBounds) {
        out = root->box;
        out.zmax += extraHeight;
        return out;
    }
    out.Set(0.0f, width, 0.0f, height, root->box.zmin, root->box.zmax + extraHeight);
    return out;
}
