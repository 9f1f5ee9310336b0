#include "gfx/AxisBox.h"

#include <cmath>

#include "gfx/AffineMatrix.h"
#include "gfx/Capsule.h"
#include "gfx/GeometryQueries.h"
#include "gfx/OrientedBox.h"
#include "gfx/Plane.h"
#include "gfx/Sphere.h"
#include "platform/Random.h"

bool AxisBox::IntersectsPoint(const Vector3& p) const {
    return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax && zmin <= p.z && p.z <= zmax;
}

bool AxisBox::IntersectsSegment(const Segment& s) const {
    return SegmentBoxEntry(false, true, s, nullptr, xmin, xmax, ymin, ymax, zmin, zmax);
}

bool AxisBox::IntersectsPlane(const Plane& p) const {
    const float lo[3] = {xmin, ymin, zmin};
    const float hi[3] = {xmax, ymax, zmax};
    return SlabBoxIntersectsPlane(lo, hi, p.normal, p.d);
}

bool AxisBox::IntersectsSphere(const Sphere& s) const {
    const float lo[3] = {xmin, ymin, zmin};
    const float hi[3] = {xmax, ymax, zmax};
    return PointSlabBoxDistanceSquared(s.centre, lo, hi) <= s.radius * s.radius;
}

bool AxisBox::IntersectsCapsule(const Capsule& c) const {
    const float lo[3] = {xmin, ymin, zmin};
    const float hi[3] = {xmax, ymax, zmax};
    return SlabBoxIntersectsCapsule(lo, hi, c.axis.start, c.axis.start + c.axis.delta, c.radius);
}

bool AxisBox::IntersectsAxisBox(const AxisBox& b) const {
    return b.xmax >= xmin && xmax >= b.xmin && b.ymax >= ymin && ymax >= b.ymin &&
           b.zmax >= zmin && zmax >= b.zmin;
}

bool AxisBox::IntersectsOrientedBox(const OrientedBox& b) const { return b.IntersectsAxisBox(*this); }

void AxisBox::RandomInteriorPoint(Vector3& out) const {
    const float ux = RandomUniform();
    const float uy = RandomUniform();
    const float uz = RandomUniform();
    out = Vector3(xmin + ux * (xmax - xmin), ymin + uy * (ymax - ymin), zmin + uz * (zmax - zmin));
}

void AxisBox::Set(float x0, float x1, float y0, float y1, float z0, float z1) {
    xmin = x0;
    xmax = x1;
    ymin = y0;
    ymax = y1;
    zmin = z0;
    zmax = z1;
}

void AxisBox::Translate(const Vector3& v) {
    xmin += v.x;
    xmax += v.x;
    ymin += v.y;
    ymax += v.y;
    zmin += v.z;
    zmax += v.z;
}

void AxisBox::ClampPoint(const Vector3& p, Vector3& out) const {
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    out = Vector3(clamp(p.x, xmin, xmax), clamp(p.y, ymin, ymax), clamp(p.z, zmin, zmax));
}

void AxisBox::GetCorners(Vector3 corners[8]) const {
    for (int i = 0; i < 8; ++i) {
        corners[i] = Vector3((i & 1) ? xmax : xmin, (i & 2) ? ymax : ymin, (i & 4) ? zmax : zmin);
    }
}

bool AxisBox::ContainsOrientedBox(const OrientedBox& b) const {
    Vector3 corners[8];
    b.GetCorners(corners);
    for (const Vector3& c : corners) {
        if (!IntersectsPoint(c)) return false;
    }
    return true;
}

void AxisBox::EnclosePoints(const Vector3* points, int count) {
    if (count <= 0) {
        Set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    Set(points[0].x, points[0].x, points[0].y, points[0].y, points[0].z, points[0].z);
    for (int i = 1; i < count; ++i) {
        const Vector3& p = points[i];
        if (p.x < xmin) xmin = p.x;
        if (p.x > xmax) xmax = p.x;
        if (p.y < ymin) ymin = p.y;
        if (p.y > ymax) ymax = p.y;
        if (p.z < zmin) zmin = p.z;
        if (p.z > zmax) zmax = p.z;
    }
}

void AxisBox::EncloseOrientedBox(const OrientedBox& b, const AffineMatrix* m) {
    Vector3 corners[8];
    b.GetCorners(corners);
    if (m != nullptr) {
        for (Vector3& c : corners) c = m->TransformPoint(c);
    }
    EnclosePoints(corners, 8);
}

bool AxisBox::SegmentEntry(const Segment& s, Vector3& out) const {
    return SegmentBoxEntry(true, false, s, &out, xmin, xmax, ymin, ymax, zmin, zmax);
}

bool AxisBox::SegmentHitFace(const Segment& s, Vector3& out, std::uint32_t& axis,
                             std::uint8_t& side) const {
    Vector3 p;
    if (!SegmentEntry(s, p)) return false;
    out = p;
    const float distances[6] = {std::fabs(p.x - xmin), std::fabs(p.x - xmax),
                                std::fabs(p.y - ymin), std::fabs(p.y - ymax),
                                std::fabs(p.z - zmin), std::fabs(p.z - zmax)};
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        if (distances[i] < distances[best]) best = i;
    }
    axis = static_cast<std::uint32_t>(best / 2);
    side = static_cast<std::uint8_t>(best % 2);
    return true;
}
