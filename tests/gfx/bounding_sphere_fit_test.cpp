#include <gtest/gtest.h>

#include <vector>

#include "gfx/AxisBox.h"
#include "gfx/Sphere.h"
#include "platform/Random.h"
#include "support/VectorExpect.h"

namespace {

constexpr float kFactor = 1.0000009537f;

TEST(EnclosePoints, WorkedCases) {
    Sphere s;
    const Vector3 one[] = {{1, 2, 3}};
    s.EnclosePoints(one, 1, true);
    EXPECT_EQ(s.centre, Vector3(1, 2, 3));
    EXPECT_EQ(s.radius, 0.00001f);

    const Vector3 pair[] = {{0, 0, 0}, {2, 0, 0}};
    s.EnclosePoints(pair, 2, false);
    EXPECT_EQ(s.centre, Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(s.radius, 1 * kFactor);

    // Equal spans: the y pair is chosen, and the growth pass moves the centre
    // out and back.
    const Vector3 diagonal[] = {{0, 0, 0}, {2, 2, 0}};
    s.EnclosePoints(diagonal, 2, false);
    ExpectNear(s.centre, Vector3(1, 1, 0));
    EXPECT_NEAR(s.radius, 1.41421f * kFactor, 1e-4f);
}

TEST(EnclosePoints, EnclosesACloudAndRefiningShrinksIt) {
    ResetRandom();
    SeedRandom(8);
    std::vector<Vector3> pts;
    for (int i = 0; i < 300; ++i) {
        const float x = RandomUniform() * 10 - 5;
        const float y = RandomUniform() * 4 - 2;
        const float z = RandomUniform() * 6 + 1;
        pts.emplace_back(x, y, z);
    }
    Sphere plain, refined;
    plain.EnclosePoints(pts.data(), int(pts.size()), false);
    refined.EnclosePoints(pts.data(), int(pts.size()), true);
    for (const Vector3& p : pts) {
        EXPECT_TRUE(plain.IntersectsPoint(p));
        EXPECT_TRUE(refined.IntersectsPoint(p));
    }
    EXPECT_LE(refined.radius, plain.radius);
    ResetRandom();
}

TEST(SphereMerge, ContainmentAndUnion) {
    const Sphere big(Vector3(0, 0, 0), 5), small(Vector3(1, 0, 0), 1);
    Sphere s = big;
    s.Merge(big);
    EXPECT_EQ(s.centre, big.centre);
    EXPECT_EQ(s.radius, big.radius);
    s.Merge(small);
    EXPECT_EQ(s.radius, 5.0f);
    Sphere t = small;
    t.Merge(big);
    EXPECT_EQ(t.centre, big.centre);
    EXPECT_EQ(t.radius, 5.0f);

    Sphere u(Vector3(0, 0, 0), 1);
    u.Merge(Sphere(Vector3(4, 0, 0), 1));
    ExpectNear(u.centre, Vector3(2, 0, 0));
    EXPECT_FLOAT_EQ(u.radius, 3);
}

TEST(EncloseAxisBox, CentreAndCornerDistance) {
    Sphere s;
    s.EncloseAxisBox(AxisBox(0, 2, 0, 4, 0, 4));
    EXPECT_EQ(s.centre, Vector3(1, 2, 2));
    EXPECT_FLOAT_EQ(s.radius, 3);
}

TEST(EncloseSpheres, ContainsEverySphere) {
    const Sphere one[] = {{Vector3(1, 1, 1), 2}};
    Sphere s;
    s.EncloseSpheres(one, 1, true);
    EXPECT_GE(s.radius, 2.0f);
    EXPECT_LE((s.centre - one[0].centre).Length() + 2.0f, s.radius + 1e-5f);

    const Sphere many[] = {{Vector3(0, 0, 0), 1}, {Vector3(10, 0, 0), 3}, {Vector3(4, 6, -2), 0.5f},
                           {Vector3(5, 1, 1), 4}};
    Sphere fromList, fromPointers;
    fromList.EncloseSpheres(many, 4, false);
    const Sphere* pointers[] = {&many[0], &many[1], &many[2], &many[3]};
    fromPointers.EncloseSpherePointers(pointers, 4, false);
    EXPECT_EQ(fromList.centre, fromPointers.centre);
    EXPECT_EQ(fromList.radius, fromPointers.radius);
    for (const Sphere& m : many) {
        EXPECT_LE((fromList.centre - m.centre).Length() + m.radius, fromList.radius + 1e-4f);
    }
    Sphere refined;
    refined.EncloseSpheres(many, 4, true);
    for (const Sphere& m : many) {
        EXPECT_LE((refined.centre - m.centre).Length() + m.radius, refined.radius + 1e-4f);
    }
}

}  // namespace
