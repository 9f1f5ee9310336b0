// The members of Vector3 (platform/Vector3.h) that need the shapes: the
// quaternion turns and the point kind's tests against the other bounding
// shapes.
#include "platform/Vector3.h"

#include <cmath>

#include "gfx/AxisBox.h"
#include "gfx/Capsule.h"
#include "gfx/OrientedBox.h"
#include "gfx/Plane.h"
#include "gfx/Quaternion.h"
#include "gfx/Segment.h"
#include "gfx/Sphere.h"

void Vector3::Rotate(const Quaternion& q) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 v = *this;
    // t = (0, v) q
    const float tw = -v.Dot(u);
    const Vector3 tv = v * q.w + v.Cross(u);
    // vector part of conj(q) t = qw tv - tw u - u x tv
    *this = tv * q.w - u * tw - u.Cross(tv);
}

void Vector3::PitchRotation(float angle, Quaternion& out) const {
    if (std::fabs(x) >= 1e-5f || std::fabs(y) >= 1e-5f) {
        Vector3 axis(-y, x, 0.0f);
        axis.Normalize();
        out.FromAxisAngle(axis, angle);
    } else {
        out = Quaternion(std::cos(angle * 0.5f), 0.0f, -std::sin(angle * 0.5f), 0.0f);
    }
}

void Vector3::Pitch(float angle) {
    Quaternion q;
    PitchRotation(angle, q);
    Rotate(q);
}

void Vector3::Deviate(float angle, Quaternion* out) {
    const Vector3 n = Normalized();
    Vector3 axis;
    axis.RandomPerpendicular(n);
    Quaternion q;
    q.FromAxisAngle(axis, angle);
    Rotate(q);
    if (out != nullptr) *out = q;
}

// ---- point kind of the bounding shapes ----

bool Vector3::IntersectsSegment(const Segment& s) const { return s.IntersectsPoint(*this); }
bool Vector3::IntersectsPlane(const Plane& p) const { return p.IntersectsPoint(*this); }
bool Vector3::IntersectsSphere(const Sphere& s) const { return s.IntersectsPoint(*this); }
bool Vector3::IntersectsCapsule(const Capsule& c) const { return c.IntersectsPoint(*this); }
bool Vector3::IntersectsAxisBox(const AxisBox& b) const { return b.IntersectsPoint(*this); }
bool Vector3::IntersectsOrientedBox(const OrientedBox& b) const { return b.IntersectsPoint(*this); }
