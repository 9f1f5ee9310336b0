// A scenario's map built end to end on the made data, with its battle, and
// the saved map layers written and read back, refused when damaged, and
// torn down.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "combat/MapLabel.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/EditorStructure.h"
#include "map/MapObjectMaker.h"
#include "map/MapSection.h"
#include "map/MapSectionBuilder.h"
#include "map/WallSegment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "scene/Tree.h"
#include "support/MadeDataGlTest.h"

namespace {

// The one version number goes both to loading the made sections and to reading the saved layers.
constexpr std::int32_t kVersion = 52;
constexpr std::int32_t kOrigin = 10;

// 4 x 4 tiles (2 x 2 blocks): grass with a paved road up column 1, a stone
// wall tile, a tree group, one building, zones of both sides (1, 2 and 5,
// 6 to be merged), a label and a prop.
MapData TinyMap() {
    // Ground, features, tiles, zones and labels are given in tiles counted from the section's own
    // corner. Only the structure below adds the origin.
    MapSectionBuilder b(kOrigin, kOrigin, 4, 4);
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) b.Ground(x, y, 1);
    }
    for (std::int32_t y = 0; y < 4; ++y) b.Feature(1, y, 3, 0);
    b.Feature(3, 0, 4, 0);
    b.Tile(2, 3).treeGroup = 2;
    b.Zone(0, 0, 1).Zone(0, 1, 2).Zone(3, 3, 5).Zone(3, 2, 6);
    b.Label(2, 2, "Hill 112");
    // Structures stand in a grid twice as fine as the origin's, counted from the world's corner,
    // hence 2 x 10 + 4 = 24 and 22.
    EditorStructure house(2 * kOrigin + 4, 2 * kOrigin + 2, 0, 1, false, 1);
    // The looks are fixed here, unlike in ChequeredWoods, where the build has to choose them.
    house.facadeStyle = 1;
    house.variant = 1;
    b.Structure(house);
    FlavorPlacement prop;
    prop.kind = 1;
    prop.x = 20;
    prop.y = 6;
    b.Flavor(prop);
    // The corner heights differ, so the ground rises from tile (0, 0) to tile (3, 3), which the
    // height test relies on.
    b.ControlPoint(0, 0, 200).ControlPoint(3, 3, 260);
    MemoryStream s;
    b.Write(s);
    // Writing leaves the stream at its end, so it is rewound before the section is read.
    s.Seek(0, 0);
    MapData data;
    // EXPECT is used because ASSERT can only stand in functions that return void.
    EXPECT_EQ(LoadMapSection(s, kVersion, data), MapSectionResult::kRead);
    return data;
}

// The section of 4 x 4 tiles of dirt and grass in a chequer, whose cells
// the build blends, with trees on half of them, a tile of craters and a house
// whose looks are left to the build.
std::vector<std::uint8_t> ChequeredWoods() {
    // The section is returned as bytes, not as loaded data, so that two builds can each load it
    // for themselves from the same input.
    MapSectionBuilder b(kOrigin, kOrigin, 4, 4);
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
            b.Ground(x, y, (x + y) % 2);
            // Tiles with an even sum get trees, 8 of the 16. The crater tile (1, 2) below has an
            // odd sum and so stays clear of them.
            if ((x + y) % 2 == 0) b.Tile(x, y).treeGroup = 2;
        }
    }
    b.Tile(1, 2).craterSet = 3;
    b.Structure(EditorStructure(2 * kOrigin + 4, 2 * kOrigin + 2, 0, 1, false, 1));
    MemoryStream s;
    b.Write(s);
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
}

// Loads a section from its bytes. Each call gives fresh map data, so nothing one build does to its
// data can reach another.
MapData Loaded(const std::vector<std::uint8_t>& section) {
    MemoryStream s;
    s.Write(section.data(), static_cast<std::uint32_t>(section.size()));
    s.Seek(0, 0);
    MapData data;
    EXPECT_EQ(LoadMapSection(s, kVersion, data), MapSectionResult::kRead);
    return data;
}

