// A unit's breaching charge: the wall it finds toward its goal (its own
// building's side it crosses, else the first breachable wall cell within
// 16 m), none for a goal on its centre, and the blast that spares its side.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/Battle.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/TerrainTypes.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/BuildingGround.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kStoneWallGround = 11;

class BreachChargeTest : public BlastWorld {
protected:
    // A south-to-north wall of stone at x from y0 to y1.
    void PaintWall(std::int32_t x, std::int32_t y0, std::int32_t y1) {
        for (std::int32_t y = y0; y <= y1; ++y) world.map.CellAt(x, y)->terrain = kStoneWallGround;
    }
    // An 8 m house with its south-west corner at (4 x, 4 y) m whose walls
    // all have a facade.
    Building* AddHouse(std::int32_t x, std::int32_t y) {
        auto* house = new Building;
        EXPECT_TRUE(MakeTestHouse(world.map, *house, x, y, 1, 7, 1));
        EXPECT_TRUE(world.battle.AddBuilding(house));
        world.map.BuildStoreyLocations(world.battle.lists.buildings, true);
        return house;
    }
    const Vector3 centre{20.0f, 20.0f, 0.0f};
};

TEST_F(BreachChargeTest, AFreeStandingWallIsFoundWithin16mAndNotBeyond) {
    ASSERT_NE(kTerrainTypes[kStoneWallGround].wallGround, 0);
    ASSERT_EQ(kTerrainTypes[kStoneWallGround].buildingGround, 0);
    struct Case {
        std::int32_t wallX;
        bool found;
    };
    const Case cases[] = {{24, true}, {35, true}, {36, false}};
    for (const Case& c : cases) {
        PaintWall(c.wallX, 15, 25);
        Vector3 at;
        EXPECT_EQ(world.battle.FindBreachPoint(centre, centre + Vector3{30.0f, 0.0f, 5.0f}, at), c.found) << c.wallX;
        if (c.found) {
            EXPECT_FLOAT_EQ(at.x, static_cast<float>(c.wallX));
            EXPECT_FLOAT_EQ(at.y, 20.0f);
            EXPECT_FLOAT_EQ(at.z, world.map.HeightAt(at.x, at.y)) << "on the ground";
        }
        for (std::int32_t y = 15; y <= 25; ++y) world.map.CellAt(c.wallX, y)->terrain = kNewCellTerrainType;
    }
}

TEST_F(BreachChargeTest, AGoalOnTheUnitsCentreSetsNoCharge) {
    PaintWall(22, 15, 25);
    Vector3 at;
    EXPECT_FALSE(world.battle.FindBreachPoint(centre, centre + Vector3{0.0f, 0.0f, 3.0f}, at));
}

TEST_F(BreachChargeTest, InsideItsBuildingTheUnitBreachesWhereItsWayCrossesTheWallAtItsHeight) {
    Building* house = AddHouse(3, 3);  // 12 .. 20 m
    const Vector3 inside{16.0f, 16.0f, house->Base() + 1.0f};
    // A free-standing wall further on is never walked to.
    PaintWall(24, 10, 22);
    Vector3 at;
    ASSERT_TRUE(world.battle.FindBreachPoint(inside, Vector3{40.0f, 16.0f, 0.0f}, at));
    EXPECT_NEAR(house->outerBox.DistanceTo(at), 0.0f, 1e-3f);
    EXPECT_GT(at.x, 19.0f);
    EXPECT_LT(at.x, 21.0f);
    EXPECT_FLOAT_EQ(at.z, inside.z);
}

TEST_F(BreachChargeTest, AUnitsChargeTowardItsWaypointSparesItsSide) {
    PaintWall(24, 15, 25);
    Team* team = AddActiveTeam(0);
    AddActiveSoldier(0, centre, team);
    Soldier* own = AddActiveSoldier(0, Vector3{24.0f, 21.0f, 0.0f});
    Soldier* enemy = AddActiveSoldier(1, Vector3{24.0f, 19.0f, 0.0f});
    Waypoint nowhere;
    nowhere.hasExplicitPoint = true;
    nowhere.explicitX = centre.x;
    nowhere.explicitY = centre.y;
    EXPECT_FALSE(world.battle.DetonateBreachCharge(team, nowhere)) << "a goal on the unit's centre";
    EXPECT_EQ(enemy->woundLevel, 0);
    Waypoint beyond = nowhere;
    beyond.explicitX = 40.0f;
    ASSERT_TRUE(world.battle.DetonateBreachCharge(team, beyond));
    EXPECT_EQ(own->woundLevel, 0);
    EXPECT_EQ(enemy->woundLevel, Soldier::kWorstWound);
}

}  // namespace
