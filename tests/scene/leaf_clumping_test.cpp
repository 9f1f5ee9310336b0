// Leaf clumping: the neighbour search sorts out the pairs surely too far
// apart before the exact test, so the points must end exactly where a plain
// pass over every pair leaves them, whatever the cloud, the push distance or
// the odd point (coincident, exactly at the push distance, not a number).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Vector3.h"
#include "scene/LeafClumping.h"

namespace {

// The plain pass: every point against every other, in list order.
void PlainClump(std::vector<Vector3>& points, float push, float step, int passes) {
    const float farSquared = push * push * 1.01f;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            Vector3 sum(0.0f, 0.0f, 0.0f);
            bool any = false;
            for (std::size_t j = 0; j < points.size(); ++j) {
                if (j == i) continue;
                const Vector3 toward = points[j] - points[i];
                const float squared = toward.LengthSquared();
                if (squared >= farSquared) continue;
                const float d = std::sqrt(squared);
                if (d > 0.00001f && d < push) {
                    sum += toward * (1.0f / d);
                    any = true;
                }
            }
            const float length = sum.Length();
            if (any && length > 0.0f) points[i] += sum * (step / length);
        }
    }
}

// A crown-like cloud: n points in a box of the given size, from a fixed
// sequence of its own.
std::vector<Vector3> Cloud(std::size_t n, float size, std::uint32_t seed) {
    std::uint32_t s = seed;
    auto next = [&s, size] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f * size;
    };
    std::vector<Vector3> points;
    for (std::size_t i = 0; i < n; ++i) {
        const float x = next();
        const float y = next();
        const float z = next();
        points.emplace_back(x, y, z);
    }
    return points;
}

void ExpectSameBits(const std::vector<Vector3>& expected, const std::vector<Vector3>& got) {
    ASSERT_EQ(expected.size(), got.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::memcmp(&expected[i], &got[i], sizeof(Vector3)), 0)
            << "point " << i << ": " << expected[i].x << " " << expected[i].y << " " << expected[i].z << " against "
            << got[i].x << " " << got[i].y << " " << got[i].z;
    }
}

void ExpectAsPlainPass(std::vector<Vector3> points, float push, float step, int passes) {
    std::vector<Vector3> plain = points;
    PlainClump(plain, push, step, passes);
    ClumpLeafPoints(points, push, step, passes);
    ExpectSameBits(plain, points);
}

TEST(LeafClumpingTest, CloudsEndWhereThePlainPassLeavesThem) {
    struct Case {
        std::size_t count;
        float size;
        float push;
    };
    // Sizes round the groups of four, up to a tree's most leaves; crowns
    // dense and sparse against the push distance.
    const Case cases[] = {{0, 1.0f, 0.65f},   {1, 1.0f, 0.65f},    {2, 0.1f, 0.65f},   {3, 1.0f, 0.65f},
                          {5, 1.0f, 0.65f},   {70, 4.0f, 0.65f},   {70, 1.0f, 0.65f},  {131, 6.0f, 0.4f},
                          {300, 3.0f, 1.3f},  {1024, 8.0f, 0.65f}, {257, 0.5f, 5.0f},  {64, 20.0f, 0.65f}};
    std::uint32_t seed = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " points in " << c.size << " m, push " << c.push);
        ExpectAsPlainPass(Cloud(c.count, c.size, seed++), c.push, 0.065f, 7);
    }
}

TEST(LeafClumpingTest, OddPointsAndDistancesEndAsInThePlainPass) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Coincident points (they do not pull), points exactly at the push
    // distance and just inside it, an even ring whose pulls cancel, and
    // points that are no number or infinitely far.
    std::vector<Vector3> odd = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f},  {0.0f, 0.4999f, 0.0f},
                                {1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 1.0f}, {1.0f, 2.0f, 1.0f},  {0.0f, 1.0f, 1.0f},
                                {1.0f, 0.0f, 1.0f}, {nan, 0.0f, 0.0f},  {0.2f, nan, 0.1f},   {inf, 0.0f, 0.0f},
                                {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.10001f, 0.1f, 0.1f}};
    for (float push : {0.5f, 1.0f, 0.0f, -1.0f, 3.0e20f, inf, nan}) {
        SCOPED_TRACE(::testing::Message() << "push " << push);
        ExpectAsPlainPass(odd, push, 0.065f, 7);
    }
    // The same odd points amid a dense cloud.
    std::vector<Vector3> mixed = Cloud(97, 1.5f, 3);
    mixed.insert(mixed.begin() + 40, odd.begin(), odd.end());
    ExpectAsPlainPass(mixed, 0.65f, 0.065f, 7);
}

TEST(LeafClumpingTest, PointsMoveTowardTheirNeighbours) {
    // Two points within the push distance draw together by a step each; a
    // third far away stays.
    std::vector<Vector3> points = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    ClumpLeafPoints(points, 0.65f, 0.1f, 1);
    EXPECT_FLOAT_EQ(points[0].x, 0.1f);
    EXPECT_FLOAT_EQ(points[1].x, 0.4f);
    EXPECT_FLOAT_EQ(points[2].x, 10.0f);
}

}  // namespace
