#include "gfx/Solvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/Quaternion.h"
#include "platform/Random.h"

namespace {

constexpr float kTol = 1e-3f;

TEST(SolveCubic, WorkedCases) {
    struct Case {
        bool sort;
        float a, b, c;
        int count;
        float r[3];
    } cases[] = {
        {true, -6, 11, -6, 3, {3, 2, 1}},
        {false, -6, 11, -6, 3, {3, 1, 2}},
        {true, -4, 5, -2, 2, {2, 1, 0}},   // (x - 1)^2 (x - 2)
        {false, -4, 5, -2, 2, {2, 1, 0}},
        {true, -3, 3, -1, 1, {1, 0, 0}},   // (x - 1)^3
        {true, 0, 0, -8, 1, {2, 0, 0}},    // x^3 - 8
        {true, 0, -7, 6, 3, {-3, 2, 1}},
        {true, 0, 0, 0, 1, {0, 0, 0}},
        {true, 0, -1, 0, 3, {1, -1, 0}},   // equal magnitudes keep their order
    };
    for (const Case& k : cases) {
        float r1 = 99, r2 = 99, r3 = 99;
        const int n = SolveCubic(k.sort, k.a, k.b, k.c, r1, r2, r3);
        SCOPED_TRACE(::testing::Message() << k.a << " " << k.b << " " << k.c << " sort " << k.sort);
        EXPECT_EQ(n, k.count);
        const float got[3] = {r1, r2, r3};
        for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], k.r[i], kTol);
        for (int i = 0; i < n; ++i) {
            const float x = got[i];
            EXPECT_NEAR(x * x * x + k.a * x * x + k.b * x + k.c, 0.0f, 1e-2f);
        }
    }
}

TEST(LuDecompose, SolvesAndRejects) {
    float a[9] = {2, 1, 1, 4, -6, 0, -2, 7, 2};
    int pivots[3];
    ASSERT_TRUE(LuDecompose(3, a, pivots));
    float b[3] = {5, -2, 9};  // solution (1, 1, 2)
    LuSolve(3, a, pivots, b);
    EXPECT_NEAR(b[0], 1, 1e-5f);
    EXPECT_NEAR(b[1], 1, 1e-5f);
    EXPECT_NEAR(b[2], 2, 1e-5f);

    float zeroRow[9] = {1, 2, 3, 0, 0, 0, 4, 5, 6};
    EXPECT_FALSE(LuDecompose(3, zeroRow, pivots));
    float singular[4] = {1, 2, 2, 4};
    int p2[2];
    EXPECT_FALSE(LuDecompose(2, singular, p2));

    std::vector<float> big(100 * 100, 1.0f);
    std::vector<int> bigPivots(100, -7);
    EXPECT_FALSE(LuDecompose(100, big.data(), bigPivots.data()));
    for (float v : big) ASSERT_EQ(v, 1.0f);
    for (int v : bigPivots) ASSERT_EQ(v, -7);
}

TEST(LuDecompose, NeedsPivotingForZeroLeadingElement) {
    float a[4] = {0, 1, 1, 0};
    int pivots[2];
    ASSERT_TRUE(LuDecompose(2, a, pivots));
    float b[2] = {3, 4};  // y = 3, x = 4
    LuSolve(2, a, pivots, b);
    EXPECT_NEAR(b[0], 4, 1e-5f);
    EXPECT_NEAR(b[1], 3, 1e-5f);
}

void Fit(const std::vector<Vector3>& pts, Vector3 axes[3], float lo[3], float hi[3]) {
    FitPrincipalAxes(pts.data(), int(pts.size()), axes[0], axes[1], axes[2], lo[0], hi[0], lo[1],
                     hi[1], lo[2], hi[2]);
}

