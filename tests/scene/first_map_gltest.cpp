// The data maker's first map, read from its file and built as a battle's
// map: every part of it (ground, stream, roads, village, walls and hedges,
// woods, labels, set-up zones) is there once built, and its trees stand at
// their models' height with leaves and impostors, tall enough to hide a
// standing eye inside the woods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>

#include "battle/Battle.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapFile.h"
#include "map/MapObjectMaker.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "scene/Tree.h"
#include "support/FirstMap.h"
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
    // The first map as the battle's (the battle owns it).
    static BattleMap* Build(Battle& battle) { return BuildFirstBattleMap(battle); }
    MapObjectMaker* previousMaker = nullptr;
};

TEST_F(FirstMapGl, TheFirstMapBuildsCompletely) {
    MapData data;
    ASSERT_TRUE(ReadFirstMap(data));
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

TEST_F(FirstMapGl, TheWoodsStandAtTheirModelsHeightAndHideAStandingEye) {
    Battle battle(0);
    BattleMap* map = Build(battle);
    ASSERT_NE(map, nullptr);
    ASSERT_GT(map->trees.size(), 1000u);
    for (const Tree* tree : map->trees) {
        ASSERT_FALSE(tree->leaves.empty()) << tree->speciesIndex;
        ASSERT_NE(tree->impostor, nullptr) << tree->speciesIndex;
        const float height = tree->model.Height();
        EXPECT_GT(height, 1.0f) << tree->speciesIndex;
        EXPECT_FLOAT_EQ(tree->trunk.axis.start.z, map->HeightAt(tree->position.x, tree->position.y));
        EXPECT_FLOAT_EQ(tree->trunk.axis.delta.z, std::max(0.1f, height - tree->trunk.radius));
    }
    // Rows of the north-western wood, west of its clearing and of the
    // stream: at eye height (1.6 m) the trees' factors block each; 25 m up
    // the line passes over them all.
    for (const std::int32_t row : {165, 170, 175, 205, 210}) {
        const float y = static_cast<float>(row) * 8.0f + 4.0f;
        for (const float eye : {1.6f, 25.0f}) {
            const Vector3 a(148.0f, y, map->HeightAt(148.0f, y) + eye);
            const Vector3 b(260.0f, y, map->HeightAt(260.0f, y) + eye);
            SightRequest request;
            request.segment = Segment(a, b - a);
            float fraction = -1.0f;
            const bool visible = map->TreesAlongSegment(request, fraction);
            EXPECT_EQ(visible, eye > 2.0f) << row << " at " << eye;
            if (eye > 2.0f) {
                EXPECT_FLOAT_EQ(fraction, 1.0f) << row;
            } else {
                EXPECT_LE(fraction, 0.1f) << row;
            }
        }
    }
}

}  // namespace
