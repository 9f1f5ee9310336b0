// The map build steps from tiles to cells: tile coordinates, blending,
// cliffs, building pieces and feature patterns, tile corners, the copied
// last row and column, and the height offsets.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/EditorStructure.h"
#include "map/LoadProgress.h"
#include "map/MapSectionBuilder.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"

namespace {

constexpr std::uint8_t kDirt = 20;      // blendable
constexpr std::uint8_t kGrass = 26;     // blendable, ground-cover set 1
constexpr std::uint8_t kPavement = 30;  // not blendable
constexpr std::uint8_t kFill = 9;       // corner-fill
constexpr std::uint8_t kProtect = 15;   // corner-protect
constexpr std::uint8_t kCoveredGround = 32;  // a flagged ground-cover set
constexpr std::uint8_t kWaterType = 54;

class BattleMapCellsTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
        SetLoadProgressSink(nullptr);
    }

    static std::vector<MapTile> Tiles(const BattleMap& map) {
        std::vector<MapTile> tiles(static_cast<std::size_t>(map.locationGrid.tilesPerRow * map.locationGrid.tilesPerColumn));
        map.AssignTileCoordinates(tiles);
        return tiles;
    }
    static void Paint(BattleMap& map, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                      std::uint8_t type) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) map.CellAt(x, y)->terrain = type;
        }
    }
    static std::uint8_t At(const BattleMap& map, std::int32_t x, std::int32_t y) { return map.CellAt(x, y)->terrain; }
};

TEST_F(BattleMapCellsTest, TablesHoldTheFlagsTheseTestsRelyOn) {
    EXPECT_TRUE(kTerrainTypes[kDirt].blendable && kTerrainTypes[kGrass].blendable);
    EXPECT_FALSE(kTerrainTypes[kPavement].blendable);
    EXPECT_TRUE(kTerrainTypes[kFill].cornerFill && !kTerrainTypes[kFill].cornerProtect);
    EXPECT_TRUE(kTerrainTypes[kProtect].cornerProtect && !kTerrainTypes[kProtect].cornerFill);
    EXPECT_FALSE(kTerrainTypes[kDirt].cornerFill || kTerrainTypes[kDirt].cornerProtect);
    EXPECT_EQ(kTerrainTypes[kCoveredGround].groundCoverSet, 13);
}

TEST_F(BattleMapCellsTest, TilesGetTheirColumnAndRow) {
    BattleMap map(3, 2, nullptr);
    std::vector<MapTile> tiles(24);
    tiles[7].recordedPieceCount = 3;
    map.AssignTileCoordinates(tiles);
    EXPECT_EQ(tiles[7].column, 1);
    EXPECT_EQ(tiles[7].row, 1);
    EXPECT_EQ(tiles[23].column, 5);
    EXPECT_EQ(tiles[23].row, 3);
    EXPECT_EQ(tiles[7].recordedPieceCount, 0);
}

TEST_F(BattleMapCellsTest, BlendingInterleavesBlendableTypesAndLeavesOthers) {
    BattleMap map(2, 2, nullptr);
    const std::int32_t w = map.cellGrid.width;
    Paint(map, 0, 0, 15, w - 1, kDirt);
    Paint(map, 16, 0, w - 1, w - 1, kGrass);
    Paint(map, 10, 10, 20, 12, kPavement);
    const std::vector<MapCell> before = map.cells;
    SeedRandom(77);
    map.BlendGroundTypes();
    std::map<std::uint8_t, int> countBefore, countAfter;
    for (const MapCell& c : before) ++countBefore[c.terrain];
    for (const MapCell& c : map.cells) ++countAfter[c.terrain];
    EXPECT_EQ(countAfter, countBefore);  // swaps only
    bool grassMovedWest = false;
    for (std::int32_t y = 0; y < w; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const bool wasPavement = before[x + y * w].terrain == kPavement;
            EXPECT_EQ(At(map, x, y) == kPavement, wasPavement) << x << ", " << y;
            if (x < 16 && At(map, x, y) == kGrass) grassMovedWest = true;
        }
    }
    EXPECT_TRUE(grassMovedWest);
    // The outer ring is never visited as a swapping cell's own.
    for (std::int32_t y = 0; y < w; ++y) EXPECT_EQ(At(map, 0, y), kDirt);
    // The same seed blends the same way.
    BattleMap again(2, 2, nullptr);
    again.cells = before;
    SeedRandom(77);
    again.BlendGroundTypes();
    for (std::size_t i = 0; i < map.cells.size(); ++i) ASSERT_EQ(again.cells[i].terrain, map.cells[i].terrain);
}

