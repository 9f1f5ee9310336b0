#include "gfx/GeometryQueries.h"

namespace {

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
bool InUnitRange(float t) { return t >= 0.0f && t <= 1.0f; }

// Parameter of the projection of p onto the line s + t v, |v|^2 given.
float ProjectParameter(const Vector3& p, const Vector3& s, const Vector3& v, float vv) {
    return v.Dot(p - s) / vv;
}

}  // namespace

void SegmentPairParallelClosest(const Segment& a, const Segment& b, int mode, Vector3& pointA,
                                Vector3& pointB) {
    const Vector3& sA = a.start;
    const Vector3& vA = a.delta;
    const float vvA = vA.LengthSquared();
    const bool degenerateA = vvA < kGeometryEpsilon;
    float t0 = 0.5f;
    if (degenerateA) {
        pointA = sA;
    } else {
        t0 = ProjectParameter(b.start, sA, vA, vvA);
        pointA = sA + vA * t0;
    }
    if (mode != kSegmentAndSegment) {
        pointB = b.start;
        return;
    }
    const Vector3 endB = b.start + b.delta;
    const float t1 = degenerateA ? 0.5f : ProjectParameter(endB, sA, vA, vvA);
    if (t0 < 0.0f && t1 < 0.0f) {
        pointA = sA;
        pointB = t0 < t1 ? endB : b.start;
    } else if (t0 > 1.0f && t1 > 1.0f) {
        pointA = sA + vA;
        pointB = t1 <= t0 ? endB : b.start;
    } else {
        const float c0 = Clamp01(t0);
        const float c1 = Clamp01(t1);
        pointA = sA + vA * ((c0 + c1) * 0.5f);
        const float vvB = b.delta.LengthSquared();
        if (vvB < kGeometryEpsilon) {
            pointB = b.start;
        } else {
            const float u = Clamp01(ProjectParameter(pointA, b.start, b.delta, vvB));
            pointB = b.start + b.delta * u;
        }
    }
}

float SegmentSegmentClosest(const Segment& a, const Segment& b, int mode, Vector3& pointA,
                            Vector3& pointB) {
    const Vector3& sA = a.start;
    const Vector3& vA = a.delta;
    const Vector3& sB = b.start;
    const Vector3& vB = b.delta;
    const float vvA = vA.LengthSquared();
    const float vvB = vB.LengthSquared();

    if (vvA < kGeometryEpsilon) {
        pointA = sA;
        if (vvB < kGeometryEpsilon) {
            pointB = sB;
        } else {
            float u = ProjectParameter(sA, sB, vB, vvB);
            if (mode != kLineAndLine) u = Clamp01(u);
            pointB = sB + vB * u;
        }
    } else if (vvB < kGeometryEpsilon) {
        pointB = sB;
        float t = ProjectParameter(sB, sA, vA, vvA);
        if (mode == kSegmentAndSegment) t = Clamp01(t);
        pointA = sA + vA * t;
    } else {
        const float e = vA.Dot(vB);
        const float det = vvA * vvB - e * e;
        if (det > -kGeometryEpsilon && det < kGeometryEpsilon) {
            SegmentPairParallelClosest(a, b, mode, pointA, pointB);
        } else {
            const Vector3 w = sB - sA;
            const float a1 = w.Dot(vA);
            float u = (a1 * e - vvA * w.Dot(vB)) / det;
            float t = (a1 + e * u) / vvA;
            pointA = sA + vA * t;
            pointB = sB + vB * u;
            if (mode != kLineAndLine) {
                const bool uIn = InUnitRange(u);
                const bool tIn = mode == kLineAndSegment || InUnitRange(t);
                if (!uIn && tIn) {
                    // B's parameter out of range: clamp it, project back onto A.
                    u = Clamp01(u);
                    pointB = sB + vB * u;
                    t = ProjectParameter(pointB, sA, vA, vvA);
                    if (mode == kSegmentAndSegment) t = Clamp01(t);
                    pointA = sA + vA * t;
                } else if (uIn && !tIn) {
                    // Only A's parameter out of range (mode 0).
                    t = Clamp01(t);
                    pointA = sA + vA * t;
                    u = Clamp01(ProjectParameter(pointA, sB, vB, vvB));
                    pointB = sB + vB * u;
                } else if (!uIn && !tIn) {
                    // Both out of range (mode 0).
                    t = Clamp01(t);
                    pointA = sA + vA * t;
                    u = ProjectParameter(pointA, sB, vB, vvB);
                    pointB = sB + vB * u;
                    if (!InUnitRange(u)) {
                        u = Clamp01(u);
                        pointB = sB + vB * u;
                        t = Clamp01(ProjectParameter(pointB, sA, vA, vvA));
                        pointA = sA + vA * t;
                    }
                }
            }
        }
    }
    const float distanceSquared = (pointA - pointB).LengthSquared();
    return distanceSquared <= kGeometryEpsilon ? kGeometryEpsilon : distanceSquared;
}

