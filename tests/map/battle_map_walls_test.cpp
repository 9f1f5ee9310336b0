// Walls from the map's tiles: the pattern cell a tile shows under its mirror
// flag and quarter turns, the pieces a wall feature makes on its sub-cells
// and how they join.
#include <gtest/gtest.h>

#include <vector>

#include "map/BattleMap.h"
#include "map/LinearFeatures.h"
#include "map/MapTile.h"
#include "map/WallDrawing.h"
#include "map/WallSegment.h"

namespace {

// Wall pieces start from a tile's feature number: the tile's mirror flag and quarter turns decide
// which pattern cells it shows, the map builds wall segments from them, and a separate linking
// step joins neighbouring segments. The tests check the cell mapping by itself first, then the
// segments' places, turns and joins on a map of two by two tiles. Linking has to follow building,
// since it works on the segments already made.
constexpr std::int32_t kDirtRoad = 1, kStoneWall = 4, kHedge = 5;

TEST(BattleMapWalls, PieceCellsFollowMirrorTurnsAndRowFlip) {
    struct Case {
        std::int32_t n;
        bool mirrored;
        std::int32_t rotation;
        bool flip;
        std::int32_t c, r;
        std::int32_t x, y;
    };
    // In the first case nothing is mirrored or turned, so only the row flips: row 0 of 3 becomes
    // 2. The next three turns carry that corner round the grid: (0, 0), (2, 0), (2, 2). Mirroring
    // alone reverses the column: 1 of 8 becomes 7 - 1 = 6.
    const Case cases[] = {
        {3, false, 0, true, 0, 0, 0, 2},  {3, false, 1, true, 0, 0, 0, 0},  {3, false, 2, true, 0, 0, 2, 0},
        {3, false, 3, true, 0, 0, 2, 2},  {3, true, 0, true, 0, 0, 2, 2},   {3, true, 1, true, 0, 0, 2, 0},
        {3, true, 1, false, 0, 0, 2, 2},  {3, false, 1, false, 2, 0, 2, 2}, {8, true, 0, false, 1, 0, 6, 0},
        {8, false, 3, false, 1, 2, 2, 6}, {8, true, 2, false, 1, 2, 1, 5},  {3, true, 3, true, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        MapTile tile;
        tile.mirrored = c.mirrored;
        tile.rotation = c.rotation;
        // -1 is no valid cell, so an output left unwritten shows.
        std::int32_t x = -1, y = -1;
        tile.PieceCell(c.n, c.c, c.r, c.flip, x, y);
        EXPECT_EQ(x, c.x) << c.n << " " << c.mirrored << " " << c.rotation << " " << c.flip << " " << c.c << c.r;
        EXPECT_EQ(y, c.y) << c.n << " " << c.mirrored << " " << c.rotation << " " << c.flip << " " << c.c << c.r;
    }
    // Every orientation maps the grid onto itself.
    for (const bool mirrored : {false, true}) {
        for (const bool flip : {false, true}) {
            for (std::int32_t rotation = 0; rotation < 4; ++rotation) {
                MapTile tile;
                tile.mirrored = mirrored;
                tile.rotation = rotation;
                // 64 inputs that all land inside the 64 cells with none hit twice must cover each
                // cell exactly once.
                bool seen[8][8] = {};
                for (std::int32_t r = 0; r < 8; ++r) {
                    for (std::int32_t c = 0; c < 8; ++c) {
                        std::int32_t x = 0, y = 0;
                        tile.PieceCell(8, c, r, flip, x, y);
                        ASSERT_TRUE(x >= 0 && x < 8 && y >= 0 && y < 8);
                        EXPECT_FALSE(seen[y][x]);
                        seen[y][x] = true;
                    }
                }
            }
        }
    }
}

struct WallMap {
    BattleMap map{1, 1, nullptr};
    // Four tiles, row by row: index 1 is column 1 of row 0, and index 3 is column 1 of row 1.
    std::vector<MapTile> tiles{4};
    WallMap() {
        map.AssignTileCoordinates(tiles);
        map.BuildTileLocations(tiles);
    }
    // Wall batches are kept outside the map. Clearing them in the destructor also covers a test
    // that a failed ASSERT leaves early.
    ~WallMap() { ResetWallBatches(); }
};

TEST(BattleMapWalls, AWallTileMakesThreeLinkedPiecesAlongItsCentreLine) {
    for (const std::int32_t rotation : {0, 1}) {
        SCOPED_TRACE(rotation);
        WallMap m;
        for (std::int32_t r = 0; r < 16; ++r) {
            // The ground climbs to the east, so the height check further down depends on each
            // piece's x.
            for (std::int32_t c = 0; c < 17; ++c) m.map.grid.Set(c, r, 0.1f * static_cast<float>(c));
        }
        m.tiles[1].featurePiece = kStoneWall;  // column 1, row 0
        m.tiles[1].rotation = rotation;
        m.map.BuildWallsFromTiles(m.tiles);
        m.map.LinkWalls();
        ASSERT_EQ(m.map.walls.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const WallSegment& w = *m.map.walls[i];
            // The tile is cut in three and each piece stands in the middle of its third: 0.83, 3.5
            // and 6.17. The 0.5 is taken off because cells are centred on whole metres, so the
            // tile's cells 0 to 7 span -0.5 to 7.5; its middle is 3.5, or 11.5 for column 1.
            const float along = (static_cast<float>(i) + 0.5f) / 3.0f * 8.0f - 0.5f;
            EXPECT_EQ(w.wallType, 1);
            EXPECT_EQ(w.shape, 1);
            // An unturned tile gives pieces of rotation 1, and the tile's quarter turns add to
            // that, modulo 4.
            EXPECT_EQ(w.rotation, (1 + rotation) & 3);
            if (rotation == 0) {
                // South to north up the tile's middle.
                EXPECT_NEAR(w.position.x, 11.5f, 1e-4f);
                EXPECT_NEAR(w.position.y, along, 1e-4f);
            } else {
                // Turned: west to east across it.
                EXPECT_NEAR(w.position.y, 3.5f, 1e-4f);
                EXPECT_NEAR(w.position.x, 8.0f + along, 1e-4f);
            }
            EXPECT_NEAR(w.position.z, m.map.HeightAt(w.position.x, w.position.y), 1e-5f);
            EXPECT_EQ(w.location, 1);
            // Unturned, all three pieces share the middle sub-column 1; turned, they run through
            // sub-columns 0, 1 and 2.
            EXPECT_EQ(w.subColumn, static_cast<std::uint16_t>(rotation == 0 ? 1 : i));
        }
        // The middle piece joins both others; the outer ones one each.
        const WallSegment* a = m.map.walls[0];
        const WallSegment* b = m.map.walls[1];
        const WallSegment* c = m.map.walls[2];
        // Which neighbour takes which slot is left open, so both orders pass.
        EXPECT_TRUE((b->neighbours[0] == a && b->neighbours[1] == c) || (b->neighbours[0] == c && b->neighbours[1] == a));
        EXPECT_EQ((a->neighbours[0] != nullptr) + (a->neighbours[1] != nullptr), 1);
        EXPECT_EQ((c->neighbours[0] != nullptr) + (c->neighbours[1] != nullptr), 1);
    }
}

TEST(BattleMapWalls, OnlyWallFeaturesMakeWalls) {
    WallMap m;
    m.tiles[0].featurePiece = kDirtRoad;
    m.tiles[3].featurePiece = kHedge;
    m.map.BuildWallsFromTiles(m.tiles);
    // All three come from the hedge tile; the road and the two tiles without a feature set add
    // none.
    ASSERT_EQ(m.map.walls.size(), 3u);
    for (const WallSegment* w : m.map.walls) {
        EXPECT_EQ(w->wallType, 6);  // the bocage hedge
        EXPECT_NEAR(w->position.x, 11.5f, 1e-4f);
        EXPECT_GT(w->position.y, 8.0f);
    }
    // A piece without a wall type makes none, whatever its sub-cells say.
    EXPECT_EQ(kLinearFeatures[kDirtRoad].wallType, 0);
}

}  // namespace
