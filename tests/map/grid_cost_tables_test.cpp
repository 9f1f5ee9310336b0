// The derived terrain step costs and the grid moves worked out from their
// families.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "map/GridCostTables.h"
#include "map/GridMoves.h"

namespace {

// Checks the derived terrain costs against a literal table, then checks the grid moves for
// agreement between their parts. Each move holds its target and its crossed cells both as offsets
// and as indices into one shared cell list, so the second test reads both forms and compares them.
// It ends with one mirrored move written out by hand and with the limits of each neighbourhood.
TEST(GridCostTables, TerrainMoveCostsAreTheTableOfTheRules) {
    // Per terrain type, classes 0 / 1 / 2.
    const std::int32_t X = kImpassableCost;
    const std::int32_t P = kProhibitiveCost;
    // The row number is the terrain type: row 9 is {10, 205, 105}, so type 9 costs class 0 10,
    // class 1 205 and class 2 105. A row left out would shift the later ones onto the wrong types.
    const std::int32_t expected[kTerrainTypeCount][3] = {
        {15, 10, 10}, {15, 11, 10}, {15, 42, 30}, {X, X, X},     {17, 10, 10}, {17, 10, 10}, {10, 29, 22},
        {10, 29, 22}, {10, 29, 22}, {10, 205, 105}, {21, 205, 105}, {38, X, X},  {X, X, X},     {P, P, P},
        {21, 14, 11}, {24, X, X},   {13, 29, 14}, {P, X, X},     {17, X, X},   {P, P, P},     {15, 10, 10},
        {15, 10, 10}, {15, 10, 10}, {15, 10, 10}, {15, 11, 11},  {15, 11, 11}, {15, 10, 10},  {15, 10, 10},
        {15, 10, 10}, {15, 10, 10}, {17, 10, 10}, {17, 10, 10},  {12, 10, 10}, {12, 10, 10},  {12, 10, 10},
        {12, 10, 10}, {12, 12, 11}, {12, 12, 11}, {12, 10, 10},  {12, 10, 10}, {12, 10, 10},  {12, 10, 10},
        {12, 12, 10}, {12, 42, 30}, {X, X, X},    {X, X, X},     {17, 10, 10}, {15, 11, 12},  {15, 10, 10},
        {15, 14, 13}, {12, 15, 13}, {12, 10, 10}, {12, 17, 13},  {15, 11, 10}, {X, X, X},     {15, 10, 10},
        {X, X, X},    {X, X, X},    {X, X, X},
    };
    // Fills the global table that the loop reads, so it has to run first.
    BuildTerrainMoveCosts();
    for (std::int32_t t = 0; t < kTerrainTypeCount; ++t) {
        for (std::int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(kTerrainMoveCosts[t][k], expected[t][k]) << "type " << t << " class " << k;
        }
    }
}

TEST(GridMoves, EveryMoveCrossesTheCellsBetweenItsEnds) {
    std::set<std::pair<int, int>> targets;
    for (std::int32_t m = 0; m < kGridMoveCount; ++m) {
        const GridMove& move = kGridMoves[m];
        targets.insert({move.target.dx, move.target.dy});
        // Its direction is its heading in 32nds.
        const double heading = std::atan2(double(move.target.dy), double(move.target.dx));
        // atan2 is negative below the x axis; adding 32 before fmod brings it into 0 to 32. For
        // (2, -5) it gives about -6.06, hence 25.94, which is within 0.5 of direction 26.
        const double turns = std::fmod(heading / (2 * 3.14159265358979) * 32.0 + 32.0, 32.0);
        EXPECT_NEAR(turns, move.direction, 0.5) << "move " << m;
        for (std::int32_t c = 0; c < move.crossedCount; ++c) {
            const GridOffset o = move.crossed[c];
            // Inside the move's rectangle, on the same side of both axes.
            EXPECT_LE(std::abs(o.dx), std::abs(move.target.dx));
            EXPECT_LE(std::abs(o.dy), std::abs(move.target.dy));
            // A product of 0 lets a crossed cell lie on an axis, as (0, -1) does for (2, -5); only
            // opposite signs fail.
            EXPECT_GE(o.dx * move.target.dx, 0);
            EXPECT_GE(o.dy * move.target.dy, 0);
            EXPECT_FALSE(o.dx == 0 && o.dy == 0);
            const GridOffset listed = kGridNeighbourhoodCells[move.crossedCells[c]];
            EXPECT_EQ(listed.dx, o.dx);
            EXPECT_EQ(listed.dy, o.dy);
        }
        const GridOffset t = kGridNeighbourhoodCells[move.targetCell];
        EXPECT_EQ(t.dx, move.target.dx);
        EXPECT_EQ(t.dy, move.target.dy);
    }
    // The set drops duplicates, so two moves with the same target would leave fewer than 32.
    EXPECT_EQ(targets.size(), 32u);
    // (2, -5) mirrors (5, 2): swapped, y negated.
    const GridMove& m = kGridMoves[14];
    // Stops the test if index 14 holds another move, as the cells expected below belong to (2, -5)
    // alone.
    ASSERT_EQ(m.target.dx, 2);
    ASSERT_EQ(m.target.dy, -5);
    std::set<std::pair<int, int>> crossed;
    for (std::int32_t c = 0; c < m.crossedCount; ++c) crossed.insert({m.crossed[c].dx, m.crossed[c].dy});
    EXPECT_EQ(crossed, (std::set<std::pair<int, int>>{{0, -1}, {1, -1}, {0, -2}, {1, -2}, {1, -3}, {2, -3}, {1, -4}, {2, -4}}));
    // Each neighbourhood's moves reach or cross only its own cells.
    for (std::int32_t kind = 0; kind < kGridNeighbourhoodKinds; ++kind) {
        const GridNeighbourhood& n = kGridNeighbourhoods[kind];
        // A neighbourhood is a prefix of both shared lists: its first n.moves moves may only use
        // cell indices below n.cells.
        for (std::int32_t mv = 0; mv < n.moves; ++mv) {
            EXPECT_LT(kGridMoves[mv].targetCell, n.cells);
            for (std::int32_t c = 0; c < kGridMoves[mv].crossedCount; ++c) EXPECT_LT(kGridMoves[mv].crossedCells[c], n.cells);
        }
    }
}

}  // namespace
