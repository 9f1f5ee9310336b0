#include "gfx/Sphere.h"

#include <cmath>

#include "gfx/AxisBox.h"
#include "gfx/Capsule.h"
#include "gfx/OrientedBox.h"
#include "gfx/Plane.h"
#include "gfx/Quaternion.h"
#include "gfx/Segment.h"
#include "platform/Random.h"

bool Sphere::IntersectsPoint(const Vector3& p) const {
    return (p - centre).LengthSquared() <= radius * radius;
}

bool Sphere::IntersectsSegment(const Segment& s) const {
    return s.LineDistanceSquaredTo(centre) <= radius * radius;
}

bool Sphere::IntersectsPlane(const Plane& p) const {
    return std::fabs(p.normal.Dot(centre) + p.d) <= radius;
}

bool Sphere::IntersectsSphere(const Sphere& s) const { return Meets(s); }

bool Sphere::IntersectsCapsule(const Capsule& c) const { return c.IntersectsSphere(*this); }
bool Sphere::IntersectsAxisBox(const AxisBox& b) const { return b.IntersectsSphere(*this); }
bool Sphere::IntersectsOrientedBox(const OrientedBox& b) const { return b.IntersectsSphere(*this); }

void Sphere::RandomInteriorPoint(Vector3& out) const {
    Quaternion turn;
    turn.Random();
    const float u = RandomUniform();
    Vector3 offset(u * radius, 0.0f, 0.0f);
    offset.Rotate(turn);
    out = centre + offset;
}

namespace {

// The roots of |start + t delta - centre|^2 = radius^2 as b, a and disc;
// false when the line misses.
struct EntryTerms {
    float a, b, disc;
};

EntryTerms Terms(const Sphere& sphere, const Segment& s) {
    const Vector3 d = s.start - sphere.centre;
    EntryTerms terms;
    terms.b = s.delta.Dot(d);
    terms.a = s.delta.LengthSquared();
    terms.disc = terms.b * terms.b - terms.a * (d.LengthSquared() - sphere.radius * sphere.radius);
    return terms;
}

}  // namespace

bool Sphere::SegmentEntry(const Segment& s, Vector3& out) const {
    const EntryTerms e = Terms(*this, s);
    // A zero-length segment is answered as its start point.
    if (e.a == 0.0f) {
        if (!IntersectsPoint(s.start)) return false;
        out = s.start;
        return true;
    }
    if (e.disc < 0.0f) return false;
    const float root = std::sqrt(e.disc);
    const float t1 = (-e.b - root) / e.a;
    if (t1 < 0.0f) {
        const float t2 = (root - e.b) / e.a;
        if (t2 < 0.0f) return false;
        out = s.start;
        return true;
    }
    if (t1 > 1.0f) return false;
    out = s.start + s.delta * t1;
    return true;
}

bool Sphere::LineEntry(const Segment& s, Vector3& out) const {
    const EntryTerms e = Terms(*this, s);
    if (e.a == 0.0f) {
        if (!IntersectsPoint(s.start)) return false;
        out = s.start;
        return true;
    }
    if (e.disc < 0.0f) return false;
    const float t1 = (-e.b - std::sqrt(e.disc)) / e.a;
    out = s.start + s.delta * t1;
    return true;
}
