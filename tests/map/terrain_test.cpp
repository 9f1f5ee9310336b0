// The ground height rule: the diagonal split of each cell, clamping into the
// grid without a border, and the outside value with one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "map/Terrain.h"

namespace {

TEST(Terrain, SizesFollowTheBlocks) {
    Terrain t(2, 3, 0, 1.0f, nullptr);
    EXPECT_EQ(t.width, 32.0f);
    EXPECT_EQ(t.height, 48.0f);
    EXPECT_EQ(t.samplesX, 33);
    EXPECT_EQ(t.samplesY, 49);
    EXPECT_EQ(t.grid.width, 33);
    EXPECT_EQ(t.grid.height, 49);
    EXPECT_EQ(t.HeightAt(5.5f, 7.25f), 0.0f);
    Terrain tiny(0, -2, 0, 0.0f, nullptr);
    EXPECT_EQ(tiny.blocksX, 1);
    EXPECT_EQ(tiny.blocksY, 1);
    EXPECT_EQ(tiny.cell, Terrain::kSmallestCell);
    EXPECT_TRUE(t.Inside(0, 0));
    EXPECT_FALSE(t.Inside(32, 0));
}

TEST(Terrain, AnInitialGridOfTheRightSizeIsCopied) {
    HeightGrid g;
    g.Allocate(17, 17, true);
    g.Set(3, 4, 9.0f);
    g.outside = 5.0f;
    Terrain t(1, 1, 0, 1.0f, &g);
    EXPECT_EQ(t.grid.At(3, 4), 9.0f);
    EXPECT_EQ(t.grid.outside, 0.0f);
    HeightGrid wrong;
    wrong.Allocate(5, 5, true);
    wrong.Set(3, 4, 9.0f);
    Terrain z(1, 1, 0, 1.0f, &wrong);
    EXPECT_EQ(z.grid.At(3, 4), 0.0f);
    EXPECT_EQ(z.grid.width, 17);
}

// One cell with corners h00 = 1, h10 = 2, h01 = 4, h11 = 8 at (2, 3).
class TerrainCell : public ::testing::Test {
protected:
    TerrainCell() : terrain(1, 1, 0, 2.0f, nullptr) {
        terrain.grid.Set(1, 1, 1.0f);
        terrain.grid.Set(2, 1, 2.0f);
        terrain.grid.Set(1, 2, 4.0f);
        terrain.grid.Set(2, 2, 8.0f);
    }
    Terrain terrain;
};

TEST_F(TerrainCell, HeightsLieOnTheTwoTrianglesOfTheDiagonal) {
    struct Case {
        float fx, fy, z;
    } cases[] = {
        {0, 0, 1},          {1, 0, 2},      {0, 1, 4},    {1, 1, 8},
        {0.5f, 0.5f, 4.5f},  // on the diagonal, between h00 and h11
        {0.75f, 0.25f, 1 + 0.75f + 6 * 0.25f},  // below the diagonal: h00, h10, h11
        {0.25f, 0.75f, 1 + 3 * 0.75f + 4 * 0.25f},  // above it: h00, h01, h11
    };
    for (const Case& k : cases) {
        // Cells are 2 m: sample (1, 1) stands at (2, 2).
        const float x = 2.0f + 2.0f * k.fx, y = 2.0f + 2.0f * k.fy;
        EXPECT_FLOAT_EQ(terrain.HeightAt(x, y), k.z) << k.fx << ", " << k.fy;
        Vector3 p(x, y, -100.0f);
        terrain.PlaceOnGround(p);
        EXPECT_FLOAT_EQ(p.z, k.z);
    }
}

TEST(Terrain, WithoutABorderLookupsClampIntoTheGrid) {
    Terrain t(1, 1, 0, 1.0f, nullptr);
    t.grid.outside = 99.0f;
    t.grid.Set(0, 0, 3.0f);
    t.grid.Set(16, 16, 7.0f);
    EXPECT_EQ(t.HeightAt(-20.0f, -5.0f), 3.0f);
    EXPECT_EQ(t.HeightAt(40.0f, 100.0f), 7.0f);
    // Far beyond any grid, and NaN, still read a defined sample.
    EXPECT_EQ(t.HeightAt(3e30f, 3e30f), 7.0f);
    EXPECT_TRUE(std::isnan(t.HeightAt(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
}

TEST(Terrain, WithABorderOutsideSamplesReadTheOutsideValue) {
    Terrain t(1, 1, 1, 1.0f, nullptr);
    t.grid.outside = 6.0f;
    EXPECT_EQ(t.HeightAt(-3.0f, 5.0f), 6.0f);
    EXPECT_EQ(t.HeightAt(5.0f, 5.0f), 0.0f);
    // Half-way into the last cell the outside samples weigh in.
    EXPECT_FLOAT_EQ(t.HeightAt(16.5f, 8.0f), 3.0f);
}

}  // namespace
