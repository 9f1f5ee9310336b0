// The battle's building lists.
#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"

namespace {

Building* NewBuilding(bool rubble) {
    auto* b = new Building(99);
    EXPECT_TRUE(b->LayOutFootprint(1, 2, 2));
    EXPECT_TRUE(b->MakeLevels(1, 0, rubble));
    return b;
}

TEST(BattleBuildings, ListsByIndexStandingAndCollapsed) {
    Battle battle(0);
    Building* a = NewBuilding(false);
    Building* r = NewBuilding(true);
    Building* c = NewBuilding(false);
    ASSERT_TRUE(battle.AddBuilding(a));
    ASSERT_TRUE(battle.AddBuilding(r));
    ASSERT_TRUE(battle.AddBuilding(c));
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(r->index, 1);
    EXPECT_EQ(c->index, 2);
    EXPECT_EQ(battle.lists.standingBuildings, (std::vector<Building*>{a, c}));
    EXPECT_EQ(battle.lists.collapsedBuildings, (std::vector<Building*>{r}));

    EXPECT_TRUE(battle.SetBuildingCollapsed(a, true));
    EXPECT_FALSE(battle.SetBuildingCollapsed(a, true));  // already there
    EXPECT_EQ(battle.lists.standingBuildings, (std::vector<Building*>{c}));
    EXPECT_EQ(battle.lists.collapsedBuildings, (std::vector<Building*>{r, a}));
    EXPECT_TRUE(battle.SetBuildingCollapsed(r, false));
    EXPECT_EQ(battle.lists.buildings, (std::vector<Building*>{a, r, c}));
    // The battle deletes them (the leak check sees it).
}

TEST(BattleBuildings, RefusesMoreThanInteriorPositionsCanName) {
    Battle battle(0);
    for (std::int32_t i = 0; i < Building::kMostBuildings; ++i) ASSERT_TRUE(battle.AddBuilding(new Building));
    EXPECT_EQ(battle.lists.buildings.back()->index, Building::kMostBuildings - 1);
    Building extra;
    EXPECT_FALSE(battle.AddBuilding(&extra));
    EXPECT_EQ(battle.lists.buildings.size(), static_cast<std::size_t>(Building::kMostBuildings));
}

TEST(BattleBuildings, TheBuildingAtAGroundPoint) {
    Battle battle(0);
    BattleMap map(4, 4, nullptr);  // 64 m
    gBattleMap = &map;
    auto* near = new Building;
    ASSERT_TRUE(near->LayOutFootprint(1, 2, 2));  // 7.5 .. 15.5 m
    ASSERT_TRUE(near->MakeLevels(1, 0, false));
    near->RefreshBounds();
    auto* far = new Building;
    ASSERT_TRUE(far->LayOutFootprint(1, 20, 20));  // off the map
    ASSERT_TRUE(far->MakeLevels(1, 0, false));
    far->RefreshBounds();
    auto* rubble = new Building;
    ASSERT_TRUE(rubble->LayOutFootprint(1, 5, 2));
    ASSERT_TRUE(rubble->MakeLevels(1, 0, true));
    rubble->RefreshBounds();
    ASSERT_TRUE(battle.AddBuilding(near));
    ASSERT_TRUE(battle.AddBuilding(far));
    ASSERT_TRUE(battle.AddBuilding(rubble));
    EXPECT_EQ(battle.BuildingAtGroundPoint(10.0f, 12.0f, true), near);
    EXPECT_EQ(battle.BuildingAtGroundPoint(16.0f, 12.0f, false), nullptr);
    EXPECT_EQ(battle.BuildingAtGroundPoint(84.0f, 84.0f, false), far);
    EXPECT_EQ(battle.BuildingAtGroundPoint(84.0f, 84.0f, true), nullptr);
    EXPECT_EQ(battle.BuildingAtGroundPoint(22.0f, 12.0f, false), nullptr);  // collapsed
    EXPECT_EQ(battle.BuildingAtGroundPoint(-1e30f, 12.0f, true), nullptr);
    EXPECT_EQ(gBattleQueries, &battle);
    gBattleMap = nullptr;
}

}  // namespace