std::vector<std::uint8_t> Bytes(MemoryStream& s) {
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
}

// The saved form of a map, used to compare whole maps and as raw material for the damage tests.
std::vector<std::uint8_t> Written(const BattleMap& map) {
    MemoryStream s;
    map.Write(s);
    return Bytes(s);
}

// A battle must exist before a map is built or read, because the new map enters itself in it and
// is owned by it from then on. The tests therefore hold plain pointers to maps and release any
// unique_ptr that a successful read fills.
class BattleMapBuildGl : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        SeedRandom(23);
        // The maker is global, so the previous one is kept for TearDown. Without a maker, saved
        // trees and labels cannot be read back.
        previousMaker = SetMapObjectMaker(InstallMapObjectMaker());
        battle = std::make_unique<Battle>(0);
    }
    void TearDown() override {
        // The battle goes first and takes its map with it, while the maker and the base fixture's
        // GL set-up are still in place.
        battle.reset();
        SetMapObjectMaker(previousMaker);
        ResetRandom();
        // This memory is static and outlives a map, so it is cleared to keep one test from
        // affecting the next.
        Terrain::ResetDetailFactorMemory();
        MadeDataGlTest::TearDown();
    }
    BattleMap* Build(bool startingBattle = true) { return Build(TinyMap(), startingBattle); }
    BattleMap* Build(MapData data, bool startingBattle = true) {
        MapBuildOptions options;
        options.startingBattle = startingBattle;
        return BattleMap::FromMapData(data, options).release();  // the battle owns it
    }
    // Gives the bytes to the reader as a fresh stream. On success out holds a map that the battle
    // also points to, so the caller must release it. On refusal out stays null.
    MapLayersResult Read(const std::vector<std::uint8_t>& bytes, std::unique_ptr<BattleMap>& out) {
        MemoryStream s;
        s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        s.Seek(0, 0);
        return BattleMap::ReadFromStream(s, kVersion, out);
    }

    MapObjectMaker* previousMaker = nullptr;
    std::unique_ptr<Battle> battle;
};

TEST_F(BattleMapBuildGl, ATinyScenarioMapIsBuiltWhole) {
    BattleMap* map = Build();
    ASSERT_EQ(battle->map, map);
    EXPECT_EQ(gBattleMap, map);
    // Each tile is 8 cells wide and the grid has one more row and column at the far edge: 4 x 8 +
    // 1 = 33.
    EXPECT_EQ(map->cells.size(), 33u * 33u);
    EXPECT_EQ(map->locationGrid.tilesPerRow, 4);
    EXPECT_EQ(map->locationGrid.tileHeights.size(), 16u);
    // The ground follows the tiles' elevations.
    EXPECT_GT(map->HeightAt(30.0f, 30.0f), map->HeightAt(1.0f, 1.0f));

    // Tile locations, the wall tile's alternate, the house's storey and roof.
    const std::vector<MapLocation>& locations = map->locationGrid.locations;
    // Sixteen tiles, one alternate for the wall tile and two for the house. The check is a lower
    // bound, while storeys are counted exactly below.
    EXPECT_GE(locations.size(), 16u + 1u + 2u);
    std::int32_t storeys = 0;
    for (const MapLocation& l : locations) {
        if (!l.IsStorey()) continue;
        ++storeys;
        EXPECT_NE(l.building, nullptr);
    }
    EXPECT_EQ(storeys, 2);
    // Neighbouring open tiles are linked both ways.
    EXPECT_NE(locations[0].LinkTo(4), nullptr);
    EXPECT_NE(locations[4].LinkTo(0), nullptr);
    EXPECT_NE(locations[4].LinkTo(1), nullptr) << "north-east of tile (0, 1)";

    EXPECT_FALSE(map->walls.empty());
    EXPECT_EQ(map->trees.size(), 2u);
    ASSERT_EQ(map->labels.size(), 1u);
    EXPECT_EQ(map->labels[0]->text, "Hill 112");
    EXPECT_EQ(map->flavorObjects.size(), 1u);
    EXPECT_NE(map->objectTree, nullptr);
    EXPECT_NE(map->overviewTexture, 0u);
    EXPECT_EQ(battle->lists.standingBuildings.size(), 1u);

    // Starting a battle merged zones 2 into 1 and 5, 6 into 4.
    ASSERT_EQ(map->zones.size(), 2u);
    // Zones 1 and 2 held one tile each, and the merged zone 1 holds both.
    EXPECT_EQ(map->zones.at(1).tiles, (std::set<MapCellKey>{{0, 0}, {0, 1}}));
    EXPECT_EQ(map->zones.at(4).tiles, (std::set<MapCellKey>{{3, 2}, {3, 3}}));
}

