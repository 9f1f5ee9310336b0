// The data maker's first map, read from its file and built as a battle's
// map: every part of it (ground, stream, roads, village, walls and hedges,
// woods, labels, set-up zones) is there once built.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/MapFile.h"
#include "map/MapObjectMaker.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "support/MadeDataGlTest.h"

namespace {

class FirstMapGl : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        SeedRandom(3);
        previousMaker = SetMapObjectMaker(InstallMapObjectMaker());
    }
    void TearDown() override {
        SetMapObjectMaker(previousMaker);
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
        MadeDataGlTest::TearDown();
    }
    MapObjectMaker* previousMaker = nullptr;
};

TEST_F(FirstMapGl, TheFirstMapBuildsCompletely) {
    std::unique_ptr<Stream> file(gEnvironment->OpenExistingFile(FilePath("data\\maps\\first map.map"), true));
    ASSERT_NE(file, nullptr);
    MapData data;
    ASSERT_EQ(ReadMapFile(*file, data), MapSectionResult::kRead);
    EXPECT_EQ(data.width, 250);
    EXPECT_EQ(data.height, 250);
    EXPECT_GE(data.structures.size(), 8u);

    Battle battle(0);
    MapBuildOptions options;
    options.startingBattle = true;
    BattleMap* map = BattleMap::FromMapData(data, options).release();
    ASSERT_EQ(battle.map, map);
    EXPECT_FLOAT_EQ(map->width, 2000.0f);
    EXPECT_EQ(map->cells.size(), 2001u * 2001u);
    EXPECT_EQ(battle.lists.standingBuildings.size(), data.structures.size());
    EXPECT_GT(map->walls.size(), 100u) << "garden walls and hedges";
    EXPECT_GT(map->trees.size(), 1000u) << "woods and scattered trees";
    EXPECT_EQ(map->labels.size(), 2u);
    ASSERT_NE(map->FindZone(1), nullptr);
    ASSERT_NE(map->FindZone(4), nullptr);
    EXPECT_EQ(map->FindZone(1)->tiles.size(), 20u * 50u);
    EXPECT_EQ(map->FindZone(4)->tiles.size(), 20u * 50u);

    // Hills above the valley, water in the stream, pavement on the road.
    EXPECT_GT(map->HeightAt(1600.0f, 1560.0f), map->HeightAt(560.0f, 400.0f) + 20.0f);
    std::set<std::int32_t> types;
    for (const MapCell& cell : map->cells) types.insert(cell.terrain);
    for (const std::int32_t t : {26, 54, 30, 1, 18}) EXPECT_EQ(types.count(t), 1u) << "terrain type " << t;

    // The graph links across the whole map: the western set-up zone reaches
    // the eastern one over tiles that all have links.
    std::size_t unlinked = 0;
    for (std::size_t i = 0; i < 250u * 250u; ++i) unlinked += map->locationGrid.locations[i].linkCount == 0 ? 1 : 0;
    EXPECT_LT(unlinked, 250u) << "only water and walled-in tiles may stand alone";
}

}  // namespace
