// The battle's building lists.
#include <gtest/gtest.h>

#include "battle/Battle.h"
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

}  // namespace