TEST_F(BattleMapBuildGl, TwoMachinesBuildOneSectionToTheSameBytes) {
    // Both read the one offered section; each machine's generator stands
    // wherever its own battle left it.
    const std::vector<std::uint8_t> section = ChequeredWoods();
    SeedRandom(5);
    // The state is taken just before the build. The build may draw numbers, but it must leave the
    // generator where it found it.
    const std::uint32_t before = RandomState();
    BattleMap* first = Build(Loaded(section));
    EXPECT_EQ(RandomState(), before) << "the battle's sequence goes on as if no map had been built";
    ASSERT_FALSE(first->trees.empty());
    ASSERT_FALSE(first->craters.empty());
    // The bytes and the house's looks are copied now, because replacing the battle below destroys
    // this map and its buildings.
    const std::vector<std::uint8_t> firstBytes = Written(*first);
    const Building& house = *battle->lists.standingBuildings.at(0);
    const std::pair<std::int32_t, std::int32_t> firstLooks{house.variant, house.facadeStyle};

    battle = std::make_unique<Battle>(0);
    // Another seed and one extra draw put the generator somewhere else, so equal bytes can only
    // come from the section itself.
    SeedRandom(77777);
    RandomDraw();
    const std::vector<std::uint8_t> secondBytes = Written(*Build(Loaded(section)));
    EXPECT_EQ(secondBytes, firstBytes);
    const Building& again = *battle->lists.standingBuildings.at(0);
    EXPECT_EQ(std::make_pair(again.variant, again.facadeStyle), firstLooks);
}

TEST_F(BattleMapBuildGl, SavedLayersReadBackLayerByLayer) {
    BattleMap* map = Build();
    // The tiny map has no craters of its own, so one is added to give that layer something to
    // carry.
    map->craters[{5, 6}] = 0.25f;
    const std::vector<std::uint8_t> bytes = Written(*map);
    // Everything to compare is copied beforehand, since a successful read makes the battle drop
    // the old map and leaves the pointer to it dead.
    const std::vector<MapCell> cells = map->cells;
    const std::vector<std::uint32_t> edges = map->edges;
    const auto zones = map->zones;
    const std::size_t locationCount = map->locationGrid.locations.size();
    const std::size_t wallCount = map->walls.size();
    const Vector3 firstTree = map->trees[0]->position;

    std::unique_ptr<BattleMap> read;
    ASSERT_EQ(Read(bytes, read), MapLayersResult::kRead);
    // The battle took the map read and let the old one go.
    EXPECT_EQ(battle->map, read.get());
    EXPECT_EQ(gBattleMap, read.get());
    // The battle already owns the map read, so the unique_ptr must let go or the map would be
    // deleted twice.
    BattleMap& back = *read.release();
    ASSERT_EQ(back.cells.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        ASSERT_EQ(back.cells[i].terrain, cells[i].terrain) << i;
        ASSERT_EQ(back.cells[i].classBits, cells[i].classBits) << i;
    }
    EXPECT_EQ(back.edges, edges);
    EXPECT_EQ(back.locationGrid.locations.size(), locationCount);
    EXPECT_EQ(back.walls.size(), wallCount);
    ASSERT_EQ(back.trees.size(), 2u);
    EXPECT_EQ(back.trees[0]->position.x, firstTree.x);
    EXPECT_EQ(back.trees[0]->position.y, firstTree.y);
    EXPECT_EQ(back.craters, (std::map<MapCellKey, float>{{{5, 6}, 0.25f}}));
    ASSERT_EQ(back.zones.size(), zones.size());
    for (const auto& [key, zone] : zones) {
        EXPECT_EQ(back.zones.at(key).code, zone.code);
        EXPECT_EQ(back.zones.at(key).tiles, zone.tiles);
    }
    ASSERT_EQ(back.labels.size(), 1u);
    EXPECT_EQ(back.labels[0]->text, "Hill 112");
    EXPECT_NE(back.objectTree, nullptr);
    // The storeys find the battle's house again.
    EXPECT_TRUE(back.ResolveStoreyBuildings());
    // Writing the map read gives the same bytes again, which also covers the fields not compared
    // one by one.
    EXPECT_EQ(Written(back), bytes);
}

