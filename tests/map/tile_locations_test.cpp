// Tile locations: the point and type of each tile's location from its ground
// and feature piece under the tile's orientation, the alternate location a
// feature splits off with exactly its masked cells flagged, rubble at 40 %,
// and the tiles' reference heights.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/HeightGrid.h"
#include "map/LinearFeatures.h"
#include "map/MapTile.h"
#include "map/TerrainTypes.h"

namespace {

constexpr std::int32_t kPavedRoad = 3;  // location type 30
constexpr std::int32_t kStoneWall = 4;  // alternate east of the wall

// A 32 x 32 m map: 4 x 4 tiles.
class TileLocations : public ::testing::Test {
protected:
    // The map is two 16 m units a side, and a tile covers 8 x 8 cells, so tile i starts at cell (i
    // % 4 * 8, i / 4 * 8). No height grid is passed, and 16 default tiles match the 4 x 4 layout.
    TileLocations() : map(2, 2, nullptr), tiles(16) {}
    // The reference points into the vector, so take it again after each build instead of holding
    // it across one.
    const MapLocation& L(std::size_t i) const { return map.locationGrid.locations[i]; }

    BattleMap map;
    std::vector<MapTile> tiles;
};

TEST_F(TileLocations, APlainTileHasItsPointAtThreeThreeAndItsGroundsType) {
    // Tile 5 is column 1 of row 1, so its south-west cell is (8, 8) and its point is expected at
    // (11, 11).
    tiles[5].groundType = 1;  // grass: terrain 26
    map.BuildTileLocations(tiles);
    ASSERT_EQ(map.locationGrid.locations.size(), 16u);
    // Later appends within the reserved 4000 do not reallocate, so addresses of locations taken
    // earlier stay good.
    EXPECT_GE(map.locationGrid.locations.capacity(), 16u + 4000u);
    EXPECT_EQ(L(5).pointX, 8 + 3);
    EXPECT_EQ(L(5).pointY, 8 + 3);
    EXPECT_EQ(L(5).type, 26);
    EXPECT_EQ(L(5).partner, -1);
    // A tile left at its defaults comes out as type 20, which the rubble tests below also use as
    // "not rubble".
    EXPECT_EQ(L(0).type, 20);
    EXPECT_EQ(L(0).pointX, 3);
    EXPECT_EQ(L(15).blockX, 3);
    EXPECT_EQ(L(15).blockY, 3);
}

TEST_F(TileLocations, AFeatureGivesItsPointTurnedWithTheTileAndItsType) {
    // The feature's representative cell (1, 1) under each orientation.
    struct Case {
        bool mirrored;
        std::int32_t rotation;
        std::int32_t x, y;
    };
    // Each row gives the tile cell that lands on pattern cell (1, 1). With rotation 1 the pattern
    // column is 7 - y and the row is x, so (1, 6) gives (1, 1); mirroring alone turns x into 7 -
    // x, so (6, 1) does.
    const Case cases[] = {{false, 0, 1, 1}, {false, 1, 1, 6}, {false, 2, 6, 6}, {false, 3, 6, 1}, {true, 0, 6, 1}};
    for (const Case& c : cases) {
        tiles[0].featurePiece = kPavedRoad;
        tiles[0].mirrored = c.mirrored;
        tiles[0].rotation = c.rotation;
        map.BuildTileLocations(tiles);
        std::int32_t px = 0, py = 0;
        // The point is checked both ways: sent back through PieceCell it must give the pattern
        // cell, and it must equal the table. Tile 0 starts at the map's origin, so map and tile
        // coordinates are the same here.
        tiles[0].PieceCell(8, L(0).pointX, L(0).pointY, false, px, py);
        EXPECT_EQ(px, 1) << c.mirrored << " " << c.rotation;
        EXPECT_EQ(py, 1) << c.mirrored << " " << c.rotation;
        EXPECT_EQ(L(0).pointX, c.x) << c.mirrored << " " << c.rotation;
        EXPECT_EQ(L(0).pointY, c.y) << c.mirrored << " " << c.rotation;
        EXPECT_EQ(L(0).type, 30);
    }
}

TEST_F(TileLocations, AnAlternateFeatureMakesTwoPartnersAndFlagsExactlyTheMaskedCells) {
    // The second pass rebuilds the same map with the wall turned, so the build must drop the
    // earlier alternate (17 locations again, not 18) and clear the flags of cells that are no
    // longer masked.
    for (const std::int32_t rotation : {0, 1}) {
        tiles[6].featurePiece = kStoneWall;
        tiles[6].rotation = rotation;
        tiles[6].groundType = 1;
        map.BuildTileLocations(tiles);
        ASSERT_EQ(map.locationGrid.locations.size(), 17u);
        const MapLocation& own = L(6);
        // Alternates are appended behind the 16 tile locations, which keeps a tile's index equal
        // to its location's index.
        const MapLocation& alternate = L(16);
        EXPECT_EQ(own.partner, 16);
        EXPECT_EQ(alternate.partner, 6);
        EXPECT_EQ(alternate.index, 16u);
        EXPECT_EQ(alternate.blockX, own.blockX);
        EXPECT_EQ(alternate.blockY, own.blockY);
        EXPECT_EQ(alternate.type, 26) << "the wall takes the tile's own type";
        EXPECT_TRUE(own.HasPartner());

        const LinearFeatureRow& row = kLinearFeatures[kStoneWall];
        std::int32_t flagged = 0;
        for (std::int32_t y = 0; y < map.cellGrid.height; ++y) {
            for (std::int32_t x = 0; x < map.cellGrid.width; ++x) {
                // Tile 6 is column 2 of row 1, hence cells 16 to 23 by 8 to 15.
                const bool inTile = x >= 16 && x < 24 && y >= 8 && y < 16;
                bool masked = false;
                if (inTile) {
                    std::int32_t px = 0, py = 0;
                    tiles[6].PieceCell(8, x - 16, y - 8, false, px, py);
                    // The mask is stored row by row in the pattern's own orientation, so the tile
                    // cell has to go through PieceCell before it can index it.
                    masked = row.alternateMask[py * 8 + px] != 0;
                }
                // The comparison runs over the whole map, so a flag set outside the tile fails as
                // well.
                EXPECT_EQ(map.CellAt(x, y)->IsAlternate(), masked) << x << "," << y << " rotation " << rotation;
                flagged += masked ? 1 : 0;
            }
        }
        EXPECT_EQ(flagged, 32);
        // Each point lies in its own part of the tile, and the cells find
        // their locations through the flags.
        EXPECT_FALSE(map.CellAt(own.pointX, own.pointY)->IsAlternate());
        EXPECT_TRUE(map.CellAt(alternate.pointX, alternate.pointY)->IsAlternate());
        EXPECT_EQ(map.locationGrid.At(alternate.pointX, alternate.pointY)->index, 16u);
        EXPECT_EQ(map.locationGrid.At(own.pointX, own.pointY)->index, 6u);
    }
}

TEST_F(TileLocations, RubbleNeedsADestroyedPieceAndFortyPercentOfTheCells) {
    struct Case {
        std::int32_t rubbleCells;
        bool destroyed;
        std::uint8_t type;
    };
    // 26 of 64 cells is 40.6 %, 25 is 39.1 %.
    const Case cases[] = {{26, true, kRubbleTerrainType}, {25, true, 20}, {64, false, 20}, {26, false, 20}};
    for (const Case& c : cases) {
        // Each case needs its own map because the rubble terrain stays in the cells.
        BattleMap fresh(2, 2, nullptr);
        // Fills tile 1 row by row: with 26 cells the last one, i = 25, is cell (9, 3).
        for (std::int32_t i = 0; i < c.rubbleCells; ++i) fresh.CellAt(8 + i % 8, i / 8)->terrain = kRubbleTerrainType;
        std::vector<MapTile> t(16);
        // Two pieces are recorded but only the first gets its flag set, so one destroyed piece has
        // to be enough.
        t[1].recordedPieceCount = 2;
        t[1].recordedPieces[0].destroyed = c.destroyed;
        fresh.BuildTileLocations(t);
        EXPECT_EQ(fresh.locationGrid.locations[1].type, c.type) << c.rubbleCells << " " << c.destroyed;
        EXPECT_EQ(fresh.locationGrid.locations[0].type, 20);
    }
}

TEST_F(TileLocations, RubbleIsCountedOverEachPartnersOwnCells) {
    // Rubble fills the wall tile's east half (the alternate's 32 cells) and
    // 12 of the west half's 32 cells (37.5 %).
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 4; x < 8; ++x) map.CellAt(x, y)->terrain = kRubbleTerrainType;
    }
    // These cells are rows 0 to 2 of the west half. Counted over the whole tile, rubble would be
    // 44 of 64 cells (68.75 %) and both partners would become rubble; counted apart, only the
    // alternate passes 40 %.
    for (std::int32_t i = 0; i < 12; ++i) map.CellAt(i % 4, i / 4)->terrain = kRubbleTerrainType;
    tiles[0].featurePiece = kStoneWall;
    tiles[0].recordedPieceCount = 1;
    tiles[0].recordedPieces[0].destroyed = true;
    map.BuildTileLocations(tiles);
    ASSERT_EQ(L(0).partner, 16);
    EXPECT_EQ(L(16).type, kRubbleTerrainType);
    EXPECT_EQ(L(0).type, 20);
}

