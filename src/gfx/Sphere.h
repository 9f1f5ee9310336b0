#pragma once
// Shape kind 4: all points within radius of the centre. Also builds the
// slightly generous bounding spheres of point sets, sphere sets and boxes.
#include "gfx/BoundingShape.h"
#include "platform/Vector3.h"

class Sphere : public BoundingShape {
public:
    Vector3 centre;
    float radius;

    Sphere() = default;
    Sphere(const Vector3& c, float r) : centre(c), radius(r) {}

    bool IntersectsPoint(const Vector3& p) const override;
    bool IntersectsSegment(const Segment& s) const override;
    bool IntersectsPlane(const Plane& p) const override;
    bool IntersectsSphere(const Sphere& s) const override;
    // IntersectsSphere's test where the call would cost more than the test:
    // the collision step's loops over every candidate.
    bool Meets(const Sphere& s) const {
        const float reach = radius + s.radius;
        return (centre - s.centre).LengthSquared() <= reach * reach;
    }
    bool IntersectsCapsule(const Capsule& c) const override;
    bool IntersectsAxisBox(const AxisBox& b) const override;
    bool IntersectsOrientedBox(const OrientedBox& b) const override;
    // A random rotation (four draws) then one U (two draws): the centre plus
    // (U radius, 0, 0) turned by that rotation.
    void RandomInteriorPoint(Vector3& out) const override;

    // Where the bounded segment first enters the sphere (its start when it
    // starts inside).
    bool SegmentEntry(const Segment& s, Vector3& out) const;
    // Where the line through the segment first meets the sphere, at any
    // parameter (also behind the start or beyond the end).
    bool LineEntry(const Segment& s, Vector3& out) const;
    // Another name under which callers ask for LineEntry.
    bool SegmentEntryPoint(const Segment& s, Vector3& out) const { return LineEntry(s, out); }

    // ---- bounding spheres (each encloses all its inputs) ----

    // A sphere around count >= 1 points, optionally refined toward the
    // smallest.
    void EnclosePoints(const Vector3* points, int count, bool refine);
    // Grows this sphere to the smallest sphere containing both.
    void Merge(const Sphere& t);
    void EncloseAxisBox(const AxisBox& b);
    // A sphere around count >= 1 spheres.
    void EncloseSpheres(const Sphere* spheres, int count, bool refine);
    void EncloseSpherePointers(const Sphere* const* spheres, int count, bool refine);
};