// Two blocks by one: heights flat at 0 up to x = 12, then rising 1 m a
// metre, so tile 1's centre (12, 4) lies 8 m below tile 2's (20, 4).
HeightGrid Ramp() {
    HeightGrid g;
    g.Allocate(33, 17, true);
    for (std::int32_t y = 0; y < 17; ++y) {
        for (std::int32_t x = 0; x < 33; ++x) g.Set(x, y, x > 12 ? static_cast<float>(x - 12) : 0.0f);
    }
    return g;
}

TEST_F(BattleMapCellsTest, TilesBesideAStepGetCliffCellsUnlessTheyCarryAFeature) {
    const HeightGrid ramp = Ramp();
    for (const bool featureOnTile2 : {false, true}) {
        BattleMap map(2, 1, &ramp);
        std::vector<MapTile> tiles = Tiles(map);
        tiles[2].featurePiece = featureOnTile2 ? 1 : 0;
        tiles[5].groundType = 0;
        Paint(map, 16, 0, 23, 3, kCoveredGround);  // the lower half of tile 2
        map.MarkCliffTiles(tiles, 4, 2);
        // Tile 0 is flat and 8 m from nothing steep: untouched.
        for (std::int32_t x = 0; x < 8; ++x) EXPECT_EQ(At(map, x, 2), kDirt);
        // Tile 1: its cells on the slope (x 13 to 15) are cliffs, the flat
        // ones (x 12 and below) are not: a cliff cell drops to both sides.
        EXPECT_EQ(At(map, 12, 2), kDirt);
        for (std::int32_t x = 13; x < 16; ++x) EXPECT_EQ(At(map, x, 2), 44) << x;
        // Tile 2: all on the slope; over the flagged cover 45.
        for (std::int32_t x = 16; x < 24; ++x) {
            EXPECT_EQ(At(map, x, 2), featureOnTile2 ? kCoveredGround : 45) << x;
            EXPECT_EQ(At(map, x, 5), featureOnTile2 ? kDirt : 44) << x;
        }
    }
}

TEST_F(BattleMapCellsTest, CliffCellsNeedTheSlopeOnBothSidesOfAnAxis) {
    HeightGrid g;
    g.Allocate(17, 17, true);
    // A 0.6 m spike at (5, 5), a 0.6 m step at x = 10, and a diagonal ridge
    // through (12, 12) of 0.7 m (above 0.577 but below 0.577 x 1.41421
    // along the diagonals: it counts only along x or y).
    g.Set(5, 5, 0.6f);
    for (std::int32_t y = 0; y < 17; ++y) {
        for (std::int32_t x = 10; x < 17; ++x) g.Set(x, y, 0.6f);
    }
    BattleMap map(1, 1, &g);
    map.MarkCliffCells(0, 0, 8, 8, true);
    EXPECT_EQ(At(map, 5, 5), 44);
    EXPECT_EQ(At(map, 4, 5), kDirt);
    map.MarkCliffCells(8, 0, 5, 5, true);
    EXPECT_EQ(At(map, 9, 2), kDirt);
    EXPECT_EQ(At(map, 10, 2), kDirt);
    // Far rule (0.839 a metre): the 0.6 m spike is no cliff.
    BattleMap far(1, 1, &g);
    far.MarkCliffCells(0, 0, 8, 8, false);
    EXPECT_EQ(At(far, 5, 5), kDirt);
    // Rectangles reaching off the map write nothing outside it.
    far.MarkCliffCells(-4, -4, 40, 40, false);
}