TEST(TileHeights, EachTileTakesThe49thLowestOfItsSamples) {
    HeightGrid g;
    g.Allocate(33, 33, true);
    // Tile (1, 0): the samples 0 .. 63 in a scrambled order. Tile (0, 1): 2
    // but for 15 high cells, which the height ignores; tile (1, 1): 16 high
    // cells, and the 49th lowest is a high one.
    for (std::int32_t i = 0; i < 64; ++i) {
        // 5 and 64 share no factor, so j takes each of the 64 positions once; i = 13, for example,
        // lands on j = 1. The values 0 to 63 are all present, and the 49th lowest is 48.
        const std::int32_t j = (i * 5) % 64;
        g.Set(8 + j % 8, j / 8, float(i));
    }
    for (std::int32_t y = 8; y < 16; ++y) {
        for (std::int32_t x = 0; x < 16; ++x) {
            // Rows 14 and 15 give a tile 16 high samples. Tile (0, 1) has (0, 14) kept low, which
            // leaves 49 low ones and a height of 2; tile (1, 1) has only 48 low ones, so its 49th
            // is 50.
            const bool high = y >= 14 && !(x == 0 && y == 14);
            g.Set(x, y, high || (x == 8 && y == 14) ? 50.0f : 2.0f);
        }
    }
    BattleMap map(2, 2, &g);
    // The heights come from the grid alone, so an empty tile list still yields all 16.
    map.BuildTileLocations({});
    const std::vector<float>& h = map.locationGrid.tileHeights;
    ASSERT_EQ(h.size(), 16u);
    EXPECT_FLOAT_EQ(h[0], 0.0f);
    EXPECT_FLOAT_EQ(h[1], 48.0f);
    EXPECT_FLOAT_EQ(h[4], 2.0f);
    EXPECT_FLOAT_EQ(h[5], 50.0f);
}

