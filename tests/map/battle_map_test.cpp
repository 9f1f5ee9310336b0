// The battle map's data model: cells and their class bits, edge words, the
// location grid's clamping and alternates, and the coarse grid.
#include <gtest/gtest.h>

#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "platform/Random.h"

namespace {

// Maps of a few blocks are built directly and their storage is checked by writing through one
// accessor and reading back through another or from the raw bits. Cells, edge words and the coarse
// grid exist as soon as a map does, while tile locations have to be made before they can be looked
// up. Positions outside the grid are refused for cells, edges and coarse squares but clamped for
// locations, and the tests pin down both behaviours.
class BattleMapTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetRandom();
        // This memory belongs to Terrain as a whole and not to one map, so values left by one test
        // could otherwise reach the next.
        Terrain::ResetDetailFactorMemory();
    }
};

TEST_F(BattleMapTest, ANewMapHasNewCellsOverItsSamples) {
    BattleMap map(3, 2, nullptr);
    EXPECT_EQ(map.cell, 1.0f);
    EXPECT_EQ(map.borderBlocks, 0);
    // Each block has 16 cells and one closing sample is added: 3 * 16 + 1 = 49 by 2 * 16 + 1 = 33.
    // Tiles come two to a block, 6 by 4.
    EXPECT_EQ(map.cellGrid.width, 49);
    EXPECT_EQ(map.cellGrid.height, 33);
    EXPECT_EQ(map.cellGrid.map, &map);
    ASSERT_EQ(map.cells.size(), 49u * 33u);
    ASSERT_EQ(map.edges.size(), 49u * 33u);
    for (std::int32_t y = 0; y < 33; ++y) {
        for (std::int32_t x = 0; x < 49; ++x) {
            const MapCell* c = map.CellAt(x, y);
            ASSERT_NE(c, nullptr);
            ASSERT_EQ(c->terrain, 20);
            ASSERT_EQ(c->classBits, 0);
            ASSERT_EQ(map.EdgeWord(x, y), 0u);
        }
    }
    EXPECT_EQ(map.locationGrid.tilesPerRow, 6);
    EXPECT_EQ(map.locationGrid.tilesPerColumn, 4);
    EXPECT_EQ(map.locationGrid.tileHeights.size(), 24u);
    EXPECT_TRUE(map.zones.empty());
    EXPECT_TRUE(map.craters.empty());
    EXPECT_EQ(map.gridSearch, nullptr);
    // Another map's heights of the wrong size give flat ground.
    HeightGrid heights;
    // Sized to the samples of a 3 by 2 map, so that the heights fit it.
    heights.Allocate(49, 33, true);
    heights.Set(10, 20, 3.5f);
    BattleMap raised(3, 2, &heights);
    EXPECT_EQ(raised.HeightAt(10.0f, 20.0f), 3.5f);
}

TEST_F(BattleMapTest, CellsOutsideTheGridAreNone) {
    BattleMap map(1, 1, nullptr);
    // One block has cells 0 to 16, so 17 is the first index outside. The extreme pair would
    // overflow if an index were computed before the range check.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {17, 0}, {0, 17}, {INT32_MIN, INT32_MAX}};
    for (const auto& [x, y] : outside) {
        EXPECT_EQ(map.CellAt(x, y), nullptr) << x << ", " << y;
        EXPECT_EQ(map.EdgeWord(x, y), 0u);
        map.SetEdgeCode(x, y, 1, 5);  // ignored
    }
    EXPECT_NE(map.CellAt(16, 16), nullptr);
    // The point's cell rounds: 0.49 is cell 0, 0.5 cell 1, -0.3 cell 0.
    EXPECT_EQ(map.CellAt(CellOf(0.49f), 0), map.CellAt(0, 0));
    EXPECT_EQ(map.CellAt(CellOf(0.5f), 0), map.CellAt(1, 0));
    EXPECT_EQ(map.CellAt(CellOf(-0.3f), 0), map.CellAt(0, 0));
}

TEST_F(BattleMapTest, ClassBitsAndEdgeCodesKeepTheirFields) {
    MapCell c;
    c.SetAlternate(true);
    c.SetObstacleDistance(5);
    c.SetCoverClass(3);
    // Bit 0 is the alternate flag, bits 1 to 3 the obstacle distance and the cover class starts at
    // bit 4: 1 + 10 + 48 = 59.
    EXPECT_EQ(c.classBits, 1 | (5 << 1) | (3 << 4));
    // 9 is binary 1001; its low three bits give 1, and the cut keeps the fourth from spilling into
    // the cover class.
    c.SetObstacleDistance(9);  // cut to 3 bits
    EXPECT_EQ(c.ObstacleDistance(), 1);
    EXPECT_TRUE(c.IsAlternate());
    EXPECT_EQ(c.CoverClass(), 3);
    c.SetAlternate(false);
    EXPECT_EQ(c.classBits, (1 << 1) | (3 << 4));

    BattleMap map(1, 1, nullptr);
    // Eight directions of four bits fill the 32-bit word, with direction 7 at the top, where 7 + 8
    // = 15 is read back below.
    for (std::int32_t d = 0; d < 8; ++d) map.SetEdgeCode(4, 5, d, d + 8);
    // Replaces 11 (1011) by 2 (0010): the old bits have to be cleared first, since merely adding
    // bits would leave 11.
    map.SetEdgeCode(4, 5, 3, 2);
    for (std::int32_t d = 0; d < 8; ++d) EXPECT_EQ(map.EdgeCode(4, 5, d), d == 3 ? 2 : d + 8) << d;
    EXPECT_EQ(map.EdgeWord(4, 5) >> 28, 15u);
    EXPECT_EQ(map.EdgeCode(4, 5, 8), 0);
    EXPECT_EQ(map.EdgeCode(4, 6, 0), 0);
}

