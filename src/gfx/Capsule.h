#pragma once
// Shape kind 5: all points within radius of the axis segment. The axis is
// always the bounded segment, while a tested Segment stands for its line.
#include "gfx/BoundingShape.h"
#include "gfx/Segment.h"

class Capsule : public BoundingShape {
public:
    Segment axis;
    float radius;

    Capsule() = default;
    Capsule(const Segment& a, float r) : axis(a), radius(r) {}

    bool IntersectsPoint(const Vector3& p) const override;
    bool IntersectsSegment(const Segment& s) const override;
    bool IntersectsPlane(const Plane& p) const override;
    bool IntersectsSphere(const Sphere& s) const override;
    bool IntersectsCapsule(const Capsule& c) const override;
    bool IntersectsAxisBox(const AxisBox& b) const override;
    bool IntersectsOrientedBox(const OrientedBox& b) const override;
    // The axis's draws, then the sphere's around that point.
    void RandomInteriorPoint(Vector3& out) const override;

    // The bounded segment comes within radius of the axis.
    bool TouchesSegment(const Segment& s) const;
    // Where the segment enters the capsule. The caps use the whole line and
    // the side the ray from the start, so the point can lie beyond the
    // segment's end (and, for the caps, behind its start).
    bool SegmentEntry(const Segment& s, Vector3& out) const;
};
