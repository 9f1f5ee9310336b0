#include "gfx/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "gfx/AffineMatrix.h"
#include "platform/Random.h"

namespace {

// Above this cosine of half the angle between two rotations, Slerp blends
// linearly and renormalises approximately.
constexpr float kSlerpCloseCosine = 0.9848f;

float ClampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

void Quaternion::Normalize() {
    const float length = std::sqrt(NormSquared());
    w /= length;
    x /= length;
    y /= length;
    z /= length;
}

void Quaternion::FromAxisAngle(const Vector3& axis, float angle) {
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    w = std::cos(half);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
}

void Quaternion::ToAxisAngle(Vector3& axis, float& angle) const {
    const float h = std::acos(ClampUnit(w));
    const float s = std::sin(h);
    if (s > -kGeometryEpsilon && s < kGeometryEpsilon) {
        axis = Vector3(1.0f, 0.0f, 0.0f);
        angle = 0.0f;
        return;
    }
    axis = Vector3(x / s, y / s, z / s);
    angle = 2.0f * h;
    if (angle >= kTwoPi) angle -= kTwoPi;
    if (angle < 0.0f) angle = 0.0f;
}

void Quaternion::FromEulerAngles(float a, float b, float c) {
    const float ca = std::cos(a * 0.5f), sa = std::sin(a * 0.5f);
    const float cb = std::cos(b * 0.5f), sb = std::sin(b * 0.5f);
    const float cc = std::cos(c * 0.5f), sc = std::sin(c * 0.5f);
    w = ca * cb * cc + sa * sb * sc;
    x = ca * sb * sc - sa * cb * cc;
    y = -ca * sb * cc - sa * cb * sc;
    z = sa * sb * cc - ca * cb * sc;
}

void Quaternion::FromMatrix(const AffineMatrix& matrix) {
    const float* m = matrix.m;
    auto at = [m](int r, int c) { return m[3 * c + r]; };
    const float tr = at(0, 0) + at(1, 1) + at(2, 2);
    if (tr > 0.0f) {
        const float s = std::sqrt(tr + 1.0f);
        const float f = -0.5f / s;
        w = s * 0.5f;
        x = (at(2, 1) - at(1, 2)) * f;
        y = (at(0, 2) - at(2, 0)) * f;
        z = (at(1, 0) - at(0, 1)) * f;
        return;
    }
    int i = 0;
    if (at(0, 0) < at(1, 1)) i = 1;
    if (at(i, i) < at(2, 2)) i = 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float s = std::sqrt(at(i, i) - (at(j, j) + at(k, k)) + 1.0f);
    const float f = s == 0.0f ? 0.0f : 0.5f / s;
    float v[3];
    v[i] = s * 0.5f;
    v[j] = (at(j, i) + at(i, j)) * f;
    v[k] = (at(k, i) + at(i, k)) * f;
    w = (at(k, j) - at(j, k)) * f;
    x = -v[0];
    y = -v[1];
    z = -v[2];
}

void Quaternion::FromArc(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    const float c = a.Dot(b);
    if (c > 0.99999f) {
        *this = Identity();
    } else if (c >= -0.99999f) {
        const float s = std::sqrt(2.0f * (1.0f + c));
        const Vector3 axis = b.Cross(a) / s;
        *this = Quaternion(s * 0.5f, axis.x, axis.y, axis.z);
        Normalize();
    } else {
        Vector3 p;
        p.AnyPerpendicular(b);
        *this = Quaternion(0.0f, p.x, p.y, p.z);
    }
}

void Quaternion::FromFrames(const Vector3& f0, const Vector3& u0, const Vector3& f1,
                            const Vector3& u1) {
    Quaternion q1;
    q1.FromArc(f0, f1);
    Vector3 u = u0;
    u.Rotate(q1);
    Quaternion q2;
    q2.FromArc(f1.Cross(u), f1.Cross(u1));
    if (q2.w == 0.0f) q2.FromAxisAngle(f1.Normalized(), kPi);
    SetProduct(q1, q2);
}

void Quaternion::SetProduct(const Quaternion& a, const Quaternion& b) {
    const Quaternion r(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                       a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                       a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
    *this = r;
}

namespace {

// r = a + t (c - a), times 2.02 - 1.02 |r|^2: an approximate renormalisation
// without a square root.
Quaternion BlendClose(const Quaternion& a, const Quaternion& c, float t) {
    Quaternion r(a.w + t * (c.w - a.w), a.x + t * (c.x - a.x), a.y + t * (c.y - a.y),
                 a.z + t * (c.z - a.z));
    const float factor = 2.02f - 1.02f * r.NormSquared();
    r.w *= factor;
    r.x *= factor;
    r.y *= factor;
    r.z *= factor;
    return r;
}

}  // namespace

void Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    const float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (d >= 0.0f && d <= kSlerpCloseCosine) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        const float k0 = std::sin(theta - t * theta) / s;
        const float k1 = std::sin(t * theta) / s;
        *this = Quaternion(k0 * a.w + k1 * b.w, k0 * a.x + k1 * b.x, k0 * a.y + k1 * b.y,
                           k0 * a.z + k1 * b.z);
    } else if (d > kSlerpCloseCosine) {
        *this = BlendClose(a, b, t);
    } else if (d >= -kSlerpCloseCosine) {
        const float theta = std::acos(-d);
        const float s = std::sin(theta);
        const float k0 = std::sin(theta - t * theta) / s;
        const float k1 = std::sin(t * theta) / s;
        *this = Quaternion(k0 * a.w - k1 * b.w, k0 * a.x - k1 * b.x, k0 * a.y - k1 * b.y,
                           k0 * a.z - k1 * b.z);
    } else {
        // r = a - t (a + b) = a + t (-b - a)
        *this = BlendClose(a, Quaternion(-b.w, -b.x, -b.y, -b.z), t);
    }
}

void Quaternion::Power(float t, bool identityFlag) {
    w = ClampUnit(w);
    const float h = std::acos(w);
    const float s = std::sin(h);
    if (s > -kGeometryEpsilon && s < kGeometryEpsilon) {
        if (identityFlag) *this = Identity();
        return;
    }
    const float factor = std::sin(t * h) / s;
    w = std::cos(t * h);
    x *= factor;
    y *= factor;
    z *= factor;
}

void Quaternion::Random() {
    const int r1 = RandomDraw();
    const int r2 = RandomDraw();
    const int r3 = RandomDraw();
    Vector3 axis = Vector3(static_cast<float>(r3), static_cast<float>(r2), static_cast<float>(r1)) *
                   (1.0f / 32767.0f);
    // Three zero draws give no direction; any axis serves then.
    if (axis.LengthSquared() == 0.0f) axis = Vector3(1.0f, 0.0f, 0.0f);
    axis.Normalize();
    const int r4 = RandomDraw();
    const float angle = static_cast<float>(r4) * (kTwoPi / 32767.0f);
    FromAxisAngle(axis, angle);
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    Quaternion r;
    r.SetProduct(a, b);
    return r;
}

Quaternion AxisAngleQuaternion(const Vector3& axis, float angle) {
    Quaternion r;
    r.FromAxisAngle(axis, angle);
    return r;
}
