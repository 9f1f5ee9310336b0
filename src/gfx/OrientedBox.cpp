#include "gfx/OrientedBox.h"

#include <cmath>

#include "gfx/AxisBox.h"
#include "gfx/Capsule.h"
#include "gfx/GeometryQueries.h"
#include "gfx/PolygonClip.h"
#include "gfx/Solvers.h"
#include "gfx/Sphere.h"
#include "platform/Random.h"

namespace {

// The fifteen-axis separating test of box A (axes a, half sides e, centre ca)
// and box B (axes b, half sides f, centre cb). Strict comparisons: touching
// boxes overlap, and a comparison with NaN does not separate.
bool BoxesOverlap(const Vector3 a[3], const float e[3], const Vector3& ca, const Vector3 b[3],
                  const float f[3], const Vector3& cb) {
    const Vector3 T = cb - ca;
    float R[3][3];
    float absR[3][3];
    float Ta[3];
    for (int i = 0; i < 3; ++i) {
        Ta[i] = T.Dot(a[i]);
        for (int j = 0; j < 3; ++j) {
            R[i][j] = a[i].Dot(b[j]);
            absR[i][j] = std::fabs(R[i][j]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        const float rB = f[0] * absR[i][0] + f[1] * absR[i][1] + f[2] * absR[i][2];
        if (std::fabs(Ta[i]) > e[i] + rB) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float rA = e[0] * absR[0][j] + e[1] * absR[1][j] + e[2] * absR[2][j];
        const float tb = Ta[0] * R[0][j] + Ta[1] * R[1][j] + Ta[2] * R[2][j];
        if (std::fabs(tb) > rA + f[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float rA = e[i1] * absR[i2][j] + e[i2] * absR[i1][j];
            const float rB = f[j1] * absR[i][j2] + f[j2] * absR[i][j1];
            const float t = Ta[i2] * R[i1][j] - Ta[i1] * R[i2][j];
            if (std::fabs(t) > rA + rB) return false;
        }
    }
    return true;
}

}  // namespace

Vector3 OrientedBox::AxisCoordinates(const Vector3& p) const {
    return Vector3(Axis(0).Dot(p), Axis(1).Dot(p), Axis(2).Dot(p));
}

Vector3 OrientedBox::FromAxisCoordinates(const Vector3& u) const {
    return Axis(0) * u.x + Axis(1) * u.y + Axis(2) * u.z;
}

Vector3 OrientedBox::Centre() const {
    return FromAxisCoordinates(Vector3((faces[1].d - faces[0].d) * 0.5f,
                                       (faces[3].d - faces[2].d) * 0.5f,
                                       (faces[5].d - faces[4].d) * 0.5f));
}

void OrientedBox::Slabs(float lo[3], float hi[3]) const {
    for (int i = 0; i < 3; ++i) {
        lo[i] = -faces[2 * i].d;
        hi[i] = faces[2 * i + 1].d;
    }
}

bool OrientedBox::IntersectsPoint(const Vector3& p) const {
    for (const Plane& face : faces) {
        if (face.SignedDistance(p) < 0.0f) return false;
    }
    return true;
}

bool OrientedBox::IntersectsSegment(const Segment& s) const {
    float lo[3], hi[3];
    Slabs(lo, hi);
    const Segment local(AxisCoordinates(s.start), AxisCoordinates(s.delta));
    return SegmentBoxEntry(false, true, local, nullptr, lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
}

bool OrientedBox::IntersectsPlane(const Plane& p) const {
    float lo[3], hi[3];
    Slabs(lo, hi);
    return SlabBoxIntersectsPlane(lo, hi, AxisCoordinates(p.normal), p.d);
}

bool OrientedBox::IntersectsSphere(const Sphere& s) const {
    float lo[3], hi[3];
    Slabs(lo, hi);
    return PointSlabBoxDistanceSquared(AxisCoordinates(s.centre), lo, hi) <= s.radius * s.radius;
}

bool OrientedBox::IntersectsCapsule(const Capsule& c) const {
    float lo[3], hi[3];
    Slabs(lo, hi);
    const Vector3 p = AxisCoordinates(c.axis.start);
    const Vector3 q = AxisCoordinates(c.axis.start + c.axis.delta);
    return SlabBoxIntersectsCapsule(lo, hi, p, q, c.radius);
}

bool OrientedBox::IntersectsAxisBox(const AxisBox& b) const {
    const Vector3 worldAxes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const float e[3] = {(b.xmax - b.xmin) * 0.5f, (b.ymax - b.ymin) * 0.5f,
                        (b.zmax - b.zmin) * 0.5f};
    const Vector3 ca((b.xmin + b.xmax) * 0.5f, (b.ymin + b.ymax) * 0.5f, (b.zmin + b.zmax) * 0.5f);
    const Vector3 axes[3] = {Axis(0), Axis(1), Axis(2)};
    const float f[3] = {sides[0] * 0.5f, sides[1] * 0.5f, sides[2] * 0.5f};
    return BoxesOverlap(worldAxes, e, ca, axes, f, Centre());
}

bool OrientedBox::IntersectsOrientedBox(const OrientedBox& b) const {
    const Vector3 axesA[3] = {Axis(0), Axis(1), Axis(2)};
    const float e[3] = {sides[0] * 0.5f, sides[1] * 0.5f, sides[2] * 0.5f};
    const Vector3 axesB[3] = {b.Axis(0), b.Axis(1), b.Axis(2)};
    const float f[3] = {b.sides[0] * 0.5f, b.sides[1] * 0.5f, b.sides[2] * 0.5f};
    return BoxesOverlap(axesA, e, Centre(), axesB, f, b.Centre());
}

void OrientedBox::RandomInteriorPoint(Vector3& out) const {
    float u[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = -faces[2 * i].d;
        if (sides[i] != 0.0f) {
            const float draw = RandomUniform();
            u[i] += draw * sides[i];
        }
    }
    out = FromAxisCoordinates(Vector3(u[0], u[1], u[2]));
}

void OrientedBox::Set(const Vector3& centre, const Vector3& a0, const Vector3& a1,
                      const Vector3& a2, float s0, float s1, float s2) {
    const Vector3 axes[3] = {a0, a1, a2};
    const float s[3] = {s0, s1, s2};
    for (int i = 0; i < 3; ++i) {
        const float along = axes[i].Dot(centre);
        faces[2 * i] = Plane(axes[i], s[i] * 0.5f - along);
        faces[2 * i + 1] = Plane(-axes[i], s[i] * 0.5f + along);
        sides[i] = faces[2 * i].d + faces[2 * i + 1].d;
    }
}

void OrientedBox::Reset() {
    const Vector3 normals[6] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};
    for (int k = 0; k < 6; ++k) faces[k].Set(normals[k], 0.0f);
    sides[0] = sides[1] = sides[2] = 0.0f;
}

void OrientedBox::FitPoints(const Vector3* points, int count) {
    if (count <= 0) {
        Reset();
        return;
    }
    Vector3 axes[3];
    float mins[3], maxs[3];
    FitPrincipalAxes(points, count, axes[0], axes[1], axes[2], mins[0], maxs[0], mins[1], maxs[1],
                     mins[2], maxs[2]);
    for (int i = 0; i < 3; ++i) {
        faces[2 * i] = Plane(axes[i], -mins[i]);
        faces[2 * i + 1] = Plane(-axes[i], maxs[i]);
        sides[i] = maxs[i] - mins[i];
    }
}

void OrientedBox::GetCorners(Vector3 corners[8]) const {
    const Vector3 low = FromAxisCoordinates(Vector3(-faces[0].d, -faces[2].d, -faces[4].d));
    const Vector3 along[3] = {Axis(0) * sides[0], Axis(1) * sides[1], Axis(2) * sides[2]};
    for (int k = 0; k < 8; ++k) {
        Vector3 c = low;
        if (k & 1) c += along[0];
        if (k & 2) c += along[1];
        if (k & 4) c += along[2];
        corners[k] = c;
    }
}

void OrientedBox::ClosestPoint(const Vector3& p, Vector3& out) const {
    float lo[3], hi[3];
    Slabs(lo, hi);
    const Vector3 u = AxisCoordinates(p);
    float c[3] = {u.x, u.y, u.z};
    for (int i = 0; i < 3; ++i) {
        if (c[i] < lo[i]) {
            c[i] = lo[i];
        } else if (c[i] > hi[i]) {
            c[i] = hi[i];
        }
    }
    out = FromAxisCoordinates(Vector3(c[0], c[1], c[2]));
}

float OrientedBox::DistanceTo(const Vector3& p) const {
    if (IntersectsPoint(p)) return 0.0f;
    Vector3 nearest;
    ClosestPoint(p, nearest);
    return (p - nearest).Length();
}

bool OrientedBox::SegmentEntry(const Segment& s, Vector3& out) const {
    float lo[3], hi[3];
    Slabs(lo, hi);
    const Segment local(AxisCoordinates(s.start), AxisCoordinates(s.delta));
    Vector3 hit;
    if (!SegmentBoxEntry(true, false, local, &hit, lo[0], hi[0], lo[1], hi[1], lo[2], hi[2])) {
        return false;
    }
    out = FromAxisCoordinates(hit);
    return true;
}

bool OrientedBox::ClipPolygon(PolygonClipBuffer& buffer) const {
    for (auto& vertex : buffer.triangle) {
        const Vector3 u = AxisCoordinates(Vector3(vertex[0], vertex[1], vertex[2]));
        vertex[0] = u.x;
        vertex[1] = u.y;
        vertex[2] = u.z;
    }
    float lo[3], hi[3];
    Slabs(lo, hi);
    if (!ClipPolygonToSlabs(buffer, lo[0], hi[0], lo[1], hi[1], lo[2], hi[2])) return false;
    for (int i = 0; i < buffer.count; ++i) {
        float* vertex = buffer.vertices[i];
        const Vector3 w = FromAxisCoordinates(Vector3(vertex[0], vertex[1], vertex[2]));
        vertex[0] = w.x;
        vertex[1] = w.y;
        vertex[2] = w.z;
    }
    return true;
}

void OrientedBox::RandomInteriorPointWithMargin(float margin, Vector3& out) const {
    float c[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = sides[i] * 0.5f - faces[2 * i].d;
        if (sides[i] > 2.0f * margin) {
            const float room = sides[i] - 2.0f * margin;
            const float u = RandomUniform();
            c[i] = c[i] + u * room - room * 0.5f;
        }
    }
    out = FromAxisCoordinates(Vector3(c[0], c[1], c[2]));
}
