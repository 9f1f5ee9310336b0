// Whether a soldier stands inside a building: by his cached map location
// (a storey below the roof level) or, exactly, by the building holding his
// position; on the roof level only the exact test finds him in it. His
// signature there follows the same levels.
#include <gtest/gtest.h>

#include <memory>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/HouseOnSmallMap.h"

namespace {

struct SoldierInBuilding : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        // One storey and the roof level, at x 39.5 .. 47.5, y 39.5 .. 47.5.
        const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
        map = made.map;
        house = made.house;
        ASSERT_NE(house, nullptr);
        ASSERT_EQ(house->levelCount, 2);
    }
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    BattleMap* map = nullptr;
    Building* house = nullptr;
};

TEST_F(SoldierInBuilding, TheRoofLevelCountsAsOutsideForTheCachedTest) {
    struct Case {
        const char* where;
        Vector3 at;
        bool cached;
        bool exact;
    };
    // Just above the top storey, under the roof's 0.3 m.
    const float roof = house->Base() + house->storeyHeight + 0.1f;
    const Case cases[] = {
        {"on the ground floor", {43.5f, 43.5f, house->Base() + 0.5f}, true, true},
        {"on the roof level", {43.5f, 43.5f, roof}, false, true},
        {"in the open", {20.0f, 20.0f, 0.0f}, false, false},
    };
    for (const Case& c : cases) {
        Soldier soldier;
        soldier.position = c.at;
        EXPECT_EQ(soldier.IsInBuilding(false), c.cached) << c.where;
        EXPECT_EQ(soldier.IsInBuilding(true), c.exact) << c.where;
    }
}

// A man standing still in the house is seen by a twentieth of his
// signature, on its roof by 0.4 of it.
TEST_F(SoldierInBuilding, TheStoreyHidesASoldiersSignatureBetterThanTheRoof) {
    const float roof = house->Base() + house->storeyHeight + 0.1f;
    struct Case {
        const char* where;
        Vector3 at;
        float share;
    };
    const Case cases[] = {
        {"on the ground floor", {43.5f, 43.5f, house->Base() + 0.5f}, 0.05f},
        {"on the roof level", {43.5f, 43.5f, roof}, 0.4f},
        {"in the open", {20.0f, 20.0f, 0.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        Soldier soldier;
        soldier.experience = 2;  // signature factor 1
        soldier.position = c.at;
        EXPECT_NEAR(soldier.SpottingSignature(), 1000.0f * c.share, 1e-3f) << c.where;
    }
}

}  // namespace