TEST_F(BattleMapBuildGl, AStoreyOfABuildingTheBattleLacksIsRefused) {
    const std::vector<std::uint8_t> bytes = Written(*Build());
    battle = std::make_unique<Battle>(0);  // no buildings
    std::unique_ptr<BattleMap> read;
    // The layers themselves are sound and read without complaint. The missing house shows only
    // when the storeys are resolved.
    ASSERT_EQ(Read(bytes, read), MapLayersResult::kRead);
    BattleMap* back = read.release();
    EXPECT_FALSE(back->ResolveStoreyBuildings());
}

// Where each layer starts in a written map.
struct LayerOffsets {
    // Byte positions from the start of a written map, in the order in which the layers follow each
    // other.
    std::size_t cells, classes, edges, tiles, locations, walls, trees, craters, zones, labels;
};

// Works out the positions by writing the layers of varying size on their own and adding the fixed
// sizes of the rest. It must follow the layout that BattleMap::Write uses, or the damage tests
// would hit the wrong bytes.
LayerOffsets OffsetsOf(const BattleMap& map) {
    MemoryStream terrain;
    // The qualified call writes only the Terrain part of the map, whose size is where the cell
    // layer starts.
    map.Terrain::Write(terrain);
    MemoryStream locations;
    WriteLocations(locations, map.locationGrid.locations);
    MemoryStream walls;
    WriteWalls(walls, map.walls);
    LayerOffsets o{};
    const std::size_t n = map.cells.size();
    o.cells = terrain.Size();
    // Terrain types and class bytes take one byte a cell and edges four. With 1089 cells the edge
    // layer alone is 4356 bytes.
    o.classes = o.cells + n;
    o.edges = o.classes + n;
    o.tiles = o.edges + 4 * n;
    // The tile layer is two 4-byte counts, per row and per column.
    o.locations = o.tiles + 8;
    o.walls = o.locations + locations.Size();
    o.trees = o.walls + walls.Size();
    o.craters = o.trees + 4 + Tree::kRecordBytes * map.trees.size();
    // A 4-byte count, then 12 bytes a crater: two 4-byte cell coordinates and the float.
    o.zones = o.craters + 4 + 12 * map.craters.size();
    o.labels = o.zones + 2;
    // After the 2-byte count each zone takes 9 bytes and 8 more for each tile. The tiny map's two
    // zones of two tiles make 2 + 2 x 25 = 52 bytes.
    for (const auto& [key, zone] : map.zones) o.labels += 9 + 8 * zone.tiles.size();
    return o;
}

