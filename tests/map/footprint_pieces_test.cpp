// Building footprints in tiles and cells: the straight layouts by half
// tiles, the 45-degree layouts of both x parities and the piece masks.
#include <gtest/gtest.h>

#include <vector>

#include "map/FootprintPieces.h"

namespace {

std::vector<FootprintPiece> Layout(std::int32_t type, std::int32_t x, std::int32_t y) {
    std::vector<FootprintPiece> out{{99, 99, 99}};  // a stale entry the call must drop
    BuildingLayoutPieces(type, x, y, out);
    return out;
}

TEST(FootprintPiecesTest, StraightLayoutsCoverHalfTilesFromTheCorner) {
    struct Case {
        std::int32_t type, x, y;
        std::vector<FootprintPiece> pieces;
    };
    const Case cases[] = {
        // Width 3, depth 2 at (1, 0): an east half, then a whole tile.
        {2, 1, 0, {{2, 0, 0}, {1, 1, 0}}},
        // Width 2, depth 3 at (0, 1): a north half row, then a whole row.
        {3, 0, 1, {{3, 0, 0}, {1, 0, 1}}},
        // Width 2, depth 2 on whole tiles.
        {1, 4, 6, {{1, 2, 3}}},
        // Width 3, depth 3 at (1, 1): quarter squares at the corners.
        {6, 1, 1, {{14, 0, 0}, {3, 1, 0}, {2, 0, 1}, {1, 1, 1}}},
        // Width 3, depth 3 at (0, 0): a west half column and a south half row
        // at the far ends.
        {6, 0, 0, {{1, 0, 0}, {4, 1, 0}, {5, 0, 1}, {16, 1, 1}}},
        // Width 4, depth 3 at (1, 1): east half, whole, west half columns.
        {7, 1, 1, {{14, 0, 0}, {3, 1, 0}, {15, 2, 0}, {2, 0, 1}, {1, 1, 1}, {4, 2, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Layout(c.type, c.x, c.y), c.pieces) << "type " << c.type << " at " << c.x << ", " << c.y;
    }
}

TEST(FootprintPiecesTest, DiagonalLayoutsFollowTheTableForBothParities) {
    // Type 10 at even x: rows from the top, the top row one tile above the
    // corner's row with offset 0 meaning the corner's own row.
    EXPECT_EQ(Layout(10, 4, 6), (std::vector<FootprintPiece>{{9, 2, 3}, {8, 3, 3}, {6, 2, 2}, {7, 3, 2}}));
    // Type 10 at odd x: a diamond around a whole tile, offset 1.
    EXPECT_EQ(Layout(10, 5, 6),
              (std::vector<FootprintPiece>{{13, 3, 4}, {10, 2, 3}, {1, 3, 3}, {12, 4, 3}, {11, 3, 2}}));
    // Every type and parity: each table entry once, at its row and column.
    for (std::int32_t type = 10; type <= 13; ++type) {
        for (std::int32_t parity = 0; parity < 2; ++parity) {
            const DiagonalFootprint& grid = kDiagonalFootprints[type - 10][parity];
            const std::int32_t x = 8 + parity;
            const std::int32_t y = 10;
            std::vector<FootprintPiece> expected;
            for (std::int32_t r = 0; r < 4; ++r) {
                for (std::int32_t c = 0; c < 4; ++c) {
                    if (grid.codes[r][c] != 0) expected.push_back({grid.codes[r][c], 4 + c, 5 + grid.yOffset - r});
                }
            }
            EXPECT_EQ(Layout(type, x, y), expected) << "type " << type << " parity " << parity;
            EXPECT_GE(expected.size(), 4u);
        }
    }
    EXPECT_EQ(kDiagonalFootprints[3][1].codes[1][3], 12);
    EXPECT_EQ(kDiagonalFootprints[1][0].yOffset, 1);
}

TEST(FootprintPiecesTest, UnknownTypesHaveNoPieces) {
    EXPECT_TRUE(Layout(0, 2, 2).empty());
    EXPECT_TRUE(Layout(14, 2, 2).empty());
    EXPECT_TRUE(Layout(-1, 2, 2).empty());
}

std::int32_t CellCount(std::int32_t code) {
    std::int32_t n = 0;
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 0; x < 8; ++x) n += FootprintPieceCoversCell(code, x, y) ? 1 : 0;
    }
    return n;
}

TEST(FootprintPiecesTest, QuarterTrianglesMeetAtTheCentre) {
    // East: x >= max(y, 7 - y); a triangle of 20 cells with its base on the
    // east edge.
    EXPECT_TRUE(FootprintPieceCoversCell(10, 7, 0));
    EXPECT_FALSE(FootprintPieceCoversCell(10, 6, 0));
    EXPECT_TRUE(FootprintPieceCoversCell(10, 4, 3));
    EXPECT_TRUE(FootprintPieceCoversCell(10, 4, 4));
    EXPECT_FALSE(FootprintPieceCoversCell(10, 3, 3));
    EXPECT_FALSE(FootprintPieceCoversCell(10, 0, 4));
    // North, west and south are the east one turned by quarter turns
    // counter-clockwise about the tile's centre.
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 0; x < 8; ++x) {
            const bool east = FootprintPieceCoversCell(10, x, y);
            EXPECT_EQ(FootprintPieceCoversCell(11, 7 - y, x), east) << x << ", " << y;
            EXPECT_EQ(FootprintPieceCoversCell(12, 7 - x, 7 - y), east) << x << ", " << y;
            EXPECT_EQ(FootprintPieceCoversCell(13, y, 7 - x), east) << x << ", " << y;
            // Together they cover the tile.
            EXPECT_TRUE(east || FootprintPieceCoversCell(11, x, y) || FootprintPieceCoversCell(12, x, y) ||
                        FootprintPieceCoversCell(13, x, y));
        }
    }
    for (std::int32_t code = 10; code <= 13; ++code) EXPECT_EQ(CellCount(code), 20) << code;
}

