// The members of Vector3 that need nothing above the platform: lengths,
// angles, frames and the perpendiculars (the random one takes one draw of
// the program's generator). Quaternion turns and the shape tests are
// defined with the shapes (gfx/Vector3.cpp).
#include "platform/Vector3.h"

#include <cmath>

#include "platform/Random.h"

namespace {

// Scale of one 15-bit draw onto the angle 0..2 pi.
constexpr float kDrawToAngle = kTwoPi / 32767.0f;

float WrapPlusMinusPi(float a) {
    while (a > kPi) a -= kTwoPi;
    while (a < -kPi) a += kTwoPi;
    return a;
}

}  // namespace

float Vector3::Length() const { return std::sqrt(LengthSquared()); }

void Vector3::Normalize() {
    const float length = Length();
    x /= length;
    y /= length;
    z /= length;
}

Vector3 Vector3::Normalized() const {
    Vector3 v = *this;
    v.Normalize();
    return v;
}

float Vector3::AngleTo(const Vector3& b) const {
    const float lengths = Length() * b.Length();
    if (lengths == 0.0f) return 0.0f;
    const float c = Dot(b) / lengths;
    if (c >= 1.0f) return 0.0f;
    if (c <= -1.0f) return kPi;
    return std::acos(c);
}

float Vector2AngleBetween(float ax, float ay, float bx, float by) {
    const float lengths = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
    if (lengths == 0.0f) return 0.0f;
    const float c = (ax * bx + ay * by) / lengths;
    if (c >= 1.0f) return 0.0f;
    if (c <= -1.0f) return kPi;
    return std::acos(c);
}

void Vector3::MoveToward(const Vector3& target, float step, bool snap) {
    const Vector3 d = target - *this;
    const float distance = d.Length();
    if (distance == 0.0f) return;  // already there: nothing to move along
    const Vector3 stepVector = d * (step / distance);
    if (snap && step >= 0.0f && (*this - target).LengthSquared() <= stepVector.LengthSquared()) {
        *this = target;
    } else {
        *this += stepVector;
    }
}

void Vector3::BuildFrame(Vector3& up, Vector3& side) {
    Normalize();
    side = Cross(up);
    side.Normalize();
    up = side.Cross(*this);
}

void Vector3::OrthogonalizeUp(Vector3& up, Vector3* side) {
    Vector3 s;
    BuildFrame(up, s);
    if (side != nullptr) *side = s;
}

float Vector3::Elevation() const {
    return std::atan2(z, std::sqrt(x * x + y * y));
}

float Vector3::ElevationDifference(const Vector3& b) const {
    return WrapPlusMinusPi(b.Elevation() - Elevation());
}

void Vector3::AnyPerpendicular(const Vector3& n) {
    if (n.x != 0.0f) {
        const float b = (n.y + n.z) / n.x;
        *this = Vector3(b, -1.0f, -1.0f) / std::sqrt(b * b + 2.0f);
    } else if (n.y != 0.0f) {
        const float b = (n.x + n.z) / n.y;
        *this = Vector3(-1.0f, b, -1.0f) / std::sqrt(b * b + 2.0f);
    } else {
        // The zero vector has no perpendicular; it gets the one of the z axis.
        const float b = n.z != 0.0f ? (n.x + n.y) / n.z : 0.0f;
        *this = Vector3(-1.0f, -1.0f, b) / std::sqrt(b * b + 2.0f);
    }
}

void Vector3::RandomPerpendicular(const Vector3& n) {
    Vector3 p;
    p.AnyPerpendicular(n);
    const Vector3 s = p.Cross(n);
    const int draw = RandomDraw();
    const float theta = static_cast<float>(draw) * kDrawToAngle;
    *this = p * std::cos(theta) + s * std::sin(theta);
}

bool Vector3::IsCollinear(const Vector3& b, const Vector3& c) const {
    const Vector3 w = c - *this;
    const float ww = w.LengthSquared();
    if (ww < kGeometryEpsilon) return true;
    const Vector3 u = b - *this;
    const float uw = u.Dot(w);
    return u.LengthSquared() - uw * uw / ww < kGeometryEpsilon;
}

namespace {

// The edge test of InsideTriangle: p lies on the same side of the line
// through a and b as c (or on it). False at once for a zero-length edge.
bool SameSideOfEdge(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 edge = b - a;
    const float edgeSquared = edge.LengthSquared();
    if (edgeSquared == 0.0f) return false;
    const float t = (c - a).Dot(edge) / edgeSquared;
    const Vector3 foot = a + edge * t;
    return (c - foot).Dot(p - foot) >= 0.0f;
}

}  // namespace

bool Vector3::InsideTriangle(const Vector3& a, const Vector3& b, const Vector3& c) const {
    if (!SameSideOfEdge(*this, a, b, c)) return false;
    if (!SameSideOfEdge(*this, a, c, b)) return false;
    if (!SameSideOfEdge(*this, b, c, a)) return false;
    return !a.IsCollinear(b, c);
}

bool Vector3::IntersectsPoint(const Vector3& q) const {
    return std::fabs(x - q.x) <= kGeometryEpsilon && std::fabs(y - q.y) <= kGeometryEpsilon &&
           std::fabs(z - q.z) <= kGeometryEpsilon;
}
