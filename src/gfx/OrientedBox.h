#pragma once
// Shape kind 7: a box of three perpendicular unit axes a0, a1, a2, stored as
// its six face planes with inward normals (+a0, -a0, +a1, -a1, +a2, -a2) and
// its three side lengths. A point is inside when it lies on the front side of
// (or on) every face.
//
// Axis coordinates of a point p are (a0 . p, a1 . p, a2 . p); in them the box
// is the slab box [-d(0), d(1)] x [-d(2), d(3)] x [-d(4), d(5)], and side i is
// d(2i) + d(2i+1).
#include "gfx/BoundingShape.h"
#include "gfx/Plane.h"
#include "platform/Vector3.h"

class Stream;
struct PolygonClipBuffer;

class OrientedBox : public BoundingShape {
public:
    Plane faces[6];
    float sides[3];

    OrientedBox() = default;

    bool IntersectsPoint(const Vector3& p) const override;
    bool IntersectsSegment(const Segment& s) const override;
    bool IntersectsPlane(const Plane& p) const override;
    bool IntersectsSphere(const Sphere& s) const override;
    bool IntersectsCapsule(const Capsule& c) const override;
    bool IntersectsAxisBox(const AxisBox& b) const override;
    bool IntersectsOrientedBox(const OrientedBox& b) const override;
    // One U per axis whose side is not zero, in axis order.
    void RandomInteriorPoint(Vector3& out) const override;

    // Centre, unit axes and sides.
    void Set(const Vector3& centre, const Vector3& a0, const Vector3& a1, const Vector3& a2,
             float s0, float s1, float s2);
    // All faces through the origin along the world axes, sides 0.
    void Reset();
    // A box around the points on their principal axes; no points reset it.
    void FitPoints(const Vector3* points, int count);

    const Vector3& Axis(int i) const { return faces[2 * i].normal; }
    Vector3 AxisCoordinates(const Vector3& p) const;
    Vector3 FromAxisCoordinates(const Vector3& u) const;
    Vector3 Centre() const;
    // Axis coordinates of the slab box.
    void Slabs(float lo[3], float hi[3]) const;

    // Corner 0 is the low corner; corner k adds side i along a_i for bit i.
    void GetCorners(Vector3 corners[8]) const;
    void ClosestPoint(const Vector3& p, Vector3& out) const;
    // 0 inside or on the box, else the distance to ClosestPoint.
    float DistanceTo(const Vector3& p) const;
    // Where the bounded segment enters: its start when inside, else the
    // entry point nearest the start.
    bool SegmentEntry(const Segment& s, Vector3& out) const;
    // Clips the buffer's triangle to the box; texture coordinates run across
    // the first two slabs. False when fewer than three vertices remain.
    bool ClipPolygon(PolygonClipBuffer& buffer) const;
    // A random point at least margin from every face (one U for each axis
    // whose side exceeds twice the margin; the centre's coordinate else).
    void RandomInteriorPointWithMargin(float margin, Vector3& out) const;

    // 96 bytes: the six faces in order, each as d, nx, ny, nz. ReadPlanes
    // answers whether all 96 bytes were there; the sides are not touched.
    void WritePlanes(Stream& stream) const;
    bool ReadPlanes(Stream& stream);
};
