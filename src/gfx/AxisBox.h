#pragma once
// Shape kind 6: the box xmin..xmax x ymin..ymax x zmin..zmax, bounds
// inclusive. A box with a minimum above its maximum contains no point.
#include <cstdint>

#include "gfx/BoundingShape.h"
#include "platform/Vector3.h"

class Stream;
struct AffineMatrix;

class AxisBox : public BoundingShape {
public:
    float xmin, xmax, ymin, ymax, zmin, zmax;

    AxisBox() = default;
    AxisBox(float x0, float x1, float y0, float y1, float z0, float z1)
        : xmin(x0), xmax(x1), ymin(y0), ymax(y1), zmin(z0), zmax(z1) {}

    bool IntersectsPoint(const Vector3& p) const override;
    bool IntersectsSegment(const Segment& s) const override;
    bool IntersectsPlane(const Plane& p) const override;
    bool IntersectsSphere(const Sphere& s) const override;
    // Decides on the slabs, the axis ends and the corners; it can miss an
    // overlap where the axis passes a corner diagonally between its ends.
    bool IntersectsCapsule(const Capsule& c) const override;
    bool IntersectsAxisBox(const AxisBox& b) const override;
    bool IntersectsOrientedBox(const OrientedBox& b) const override;
    // Three U: x, then y, then z.
    void RandomInteriorPoint(Vector3& out) const override;

    void Set(float x0, float x1, float y0, float y1, float z0, float z1);
    void Translate(const Vector3& v);
    void ClampPoint(const Vector3& p, Vector3& out) const;
    // Corner i takes the maximum on x for bit 0, on y for bit 1, on z for
    // bit 2.
    void GetCorners(Vector3 corners[8]) const;
    bool ContainsOrientedBox(const OrientedBox& b) const;
    // The smallest box around the points; no points give the zero box.
    void EnclosePoints(const Vector3* points, int count);
    // The smallest box around b's corners, each transformed by m when given.
    void EncloseOrientedBox(const OrientedBox& b, const AffineMatrix* m = nullptr);
    // Where the bounded segment enters: its start when inside, else the
    // entry point nearest the start.
    bool SegmentEntry(const Segment& s, Vector3& out) const;
    // SegmentEntry, and the face nearest the entry point: axis 0, 1, 2 for
    // x, y, z and side 0 for the minimum face, 1 for the maximum face.
    bool SegmentHitFace(const Segment& s, Vector3& out, std::uint32_t& axis,
                        std::uint8_t& side) const;

    // 24 bytes: xmin, xmax, ymin, ymax, zmin, zmax. Read answers whether all
    // 24 bytes were there.
    void Write(Stream& stream) const;
    bool Read(Stream& stream);
};
