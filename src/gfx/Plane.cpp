#include "gfx/Plane.h"

#include <cmath>

#include "gfx/AxisBox.h"
#include "gfx/Capsule.h"
#include "gfx/OrientedBox.h"
#include "gfx/Solvers.h"
#include "gfx/Sphere.h"
#include "platform/Random.h"

namespace {

bool NearZero(float v) { return v > -kGeometryEpsilon && v < kGeometryEpsilon; }

// Free-coordinate scale of one draw: 0..32767 onto -1,000,000..about +999,999.8.
constexpr float kDrawToPlaneCoordinate = 61.037014f;
constexpr float kPlaneCoordinateOffset = 1000000.0f;

}  // namespace

bool Plane::IntersectsPoint(const Vector3& p) const { return NearZero(SignedDistance(p)); }

bool Plane::IntersectsSegment(const Segment& s) const {
    Vector3 point;
    return IntersectLine(s, point);
}

bool Plane::IntersectsPlane(const Plane& p) const {
    Segment line;
    return IntersectPlane(p, line);
}

bool Plane::IntersectsSphere(const Sphere& s) const { return s.IntersectsPlane(*this); }
bool Plane::IntersectsCapsule(const Capsule& c) const { return c.IntersectsPlane(*this); }
bool Plane::IntersectsAxisBox(const AxisBox& b) const { return b.IntersectsPlane(*this); }
bool Plane::IntersectsOrientedBox(const OrientedBox& b) const { return b.IntersectsPlane(*this); }

void Plane::RandomInteriorPoint(Vector3& out) const {
    const int r1 = RandomDraw();
    const int r2 = RandomDraw();
    const float a = static_cast<float>(r1) * kDrawToPlaneCoordinate - kPlaneCoordinateOffset;
    const float b = static_cast<float>(r2) * kDrawToPlaneCoordinate - kPlaneCoordinateOffset;
    out = PointAt(a, b);
}

void Plane::Set(const Vector3& m, float e) {
    const float length = m.Length();
    if (length != 0.0f) {
        normal = m / length;
        d = e / length;
    } else {
        normal = Vector3(1.0f, 0.0f, 0.0f);
        d = 0.0f;
    }
}

bool Plane::FromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    if (p0.IsCollinear(p1, p2)) return false;
    const Vector3 m = (p0 - p1).Cross(p1 - p2);
    Set(m, -m.Dot(p0));
    return true;
}

namespace {

enum class Reach { kSegment, kRay, kLine };

bool Crossing(const Plane& plane, const Segment& s, Vector3& out, float* parameter, Reach reach) {
    const float den = plane.normal.Dot(s.delta);
    const float num = -plane.d - plane.normal.Dot(s.start);
    if (!NearZero(den)) {
        const float t = num / den;
        if (parameter != nullptr) *parameter = t;
        const bool within = reach == Reach::kLine || (t >= 0.0f && (reach == Reach::kRay || t <= 1.0f));
        if (!within) return false;
        out = s.start + s.delta * t;
        return true;
    }
    if (parameter != nullptr) *parameter = num;
    if (!NearZero(num)) return false;
    out = s.start;
    return true;
}

}  // namespace

bool Plane::IntersectSegment(const Segment& s, Vector3& out, float* parameter) const {
    return Crossing(*this, s, out, parameter, Reach::kSegment);
}

bool Plane::IntersectRay(const Segment& s, Vector3& out, float* parameter) const {
    return Crossing(*this, s, out, parameter, Reach::kRay);
}

bool Plane::IntersectLine(const Segment& s, Vector3& out, float* parameter) const {
    return Crossing(*this, s, out, parameter, Reach::kLine);
}

bool Plane::IntersectPlane(const Plane& other, Segment& line) const {
    const Vector3 g = other.normal.Cross(normal);
    if (NearZero(g.x) && NearZero(g.y) && NearZero(g.z)) {
        if (!NearZero(d - other.d)) return false;
        LineInPlane(line);
        return true;
    }
    float matrix[9] = {normal.x, normal.y, normal.z, other.normal.x, other.normal.y,
                       other.normal.z, g.x, g.y, g.z};
    int pivots[3];
    if (!LuDecompose(3, matrix, pivots)) return false;
    float rhs[3] = {-d, -other.d, 0.0f};
    LuSolve(3, matrix, pivots, rhs);
    line.start = Vector3(rhs[0], rhs[1], rhs[2]);
    line.delta = g;
    return true;
}

Vector3 Plane::PointAt(float a, float b) const {
    if (normal.x != 0.0f) return Vector3((-d - a * normal.y - b * normal.z) / normal.x, a, b);
    if (normal.y != 0.0f) return Vector3(a, (-d - a * normal.x - b * normal.z) / normal.y, b);
    return Vector3(a, b, (-d - a * normal.x - b * normal.y) / normal.z);
}

void Plane::LineInPlane(Segment& line) const {
    if (normal.x != 0.0f) {
        line.start = Vector3(-d / normal.x, 0.0f, 0.0f);
        line.delta = Vector3((normal.y + normal.z) / normal.x, -1.0f, -1.0f);
    } else if (normal.y == 0.0f) {
        line.start = Vector3(0.0f, 0.0f, -d / normal.z);
        line.delta = Vector3(-1.0f, -1.0f, (normal.x + normal.y) / normal.z);
    } else {
        line.start = Vector3(0.0f, -d / normal.y, 0.0f);
        line.delta = Vector3(-1.0f, (normal.x + normal.z) / normal.y, -1.0f);
    }
}

bool Plane::ClipSegment(Segment& s) const {
    Vector3 h;
    if (!IntersectSegment(s, h)) return false;
    if (SignedDistance(s.start) >= 0.0f) {
        s.delta = h - s.start;
    } else {
        const Vector3 end = s.start + s.delta;
        s.start = h;
        s.delta = end - h;
    }
    return true;
}

bool IntersectThreePlanes(const Plane& p, const Plane& q, const Plane& r, Vector3& out) {
    const Vector3& u = p.normal;
    const Vector3& v = q.normal;
    const Vector3& w = r.normal;
    const float det = v.Dot(u.Cross(w));
    if (NearZero(det)) return false;
    const float kP = -p.d * u.LengthSquared();
    const float kQ = -q.d * v.LengthSquared();
    const float kR = -r.d * w.LengthSquared();
    out = (w.Cross(v) * kP - u.Cross(v) * kR + u.Cross(w) * kQ) / det;
    return true;
}
