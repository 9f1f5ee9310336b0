#include "gfx/Segment.h"

#include "gfx/AxisBox.h"
#include "gfx/Capsule.h"
#include "gfx/GeometryQueries.h"
#include "gfx/OrientedBox.h"
#include "gfx/Plane.h"
#include "gfx/Sphere.h"
#include "platform/Random.h"

bool Segment::IntersectsPoint(const Vector3& p) const {
    return LineDistanceSquaredTo(p) <= kGeometryEpsilon;
}

bool Segment::IntersectsSegment(const Segment& s) const {
    return LineDistanceSquaredToLine(s) <= kGeometryEpsilon;
}

bool Segment::IntersectsPlane(const Plane& p) const { return p.IntersectsSegment(*this); }
bool Segment::IntersectsSphere(const Sphere& s) const { return s.IntersectsSegment(*this); }
bool Segment::IntersectsCapsule(const Capsule& c) const { return c.IntersectsSegment(*this); }
bool Segment::IntersectsAxisBox(const AxisBox& b) const { return b.IntersectsSegment(*this); }
bool Segment::IntersectsOrientedBox(const OrientedBox& b) const {
    return b.IntersectsSegment(*this);
}

void Segment::RandomInteriorPoint(Vector3& out) const {
    const float u = RandomUniform();
    out = start + delta * u;
}

float Segment::LineDistanceSquaredTo(const Vector3& p) const {
    const Vector3 d = p - start;
    const float dd = d.LengthSquared();
    const float vv = delta.LengthSquared();
    if (vv < kGeometryEpsilon) return dd;
    const float e = delta.Dot(d);
    return dd - e * e / vv;
}

float Segment::DistanceSquaredTo(const Vector3& p) const {
    const Vector3 d = p - start;
    const float dd = d.LengthSquared();
    const float vv = delta.LengthSquared();
    if (vv < kGeometryEpsilon) return dd;
    const float e = delta.Dot(d);
    const float t = e / vv;
    if (t < 0.0f) return dd;
    if (t <= 1.0f) return dd - t * e;
    return (p - (start + delta)).LengthSquared();
}

void Segment::ClosestPoint(const Vector3& p, bool clamp, Vector3& out) const {
    const float vv = delta.LengthSquared();
    if (vv < kGeometryEpsilon) {
        out = start;
        return;
    }
    float t = delta.Dot(p - start) / vv;
    if (clamp) t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    out = start + delta * t;
}

float Segment::DistanceSquaredToSegment(const Segment& s, Vector3* nearestOnThis) const {
    Vector3 a, b;
    const float result = SegmentSegmentClosest(*this, s, kSegmentAndSegment, a, b);
    if (nearestOnThis != nullptr) *nearestOnThis = a;
    return result;
}

float Segment::LineDistanceSquaredToLine(const Segment& s) const {
    Vector3 a, b;
    return SegmentSegmentClosest(*this, s, kLineAndLine, a, b);
}

namespace {

bool TriangleHit(const Segment& s, const Vector3& a, const Vector3& b, const Vector3& c,
                 Vector3& out, bool ray) {
    Plane plane;
    const Vector3 normal = (a - b).Cross(b - c);
    plane.Set(normal, -normal.Dot(a));
    Vector3 crossing;
    const bool crosses = ray ? plane.IntersectRay(s, crossing) : plane.IntersectSegment(s, crossing);
    if (!crosses) return false;
    out = crossing;
    return crossing.InsideTriangle(a, b, c);
}

}  // namespace

bool Segment::IntersectTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                Vector3& out) const {
    return TriangleHit(*this, a, b, c, out, false);
}

bool Segment::RayIntersectTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                   Vector3& out) const {
    return TriangleHit(*this, a, b, c, out, true);
}