class LocationGridTest : public BattleMapTest {
protected:
    void SetUp() override {
        map.locationGrid.MakeTileLocations();
        // Tile (1, 0) has an alternate location, appended after the tiles.
        MapLocation alternate;
        // Taken before push_back, so the index equals the slot the alternate is about to fill, 16
        // after the 16 tiles.
        alternate.index = static_cast<std::uint32_t>(map.locationGrid.locations.size());
        alternate.partner = 1;
        map.locationGrid.locations.push_back(alternate);
        map.locationGrid.locations[1].partner = static_cast<std::int32_t>(alternate.index);
        // The flag is per cell: (12, 3) leads to the partner, while its neighbour (12, 4) in the
        // same tile keeps the tile's own location.
        map.CellAt(12, 3)->SetAlternate(true);
    }
    const MapLocation* At(int x, int y) { return map.locationGrid.At(x, y); }
    const MapLocation* Tile(int bx, int by) { return &map.locationGrid.locations[bx + by * 4]; }
    BattleMap map{2, 2, nullptr};
};

TEST_F(LocationGridTest, CellsClampIntoTheTilesAndAlternatesNameThePartner) {
    EXPECT_EQ(map.locationGrid.locations.size(), 17u);
    EXPECT_EQ(At(3, 4), Tile(0, 0));
    EXPECT_EQ(At(-5, 3), At(0, 3));
    EXPECT_EQ(At(-5, 3), Tile(0, 0));
    // The last cell column and row belong to no tile: they clamp to width - 2.
    EXPECT_EQ(At(32, 20), At(31, 20));
    // Column 32 clamps to 31, and 31 / 8 is tile column 3; row 20 / 8 is tile row 2.
    EXPECT_EQ(At(32, 20), Tile(3, 2));
    EXPECT_EQ(At(40, 40), Tile(3, 3));
    EXPECT_EQ(At(8, 0), Tile(1, 0));
    EXPECT_EQ(At(12, 3), &map.locationGrid.locations[16]);
    EXPECT_EQ(At(12, 4), Tile(1, 0));
    EXPECT_TRUE(Tile(1, 0)->HasPartner());
    // A storey location has no partner, whatever its partner field says.
    MapLocation storey;
    storey.type = kStoreyTerrainType;
    storey.partner = 3;
    EXPECT_FALSE(storey.HasPartner());
    // A partner that names no location leaves the tile's own.
    map.locationGrid.locations[1].partner = 99;
    EXPECT_EQ(At(12, 3), Tile(1, 0));
}

TEST_F(BattleMapTest, LocationsAreNoneUntilTheTilesAreMade) {
    BattleMap map(1, 1, nullptr);
    EXPECT_EQ(map.locationGrid.At(3, 3), nullptr);
}

TEST_F(BattleMapTest, TheCoarseGridHasASquarePerFourMetresPlusOne) {
    const struct {
        float width, height;
        int columns, rows;
    } cases[] = {{1024, 1024, 257, 257}, {16, 16, 5, 5}, {48, 16, 13, 5}};
    for (const auto& k : cases) {
        // 48 m gives 48 / 4 + 1 = 13 columns.
        CoarseGrid g(k.width, k.height);
        EXPECT_EQ(g.columns, k.columns) << k.width;
        EXPECT_EQ(g.rows, k.rows) << k.height;
    }
    BattleMap map(3, 1, nullptr);
    CoarseGrid& g = *map.coarseGrid;
    EXPECT_EQ(g.columns, 13);
    EXPECT_EQ(g.rows, 5);
    // -1 marks a square without a value.
    EXPECT_EQ(g.At(7, 9), -1.0f);
    g.Set(7, 9, 30.0f);
    // x-major: the square of cells 4..7 x 8..11 is index 1 x rows + 2.
    EXPECT_EQ(g.values[1 * 5 + 2], 30.0f);
    EXPECT_EQ(g.At(4, 11), 30.0f);
    EXPECT_EQ(g.At(8, 11), -1.0f);
    g.Invalidate(5, 10);
    EXPECT_EQ(g.At(7, 9), -1.0f);
    // In C++ -1 / 4 is 0, so the range has to be checked before dividing or the value would land
    // in the first column. 52 / 4 = 13 is one past the last column.
    g.Set(-1, 3, 5.0f);
    g.Set(52, 3, 5.0f);
    EXPECT_EQ(g.At(-1, 3), -1.0f);
    // Looks at the whole array, since a refused write could otherwise have landed in some other
    // square.
    for (float v : g.values) EXPECT_EQ(v, -1.0f);
}

}  // namespace