TEST(StoreyLocations, EachLevelOfEachBuildingGetsAStoreyLocationAfterTheTiles) {
    BattleMap map(4, 4, nullptr);
    map.BuildTileLocations({});
    const std::size_t tiles = map.locationGrid.locations.size();
    // Two houses of 8 m: two storeys and a flat roof (three levels), and one
    // storey with its roof level; their south-west corners at (40, 40) and
    // (20, 44) m.
    Building first(0), second(1);
    ASSERT_TRUE(first.LayOutFootprint(1, 10, 10));
    ASSERT_TRUE(first.MakeLevels(2, 0, false));
    first.RefreshBounds();
    ASSERT_TRUE(second.LayOutFootprint(1, 5, 11));
    ASSERT_TRUE(second.MakeLevels(1, 0, false));
    second.RefreshBounds();
    // The null entry must be passed over without using up a location: the second house starts
    // right after the first one's three.
    const std::vector<Building*> buildings = {&first, nullptr, &second};
    gBattleMap = &map;
    for (const bool preview : {true, false}) {
        // Cuts off the previous pass's storey locations, so both passes append from the same
        // index.
        map.locationGrid.locations.resize(tiles);
        map.BuildStoreyLocations(buildings, preview);
        const std::vector<MapLocation>& all = map.locationGrid.locations;
        ASSERT_EQ(all.size(), tiles + 3 + 2);
        EXPECT_EQ(first.firstLocation, std::int32_t(tiles));
        EXPECT_EQ(second.firstLocation, std::int32_t(tiles + 3));
        for (std::size_t i = tiles; i < all.size(); ++i) {
            const MapLocation& l = all[i];
            const Building& owner = i < tiles + 3 ? first : second;
            EXPECT_EQ(l.index, i);
            EXPECT_TRUE(l.IsStorey());
            EXPECT_FALSE(l.HasPartner());
            EXPECT_EQ(l.building, &owner);
            // Adding half a metre rounds to the nearest metre before the division: 39.99 becomes
            // 40 and gives block 5, where plain truncation would give 39 / 8 = 4.
            EXPECT_EQ(l.blockX, std::int32_t(owner.position.x + 0.5f) / 8);
            EXPECT_EQ(l.blockY, std::int32_t(owner.position.y + 0.5f) / 8);
            // Outside the preview the stairs join each level to the next.
            const bool top = i == tiles + 2 || i == tiles + 4;
            const bool bottom = i == tiles || i == tiles + 3;
            // The first house's levels thus have 1, 2 and 1 links, the second's 1 and 1.
            EXPECT_EQ(l.linkCount, preview ? 0 : (top || bottom ? 1 : 2)) << "preview " << preview << " " << i;
        }
        EXPECT_EQ(first.StoreyLocation(2), &all[tiles + 2]);
        // The resize above keeps the tile locations, so their link counts are zeroed here before
        // the next pass.
        for (MapLocation& l : map.locationGrid.locations) l.linkCount = 0;
    }
    // The map is local to this test, so the global must not go on pointing at it.
    gBattleMap = nullptr;
}

