// The shape operations beside the overlap tests: entries, distances, box
// building, corners, fitting and clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/AxisBox.h"
#include "gfx/Capsule.h"
#include "gfx/OrientedBox.h"
#include "gfx/PolygonClip.h"
#include "gfx/Segment.h"
#include "gfx/Sphere.h"
#include "platform/Random.h"
#include "support/VectorExpect.h"

namespace {

constexpr float kTol = 1e-4f;

OrientedBox TurnedBox(const Vector3& c, float angle, float s0, float s1, float s2) {
    OrientedBox b;
    b.Set(c, Vector3(std::cos(angle), std::sin(angle), 0), Vector3(-std::sin(angle), std::cos(angle), 0),
          Vector3(0, 0, 1), s0, s1, s2);
    return b;
}

TEST(OrientedBox, SetStoresFacesAndSides) {
    const OrientedBox b = TurnedBox(Vector3(1, 2, 3), 0, 2, 4, 6);
    const float d[6] = {0, 2, 0, 4, 0, 6};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(b.faces[k].d, d[k], kTol) << k;
    EXPECT_EQ(b.faces[1].normal, Vector3(-1, 0, 0));
    EXPECT_FLOAT_EQ(b.sides[0], 2);
    EXPECT_FLOAT_EQ(b.sides[2], 6);
    float lo[3], hi[3];
    b.Slabs(lo, hi);
    EXPECT_FLOAT_EQ(hi[1], 4);
    EXPECT_FLOAT_EQ(lo[2], 0);
    ExpectNear(b.Centre(), Vector3(1, 2, 3));
    EXPECT_TRUE(b.IntersectsPoint(Vector3(1, 2, 3)));
    EXPECT_FALSE(b.IntersectsPoint(Vector3(1, 2, 6.5f)));
}

TEST(OrientedBox, CornersClosestPointAndDistance) {
    const OrientedBox b = TurnedBox(Vector3(0, 0, 0), 0.6f, 2, 2, 2);
    Vector3 corners[8];
    b.GetCorners(corners);
    const Vector3 a0 = b.Axis(0), a1 = b.Axis(1), a2 = b.Axis(2);
    ExpectNear(corners[0], -(a0 + a1 + a2));
    ExpectNear(corners[1], a0 - a1 - a2);
    ExpectNear(corners[6], -a0 + a1 + a2);
    ExpectNear(corners[7], a0 + a1 + a2);
    EXPECT_EQ(b.DistanceTo(Vector3(0.1f, 0.2f, 0.3f)), 0.0f);
    EXPECT_EQ(b.DistanceTo(a0 * 1.0f), 0.0f);  // on a face
    EXPECT_NEAR(b.DistanceTo(a0 * 2.0f), 1.0f, kTol);
    EXPECT_NEAR(b.DistanceTo(a0 * 4.0f + a1 * 5.0f), std::sqrt(9.0f + 16.0f), kTol);
    Vector3 nearest;
    b.ClosestPoint(a0 * 4.0f + a1 * 0.5f, nearest);
    ExpectNear(nearest, a0 + a1 * 0.5f);
}

TEST(OrientedBox, FitPoints) {
    OrientedBox b;
    b.FitPoints(nullptr, 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(b.faces[k].d, 0.0f);
    EXPECT_EQ(b.sides[0], 0.0f);
    EXPECT_TRUE(b.IntersectsPoint(Vector3(0, 0, 0)));
    EXPECT_FALSE(b.IntersectsPoint(Vector3(0.001f, 0, 0)));
    EXPECT_FALSE(b.IntersectsPoint(Vector3(0, 0, -0.001f)));

    // The corners of a turned box fit back to the same box.
    const OrientedBox source = TurnedBox(Vector3(3, -1, 2), 0.4f, 6, 3, 1);
    Vector3 corners[8];
    source.GetCorners(corners);
    b.FitPoints(corners, 8);
    EXPECT_NEAR(b.sides[0], 6, 1e-3f);
    EXPECT_NEAR(b.sides[1], 3, 1e-3f);
    EXPECT_NEAR(b.sides[2], 1, 1e-3f);
    EXPECT_NEAR(std::fabs(b.Axis(0).Dot(source.Axis(0))), 1.0f, 1e-4f);
    ExpectNear(b.Centre(), Vector3(3, -1, 2), 1e-3f);
    for (const Vector3& c : corners) EXPECT_LT(b.DistanceTo(c), 1e-3f);
}

TEST(OrientedBox, SegmentEntryAndClip) {
    const OrientedBox b = TurnedBox(Vector3(0, 0, 0), kPi / 4, 2, 2, 2);
    Vector3 hit;
    ASSERT_TRUE(b.SegmentEntry(Segment(Vector3(-5, 0, 0), Vector3(10, 0, 0)), hit));
    ExpectNear(hit, Vector3(-std::sqrt(2.0f), 0, 0));
    EXPECT_FALSE(b.SegmentEntry(Segment(Vector3(-5, 0, 0), Vector3(2, 0, 0)), hit));
    ASSERT_TRUE(b.SegmentEntry(Segment(Vector3(0.1f, 0, 0), Vector3(10, 0, 0)), hit));
    ExpectNear(hit, Vector3(0.1f, 0, 0));

    PolygonClipBuffer buffer{};
    const float triangle[3][3] = {{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}};
    std::memcpy(buffer.triangle, triangle, sizeof triangle);
    ASSERT_TRUE(b.ClipPolygon(buffer));
    ASSERT_GE(buffer.count, 3);
    for (int i = 0; i < buffer.count; ++i) {
        const Vector3 v(buffer.vertices[i][0], buffer.vertices[i][1], buffer.vertices[i][2]);
        EXPECT_LT(b.DistanceTo(v), 1e-4f);  // back in world coordinates, on the box
        EXPECT_GE(buffer.textureCoordinates[i][0], -kTol);
        EXPECT_LE(buffer.textureCoordinates[i][0], 1 + kTol);
    }
    PolygonClipBuffer outside{};
    const float far[3][3] = {{10, 10, 0}, {11, 10, 0}, {10, 11, 0}};
    std::memcpy(outside.triangle, far, sizeof far);
    EXPECT_FALSE(b.ClipPolygon(outside));
}

TEST(OrientedBox, RandomPointWithMarginDrawsOnlyForLongSides) {
    const OrientedBox b = TurnedBox(Vector3(1, 2, 3), 0.3f, 4, 1, 0.5f);
    SeedRandom(321);
    const float u = RandomUniform();
    const std::uint32_t afterOne = RandomState();
    SeedRandom(321);
    Vector3 p;
    b.RandomInteriorPointWithMargin(0.5f, p);
    EXPECT_EQ(RandomState(), afterOne);
    const Vector3 local = b.AxisCoordinates(p) - b.AxisCoordinates(b.Centre());
    EXPECT_NEAR(local.x, u * 3.0f - 1.5f, kTol);
    EXPECT_NEAR(local.y, 0.0f, kTol);
    EXPECT_NEAR(local.z, 0.0f, kTol);
    for (int i = 0; i < 200; ++i) {
        b.RandomInteriorPointWithMargin(0.5f, p);
        const Vector3 q = b.AxisCoordinates(p) - b.AxisCoordinates(b.Centre());
        EXPECT_LE(std::fabs(q.x), 1.5f + kTol);
    }
    ResetRandom();
}

TEST(Sphere, Entries) {
    const Sphere s(Vector3(5, 0, 0), 1);
    Vector3 p;
    EXPECT_FALSE(s.SegmentEntry(Segment(Vector3(0, 0, 0), Vector3(1, 0, 0)), p));
    ASSERT_TRUE(s.LineEntry(Segment(Vector3(0, 0, 0), Vector3(1, 0, 0)), p));
    ExpectNear(p, Vector3(4, 0, 0));
    ASSERT_TRUE(s.SegmentEntryPoint(Segment(Vector3(10, 0, 0), Vector3(1, 0, 0)), p));
    ExpectNear(p, Vector3(4, 0, 0));  // the line's first meeting, behind the start
    ASSERT_TRUE(s.SegmentEntry(Segment(Vector3(0, 0, 0), Vector3(10, 0, 0)), p));
    ExpectNear(p, Vector3(4, 0, 0));
    ASSERT_TRUE(s.SegmentEntry(Segment(Vector3(5, 0, 0), Vector3(3, 0, 0)), p));
    ExpectNear(p, Vector3(5, 0, 0));
    EXPECT_FALSE(s.SegmentEntry(Segment(Vector3(7, 0, 0), Vector3(3, 0, 0)), p));  // behind the start
    EXPECT_FALSE(s.LineEntry(Segment(Vector3(0, 2, 0), Vector3(1, 0, 0)), p));
}

TEST(Segment, Distances) {
    const Segment s(Vector3(0, 0, 0), Vector3(2, 0, 0));
    EXPECT_FLOAT_EQ(s.LineDistanceSquaredTo(Vector3(5, 1, 0)), 1);
    EXPECT_FLOAT_EQ(s.DistanceSquaredTo(Vector3(5, 1, 0)), 10);
    EXPECT_FLOAT_EQ(s.DistanceSquaredTo(Vector3(-1, 1, 0)), 2);
    EXPECT_FLOAT_EQ(s.DistanceSquaredTo(Vector3(1, 3, 0)), 9);
    Vector3 p;
    s.ClosestPoint(Vector3(5, 1, 0), true, p);
    EXPECT_EQ(p, Vector3(2, 0, 0));
    s.ClosestPoint(Vector3(5, 1, 0), false, p);
    EXPECT_EQ(p, Vector3(5, 0, 0));
    Segment(Vector3(1, 1, 1), Vector3(0, 0, 0)).ClosestPoint(Vector3(5, 1, 0), false, p);
    EXPECT_EQ(p, Vector3(1, 1, 1));
    const Segment other(Vector3(3, -1, 1), Vector3(0, 2, 0));
    Vector3 nearest;
    EXPECT_NEAR(s.DistanceSquaredToSegment(other, &nearest), 2, kTol);
    ExpectNear(nearest, Vector3(2, 0, 0));
    EXPECT_EQ(s.DistanceToSegment(other), s.DistanceSquaredToSegment(other));
    EXPECT_NEAR(s.LineDistanceSquaredToLine(other), 1, kTol);
    EXPECT_EQ(s.LineDistanceSquaredToLine(s), kGeometryEpsilon);
}

TEST(Segment, TriangleHits) {
    const Vector3 a(0, 0, 1), b(2, 0, 1), c(0, 2, 1);
    Vector3 p;
    ASSERT_TRUE(Segment(Vector3(0.5f, 0.5f, 0), Vector3(0, 0, 2)).IntersectTriangle(a, b, c, p));
    ExpectNear(p, Vector3(0.5f, 0.5f, 1));
    EXPECT_FALSE(Segment(Vector3(0.5f, 0.5f, 0), Vector3(0, 0, 0.5f)).IntersectTriangle(a, b, c, p));
    ASSERT_TRUE(Segment(Vector3(0.5f, 0.5f, 0), Vector3(0, 0, 0.5f)).RayIntersectTriangle(a, b, c, p));
    ExpectNear(p, Vector3(0.5f, 0.5f, 1));
    // The plane is crossed outside the triangle: false, but the point is written.
    p = Vector3(9, 9, 9);
    EXPECT_FALSE(Segment(Vector3(3, 3, 0), Vector3(0, 0, 2)).IntersectTriangle(a, b, c, p));
    ExpectNear(p, Vector3(3, 3, 1));
}

TEST(Capsule, BoundedSegmentAndEntry) {
    const Capsule pole(Segment(Vector3(0, 0, 0), Vector3(0, 0, 10)), 1);
    const Segment stub(Vector3(5, 0, 5), Vector3(-1, 0, 0));
    EXPECT_TRUE(pole.IntersectsSegment(stub));
    EXPECT_FALSE(pole.TouchesSegment(stub));
    EXPECT_TRUE(pole.TouchesSegment(Segment(Vector3(5, 0, 5), Vector3(-4, 0, 0))));

    struct Case {
        Segment s;
        bool hit;
        Vector3 point;
    } cases[] = {
        {{{0.2f, 0, 5}, {5, 0, 0}}, true, {0.2f, 0, 5}},   // starts inside
        {{{5, 0, 5}, {-10, 0, 0}}, true, {1, 0, 5}},      // through the side
        {{{5, 0, 5}, {-1, 0, 0}}, true, {1, 0, 5}},       // side found beyond the end
        {{{0, 0, 20}, {0, 0, -20}}, true, {0, 0, 11}},    // end cap
        {{{0, 0, -5}, {0, 0, 10}}, true, {0, 0, -1}},     // start cap
        {{{5, 3, 5}, {-10, 0, 0}}, false, {}},            // passes beside
        {{{5, 0, 15}, {-10, 0, 0}}, false, {}},           // passes above
    };
    for (const Case& c : cases) {
        Vector3 p(99, 99, 99);
        EXPECT_EQ(pole.SegmentEntry(c.s, p), c.hit);
        if (c.hit) ExpectNear(p, c.point);
    }
}

TEST(AxisBox, BuildingAndQueries) {
    AxisBox b;
    b.Set(0, 1, 0, 2, 0, 3);
    Vector3 corners[8];
    b.GetCorners(corners);
    EXPECT_EQ(corners[0], Vector3(0, 0, 0));
    EXPECT_EQ(corners[1], Vector3(1, 0, 0));
    EXPECT_EQ(corners[2], Vector3(0, 2, 0));
    EXPECT_EQ(corners[4], Vector3(0, 0, 3));
    EXPECT_EQ(corners[7], Vector3(1, 2, 3));
    Vector3 p;
    b.ClampPoint(Vector3(-1, 1, 5), p);
    EXPECT_EQ(p, Vector3(0, 1, 3));
    b.Translate(Vector3(1, 1, 1));
    EXPECT_EQ(b.xmin, 1.0f);
    EXPECT_EQ(b.zmax, 4.0f);

    AxisBox e;
    e.EnclosePoints(nullptr, 0);
    EXPECT_EQ(e.xmin, 0.0f);
    EXPECT_EQ(e.zmax, 0.0f);
    const Vector3 pts[] = {{1, -2, 3}, {-1, 5, 0}, {0, 0, 7}};
    e.EnclosePoints(pts, 3);
    EXPECT_EQ(e.xmin, -1.0f);
    EXPECT_EQ(e.xmax, 1.0f);
    EXPECT_EQ(e.ymin, -2.0f);
    EXPECT_EQ(e.ymax, 5.0f);
    EXPECT_EQ(e.zmin, 0.0f);
    EXPECT_EQ(e.zmax, 7.0f);
}

TEST(AxisBox, OrientedBoxEnclosureAndContainment) {
    const OrientedBox turned = TurnedBox(Vector3(0, 0, 0), kPi / 4, 2, 2, 2);
    AxisBox b;
    b.EncloseOrientedBox(turned);
    EXPECT_NEAR(b.xmax, std::sqrt(2.0f), kTol);
    EXPECT_NEAR(b.ymin, -std::sqrt(2.0f), kTol);
    EXPECT_NEAR(b.zmax, 1, kTol);
    AffineMatrix move;
    move.SetTranslation(10, 0, 0);
    b.EncloseOrientedBox(turned, &move);
    EXPECT_NEAR(b.xmin, 10 - std::sqrt(2.0f), kTol);
    EXPECT_TRUE(AxisBox(-1.5f, 1.5f, -1.5f, 1.5f, -1, 1).ContainsOrientedBox(turned));
    EXPECT_FALSE(AxisBox(-1.2f, 1.2f, -1.5f, 1.5f, -1, 1).ContainsOrientedBox(turned));
}

TEST(AxisBox, SegmentEntryAndHitFace) {
    const AxisBox unit(0, 1, 0, 1, 0, 1);
    Vector3 p;
    std::uint32_t axis = 77;
    std::uint8_t side = 77;
    ASSERT_TRUE(unit.SegmentHitFace(Segment(Vector3(2, 0.5f, 0.5f), Vector3(-2, 0, 0)), p, axis, side));
    ExpectNear(p, Vector3(1, 0.5f, 0.5f));
    EXPECT_EQ(axis, 0u);
    EXPECT_EQ(side, 1);
    ASSERT_TRUE(unit.SegmentHitFace(Segment(Vector3(0.5f, 0.5f, -1), Vector3(0, 0, 2)), p, axis, side));
    EXPECT_EQ(axis, 2u);
    EXPECT_EQ(side, 0);
    // Entering exactly at the edge x = 0, y = 1: the face met first in the
    // order xmin, xmax, ymin, ymax, zmin, zmax wins.
    ASSERT_TRUE(unit.SegmentHitFace(Segment(Vector3(-1, 2, 0.5f), Vector3(2, -2, 0)), p, axis, side));
    ExpectNear(p, Vector3(0, 1, 0.5f));
    EXPECT_EQ(axis, 0u);
    EXPECT_EQ(side, 0);
    axis = 77;
    EXPECT_FALSE(unit.SegmentHitFace(Segment(Vector3(-1, 0.5f, 0.5f), Vector3(0.5f, 0, 0)), p, axis, side));
    EXPECT_EQ(axis, 77u);
    EXPECT_FALSE(unit.SegmentEntry(Segment(Vector3(-1, 0.5f, 0.5f), Vector3(0.5f, 0, 0)), p));
}

}  // namespace
