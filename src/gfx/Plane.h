#pragma once
// Shape kind 3: the points p with normal . p + d = 0; normal . p + d is the
// signed distance for a unit normal and is positive on the front side.
#include "gfx/BoundingShape.h"
#include "gfx/Segment.h"
#include "platform/Vector3.h"

class Plane : public BoundingShape {
public:
    Vector3 normal;
    float d;

    Plane() = default;
    Plane(const Vector3& n, float distance) : normal(n), d(distance) {}

    float SignedDistance(const Vector3& p) const { return normal.Dot(p) + d; }

    bool IntersectsPoint(const Vector3& p) const override;
    bool IntersectsSegment(const Segment& s) const override;
    bool IntersectsPlane(const Plane& p) const override;
    bool IntersectsSphere(const Sphere& s) const override;
    bool IntersectsCapsule(const Capsule& c) const override;
    bool IntersectsAxisBox(const AxisBox& b) const override;
    bool IntersectsOrientedBox(const OrientedBox& b) const override;
    // A point of a 2000 km square of the plane's free coordinates (two
    // single draws).
    void RandomInteriorPoint(Vector3& out) const override;

    // The plane with this normal (any length) and term, both scaled so that
    // the normal has unit length; a zero normal gives (1, 0, 0) and d 0.
    void Set(const Vector3& m, float e);
    // The plane through three points, facing the side from which they run
    // counter-clockwise; false (plane unchanged) for collinear points.
    bool FromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2);
    // Where the segment (parameter 0..1), the ray (>= 0) or the line (any)
    // meets the plane. parameter receives t, or for a parallel segment the
    // numerator -d - normal . start.
    bool IntersectSegment(const Segment& s, Vector3& out, float* parameter = nullptr) const;
    bool IntersectRay(const Segment& s, Vector3& out, float* parameter = nullptr) const;
    bool IntersectLine(const Segment& s, Vector3& out, float* parameter = nullptr) const;
    // The line shared by the two planes: start = its point nearest the
    // origin, delta = other.normal x normal (not normalised).
    bool IntersectPlane(const Plane& other, Segment& line) const;
    // The point of the plane with two given coordinates (which two depends
    // on the normal).
    Vector3 PointAt(float a, float b) const;
    // A line lying in the plane (delta not of unit length).
    void LineInPlane(Segment& line) const;
    // Cuts the segment at the plane, keeping the part on the front side;
    // false (segment unchanged) when it does not cross.
    bool ClipSegment(Segment& s) const;
};

// The point shared by three planes; false (out untouched) when their normals
// are nearly dependent.
bool IntersectThreePlanes(const Plane& p, const Plane& q, const Plane& r, Vector3& out);
