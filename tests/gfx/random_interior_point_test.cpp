// Random points of every shape kind: they lie in their shape, and each kind
// takes exactly its draws in its order.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/AxisBox.h"
#include "gfx/Capsule.h"
#include "gfx/OrientedBox.h"
#include "gfx/Plane.h"
#include "gfx/Quaternion.h"
#include "gfx/Segment.h"
#include "gfx/Sphere.h"
#include "platform/Random.h"

namespace {

class RandomPoints : public ::testing::Test {
protected:
    void SetUp() override { ResetRandom(); }
    void TearDown() override { ResetRandom(); }

    // The number of raw draws the call took.
    template <class F>
    static int DrawsTaken(F call) {
        SeedRandom(4242);
        call();
        const std::uint32_t after = RandomState();
        SeedRandom(4242);
        for (int n = 0; n < 64; ++n) {
            if (RandomState() == after) return n;
            RandomDraw();
        }
        return -1;
    }
};

TEST_F(RandomPoints, PointTakesNoDraw) {
    const Vector3 p(1, 2, 3);
    Vector3 out;
    EXPECT_EQ(DrawsTaken([&] { p.RandomInteriorPoint(out); }), 0);
    EXPECT_EQ(out, p);
    const PointShape wrapped(p);
    const BoundingShape& shape = wrapped;
    EXPECT_EQ(DrawsTaken([&] { shape.RandomInteriorPoint(out); }), 0);
    EXPECT_EQ(out, p);
}

TEST_F(RandomPoints, SegmentUsesOneUniformValue) {
    const Segment s(Vector3(1, 1, 1), Vector3(4, -2, 0));
    Vector3 out;
    EXPECT_EQ(DrawsTaken([&] { s.RandomInteriorPoint(out); }), 2);
    SeedRandom(9);
    const float u = RandomUniform();
    SeedRandom(9);
    s.RandomInteriorPoint(out);
    EXPECT_EQ(out, s.start + s.delta * u);
    for (int i = 0; i < 100; ++i) {
        s.RandomInteriorPoint(out);
        EXPECT_LT(s.DistanceSquaredTo(out), 1e-5f);
    }
}

TEST_F(RandomPoints, PlaneUsesTwoSingleDraws) {
    const Plane p(Vector3(0, 0, 1), -3);
    Vector3 out;
    EXPECT_EQ(DrawsTaken([&] { p.RandomInteriorPoint(out); }), 2);
    SeedRandom(17);
    const int r1 = RandomDraw();
    const int r2 = RandomDraw();
    SeedRandom(17);
    p.RandomInteriorPoint(out);
    EXPECT_FLOAT_EQ(out.x, float(r1) * 61.037014f - 1000000.0f);
    EXPECT_FLOAT_EQ(out.y, float(r2) * 61.037014f - 1000000.0f);
    EXPECT_EQ(out.z, 3.0f);
    const Plane slanted(Vector3(0.6f, 0, 0.8f), 2);
    for (int i = 0; i < 50; ++i) {
        slanted.RandomInteriorPoint(out);
        EXPECT_LE(std::fabs(out.y), 1000000.0f);
        EXPECT_NEAR(slanted.SignedDistance(out) / 1e6f, 0.0f, 1e-6f);
    }
}

TEST_F(RandomPoints, SphereUsesARotationThenOneUniformValue) {
    const Sphere s(Vector3(1, -2, 3), 2.5f);
    Vector3 out;
    EXPECT_EQ(DrawsTaken([&] { s.RandomInteriorPoint(out); }), 6);
    SeedRandom(3);
    Quaternion q;
    q.Random();
    const float u = RandomUniform();
    SeedRandom(3);
    s.RandomInteriorPoint(out);
    Vector3 expected(u * 2.5f, 0, 0);
    expected.Rotate(q);
    EXPECT_NEAR((out - (s.centre + expected)).Length(), 0.0f, 1e-5f);
    for (int i = 0; i < 200; ++i) {
        s.RandomInteriorPoint(out);
        EXPECT_TRUE(s.IntersectsPoint(out));
    }
}

TEST_F(RandomPoints, CapsuleUsesTheAxisThenTheSphere) {
    const Capsule c(Segment(Vector3(0, 0, 0), Vector3(0, 5, 5)), 0.75f);
    Vector3 out;
    EXPECT_EQ(DrawsTaken([&] { c.RandomInteriorPoint(out); }), 8);
    SeedRandom(11);
    Vector3 onAxis;
    c.axis.RandomInteriorPoint(onAxis);
    Vector3 expected;
    Sphere(onAxis, 0.75f).RandomInteriorPoint(expected);
    SeedRandom(11);
    c.RandomInteriorPoint(out);
    EXPECT_EQ(out, expected);
    for (int i = 0; i < 200; ++i) {
        c.RandomInteriorPoint(out);
        EXPECT_TRUE(c.IntersectsPoint(out));
    }
}

TEST_F(RandomPoints, AxisBoxUsesThreeUniformValuesXThenYThenZ) {
    const AxisBox b(1, 2, -3, 5, 10, 10.5f);
    Vector3 out;
    EXPECT_EQ(DrawsTaken([&] { b.RandomInteriorPoint(out); }), 6);
    SeedRandom(21);
    const float ux = RandomUniform();
    const float uy = RandomUniform();
    const float uz = RandomUniform();
    SeedRandom(21);
    b.RandomInteriorPoint(out);
    EXPECT_EQ(out, Vector3(1 + ux * 1, -3 + uy * 8, 10 + uz * 0.5f));
    for (int i = 0; i < 200; ++i) {
        b.RandomInteriorPoint(out);
        EXPECT_TRUE(b.IntersectsPoint(out));
    }
}

TEST_F(RandomPoints, OrientedBoxDrawsOnlyForNonZeroSides) {
    OrientedBox b;
    b.Set(Vector3(1, 1, 1), Vector3(0.6f, 0.8f, 0), Vector3(-0.8f, 0.6f, 0), Vector3(0, 0, 1), 2, 0, 3);
    Vector3 out;
    EXPECT_EQ(DrawsTaken([&] { b.RandomInteriorPoint(out); }), 4);
    SeedRandom(31);
    const float u0 = RandomUniform();
    const float u2 = RandomUniform();
    SeedRandom(31);
    b.RandomInteriorPoint(out);
    const Vector3 local = b.AxisCoordinates(out);
    EXPECT_NEAR(local.x, -b.faces[0].d + u0 * 2, 1e-5f);
    EXPECT_NEAR(local.y, -b.faces[2].d, 1e-5f);
    EXPECT_NEAR(local.z, -b.faces[4].d + u2 * 3, 1e-5f);

    OrientedBox full;
    full.Set(Vector3(-2, 4, 1), Vector3(0.6f, 0.8f, 0), Vector3(-0.8f, 0.6f, 0), Vector3(0, 0, 1), 2, 1, 3);
    for (int i = 0; i < 200; ++i) {
        full.RandomInteriorPoint(out);
        EXPECT_LT(full.DistanceTo(out), 1e-5f);
    }
}

}  // namespace
