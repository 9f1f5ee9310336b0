#pragma once
// Low-level geometric queries beneath the bounding shapes and the picking
// code: nearest points of segments and lines, entry into a box given by its
// bounds, and the box tests shared by the axis box and the oriented box
// (which applies them in its own axis coordinates).
#include "gfx/Segment.h"
#include "platform/Vector3.h"

// How SegmentSegmentClosest treats its two arguments.
enum SegmentPairMode : int {
    kSegmentAndSegment = 0,  // both parameters clamped to 0..1
    kLineAndSegment = 1,     // A stands for its whole line
    kLineAndLine = 2,        // neither clamped
};

// The nearest points of A and B and their squared distance, at least
// kGeometryEpsilon.
float SegmentSegmentClosest(const Segment& a, const Segment& b, int mode, Vector3& pointA,
                            Vector3& pointB);
// The nearest points of two parallel segments or lines (in mode 0 the middle
// of their overlap).
void SegmentPairParallelClosest(const Segment& a, const Segment& b, int mode, Vector3& pointA,
                                Vector3& pointB);
// Whether the segment (withinSegment) or its whole line enters the box. With
// testOnly the point is not written and may be null; otherwise it is the
// start when inside, else the hit nearest the start.
bool SegmentBoxEntry(bool withinSegment, bool testOnly, const Segment& s, Vector3* out,
                     float xmin, float xmax, float ymin, float ymax, float zmin, float zmax);

// ---- box forms given by three slabs lo[i]..hi[i] ----

// Sum of the squared excesses of p beyond the slabs.
float PointSlabBoxDistanceSquared(const Vector3& p, const float lo[3], const float hi[3]);
// True unless the box lies wholly behind the plane (n, d), or touches it only
// from the front.
bool SlabBoxIntersectsPlane(const float lo[3], const float hi[3], const Vector3& n, float d);
// The box-capsule test on the slabs and the capsule's axis ends P, Q. It
// decides by the separating slabs, the axis ends and the corners only, so an
// axis passing a corner diagonally between its ends can be missed.
bool SlabBoxIntersectsCapsule(const float lo[3], const float hi[3], const Vector3& p,
                              const Vector3& q, float radius);