TEST_F(BattleMapCellsTest, BuildingPiecesMarkTheirCellsLastRecordedFirst) {
    BattleMap map(2, 2, nullptr);
    std::vector<MapTile> tiles = Tiles(map);
    // A 2 x 2 building at tile (1, 1), and an east-half piece over it that
    // was destroyed; a fifth piece on one tile is dropped.
    MapStructure whole;
    whole.buildingType = 1;
    whole.x = 2;
    whole.y = 2;
    MapStructure rubble = whole;
    rubble.buildingType = 2;  // width 3 at x = 1: tile 0 east half, tile 1 whole
    rubble.x = 1;
    rubble.y = 0;
    rubble.startsAsRubble = 1;
    map.RecordStructurePieces(tiles, {whole, rubble});
    ASSERT_EQ(tiles[5].recordedPieceCount, 1);
    ASSERT_EQ(tiles[0].recordedPieceCount, 1);
    EXPECT_EQ(tiles[0].recordedPieces[0].code, 2);
    EXPECT_TRUE(tiles[0].recordedPieces[0].destroyed);
    map.ApplyTileFeatures(tiles);
    EXPECT_EQ(At(map, 8, 8), 17);
    EXPECT_EQ(At(map, 15, 15), 17);
    EXPECT_EQ(At(map, 3, 1), kDirt);
    EXPECT_EQ(At(map, 4, 1), 15);
    EXPECT_EQ(At(map, 12, 7), 15);
    std::vector<MapStructure> many(6, whole);
    std::vector<MapTile> crowded = Tiles(map);
    map.RecordStructurePieces(crowded, many);
    EXPECT_EQ(crowded[5].recordedPieceCount, 4);
    // The last recorded piece decides: an east half recorded after a whole
    // tile leaves the west half standing.
    BattleMap order(1, 1, nullptr);
    std::vector<MapTile> one = Tiles(order);
    one[0].recordedPieceCount = 2;
    one[0].recordedPieces[0] = {1, false};
    one[0].recordedPieces[1] = {2, true};
    order.ApplyTileFeatures(one);
    EXPECT_EQ(At(order, 3, 3), 17);
    EXPECT_EQ(At(order, 4, 3), 15);
    // Pieces off the map are dropped.
    MapStructure outside = whole;
    outside.x = 40;
    std::vector<MapTile> small = Tiles(order);
    order.RecordStructurePieces(small, {outside});
    for (const MapTile& t : small) EXPECT_EQ(t.recordedPieceCount, 0);
}

TEST_F(BattleMapCellsTest, FeaturePatternsFollowTheTileTurnAndSpareProtectedCells) {
    // The paved road (piece 3) covers pattern columns 2 to 5.
    struct Case {
        std::int32_t rotation;
        bool mirrored;
        std::int32_t x, y;  // a tile cell
        bool road;
    };
    const Case cases[] = {
        {0, false, 2, 0, true}, {0, false, 1, 7, false}, {0, false, 5, 3, true}, {1, false, 0, 2, true},
        {1, false, 2, 0, false}, {2, false, 2, 6, true}, {3, true, 1, 4, true}, {3, true, 4, 1, false},
    };
    for (const Case& c : cases) {
        BattleMap map(1, 1, nullptr);
        std::vector<MapTile> tiles = Tiles(map);
        tiles[0].featurePiece = 3;
        tiles[0].rotation = c.rotation;
        tiles[0].mirrored = c.mirrored;
        map.ApplyTileFeatures(tiles);
        EXPECT_EQ(At(map, c.x, c.y), c.road ? kPavement : kDirt) << c.rotation << " " << c.x << ", " << c.y;
    }
    // A building cell keeps its type under the road.
    BattleMap map(1, 1, nullptr);
    std::vector<MapTile> tiles = Tiles(map);
    tiles[0].featurePiece = 3;
    tiles[0].recordedPieceCount = 1;
    tiles[0].recordedPieces[0] = {5, false};  // the south half
    map.ApplyTileFeatures(tiles);
    EXPECT_EQ(At(map, 3, 2), 17);
    EXPECT_EQ(At(map, 3, 5), kPavement);
}

TEST_F(BattleMapCellsTest, TheLastRowAndColumnCopyTheirNeighbours) {
    struct Steps : LoadProgressSink {
        int steps = 0;
        void Step() override { ++steps; }
    } steps;
    SetLoadProgressSink(&steps);
    BattleMap map(1, 1, nullptr);
    for (std::int32_t i = 0; i < 16; ++i) {
        map.CellAt(15, i)->terrain = static_cast<std::uint8_t>(i);
        map.CellAt(i, 15)->terrain = static_cast<std::uint8_t>(30 + i);
    }
    map.CellAt(16, 16)->terrain = 3;
    map.ApplyTileFeatures(Tiles(map));
    for (std::int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(At(map, 16, i), At(map, 15, i)) << i;
        EXPECT_EQ(At(map, i, 16), At(map, i, 15)) << i;
    }
    EXPECT_EQ(At(map, 16, 16), At(map, 15, 15));
    EXPECT_EQ(steps.steps, 1);
}

