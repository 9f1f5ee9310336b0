#include "gfx/GeometryQueries.h"

#include <gtest/gtest.h>

#include "gfx/Plane.h"
#include "gfx/PolygonClip.h"
#include "support/VectorExpect.h"

namespace {

constexpr float kTol = 1e-4f;

Plane PlaneZ(float height) { return Plane(Vector3(0, 0, 1), -height); }

TEST(Plane, SetScalesToUnitNormal) {
    Plane p;
    p.Set(Vector3(0, 0, 2), -4);
    ExpectNear(p.normal, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(p.d, -2);
    p.Set(Vector3(0, 0, 0), 7);
    EXPECT_EQ(p.normal, Vector3(1, 0, 0));
    EXPECT_EQ(p.d, 0.0f);
}

TEST(Plane, FromPointsFacesCounterClockwiseSide) {
    Plane p;
    ASSERT_TRUE(p.FromPoints(Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(0, 1, 1)));
    ExpectNear(p.normal, Vector3(0, 0, 1));
    EXPECT_NEAR(p.d, -1, kTol);
    const Plane before = p;
    EXPECT_FALSE(p.FromPoints(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(3, 3, 3)));
    EXPECT_EQ(p.normal, before.normal);
    EXPECT_EQ(p.d, before.d);
}

TEST(Plane, IntersectSegmentRayAndLine) {
    const Plane plane = PlaneZ(1);
    Vector3 point;
    float t = 0;
    ASSERT_TRUE(plane.IntersectSegment(Segment({0, 0, 0}, {0, 0, 2}), point, &t));
    ExpectNear(point, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(plane.IntersectSegment(Segment({0, 0, 0}, {0, 0, 0.5f}), point, &t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_TRUE(plane.IntersectRay(Segment({0, 0, 0}, {0, 0, 0.5f}), point));
    ExpectNear(point, Vector3(0, 0, 1));
    EXPECT_FALSE(plane.IntersectRay(Segment({0, 0, 0}, {0, 0, -0.5f}), point));
    EXPECT_TRUE(plane.IntersectLine(Segment({0, 0, 0}, {0, 0, -0.5f}), point, &t));
    EXPECT_FLOAT_EQ(t, -2.0f);
    // Lying in the plane: the start; parallel off it: no crossing, the
    // parameter is the numerator.
    ASSERT_TRUE(plane.IntersectSegment(Segment({3, 4, 1}, {1, 0, 0}), point));
    ExpectNear(point, Vector3(3, 4, 1));
    EXPECT_FALSE(plane.IntersectLine(Segment({0, 0, 3}, {1, 0, 0}), point, &t));
    EXPECT_FLOAT_EQ(t, -2.0f);
}

TEST(Plane, IntersectPlane) {
    Segment line;
    ASSERT_TRUE(PlaneZ(1).IntersectPlane(Plane(Vector3(1, 0, 0), -2), line));
    ExpectNear(line.start, Vector3(2, 0, 1));
    ExpectNear(line.delta, Vector3(0, -1, 0));
    // Coincident planes: a line lying in them.
    const Plane tilted(Vector3(0.6f, 0, 0.8f), -3);
    ASSERT_TRUE(tilted.IntersectPlane(tilted, line));
    EXPECT_NEAR(tilted.SignedDistance(line.start), 0, kTol);
    EXPECT_NEAR(tilted.normal.Dot(line.delta), 0, kTol);
    EXPECT_GT(line.delta.LengthSquared(), 0.5f);
    // Distinct parallel planes; the same plane with its normal turned round
    // counts as different unless d is zero.
    EXPECT_FALSE(PlaneZ(1).IntersectPlane(PlaneZ(2), line));
    EXPECT_FALSE(PlaneZ(1).IntersectPlane(Plane(Vector3(0, 0, -1), 1), line));
    EXPECT_TRUE(PlaneZ(0).IntersectPlane(Plane(Vector3(0, 0, -1), 0), line));
    // Parallel planes are compared by d alone: z = 1 and the plane z = -1 with
    // the opposite normal (both d = -1) count as meeting.
    EXPECT_TRUE(PlaneZ(1).IntersectPlane(Plane(Vector3(0, 0, -1), -1), line));
}

TEST(Plane, PointAtLineInPlaneAndClip) {
    const Plane p(Vector3(0, 0.6f, 0.8f), -2);
    const Vector3 q = p.PointAt(3, 1);
    EXPECT_EQ(q.x, 3.0f);
    EXPECT_EQ(q.z, 1.0f);
    EXPECT_NEAR(p.SignedDistance(q), 0, kTol);
    const Plane planes[] = {{Vector3(1, 0, 0), -2}, {Vector3(0, 1, 0), 3}, {Vector3(0, 0, 1), 1},
                            {Vector3(0, 0.6f, 0.8f), -2}};
    for (const Plane& plane : planes) {
        Segment line;
        plane.LineInPlane(line);
        EXPECT_NEAR(plane.SignedDistance(line.start), 0, kTol);
        EXPECT_NEAR(plane.normal.Dot(line.delta), 0, kTol);
    }
    Segment s({0, 0, -1}, {0, 0, 4});
    ASSERT_TRUE(PlaneZ(1).ClipSegment(s));
    ExpectNear(s.start, Vector3(0, 0, 1));
    ExpectNear(s.start + s.delta, Vector3(0, 0, 3));
    Segment down({0, 0, 3}, {0, 0, -4});
    ASSERT_TRUE(PlaneZ(1).ClipSegment(down));
    ExpectNear(down.start, Vector3(0, 0, 3));
    ExpectNear(down.start + down.delta, Vector3(0, 0, 1));
    Segment miss({0, 0, 2}, {0, 0, 1});
    EXPECT_FALSE(PlaneZ(1).ClipSegment(miss));
    EXPECT_EQ(miss.start, Vector3(0, 0, 2));
}

TEST(Plane, IntersectThreePlanes) {
    Vector3 p(9, 9, 9);
    ASSERT_TRUE(IntersectThreePlanes(Plane({1, 0, 0}, -1), Plane({0, 1, 0}, -2), Plane({0, 0, 1}, -3), p));
    ExpectNear(p, Vector3(1, 2, 3));
    const Vector3 n = Vector3(1, 1, 0).Normalized();
    ASSERT_TRUE(IntersectThreePlanes(Plane(n, -n.Dot({1, 2, 3})), Plane({0, 0, 1}, -3),
                                     Plane({0, 1, 0}, -2), p));
    ExpectNear(p, Vector3(1, 2, 3));
    Vector3 untouched(9, 9, 9);
    EXPECT_FALSE(IntersectThreePlanes(Plane({1, 0, 0}, -1), Plane({1, 0, 0}, -2), Plane({0, 0, 1}, -3), untouched));
    EXPECT_EQ(untouched, Vector3(9, 9, 9));
}

TEST(SegmentSegmentClosest, WorkedCases) {
    struct Case {
        Segment a, b;
        int mode;
        Vector3 pa, pb;
        float value;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, {{3, -1, 1}, {0, 2, 0}}, 0, {1, 0, 0}, {3, 0, 1}, 5},
        {{{0, 0, 0}, {1, 0, 0}}, {{3, -1, 1}, {0, 2, 0}}, 1, {3, 0, 0}, {3, 0, 1}, 1},
        {{{0, 0, 0}, {1, 0, 0}}, {{3, -1, 1}, {0, 2, 0}}, 2, {3, 0, 0}, {3, 0, 1}, 1},
        // parallel: the middle of the overlap in mode 0, B's start otherwise
        {{{0, 0, 0}, {2, 0, 0}}, {{1, 1, 0}, {2, 0, 0}}, 0, {1.5f, 0, 0}, {1.5f, 1, 0}, 1},
        {{{0, 0, 0}, {2, 0, 0}}, {{1, 1, 0}, {2, 0, 0}}, 1, {1, 0, 0}, {1, 1, 0}, 1},
        {{{0, 0, 0}, {2, 0, 0}}, {{1, 1, 0}, {2, 0, 0}}, 2, {1, 0, 0}, {1, 1, 0}, 1},
        // parallel with B wholly before, and wholly past, A
        {{{0, 0, 0}, {1, 0, 0}}, {{-3, 1, 0}, {1, 0, 0}}, 0, {0, 0, 0}, {-2, 1, 0}, 5},
        {{{0, 0, 0}, {1, 0, 0}}, {{4, 1, 0}, {1, 0, 0}}, 0, {1, 0, 0}, {4, 1, 0}, 10},
        // a degenerate first segment
        {{{0, 0, 0}, {0, 0, 0}}, {{3, 1, 0}, {2, 0, 0}}, 0, {0, 0, 0}, {3, 1, 0}, 10},
        {{{0, 0, 0}, {0, 0, 0}}, {{3, 1, 0}, {2, 0, 0}}, 1, {0, 0, 0}, {3, 1, 0}, 10},
        {{{0, 0, 0}, {0, 0, 0}}, {{3, 1, 0}, {2, 0, 0}}, 2, {0, 0, 0}, {0, 1, 0}, 1},
        // both parameters out of range (mode 0)
        {{{0, 0, 0}, {1, 0, 0}}, {{3, 2, 1}, {0, 1, 0}}, 0, {1, 0, 0}, {3, 2, 1}, 9},
        // identical segments: never below the tolerance
        {{{1, 2, 3}, {1, 1, 1}}, {{1, 2, 3}, {1, 1, 1}}, 0, {1.5f, 2.5f, 3.5f}, {1.5f, 2.5f, 3.5f}, 5e-7f},
    };
    for (const Case& c : cases) {
        Vector3 pa, pb;
        const float value = SegmentSegmentClosest(c.a, c.b, c.mode, pa, pb);
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " value " << c.value);
        EXPECT_NEAR(value, c.value, kTol);
        ExpectNear(pa, c.pa);
        ExpectNear(pb, c.pb);
    }
}

TEST(SegmentSegmentClosest, AgreesWithBruteForceOnSegments) {
    const Segment a({0, 0, 0}, {2, 1, 0.5f});
    const Segment others[] = {{{1, -1, 1}, {0.3f, 2, -1}}, {{3, 3, 3}, {1, 0, 0}},
                              {{-1, 0, 0}, {0, 0, 1}}, {{0.5f, 0.2f, -2}, {0, 0, 4}}};
    for (const Segment& b : others) {
        float best = 1e30f;
        for (int i = 0; i <= 400; ++i) {
            for (int j = 0; j <= 400; ++j) {
                const Vector3 d = (a.start + a.delta * (i / 400.0f)) - (b.start + b.delta * (j / 400.0f));
                best = std::min(best, d.LengthSquared());
            }
        }
        Vector3 pa, pb;
        EXPECT_NEAR(SegmentSegmentClosest(a, b, 0, pa, pb), best, 2e-3f);
    }
}

TEST(SegmentBoxEntry, UnitBoxCases) {
    struct Case {
        Vector3 start, delta;
        bool within;
        bool hit;
        Vector3 point;
    } cases[] = {
        {{-1, 0.5f, 0.5f}, {2, 0, 0}, true, true, {0, 0.5f, 0.5f}},
        {{2, 0.5f, 0.5f}, {-2, 0, 0}, true, true, {1, 0.5f, 0.5f}},
        {{-1, 0.5f, 0.5f}, {0.5f, 0, 0}, true, false, {}},
        {{-1, 0.5f, 0.5f}, {0.5f, 0, 0}, false, true, {0, 0.5f, 0.5f}},
        {{2, 0.5f, 0.5f}, {2, 0, 0}, false, true, {0, 0.5f, 0.5f}},
        {{0.5f, 0.5f, 0.5f}, {5, 0, 0}, true, true, {0.5f, 0.5f, 0.5f}},
        {{-1, 2, 0.5f}, {2, 0, 0}, false, false, {}},
        // diagonal: the nearer of two face hits
        {{-1, -0.5f, 0.5f}, {2, 2, 0}, true, true, {0, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        Vector3 point(9, 9, 9);
        const bool hit = SegmentBoxEntry(c.within, false, Segment(c.start, c.delta), &point, 0, 1, 0, 1, 0, 1);
        EXPECT_EQ(hit, c.hit);
        if (c.hit) ExpectNear(point, c.point);
        EXPECT_EQ(SegmentBoxEntry(c.within, true, Segment(c.start, c.delta), nullptr, 0, 1, 0, 1, 0, 1), c.hit);
    }
}

PolygonClipBuffer Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    PolygonClipBuffer buffer{};
    const Vector3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        buffer.triangle[i][0] = corners[i].x;
        buffer.triangle[i][1] = corners[i].y;
        buffer.triangle[i][2] = corners[i].z;
        buffer.triangleAttributes[i][0] = float(i);  // carried along
        buffer.triangleAttributes[i][1] = 0;
        buffer.triangleAttributes[i][2] = 0;
    }
    return buffer;
}

TEST(ClipPolygonToSlabs, TriangleAcrossUnitBox) {
    PolygonClipBuffer buffer = Triangle({-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, {0.5f, 2, 0.5f});
    ASSERT_TRUE(ClipPolygonToSlabs(buffer, 0, 1, 0, 1, 0, 1));
    ASSERT_EQ(buffer.count, 4);
    const float expected[4][3] = {{0, 0.5f, 0.5f}, {1, 0.5f, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}};
    const float uv[4][2] = {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(buffer.vertices[i][k], expected[i][k], kTol);
        EXPECT_NEAR(buffer.textureCoordinates[i][0], uv[i][0], kTol);
        EXPECT_NEAR(buffer.textureCoordinates[i][1], uv[i][1], kTol);
    }
    // The attribute is interpolated with the positions: (0, 0.5) lies a third
    // of the way from corner 0 to corner 1.
    EXPECT_NEAR(buffer.attributes[0][0], 1.0f / 3.0f, kTol);
    EXPECT_NEAR(buffer.attributes[1][0], 2.0f / 3.0f, kTol);
}

TEST(ClipPolygonToSlabs, TriangleOutsideOrInside) {
    PolygonClipBuffer outside = Triangle({2, 0, 0}, {3, 0, 0}, {2, 1, 0});
    EXPECT_FALSE(ClipPolygonToSlabs(outside, 0, 1, 0, 1, 0, 1));
    PolygonClipBuffer inside = Triangle({0.1f, 0.1f, 0.5f}, {0.9f, 0.1f, 0.5f}, {0.1f, 0.9f, 0.5f});
    ASSERT_TRUE(ClipPolygonToSlabs(inside, 0, 1, 0, 1, 0, 1));
    EXPECT_EQ(inside.count, 3);
    EXPECT_NEAR(inside.vertices[1][0], 0.9f, kTol);
}

TEST(ClipPolygonToSlabs, CuttingEveryFaceKeepsWithinNineVertices) {
    // A large triangle through the middle of a small box is cut by all six
    // faces; the result stays in the box.
    // The plane x + y + z = 0 cuts the cube in a hexagon.
    PolygonClipBuffer buffer = Triangle({-10, 5, 5}, {5, -10, 5}, {5, 5, -10});
    ASSERT_TRUE(ClipPolygonToSlabs(buffer, -1, 1, -1, 1, -1, 1));
    ASSERT_EQ(buffer.count, 6);
    for (int i = 0; i < buffer.count; ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(buffer.vertices[i][k], -1 - kTol);
            EXPECT_LE(buffer.vertices[i][k], 1 + kTol);
        }
    }
}

TEST(ClipPolygonToPlane, SkipsCrossingsThatNearlyCoincideWithAVertex) {
    const float vertices[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const float attributes[3][3] = {};
    float outV[9][3], outA[9][3];
    std::int32_t count = 3;
    // x <= 0.00005: both crossings lie within 0.0001 of their inside vertex
    // and are left out, which leaves only two vertices.
    EXPECT_FALSE(ClipPolygonToPlane(count, vertices, attributes, 0.00005f, 0, false, outV, outA));
    EXPECT_EQ(count, 2);
    count = 3;
    ASSERT_TRUE(ClipPolygonToPlane(count, vertices, attributes, 0.5f, 0, false, outV, outA));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(outV[1][0], 0.5f);
    count = 3;
    EXPECT_FALSE(ClipPolygonToPlane(count, vertices, attributes, 2.0f, 0, true, outV, outA));
    EXPECT_EQ(count, 0);
}

}  // namespace
