#include "gfx/Capsule.h"

#include <cmath>

#include "gfx/AxisBox.h"
#include "gfx/GeometryQueries.h"
#include "gfx/OrientedBox.h"
#include "gfx/Plane.h"
#include "gfx/Sphere.h"

bool Capsule::IntersectsPoint(const Vector3& p) const {
    return axis.DistanceSquaredTo(p) <= radius * radius;
}

bool Capsule::IntersectsSegment(const Segment& s) const {
    Vector3 a, b;
    return SegmentSegmentClosest(s, axis, kLineAndSegment, a, b) <= radius * radius;
}

bool Capsule::IntersectsPlane(const Plane& p) const {
    const float h = p.normal.Dot(axis.start) + p.d;
    const float e = p.normal.Dot(axis.start + axis.delta) + p.d;
    if (std::fabs(h) <= radius || std::fabs(e) <= radius) return true;
    return (h > 0.0f && e < 0.0f) || (h < 0.0f && e > 0.0f);
}

bool Capsule::IntersectsSphere(const Sphere& s) const {
    const float reach = radius + s.radius;
    return axis.DistanceSquaredTo(s.centre) <= reach * reach;
}

bool Capsule::IntersectsCapsule(const Capsule& c) const {
    Vector3 a, b;
    const float reach = radius + c.radius;
    return SegmentSegmentClosest(axis, c.axis, kSegmentAndSegment, a, b) <= reach * reach;
}

bool Capsule::IntersectsAxisBox(const AxisBox& b) const { return b.IntersectsCapsule(*this); }
bool Capsule::IntersectsOrientedBox(const OrientedBox& b) const {
    return b.IntersectsCapsule(*this);
}

void Capsule::RandomInteriorPoint(Vector3& out) const {
    Vector3 onAxis;
    axis.RandomInteriorPoint(onAxis);
    Sphere(onAxis, radius).RandomInteriorPoint(out);
}

bool Capsule::TouchesSegment(const Segment& s) const {
    Vector3 a, b;
    return SegmentSegmentClosest(s, axis, kSegmentAndSegment, a, b) <= radius * radius;
}

bool Capsule::SegmentEntry(const Segment& s, Vector3& out) const {
    const Vector3& S = s.start;
    const Vector3& V = s.delta;
    const Vector3& A = axis.start;
    const Vector3& D = axis.delta;
    const Vector3 B = A + D;

    if (IntersectsPoint(S)) {
        out = S;
        return true;
    }
    const float axisLength = D.Length();
    Vector3 h;
    if (axisLength == 0.0f) {
        // A capsule without length is the sphere around its start.
        if (!Sphere(A, radius).LineEntry(s, h)) return false;
        out = h;
        return true;
    }

    Plane startCap;
    startCap.Set(-D, D.Dot(A));
    if (Sphere(A, radius).LineEntry(s, h) && startCap.SignedDistance(h) >= 0.0f) {
        out = h;
        return true;
    }
    Plane endCap;
    endCap.Set(D, -D.Dot(B));
    if (Sphere(B, radius).LineEntry(s, h) && endCap.SignedDistance(h) >= 0.0f) {
        out = h;
        return true;
    }

    // The side: in the plane across the axis the segment's distance from the
    // axis reaches the radius.
    const Vector3 n = D / axisLength;
    Segment across;
    endCap.LineInPlane(across);
    const Vector3 u1 = across.delta.Normalized();
    const Vector3 u2 = u1.Cross(n);
    const Vector3 rel = S - A;
    const float px = u1.Dot(rel), py = u2.Dot(rel);
    const float vx = u1.Dot(V), vy = u2.Dot(V);
    const float a = vx * vx + vy * vy;
    if (a == 0.0f) return false;  // parallel to the axis: only the caps can be met
    const float b = vx * px + vy * py;
    const float disc = b * b - a * (px * px + py * py - radius * radius);
    if (disc < 0.0f) return false;
    const float root = std::sqrt(disc);
    float k = -b - root;
    if (k < 0.0f) k = root - b;
    if (k < 0.0f) return false;
    const float t = k / a;
    const float along = n.Dot(rel) + t * n.Dot(V);
    if (!(along >= 0.0f && along < axisLength)) return false;
    out = S + V * t;
    return true;
}