TEST_F(BattleMapCellsTest, TileCornersFillFromMatchingDiagonals) {
    // Around the corner (16, 16): U (16, 16), L (15, 16), R (16, 15), D (15, 15).
    struct Case {
        std::uint8_t u, l, r, d;
        std::uint8_t eu, el, er, ed;
    };
    const Case cases[] = {
        {kFill, kDirt, kDirt, kFill, kFill, kFill, kFill, kFill},            // U = D fills L and R
        {kFill, kProtect, kDirt, kFill, kFill, kProtect, kFill, kFill},      // a protected L stays
        {kDirt, kFill, kFill, kDirt, kFill, kFill, kFill, kFill},            // L = R fills U and D
        {kProtect, kFill, kFill, kDirt, kProtect, kFill, kFill, kFill},      // a protected U stays
        {kFill, kDirt, kDirt, kDirt, kFill, kDirt, kDirt, kDirt},            // no pair: nothing
        {kDirt, kDirt, kDirt, kDirt, kDirt, kDirt, kDirt, kDirt},            // dirt does not fill
        {kFill, kGrass, kGrass, kPavement, kFill, kGrass, kGrass, kPavement},  // grass does not fill
    };
    for (const Case& c : cases) {
        BattleMap map(2, 2, nullptr);
        map.CellAt(16, 16)->terrain = c.u;
        map.CellAt(15, 16)->terrain = c.l;
        map.CellAt(16, 15)->terrain = c.r;
        map.CellAt(15, 15)->terrain = c.d;
        map.FillTileCorners();
        EXPECT_EQ(At(map, 16, 16), c.eu);
        EXPECT_EQ(At(map, 15, 16), c.el);
        EXPECT_EQ(At(map, 16, 15), c.er);
        EXPECT_EQ(At(map, 15, 15), c.ed);
    }
    // Only corners inside the map: the map's own edges at 0 and 32 are left.
    BattleMap map(2, 2, nullptr);
    map.CellAt(0, 0)->terrain = kFill;
    map.CellAt(1, 1)->terrain = kFill;
    map.FillTileCorners();
    EXPECT_EQ(At(map, 1, 0), kDirt);
}

TEST_F(BattleMapCellsTest, HeightOffsetsRaiseInnerCellsOnly) {
    BattleMap map(1, 1, nullptr);
    Paint(map, 0, 0, 16, 16, 56);  // +1.0 m
    map.CellAt(4, 4)->terrain = 9;  // -0.75 m
    map.ApplyTerrainHeightOffsets();
    EXPECT_FLOAT_EQ(map.grid.At(5, 5), 1.0f);
    EXPECT_FLOAT_EQ(map.grid.At(4, 4), -0.75f);
    EXPECT_FLOAT_EQ(map.grid.At(0, 5), 0.0f);
    EXPECT_FLOAT_EQ(map.grid.At(16, 16), 0.0f);
    EXPECT_FLOAT_EQ(map.grid.At(15, 15), 1.0f);
}

// An 8 m house (type 1) with its corner at (x, y) in 4 m units: its
// footprint cells are 4x .. 4x + 7 and 4y .. 4y + 7.
void MakeHouse(Building& b, std::int32_t x, std::int32_t y, bool rubble) {
    ASSERT_TRUE(b.LayOutFootprint(1, x, y));
    ASSERT_TRUE(b.MakeLevels(1, 0, rubble));
    b.RefreshBounds();
    if (rubble) b.damageState = Building::kRubbleState;
}

TEST_F(BattleMapCellsTest, FootprintsLowerTheirGroundAndTheRingAroundIt) {
    HeightGrid g;
    g.Allocate(33, 33, false);
    for (float& h : g.samples) h = 3.0f;
    g.Set(6, 6, 1.0f);    // the lowest sample under house 1
    g.Set(16, 6, 2.5f);   // and under house 2
    BattleMap map(2, 2, &g);
    Paint(map, 12, 4, 19, 11, 15);  // house 2's pieces were destroyed
    Building first(0), second(1);
    MakeHouse(first, 1, 1, false);   // cells 4 .. 11
    MakeHouse(second, 3, 1, true);   // cells 12 .. 19, rubble
    map.SetBuildingFootprints({&first, &second});
    EXPECT_FLOAT_EQ(first.Base(), 1.0f);
    EXPECT_FLOAT_EQ(second.Base(), 2.5f);
    EXPECT_FLOAT_EQ(map.grid.At(11, 8), 1.0f);  // own footprint
    EXPECT_FLOAT_EQ(map.grid.At(3, 8), 1.0f);   // own ring
    EXPECT_FLOAT_EQ(map.grid.At(2, 8), 3.0f);   // beyond the ring
    // Cell 12 lies in house 1's ring but in house 2's footprint: only house
    // 2 lowers it; cell 11 the other way round.
    EXPECT_FLOAT_EQ(map.grid.At(12, 8), 2.5f);
    EXPECT_FLOAT_EQ(map.grid.At(20, 8), 2.5f);
    EXPECT_FLOAT_EQ(map.grid.At(21, 8), 3.0f);
    // A ring cell of both that house 1 lowered first is never raised.
    EXPECT_FLOAT_EQ(map.grid.At(12, 3), 1.0f);
    // Footprint types: 18 for the standing house, the rubble keeps its 15.
    for (std::int32_t x = 4; x <= 11; ++x) {
        EXPECT_EQ(At(map, x, 4), kStoreyCellTerrainType) << x;
        EXPECT_EQ(At(map, x + 8, 11), 15) << x;
    }
    EXPECT_EQ(At(map, 3, 4), kDirt);
    EXPECT_EQ(At(map, 4, 3), kDirt);
}

