#pragma once
// Shape kind 2: the points start + t delta for 0 <= t <= 1 (end = start +
// delta). In the overlap tests it stands for its whole line; the distance
// operations below say whether they use the line or the bounded segment.
// A segment is degenerate when |delta|^2 < kGeometryEpsilon; the distance
// operations then answer for its start.
#include "gfx/BoundingShape.h"
#include "platform/Vector3.h"

class Segment : public BoundingShape {
public:
    Vector3 start;
    Vector3 delta;

    Segment() = default;
    Segment(const Vector3& s, const Vector3& d) : start(s), delta(d) {}
    Vector3 End() const { return start + delta; }

    bool IntersectsPoint(const Vector3& p) const override;
    bool IntersectsSegment(const Segment& s) const override;
    bool IntersectsPlane(const Plane& p) const override;
    bool IntersectsSphere(const Sphere& s) const override;
    bool IntersectsCapsule(const Capsule& c) const override;
    bool IntersectsAxisBox(const AxisBox& b) const override;
    bool IntersectsOrientedBox(const OrientedBox& b) const override;
    // start + U delta, U from two draws.
    void RandomInteriorPoint(Vector3& out) const override;

    // Squared distance from p to the line.
    float LineDistanceSquaredTo(const Vector3& p) const;
    // Squared distance from p to the bounded segment.
    float DistanceSquaredTo(const Vector3& p) const;
    // The point of the line nearest p (of the segment with clamp).
    void ClosestPoint(const Vector3& p, bool clamp, Vector3& out) const;
    // Squared distance between the nearest points of the two bounded
    // segments, never below kGeometryEpsilon; nearestOnThis receives the
    // nearest point of this segment when given.
    float DistanceSquaredToSegment(const Segment& s, Vector3* nearestOnThis = nullptr) const;
    // Another name under which callers ask for DistanceSquaredToSegment: it
    // also answers the squared distance.
    float DistanceToSegment(const Segment& s, Vector3* nearestOnThis = nullptr) const {
        return DistanceSquaredToSegment(s, nearestOnThis);
    }
    // Squared distance between the two lines, never below kGeometryEpsilon.
    float LineDistanceSquaredToLine(const Segment& s) const;
    // Where the bounded segment crosses the triangle abc. The crossing point
    // is written whenever the segment meets the triangle's plane, also when
    // the answer is false.
    bool IntersectTriangle(const Vector3& a, const Vector3& b, const Vector3& c, Vector3& out) const;
    // The same for the ray from start along delta (parameter >= 0).
    bool RayIntersectTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                              Vector3& out) const;
};
