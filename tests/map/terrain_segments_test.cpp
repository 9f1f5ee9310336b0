// The terrain's segment queries: the nearest ground hit against a plain loop
// over every cell's triangles, the early misses, the candidate order, the
// first-hit cell scan, the slope along a heading and the bounding box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

#include "gfx/AxisBox.h"
#include "gfx/Segment.h"
#include "platform/Vector3.h"
#include "map/HeightGrid.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/Random.h"

namespace {

// A terrain of bx x by blocks of 1 m (or `cell`) cells whose heights come
// from f(i, j).
template <class F>
std::unique_ptr<Terrain> MakeTerrain(std::int32_t bx, std::int32_t by, float cell, F f, std::int32_t border = 0) {
    HeightGrid g;
    g.Allocate(16 * bx + 1, 16 * by + 1, true);
    for (std::int32_t j = 0; j < g.height; ++j) {
        for (std::int32_t i = 0; i < g.width; ++i) g.Set(i, j, f(i, j));
    }
    auto t = std::make_unique<Terrain>(bx, by, border, cell, &g);
    ResetRandom();
    return t;
}

// The nearest hit over every cell's two drawn triangles.
bool BruteForceHit(const Terrain& t, const Segment& s, Vector3& out) {
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    Vector3 hit;
    for (std::int32_t j = 0; j + 1 < t.samplesY; ++j) {
        for (std::int32_t i = 0; i + 1 < t.samplesX; ++i) {
            const Vector3 p00(float(i) * t.cell, float(j) * t.cell, t.grid.At(i, j));
            const Vector3 p10(float(i + 1) * t.cell, float(j) * t.cell, t.grid.At(i + 1, j));
            const Vector3 p11(float(i + 1) * t.cell, float(j + 1) * t.cell, t.grid.At(i + 1, j + 1));
            const Vector3 p01(float(i) * t.cell, float(j + 1) * t.cell, t.grid.At(i, j + 1));
            for (int k = 0; k < 2; ++k) {
                const bool h = k == 0 ? s.IntersectTriangle(p00, p10, p11, hit) : s.IntersectTriangle(p00, p11, p01, hit);
                if (!h) continue;
                const float d = (hit - s.start).LengthSquared();
                if (d < best) {
                    best = d;
                    out = hit;
                    found = true;
                }
            }
        }
    }
    return found;
}

TEST(TerrainSegments, TheNearestHitIsWhereEveryTriangleSaysOnRandomTerrains) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int hits = 0;
    int misses = 0;
    for (int trial = 0; trial < 12; ++trial) {
        const std::int32_t bx = 1 + trial % 3;
        const std::int32_t by = 1 + (trial / 3) % 2;
        const float cell = trial % 4 == 3 ? 2.0f : 1.0f;
        const float roughness = 1.0f + float(trial % 5) * 3.0f;
        auto t = MakeTerrain(bx, by, cell, [&](std::int32_t, std::int32_t) { return unit(rng) * roughness; });
        for (int n = 0; n < 150; ++n) {
            const Vector3 start(unit(rng) * (t->width + 10.0f) - 5.0f, unit(rng) * (t->height + 10.0f) - 5.0f,
                                unit(rng) * roughness * 3.0f - roughness * 0.5f);
            const Vector3 end(unit(rng) * (t->width + 10.0f) - 5.0f, unit(rng) * (t->height + 10.0f) - 5.0f,
                              unit(rng) * roughness * 3.0f - roughness * 0.5f);
            const Segment s(start, end - start);
            Vector3 expected, got;
            const bool want = BruteForceHit(*t, s, expected);
            const bool have = t->IntersectSegment(s, got, false);
            ASSERT_EQ(have, want) << "trial " << trial << " segment " << n;
            if (!want) {
                ++misses;
                continue;
            }
            ++hits;
            EXPECT_NEAR(got.x, expected.x, 1e-3f);
            EXPECT_NEAR(got.y, expected.y, 1e-3f);
            EXPECT_NEAR(got.z, expected.z, 1e-3f);
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 200);
}

TEST(TerrainSegments, ASegmentAboveEverythingMissesWithoutACandidate) {
    auto t = MakeTerrain(2, 2, 1.0f, [](std::int32_t i, std::int32_t j) { return float((i * 7 + j * 3) % 5); });
    Vector3 out(1, 2, 3);
    const Segment above(Vector3(-3.0f, 2.0f, 4.5f), Vector3(40.0f, 25.0f, 0.2f));
    EXPECT_FALSE(t->IntersectSegment(above, out, false));
    EXPECT_TRUE(t->segmentCandidates.empty());
    EXPECT_EQ(out.x, 1.0f);
    // Inside a patch's box but above each of its samples under the segment:
    // the patch is a candidate and misses.
    auto hill = MakeTerrain(1, 1, 1.0f, [](std::int32_t i, std::int32_t j) { return i == 15 && j == 15 ? 9.0f : 0.0f; });
    const Segment low(Vector3(1.0f, 1.0f, 0.5f), Vector3(5.0f, 2.0f, 0.0f));
    EXPECT_FALSE(hill->IntersectSegment(low, out, false));
    EXPECT_EQ(hill->segmentCandidates.size(), 1u);
    EXPECT_FALSE(hill->patches[0]->IntersectSegment(low, out));
    EXPECT_FALSE(hill->patches[0]->HitsSegment(low));
}

// Block 0 carries a 2000 m spike in a corner, so its sphere is huge and comes
// first in the near order; the segment starts over block 1 and meets block
// 1's ridge before it comes down on block 0's flat ground.
TEST(TerrainSegments, ALaterCandidateWinsWhenItsHitIsNearer) {
    auto t = MakeTerrain(2, 1, 1.0f, [](std::int32_t i, std::int32_t j) {
        if (i == 1 && j == 1) return 2000.0f;
        return i >= 17 && i <= 19 ? 10.0f : 0.0f;
    });
    const Segment s(Vector3(20.0f, 15.0f, 9.0f), Vector3(-18.0f, 0.0f, -12.0f));
    Vector3 out;
    ASSERT_TRUE(t->IntersectSegment(s, out, false));
    ASSERT_GE(t->segmentCandidates.size(), 2u);
    EXPECT_EQ(t->segmentCandidates[0].patch, t->patches[0]);
    EXPECT_NEAR(out.x, 20.0f - 18.0f * 0.046875f, 1e-3f);
    EXPECT_NEAR(out.z, 9.0f - 12.0f * 0.046875f, 1e-3f);
    // Reversed, block 0's ground is met first and no later hit displaces it.
    const Segment back(Vector3(2.0f, 15.0f, 3.0f), Vector3(18.0f, 0.0f, -12.0f + 9.0f));
    Vector3 expected;
    ASSERT_TRUE(BruteForceHit(*t, back, expected));
    ASSERT_TRUE(t->IntersectSegment(back, out, false));
    EXPECT_NEAR(out.x, expected.x, 1e-3f);
}

TEST(TerrainSegments, TheBorderRingTakesPartOnlyWhenAsked) {
    auto t = MakeTerrain(1, 1, 1.0f, [](std::int32_t, std::int32_t) { return 3.0f; }, 1);
    const float outside = t->grid.outside;
    Vector3 out;
    // Down onto the ring west of the map.
    const Segment down(Vector3(-8.0f, 8.0f, outside + 5.0f), Vector3(0.0f, 0.0f, -10.0f));
    EXPECT_FALSE(t->IntersectSegment(down, out, false));
    ASSERT_TRUE(t->IntersectSegment(down, out, true));
    EXPECT_NEAR(out.z, outside, 1e-4f);
    EXPECT_NEAR(out.x, -8.0f, 1e-4f);
    // Lying on the ring's plane: never a hit without the ring.
    const Segment along(Vector3(-15.0f, -8.0f, outside), Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(t->IntersectSegment(along, out, false));
}

TEST(TerrainSegments, TheCellScanReportsTheWesternOfTwoHits) {
    // Two ridges, at x = 5 and x = 12, 5 m high.
    auto t = MakeTerrain(1, 1, 1.0f, [](std::int32_t i, std::int32_t) { return i == 5 || i == 12 ? 5.0f : 0.0f; });
    Vector3 out;
    const Segment westward(Vector3(15.0f, 8.3f, 2.0f), Vector3(-14.0f, 0.0f, 0.0f));
    ASSERT_TRUE(t->IntersectSegmentCells(westward, out));
    EXPECT_LT(out.x, 6.0f);
    EXPECT_NEAR(out.z, 2.0f, 1e-4f);
    const Segment eastward(Vector3(1.0f, 8.3f, 2.0f), Vector3(14.0f, 0.0f, 0.0f));
    ASSERT_TRUE(t->IntersectSegmentCells(eastward, out));
    EXPECT_LT(out.x, 6.0f);
    // A ray straight down a cell diagonal and one down a cell edge are not
    // lost between the triangles.
    auto flat = MakeTerrain(1, 1, 1.0f, [](std::int32_t, std::int32_t) { return 1.0f; });
    for (const Segment& s : {Segment(Vector3(3.0f, 3.0f, 5.0f), Vector3(0.0f, 0.0f, -1.0f)),
                             Segment(Vector3(3.5f, 3.0f, 5.0f), Vector3(0.0f, 0.0f, -1.0f)),
                             Segment(Vector3(2.0f, 2.0f, 5.0f), Vector3(2.0f, 2.0f, -8.0f))}) {
        ASSERT_TRUE(flat->IntersectSegmentCells(s, out));
        EXPECT_NEAR(out.z, 1.0f, 1e-4f);
    }
    // A segment two million kilometres long scans only the grid's cells (and
    // so comes back at all); lying level under the ground it meets nothing.
    const Segment far(Vector3(-1.0e9f, 4.0f, 0.5f), Vector3(2.0e9f, 0.0f, 0.0f));
    EXPECT_FALSE(flat->IntersectSegmentCells(far, out));
    const Segment off(Vector3(5.0e8f, 4.0f, 0.5f), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(flat->IntersectSegmentCells(off, out));
}

TEST(TerrainSegments, TheSlopeFollowsTheGroundAlongTheHeading) {
    auto t = MakeTerrain(1, 1, 1.0f, [](std::int32_t i, std::int32_t) { return 0.5f * float(i); });
    const float pi = 3.14159265f;
    struct Case {
        float heading, distance, slope;
    } cases[] = {
        {0.0f, 2.0f, std::atan(0.5f)},
        {pi, 2.0f, -std::atan(0.5f)},
        {pi / 2, 3.0f, 0.0f},
        {0.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, 0.0f},
        {0.0f, -2.0f, -std::atan(0.5f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(t->SlopeAngleAlong(6.0f, 8.0f, c.heading, c.distance), c.slope, 1e-5f) << c.heading;
    }
}

TEST(TerrainSegments, TheBoundingBoxIsTheTreesOrTheMapsWithExtraHeight) {
    auto t = MakeTerrain(2, 1, 1.0f, [](std::int32_t i, std::int32_t j) { return float(i + j) * 0.25f - 1.0f; });
    AxisBox box(9, 9, 9, 9, 9, 9);
    t->BoundingBox(box, false, 2.0f);
    EXPECT_FLOAT_EQ(box.xmin, 0.0f);
    EXPECT_FLOAT_EQ(box.xmax, 32.0f);
    EXPECT_FLOAT_EQ(box.ymax, 16.0f);
    EXPECT_FLOAT_EQ(box.zmin, t->root->box.zmin);
    EXPECT_FLOAT_EQ(box.zmax, t->root->box.zmax + 2.0f);
    t->BoundingBox(box, true, 1.0f);
    EXPECT_FLOAT_EQ(box.xmax, t->root->box.xmax);
    EXPECT_FLOAT_EQ(box.zmin, -1.0f);
    EXPECT_FLOAT_EQ(box.zmax, 11.0f + 1.0f);
}

}  // namespace