TEST_F(BattleMapCellsTest, ZonesCollectTheirTilesByCode) {
    BattleMap map(2, 1, nullptr);
    std::vector<MapTile> tiles = Tiles(map);
    tiles[1].zone = 4;
    tiles[6].zone = 4;
    tiles[3].zone = 1;
    map.BuildZones(tiles);
    ASSERT_EQ(map.zones.size(), 2u);
    EXPECT_EQ(map.zones[4].code, 4);
    EXPECT_EQ(map.zones[4].tiles, (std::set<MapCellKey>{{1, 0}, {2, 1}}));
    EXPECT_EQ(map.zones[1].tiles, (std::set<MapCellKey>{{3, 0}}));
    EXPECT_EQ(map.zones.count(0), 0u);
}

TEST_F(BattleMapCellsTest, FillFromTilesPaintsEachTileAndBlends) {
    BattleMap map(1, 1, nullptr);
    std::vector<MapTile> tiles = Tiles(map);
    tiles[3].groundType = 7;  // pavement, not blendable
    SeedRandom(5);
    map.FillCellsFromTiles(tiles, 1, 1);
    for (std::int32_t y = 8; y < 16; ++y) {
        for (std::int32_t x = 8; x < 16; ++x) EXPECT_EQ(At(map, x, y), kPavement);
    }
    EXPECT_EQ(At(map, 2, 2), kDirt);
}

TEST_F(BattleMapCellsTest, AHandMadeMapGetsItsCellsInBuildOrder) {
    // Four by four tiles of pavement (not blendable), a water tile at (3, 3),
    // a dirt road piece turned a quarter at (0, 2), a house on tile (1, 1).
    MapSectionBuilder maker(0, 0, 4, 4);
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) maker.Ground(x, y, 7);
    }
    maker.Ground(3, 3, 10).Feature(0, 2, 1, 1);
    HeightGrid g;
    g.Allocate(33, 33, true);
    BattleMap map(2, 2, &g);
    std::vector<MapTile> tiles = maker.data.tiles;
    MapStructure house;
    house.buildingType = 1;
    house.x = 2;
    house.y = 2;
    map.AssignTileCoordinates(tiles);
    map.FillCellsFromTiles(tiles, 2, 2);
    map.RecordStructurePieces(tiles, {house});
    map.ApplyTileFeatures(tiles);
    map.ApplyTerrainHeightOffsets();
    Building building(0);
    MakeHouse(building, 2, 2, false);
    map.SetBuildingFootprints({&building});
    map.BuildEdgeCodes();
    map.ComputeObstacleDistances();
    EXPECT_EQ(tiles[6].column, 2);
    EXPECT_EQ(tiles[6].row, 1);
    // The road's cells run east and west through the tile (rows 2 to 5).
    EXPECT_EQ(At(map, 3, 18), 5);
    EXPECT_EQ(At(map, 3, 17), kPavement);
    // The house: pieces gave 17, the footprint 18.
    EXPECT_EQ(At(map, 8, 8), kStoreyCellTerrainType);
    // Water, and the copied last row and column beside it.
    EXPECT_EQ(At(map, 28, 28), kWaterType);
    EXPECT_EQ(At(map, 32, 32), kWaterType);
    EXPECT_EQ(At(map, 32, 20), kPavement);
    // Obstacle distances: from the water's edge cell (24, 24) and from the
    // house's cells (no vehicle enters a footprint).
    EXPECT_EQ(map.CellAt(20, 24)->ObstacleDistance(), 4);
    EXPECT_EQ(map.CellAt(24, 17)->ObstacleDistance(), 7);
    EXPECT_EQ(map.CellAt(18, 12)->ObstacleDistance(), 3);
    EXPECT_EQ(map.CellAt(30, 2)->ObstacleDistance(), 0);
    // A flat map has no edge codes.
    for (std::uint32_t word : map.edges) ASSERT_EQ(word, 0u);
}

}  // namespace