TEST(MapTilePieceCell, MirrorAndQuarterTurnsMapTileCellsToPatternCells) {
    struct Case {
        bool mirrored;
        std::int32_t rotation;
        bool flipRows;
        std::int32_t x, y;  // of tile cell (0, 1) in a 3 x 3 pattern
    };
    // Cell (0, 1) lies in the middle row of three, so flipping the tile's rows leaves it in place.
    // The last case therefore fixes the order: flipped after the quarter turn, pattern row 0 would
    // become 2.
    const Case cases[] = {
        {false, 0, false, 0, 1}, {false, 1, false, 1, 0}, {false, 2, false, 2, 1}, {false, 3, false, 1, 2},
        {true, 0, false, 2, 1},  {true, 1, false, 1, 2},  {false, 0, true, 0, 1},  {true, 0, true, 2, 1},
        {false, 1, true, 1, 0},
    };
    for (const Case& c : cases) {
        MapTile t;
        t.mirrored = c.mirrored;
        t.rotation = c.rotation;
        // Starting from -1 shows up a result that was never written.
        std::int32_t x = -1, y = -1;
        t.PieceCell(3, 0, 1, c.flipRows, x, y);
        EXPECT_EQ(x, c.x) << c.mirrored << " " << c.rotation << " " << c.flipRows;
        EXPECT_EQ(y, c.y) << c.mirrored << " " << c.rotation << " " << c.flipRows;
    }
}

}  // namespace