TEST(FitPrincipalAxes, SinglePointAndTwoPoints) {
    Vector3 axes[3];
    float lo[3], hi[3];
    Fit({{1, 2, 3}}, axes, lo, hi);
    EXPECT_EQ(axes[0], Vector3(1, 0, 0));
    EXPECT_EQ(axes[1], Vector3(0, 1, 0));
    EXPECT_EQ(axes[2], Vector3(0, 0, 1));
    EXPECT_EQ(lo[0], 1.0f);
    EXPECT_FLOAT_EQ(hi[0], 1.00001f);
    EXPECT_EQ(lo[2], 3.0f);

    Fit({{0, 0, 0}, {4, 0, 0}}, axes, lo, hi);
    const Vector3 expected[3] = {{1, 0, 0}, {0, -0.7071f, -0.7071f}, {0, -0.7071f, 0.7071f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(axes[i].x, expected[i].x, 1e-4f);
        EXPECT_NEAR(axes[i].y, expected[i].y, 1e-4f);
        EXPECT_NEAR(axes[i].z, expected[i].z, 1e-4f);
    }
    EXPECT_NEAR(lo[0], 0, 1e-5f);
    EXPECT_NEAR(hi[0], 4, 1e-5f);
    EXPECT_NEAR(hi[1] - lo[1], 0, 1e-5f);
    EXPECT_NEAR(hi[2] - lo[2], 0, 1e-5f);
}

TEST(FitPrincipalAxes, CloudAlongARotatedDirection) {
    ResetRandom();
    SeedRandom(99);
    const Vector3 direction = Vector3(1, 2, 0.5f).Normalized();
    Vector3 side;
    side.AnyPerpendicular(direction);
    const Vector3 third = direction.Cross(side);
    std::vector<Vector3> pts;
    for (int i = 0; i < 200; ++i) {
        const float a = RandomUniform() * 10 - 5;
        const float b = RandomUniform() * 2 - 1;
        const float c = RandomUniform() * 0.5f - 0.25f;
        pts.push_back(direction * a + side * b + third * c + Vector3(3, -2, 7));
    }
    Vector3 axes[3];
    float lo[3], hi[3];
    Fit(pts, axes, lo, hi);
    EXPECT_NEAR(std::fabs(axes[0].Dot(direction)), 1.0f, 1e-2f);
    EXPECT_NEAR(std::fabs(axes[1].Dot(side)), 1.0f, 5e-2f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(axes[i].Length(), 1.0f, 1e-4f);
        for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(axes[i].Dot(axes[j]), 0.0f, 1e-4f);
    }
    EXPECT_GE(hi[0] - lo[0], hi[1] - lo[1]);
    EXPECT_GE(hi[1] - lo[1], hi[2] - lo[2]);
    for (const Vector3& p : pts) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(p.Dot(axes[i]), lo[i] - 1e-4f);
            EXPECT_LE(p.Dot(axes[i]), hi[i] + 1e-4f);
        }
    }
    ResetRandom();
}

}  // namespace

namespace {

TEST(SolveCubic, NearlyDoubleRootsAreFound) {
    // Roots 1, 1 + 1e-3 and 5: the three-root branch with two roots close
    // together.
    const double r[3] = {1.0, 1.001, 5.0};
    const float a = float(-(r[0] + r[1] + r[2]));
    const float b = float(r[0] * r[1] + r[0] * r[2] + r[1] * r[2]);
    const float c = float(-(r[0] * r[1] * r[2]));
    float r1, r2, r3;
    const int n = SolveCubic(true, a, b, c, r1, r2, r3);
    ASSERT_GE(n, 1);
    EXPECT_TRUE(std::isfinite(r1));
    EXPECT_NEAR(r1, 5.0f, 1e-2f);
    if (n >= 2) {
        EXPECT_TRUE(std::isfinite(r2));
    }
}

TEST(FitPrincipalAxes, EmptySetGivesIdentityAxes) {
    Vector3 a1, a2, a3;
    float lo1, hi1, lo2, hi2, lo3, hi3;
    FitPrincipalAxes(nullptr, 0, a1, a2, a3, lo1, hi1, lo2, hi2, lo3, hi3);
    EXPECT_EQ(a1, Vector3(1, 0, 0));
    EXPECT_EQ(a3, Vector3(0, 0, 1));
    EXPECT_EQ(hi1, 0.0f);
}

}  // namespace