bool SegmentBoxEntry(bool withinSegment, bool testOnly, const Segment& s, Vector3* out, float xmin,
                     float xmax, float ymin, float ymax, float zmin, float zmax) {
    const float lo[3] = {xmin, ymin, zmin};
    const float hi[3] = {xmax, ymax, zmax};
    const float start[3] = {s.start.x, s.start.y, s.start.z};
    const float delta[3] = {s.delta.x, s.delta.y, s.delta.z};

    if (start[0] >= lo[0] && start[0] <= hi[0] && start[1] >= lo[1] && start[1] <= hi[1] &&
        start[2] >= lo[2] && start[2] <= hi[2]) {
        if (!testOnly && out != nullptr) *out = s.start;
        return true;
    }

    bool found = false;
    Vector3 best(0.0f, 0.0f, 0.0f);
    float bestDistance = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float v = delta[axis];
        if (v == 0.0f) continue;
        const float t = v > 0.0f ? (lo[axis] - start[axis]) / v : (start[axis] - hi[axis]) / -v;
        if (withinSegment && !(t >= 0.0f && t <= 1.0f)) continue;
        const Vector3 candidate = s.start + s.delta * t;
        const float c[3] = {candidate.x, candidate.y, candidate.z};
        const int o1 = (axis + 1) % 3;
        const int o2 = (axis + 2) % 3;
        if (!(c[o1] >= lo[o1] && c[o1] <= hi[o1] && c[o2] >= lo[o2] && c[o2] <= hi[o2])) continue;
        if (testOnly) return true;
        const float distance = (candidate - s.start).LengthSquared();
        if (!found || distance < bestDistance) {
            found = true;
            best = candidate;
            bestDistance = distance;
        }
    }
    if (found && out != nullptr) *out = best;
    return found;
}

float PointSlabBoxDistanceSquared(const Vector3& p, const float lo[3], const float hi[3]) {
    const float c[3] = {p.x, p.y, p.z};
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float excess = 0.0f;
        if (c[i] < lo[i]) {
            excess = lo[i] - c[i];
        } else if (c[i] > hi[i]) {
            excess = c[i] - hi[i];
        }
        sum += excess * excess;
    }
    return sum;
}

bool SlabBoxIntersectsPlane(const float lo[3], const float hi[3], const Vector3& n, float d) {
    // The corner that maximises n . p, then the opposite one.
    const Vector3 highest(n.x >= 0.0f ? hi[0] : lo[0], n.y >= 0.0f ? hi[1] : lo[1],
                          n.z >= 0.0f ? hi[2] : lo[2]);
    if (n.Dot(highest) + d < 0.0f) return false;
    const Vector3 lowest(n.x >= 0.0f ? lo[0] : hi[0], n.y >= 0.0f ? lo[1] : hi[1],
                         n.z >= 0.0f ? lo[2] : hi[2]);
    return n.Dot(lowest) + d < 0.0f;
}

bool SlabBoxIntersectsCapsule(const float lo[3], const float hi[3], const Vector3& p,
                              const Vector3& q, float radius) {
    const float pc[3] = {p.x, p.y, p.z};
    const float qc[3] = {q.x, q.y, q.z};
    int classes[3];
    for (int i = 0; i < 3; ++i) {
        if (pc[i] <= lo[i] && qc[i] <= lo[i]) {
            if (lo[i] - (pc[i] > qc[i] ? pc[i] : qc[i]) > radius) return false;
            classes[i] = -1;
        } else if (pc[i] > hi[i] && qc[i] > hi[i]) {
            if ((pc[i] < qc[i] ? pc[i] : qc[i]) - hi[i] > radius) return false;
            classes[i] = 1;
        } else {
            classes[i] = 0;
        }
    }
    const float rr = radius * radius;
    if (PointSlabBoxDistanceSquared(p, lo, hi) <= rr) return true;
    if (PointSlabBoxDistanceSquared(q, lo, hi) <= rr) return true;
    if (classes[0] != 0 && classes[1] != 0 && classes[2] != 0) return false;

    const Segment axis(p, q - p);
    for (int k = 0; k < 8; ++k) {
        // Axis 0 varies slowest: (lo, lo, lo), (lo, lo, hi), (lo, hi, lo), ...
        const bool high[3] = {(k & 4) != 0, (k & 2) != 0, (k & 1) != 0};
        bool skip = false;
        float corner[3];
        for (int i = 0; i < 3; ++i) {
            if ((!high[i] && classes[i] == 1) || (high[i] && classes[i] == -1)) skip = true;
            corner[i] = high[i] ? hi[i] : lo[i];
        }
        if (skip) continue;
        if (axis.DistanceSquaredTo(Vector3(corner[0], corner[1], corner[2])) <= rr) return true;
    }
    return SegmentBoxEntry(true, true, axis, nullptr, lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
}