// Writes the value lowest byte first, as the saved layers hold it: 0x7FFF in four bytes becomes FF
// 7F 00 00. The range is not checked here, so the caller makes sure that the value fits.
template <typename T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST_F(BattleMapBuildGl, DamagedLayersAreRefusedWhole) {
    BattleMap* map = Build();
    // There must be a crater record, or the case of a crater off the map would hit the zone layer
    // instead.
    map->craters[{5, 6}] = 0.25f;
    const std::vector<std::uint8_t> good = Written(*map);
    const LayerOffsets o = OffsetsOf(*map);
    // The size of the first zone is needed to find the key of the second, which starts after the
    // first zone's 9 bytes and its tiles.
    const std::size_t firstZoneCells = map->zones.begin()->second.tiles.size();
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        int width;  // bytes
        MapLayersResult expected;
    };
    // The values sit just past a limit or far beyond the data. Cell 33 is off a grid of 0 to 32
    // and tile 4 off one of 0 to 3. The class byte 0x0A is 0 000 101 0, a cover class of 5, and
    // 0xFFFF reads as -1 in a signed 16-bit count. The repeated key gives the second zone the
    // first one's 1.
    const Case cases[] = {
        {"a terrain type that is no row", o.cells + 40, 200, 1, MapLayersResult::kBadCell},
        {"a cover class that is no row", o.classes + 7, 0x0A, 1, MapLayersResult::kBadCell},
        {"tiles per row", o.tiles, 5, 4, MapLayersResult::kBadTiles},
        {"tiles per column", o.tiles + 4, 2, 4, MapLayersResult::kBadTiles},
        {"a location count past the bytes", o.locations, 0x00FFFFFF, 4, MapLayersResult::kBadLocations},
        {"fewer locations than tiles", o.locations, 0, 4, MapLayersResult::kBadLocations},
        {"a wall count past the bytes", o.walls, 0x7FFF, 4, MapLayersResult::kBadWall},
        {"a tree count past the bytes", o.trees, 0x10000000, 4, MapLayersResult::kBadCount},
        {"a tree species that is no row", o.trees + 4, 99, 2, MapLayersResult::kBadTree},
        {"a crater count past the bytes", o.craters, 0x10000000, 4, MapLayersResult::kBadCount},
        {"a crater off the map", o.craters + 4, 33, 4, MapLayersResult::kBadCrater},
        {"a negative zone count", o.zones, 0xFFFF, 2, MapLayersResult::kBadCount},
        {"a zone count past the bytes", o.zones, 30000, 2, MapLayersResult::kBadCount},
        {"a zone tile off the map", o.zones + 2 + 9, 4, 4, MapLayersResult::kBadZone},
        {"a zone key given twice", o.zones + 2 + 9 + 8 * firstZoneCells, 1, 1, MapLayersResult::kBadZone},
        {"a label count past the bytes", o.labels, 30000, 2, MapLayersResult::kBadCount},
    };
    for (const Case& c : cases) {
        // Each case starts from a clean copy, so just one field is wrong at a time and the result
        // names that field's layer.
        std::vector<std::uint8_t> bad = good;
        ASSERT_LE(c.at + c.width, bad.size()) << c.what;
        if (c.width == 1) Put<std::uint8_t>(bad, c.at, static_cast<std::uint8_t>(c.value));
        if (c.width == 2) Put<std::uint16_t>(bad, c.at, static_cast<std::uint16_t>(c.value));
        if (c.width == 4) Put<std::uint32_t>(bad, c.at, c.value);
        std::unique_ptr<BattleMap> read;
        EXPECT_EQ(Read(bad, read), c.expected) << c.what;
        EXPECT_EQ(read, nullptr) << c.what;
        // A refused read must leave the old map in force, so the new one may replace it only after
        // the last layer has passed.
        EXPECT_EQ(battle->map, map) << c.what << ": the battle's map must stay";
        EXPECT_EQ(gBattleMap, map) << c.what;
    }
    // Cut anywhere in the layers.
    for (const std::size_t cut : {o.cells + 3, o.edges + 5, o.tiles + 2, o.walls + 1, o.trees + 9, o.zones + 3,
                                  good.size() - 1}) {
        // Where a cut falls decides which error is reported, so any result but success is
        // accepted.
        std::vector<std::uint8_t> shorter(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        std::unique_ptr<BattleMap> read;
        EXPECT_NE(Read(shorter, read), MapLayersResult::kRead) << cut;
        EXPECT_EQ(battle->map, map);
    }
    std::unique_ptr<BattleMap> read;
    // The undamaged bytes still read, so the refusals above came from the damage. This read
    // replaces the battle's map, and the pointer map must not be used after it.
    EXPECT_EQ(Read(good, read), MapLayersResult::kRead);
    read.release();
}

