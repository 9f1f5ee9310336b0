#pragma once
// The abstract base of the seven bounding-shape kinds, numbered by the order
// of their tests: 1 Vector3 (point), 2 Segment, 3 Plane, 4 Sphere, 5 Capsule,
// 6 AxisBox, 7 OrientedBox.
//
// Double dispatch: kind k implements the tests against kinds 1 to k and
// answers a higher kind by asking that shape's test for kind k, so every pair
// has one implementation and gives the same answer from either side. In these
// tests a Segment stands for its whole line (a capsule's own axis excepted).
//
// Vector3 stays a plain 12-byte value: it has the same test members without
// virtual dispatch. Code that must hold a point as a BoundingShape wraps it in
// a PointShape.
#include "platform/Vector3.h"

class BoundingShape {
public:
    virtual ~BoundingShape() = default;
    virtual bool IntersectsPoint(const Vector3& p) const = 0;
    virtual bool IntersectsSegment(const Segment& s) const = 0;
    virtual bool IntersectsPlane(const Plane& p) const = 0;
    virtual bool IntersectsSphere(const Sphere& s) const = 0;
    virtual bool IntersectsCapsule(const Capsule& c) const = 0;
    virtual bool IntersectsAxisBox(const AxisBox& b) const = 0;
    virtual bool IntersectsOrientedBox(const OrientedBox& b) const = 0;
    // Writes a random point of the shape, drawing from the program's
    // generator in the order each kind fixes.
    virtual void RandomInteriorPoint(Vector3& out) const = 0;

protected:
    BoundingShape() = default;
    BoundingShape(const BoundingShape&) = default;
    BoundingShape& operator=(const BoundingShape&) = default;
};

// A point held as a BoundingShape: every operation is the point's own.
class PointShape final : public BoundingShape {
public:
    Vector3 point;

    PointShape() = default;
    explicit PointShape(const Vector3& p) : point(p) {}

    bool IntersectsPoint(const Vector3& p) const override { return point.IntersectsPoint(p); }
    bool IntersectsSegment(const Segment& s) const override { return point.IntersectsSegment(s); }
    bool IntersectsPlane(const Plane& p) const override { return point.IntersectsPlane(p); }
    bool IntersectsSphere(const Sphere& s) const override { return point.IntersectsSphere(s); }
    bool IntersectsCapsule(const Capsule& c) const override { return point.IntersectsCapsule(c); }
    bool IntersectsAxisBox(const AxisBox& b) const override { return point.IntersectsAxisBox(b); }
    bool IntersectsOrientedBox(const OrientedBox& b) const override {
        return point.IntersectsOrientedBox(b);
    }
    void RandomInteriorPoint(Vector3& out) const override { point.RandomInteriorPoint(out); }
};
