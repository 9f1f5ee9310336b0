#include "platform/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gfx/Quaternion.h"
#include "platform/Random.h"
#include "support/VectorExpect.h"

namespace {

constexpr float kTol = 1e-4f;

TEST(Vector3Layout, IsThreePlainFloats) {
    static_assert(sizeof(Vector3) == 12);
    static_assert(std::is_standard_layout_v<Vector3>);
    static_assert(!std::is_polymorphic_v<Vector3>);
    Vector3 v(1.0f, 2.0f, 3.0f);
    float raw[3];
    std::memcpy(raw, &v, sizeof raw);
    EXPECT_EQ(raw[0], 1.0f);
    EXPECT_EQ(raw[1], 2.0f);
    EXPECT_EQ(raw[2], 3.0f);
}

TEST(Vector3, CrossFollowsRightHandRule) {
    ExpectNear(Vector3(1, 0, 0).Cross(Vector3(0, 1, 0)), Vector3(0, 0, 1));
    ExpectNear(Vector3(0, 1, 0).Cross(Vector3(0, 0, 1)), Vector3(1, 0, 0));
    ExpectNear(Vector3(1, 2, 3).Cross(Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

TEST(Vector3, AngleTo) {
    struct Case {
        Vector3 a, b;
        float angle;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 0.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f},
        {{1, 0, 0}, {-2, 0, 0}, kPi},
        {{1, 0, 0}, {3, 0, 0}, 0.0f},
        {{1, 0, 0}, {0, 5, 0}, kPi / 2},
        {{1, 1, 0}, {1, 0, 0}, kPi / 4},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.a.AngleTo(c.b), c.angle, kTol);
    EXPECT_NEAR(Vector2AngleBetween(1, 0, -1, 0), kPi, kTol);
    EXPECT_NEAR(Vector2AngleBetween(1, 0, 0, -3), kPi / 2, kTol);
    EXPECT_EQ(Vector2AngleBetween(0, 0, 1, 0), 0.0f);
}

TEST(Vector3, MoveToward) {
    struct Case {
        float step;
        bool snap;
        Vector3 expected;
    } cases[] = {
        {3.0f, true, {1, 0, 0}},
        {3.0f, false, {3, 0, 0}},
        {-3.0f, true, {-3, 0, 0}},
        {-3.0f, false, {-3, 0, 0}},
        {0.25f, true, {0.25f, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 v(0, 0, 0);
        v.MoveToward(Vector3(1, 0, 0), c.step, c.snap);
        ExpectNear(v, c.expected);
    }
    Vector3 there(1, 2, 3);
    there.MoveToward(Vector3(1, 2, 3), 5.0f, false);
    EXPECT_EQ(there, Vector3(1, 2, 3));
}

TEST(Vector3, BuildFrameGivesPerpendicularUnitAxes) {
    Vector3 forward(2, 0, 0), up(0, 0, 1), side;
    forward.BuildFrame(up, side);
    ExpectNear(forward, Vector3(1, 0, 0));
    ExpectNear(side, Vector3(0, -1, 0));
    ExpectNear(up, Vector3(0, 0, 1));

    Vector3 f(1, 2, 0.5f), u(0.3f, 0.1f, 1.0f), s;
    f.BuildFrame(u, s);
    EXPECT_NEAR(f.Length(), 1.0f, kTol);
    EXPECT_NEAR(s.Length(), 1.0f, kTol);
    EXPECT_NEAR(u.Length(), 1.0f, kTol);
    EXPECT_NEAR(f.Dot(s), 0.0f, kTol);
    EXPECT_NEAR(f.Dot(u), 0.0f, kTol);
    EXPECT_NEAR(s.Dot(u), 0.0f, kTol);

    Vector3 f2(1, 2, 0.5f), u2(0.3f, 0.1f, 1.0f), s2;
    f2.OrthogonalizeUp(u2, &s2);
    ExpectNear(u2, u);
    ExpectNear(s2, s);
    Vector3 f3(1, 2, 0.5f), u3(0.3f, 0.1f, 1.0f);
    f3.OrthogonalizeUp(u3);
    ExpectNear(u3, u);
}

TEST(Vector3, Elevation) {
    EXPECT_NEAR(Vector3(1, 0, 1).Elevation(), kPi / 4, kTol);
    EXPECT_NEAR(Vector3(0, 0, -2).Elevation(), -kPi / 2, kTol);
    EXPECT_EQ(Vector3(0, 0, 0).Elevation(), 0.0f);
    EXPECT_NEAR(Vector3(1, 0, 1).ElevationDifference(Vector3(1, 0, -1)), -kPi / 2, kTol);
    EXPECT_NEAR(Vector3(1, 0, -1).ElevationDifference(Vector3(1, 0, 1)), kPi / 2, kTol);
}

TEST(Vector3, Pitch) {
    struct Case {
        Vector3 v;
        float angle;
        Vector3 expected;
    } cases[] = {
        {{1, 0, 0}, 0.5f, {0.8776f, 0, 0.4794f}},
        {{0, 0, 1}, 0.5f, {0.4794f, 0, 0.8776f}},
        {{0, 0, -1}, 0.5f, {-0.4794f, 0, -0.8776f}},
        {{0, 2, 0}, 0.5f, {0, 2 * 0.8776f, 2 * 0.4794f}},
        {{1, 0, 0}, -0.5f, {0.8776f, 0, -0.4794f}},
    };
    for (const Case& c : cases) {
        Vector3 v = c.v;
        v.Pitch(c.angle);
        ExpectNear(v, c.expected);
        Quaternion q;
        const Vector3 before = c.v;
        before.PitchRotation(c.angle, q);
        Vector3 turned = c.v;
        turned.Rotate(q);
        ExpectNear(turned, c.expected);
    }
}

TEST(Vector3, AnyPerpendicular) {
    Vector3 p;
    p.AnyPerpendicular(Vector3(0, 0, 3));
    ExpectNear(p, Vector3(-0.7071f, -0.7071f, 0));
    p.AnyPerpendicular(Vector3(1, 2, 3));
    ExpectNear(p, Vector3(0.9623f, -0.1925f, -0.1925f));
    p.AnyPerpendicular(Vector3(0, 4, 1));
    EXPECT_NEAR(p.Length(), 1.0f, kTol);
    EXPECT_NEAR(p.Dot(Vector3(0, 4, 1)), 0.0f, kTol);
}

TEST(Vector3, RandomPerpendicularAndDeviateTakeOneDraw) {
    ResetRandom();
    SeedRandom(77);
    const Vector3 n = Vector3(1, 2, -1).Normalized();
    Vector3 p;
    p.RandomPerpendicular(n);
    EXPECT_NEAR(p.Length(), 1.0f, kTol);
    EXPECT_NEAR(p.Dot(n), 0.0f, kTol);
    const std::uint32_t afterOne = RandomState();
    SeedRandom(77);
    RandomDraw();
    EXPECT_EQ(RandomState(), afterOne);

    SeedRandom(5);
    Vector3 v(3, 0, 0);
    Quaternion q;
    v.Deviate(0.3f, &q);
    EXPECT_NEAR(v.Length(), 3.0f, kTol);
    EXPECT_NEAR(v.AngleTo(Vector3(1, 0, 0)), 0.3f, kTol);
    Vector3 again(3, 0, 0);
    again.Rotate(q);
    ExpectNear(again, v);
    const std::uint32_t afterDeviate = RandomState();
    SeedRandom(5);
    RandomDraw();
    EXPECT_EQ(RandomState(), afterDeviate);
    ResetRandom();
}

TEST(Vector3, IsCollinear) {
    EXPECT_TRUE(Vector3(0, 0, 0).IsCollinear(Vector3(1, 1, 1), Vector3(2, 2, 2)));
    EXPECT_TRUE(Vector3(0, 0, 0).IsCollinear(Vector3(5, 0, 0), Vector3(0, 0, 0)));
    EXPECT_FALSE(Vector3(0, 0, 0).IsCollinear(Vector3(1, 0.01f, 0), Vector3(2, 0, 0)));
    EXPECT_TRUE(Vector3(0, 0, 0).IsCollinear(Vector3(1, 0.0001f, 0), Vector3(2, 0, 0)));
}

TEST(Vector3, InsideTriangleIsAPrismTest) {
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case {
        Vector3 p;
        bool inside;
    } cases[] = {
        {{0.25f, 0.25f, 0}, true},
        {{0.25f, 0.25f, 50}, true},  // far above the plane, still in the prism
        {{0, 0, 0}, true},           // a corner
        {{0.5f, 0.5f, 0}, true},     // on the long edge
        {{0.6f, 0.6f, 0}, false},
        {{-0.01f, 0.5f, 0}, false},
        {{0.5f, -0.01f, 0}, false},
    };
    for (const Case& k : cases) EXPECT_EQ(k.p.InsideTriangle(a, b, c), k.inside);
    // A triangle with a zero-length edge, or collinear corners, holds nothing.
    EXPECT_FALSE(Vector3(0, 0, 0).InsideTriangle(a, a, c));
    EXPECT_FALSE(Vector3(0.5f, 0, 0).InsideTriangle(a, b, Vector3(2, 0, 0)));
}

}  // namespace
