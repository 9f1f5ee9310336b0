// The 1 m height grid from tile elevations: sizes, centres, the linear edges
// and triangles between centres, the flat border strips, the smoothing
// order, and windows at the elevation grid's edge.
#include <gtest/gtest.h>

#include <memory>

#include "map/HeightGridBuild.h"

namespace {

class HeightGridBuildTest : public ::testing::Test {
protected:
    void Elevation(int x, int y, float metres) {
        grid->At(x, y)->elevation = static_cast<std::int16_t>(static_cast<std::uint16_t>(metres * 10.0f + 0.5f));
    }
    std::unique_ptr<ElevationGrid> grid = std::make_unique<ElevationGrid>();
    HeightGrid out;
};

TEST_F(HeightGridBuildTest, NoControlPointsGiveFlatGroundAtTwentyMetres) {
    ASSERT_TRUE(BuildHeightGridFromElevations(*grid, {100, 200, 4, 6}, out));
    EXPECT_EQ(out.width, 33);
    EXPECT_EQ(out.height, 49);
    for (float v : out.samples) ASSERT_FLOAT_EQ(v, 20.0f);
}

// Window (10, 10) of 2 x 2 tiles at 10, 20 (east), 30 (north), 50 (north-east).
TEST_F(HeightGridBuildTest, TwoByTwoTilesBeforeSmoothing) {
    Elevation(10, 10, 10.0f);
    Elevation(11, 10, 20.0f);
    Elevation(10, 11, 30.0f);
    Elevation(11, 11, 50.0f);
    ASSERT_TRUE(FillHeightGridFromElevations(*grid, {10, 10, 2, 2}, out));
    ASSERT_EQ(out.width, 17);
    ASSERT_EQ(out.height, 17);
    EXPECT_FLOAT_EQ(out.At(4, 4), 10.0f);  // the one interior centre
    for (int t = 1; t < 8; ++t) {
        EXPECT_NEAR(out.At(4 + t, 4), 10.0f + 10.0f * t / 8, 1e-4f) << t;      // toward the east centre
        EXPECT_NEAR(out.At(4, 4 + t), 10.0f + 20.0f * t / 8, 1e-4f) << t;      // toward the north
        EXPECT_NEAR(out.At(4 + t, 4 + t), 10.0f + 40.0f * t / 8, 1e-4f) << t;  // the diagonal
    }
    // Inside the triangles, between an edge and the diagonal: (5, 7) lies
    // between (4, 7) at distance 1 and (7, 7) at distance 2.
    const float west = out.At(4, 7), diagonal = out.At(7, 7);
    EXPECT_NEAR(out.At(5, 7), (west / 1 + diagonal / 2) / (1.0f / 1 + 1.0f / 2), 1e-4f);
    const float south = out.At(7, 4);
    EXPECT_NEAR(out.At(7, 6), (south / 2 + diagonal / 1) / (1.0f / 2 + 1.0f / 1), 1e-4f);
    // Flat strips: the four outer samples of each side take the edge tile.
    EXPECT_EQ(out.At(0, 2), 10.0f);
    EXPECT_EQ(out.At(3, 6), 10.0f);
    EXPECT_EQ(out.At(2, 12), 30.0f);
    EXPECT_EQ(out.At(16, 2), 20.0f);
    EXPECT_EQ(out.At(13, 15), 50.0f);
    EXPECT_EQ(out.At(6, 16), 30.0f);
    EXPECT_EQ(out.At(6, 0), 10.0f);
    EXPECT_EQ(out.At(10, 1), 20.0f);
    EXPECT_EQ(out.At(16, 16), 50.0f);
}

TEST_F(HeightGridBuildTest, SmoothingRunsTheRowsFromTheNorthDownAndEachRowWestward) {
    // A single raised strip sample: rows are smoothed in place from the
    // north down and x = 3, 2, 1, 0 within a row, so row 8 sees row 9
    // already smoothed, and (1, 8) sees (2, 8) already smoothed.
    HeightGrid g;
    g.Allocate(17, 17, true);
    g.Set(0, 8, 9.0f);
    SmoothHeightGridBorders(g);
    const float r9x1 = 9.0f / 9;              // (1, 9): holds (0, 8)
    const float r9x0 = (9.0f + r9x1) / 6;     // (0, 9): a grid edge, 6 samples
    const float r8x2 = r9x1 / 9;              // (2, 8): holds (1, 9)
    EXPECT_FLOAT_EQ(g.At(1, 9), r9x1);
    EXPECT_FLOAT_EQ(g.At(0, 9), r9x0);
    EXPECT_FLOAT_EQ(g.At(2, 8), r8x2);
    EXPECT_FLOAT_EQ(g.At(1, 8), (9.0f + r8x2 + r9x0 + r9x1) / 9);
    // Rows away from the strips are left alone.
    EXPECT_EQ(g.At(8, 8), 0.0f);
}

TEST_F(HeightGridBuildTest, ASampleIsTheMeanOfItsNeighboursInsideTheGrid) {
    HeightGrid g;
    g.Allocate(3, 3, true);
    g.Set(0, 0, 8.0f);
    SmoothHeightSample(0, 0, g);
    EXPECT_FLOAT_EQ(g.At(0, 0), 2.0f);  // four samples inside
    g.Set(2, 2, 9.0f);
    SmoothHeightSample(1, 1, g);
    EXPECT_FLOAT_EQ(g.At(1, 1), (2.0f + 9.0f) / 9);
    SmoothHeightSample(5, 5, g);  // outside: nothing
}

TEST_F(HeightGridBuildTest, AWindowAtTheGridsEdgeRepeatsTheLastTile) {
    // An odd stored width of 5 at x 495 rounds up to 6: tile 500 does not
    // exist and repeats tile 499.
    Elevation(499, 0, 80.0f);
    Elevation(499, 1, 80.0f);
    Elevation(499, 499, 60.0f);
    ASSERT_TRUE(FillHeightGridFromElevations(*grid, {495, 0, 6, 2}, out));
    EXPECT_EQ(out.width, 49);
    EXPECT_FLOAT_EQ(out.At(48, 3), 80.0f) << "the east strip takes the repeated tile";
    EXPECT_FLOAT_EQ(out.At(36, 4), 80.0f) << "the centre of tile 499";
    EXPECT_FLOAT_EQ(out.At(40, 4), 80.0f) << "between tile 499 and its repeat";
    ASSERT_TRUE(BuildHeightGridFromElevations(*grid, {498, 498, 2, 2}, out));
    ASSERT_TRUE(FillHeightGridFromElevations(*grid, {499, 499, 2, 2}, out));
    for (float v : out.samples) ASSERT_FLOAT_EQ(v, 60.0f);
    EXPECT_FALSE(BuildHeightGridFromElevations(*grid, {500, 0, 2, 2}, out));
    EXPECT_FALSE(BuildHeightGridFromElevations(*grid, {0, 0, 0, 2}, out));
    EXPECT_FALSE(BuildHeightGridFromElevations(*grid, {-1, 0, 2, 2}, out));
    EXPECT_EQ(out.width, 0);
}

}  // namespace