TEST_F(BattleMapBuildGl, TheClassByteIsSavedMostSignificantBitFirst) {
    BattleMap* map = Build();
    // Alternate, obstacle distance 3, cover class 2: 1 011 010 0.
    map->cells[0].SetAlternate(true);
    map->cells[0].SetObstacleDistance(3);
    map->cells[0].SetCoverClass(2);
    std::vector<std::uint8_t> bytes = Written(*map);
    const LayerOffsets o = OffsetsOf(*map);
    // 1 011 010 0 is 1011 0100, or 0xB4. The lowest bit is unused and stays 0.
    EXPECT_EQ(bytes[o.classes], 0xB4);
    // A byte made by hand: no alternate, obstacle distance 6, cover class 4
    // (0 110 100 0), and one with only the cover class 1 (0 000 001 0).
    bytes[o.classes + 1] = 0x68;
    bytes[o.classes + 2] = 0x02;
    std::unique_ptr<BattleMap> read;
    ASSERT_EQ(Read(bytes, read), MapLayersResult::kRead);
    const BattleMap& back = *read.release();
    EXPECT_TRUE(back.cells[0].IsAlternate());
    EXPECT_EQ(back.cells[0].ObstacleDistance(), 3);
    EXPECT_EQ(back.cells[0].CoverClass(), 2);
    EXPECT_FALSE(back.cells[1].IsAlternate());
    EXPECT_EQ(back.cells[1].ObstacleDistance(), 6);
    EXPECT_EQ(back.cells[1].CoverClass(), 4);
    EXPECT_FALSE(back.cells[2].IsAlternate());
    EXPECT_EQ(back.cells[2].ObstacleDistance(), 0);
    EXPECT_EQ(back.cells[2].CoverClass(), 1);
}

TEST_F(BattleMapBuildGl, ARefusedTerrainSectionMakesNoMapAndDrawsNothing) {
    std::vector<std::uint8_t> bad = Written(*Build());
    // The terrain section opens the written map, and its count of blocks across is the 4-byte
    // number after the first byte.
    Put<std::uint32_t>(bad, 1, 0);  // no blocks across
    // The state is taken after Build and just before the read, so only the refused read could
    // change it.
    const std::uint32_t state = RandomState();
    std::unique_ptr<BattleMap> read;
    EXPECT_EQ(Read(bad, read), MapLayersResult::kBadTerrain);
    EXPECT_EQ(read, nullptr);
    // Making a map fills its ground-cover table from the generator.
    EXPECT_EQ(RandomState(), state);
}

TEST_F(BattleMapBuildGl, SavedTreesAndLabelsNeedTheirMaker) {
    const std::vector<std::uint8_t> bytes = Written(*Build());
    // The maker is taken away only once the map is written, so the bytes do hold trees and a
    // label. TearDown puts the earlier maker back.
    SetMapObjectMaker(nullptr);
    std::unique_ptr<BattleMap> read;
    EXPECT_EQ(Read(bytes, read), MapLayersResult::kNoObjectMaker);
    EXPECT_EQ(read, nullptr);
}

TEST_F(BattleMapBuildGl, TeardownLetsGoOfEverything) {
    BattleMap* map = Build();
    ASSERT_FALSE(map->trees.empty());
    ASSERT_FALSE(map->walls.empty());
    // The battle deletes its map; a map deleted by someone else is let go.
    battle->map = nullptr;
    delete map;
    EXPECT_EQ(gBattleMap, nullptr);
    BattleMap* second = Build();
    ASSERT_EQ(battle->map, second);
    // This time the battle still points to the map. The destructor has to clear that pointer too,
    // or the battle would delete the map a second time in TearDown.
    delete second;
    EXPECT_EQ(battle->map, nullptr);
    EXPECT_EQ(gBattleMap, nullptr);
}

}  // namespace