TEST(FootprintPiecesTest, MasksAreStoredNorthRowFirst) {
    struct Case {
        std::int32_t code, cells, x, y;
        bool covered;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false},  {1, 64, 7, 7, true},  {2, 32, 4, 0, true},   {2, 32, 3, 0, false},
        {3, 32, 0, 4, true},  {4, 32, 3, 7, true},  {5, 32, 7, 3, true},   {6, 36, 7, 0, true},
        {6, 36, 0, 6, false}, {7, 36, 0, 7, true},  {8, 36, 0, 0, true},   {9, 36, 7, 0, true},
        {9, 36, 0, 1, false}, {14, 16, 4, 4, true}, {15, 16, 3, 4, true},  {16, 16, 3, 3, true},
        {17, 16, 4, 3, true}, {17, 16, 3, 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellCount(c.code), c.cells) << c.code;
        EXPECT_EQ(FootprintPieceCoversCell(c.code, c.x, c.y), c.covered) << c.code;
        EXPECT_EQ(kFootprintPieceCells.cells[c.code][7 - c.y][c.x] != 0, c.covered) << c.code;
    }
    // The north half fills the stored rows 0 to 3.
    for (std::int32_t x = 0; x < 8; ++x) {
        EXPECT_EQ(kFootprintPieceCells.cells[3][0][x], 1);
        EXPECT_EQ(kFootprintPieceCells.cells[3][7][x], 0);
    }
    EXPECT_FALSE(FootprintPieceCoversCell(18, 0, 0));
    EXPECT_FALSE(FootprintPieceCoversCell(-1, 0, 0));
    EXPECT_FALSE(FootprintPieceCoversCell(1, 8, 0));
    EXPECT_FALSE(FootprintPieceCoversCell(1, 0, -1));
}

}  // namespace
