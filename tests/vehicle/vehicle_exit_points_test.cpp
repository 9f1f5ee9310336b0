// Where a soldier leaving a vehicle through a hatch steps down: the hatch's
// ground point carried into the world, an emplacement's step aside, the
// scatter, and the walk back toward the vehicle when the point cannot be
// reached.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FlatMap.h"
#include "support/HouseOnSmallMap.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleExitPoints.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Terrain type 3: no man can enter it.
constexpr std::uint8_t kImpassableTerrain = 3;

struct VehicleExitPointsTest : BattleTest {
    BattleMap map{8, 8, nullptr};
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        PrepareLinkedMap();
        battle->map = &map;
        vehicle = AddBattleVehicle(*battle, 0, Vector3(40.5f, 40.5f, 0.0f));
    }
    void TearDown() override {
        battle->map = nullptr;
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // A flat map whose tile locations link their neighbours.
    void PrepareLinkedMap() {
        PrepareFlatMap(map);
        LinkFlatMapTiles(map);
    }
    void GroundPoint(float x, float y, float heading) {
        VehicleHatch hatch;
        hatch.kind = 9;
        hatch.groundPoint.point = Vector3(x, y, 0.0f);
        hatch.groundPoint.heading = heading;
        vehicle->hatches.push_back(hatch);
    }
    void Block(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
        for (std::int32_t x = x0; x <= x1; ++x) {
            for (std::int32_t y = y0; y <= y1; ++y) map.CellAt(x, y)->terrain = kImpassableTerrain;
        }
    }
};

TEST_F(VehicleExitPointsTest, TheGroundPointIsCarriedIntoTheWorldFacingOutOrIn) {
    GroundPoint(2.0f, 0.0f, 0.0f);
    Vector3 point;
    float heading = 5.0f;
    ASSERT_TRUE(vehicle->SeatPoint(true, 0, false, point, heading));
    EXPECT_NEAR(point.x, 42.5f, 1e-5f);
    EXPECT_NEAR(point.y, 40.5f, 1e-5f);
    EXPECT_NEAR(heading, 0.0f, 1e-5f);
    // Without keepHeading he faces the other way.
    ASSERT_TRUE(vehicle->SeatPoint(false, 0, false, point, heading));
    EXPECT_NEAR(std::fabs(heading), kPi, 1e-5f);

    // The vehicle turned a quarter left: the point lies north of it.
    vehicle->orientation = AxisAngleQuaternion(Vector3(0.0f, 0.0f, 1.0f), -kPi / 2.0f);
    ASSERT_NEAR(vehicle->Heading(false), kPi / 2.0f, 1e-5f);
    ASSERT_TRUE(vehicle->SeatPoint(true, 0, false, point, heading));
    EXPECT_NEAR(point.x, 40.5f, 1e-4f);
    EXPECT_NEAR(point.y, 42.5f, 1e-4f);
    EXPECT_NEAR(heading, kPi / 2.0f, 1e-4f);
}

TEST_F(VehicleExitPointsTest, AnEmplacementsCrewStepsTwoAndAHalfMetresAtOneHundredSeventyDegrees) {
    vehicle->emplacement = true;
    ASSERT_EQ(vehicle->MobilityStatus(), 3);
    GroundPoint(1.0f, 0.0f, 0.0f);
    Vector3 point;
    float heading = 0.0f;
    ASSERT_TRUE(vehicle->SeatPoint(true, 0, false, point, heading));
    // -170 degrees from the ground heading 0.
    const float a = -170.0f * kPi / 180.0f;
    EXPECT_NEAR(point.x, 41.5f + 2.5f * std::cos(a), 1e-4f);
    EXPECT_NEAR(point.y, 40.5f + 2.5f * std::sin(a), 1e-4f);
    EXPECT_NEAR(heading, 0.0f, 1e-5f) << "the heading stays the ground heading";
}

TEST_F(VehicleExitPointsTest, ScatterTakesOneUniformForXThenOneForY) {
    GroundPoint(2.0f, 0.0f, 0.0f);
    SeedRandom(777);
    const float ux = RandomUniform();
    const float uy = RandomUniform();
    const std::uint32_t after = RandomState();
    SeedRandom(777);
    Vector3 point;
    float heading = 0.0f;
    ASSERT_TRUE(vehicle->SeatPoint(true, 0, true, point, heading));
    EXPECT_EQ(RandomState(), after) << "exactly four draws";
    EXPECT_NEAR(point.x, 42.5f + ux * 1.7f - 0.85f, 1e-5f);
    EXPECT_NEAR(point.y, 40.5f + uy * 1.7f - 0.85f, 1e-5f);
    // Without scatter nothing is drawn.
    const std::uint32_t before = RandomState();
    vehicle->SeatPoint(true, 0, false, point, heading);
    EXPECT_EQ(RandomState(), before);
}

TEST_F(VehicleExitPointsTest, AnUnreachablePointWalksBackInThreeStepsThenTakesTheVehiclesPlace) {
    // The ground point 4 m east; the approach points lie at 43.832, 42.722
    // and 41.611 m (cells 44, 43 and 42 by their nearest centre).
    struct Case {
        const char* name;
        std::int32_t firstBlocked;  // cells from here to 46 are impassable (47: none)
        bool found;
        float x;
    };
    const float p0 = 44.5f;
    const float p1 = p0 + (40.5f - p0) * 0.167f;
    const float p2 = p1 + (40.5f - p1) * 0.333f;
    const float p3 = p2 + (40.5f - p2) * 0.5f;
    const Case cases[] = {
        {"reachable at once", 47, true, p0},
        {"first step", 45, true, p1},
        {"second step", 44, true, p2},
        {"third step", 43, true, p3},
        {"none: the vehicle's place", 42, false, 40.5f},
    };
    GroundPoint(4.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        PrepareLinkedMap();
        if (c.firstBlocked <= 46) Block(c.firstBlocked, 46, 38, 43);
        Vector3 point;
        float heading = 0.0f;
        EXPECT_EQ(vehicle->SeatPoint(true, 0, false, point, heading), c.found) << c.name;
        EXPECT_NEAR(point.x, c.x, 1e-4f) << c.name;
        EXPECT_NEAR(point.y, 40.5f, 1e-4f) << c.name;
    }
}

TEST_F(VehicleExitPointsTest, PointsAreHeldInsideTheMapAndSetOnTheGround) {
    vehicle->position = Vector3(2.0f, 20.5f, 3.0f);
    GroundPoint(-5.0f, 0.0f, 0.0f);
    Vector3 point;
    float heading = 0.0f;
    ASSERT_TRUE(vehicle->SeatPoint(true, 0, false, point, heading));
    EXPECT_NEAR(point.x, 0.8f, 1e-5f);
    EXPECT_NEAR(point.z, 0.0f, 1e-5f) << "on the flat ground, not at the vehicle's height";
}

TEST_F(VehicleExitPointsTest, ReachableOnlyInTheVehiclesLocationOrALinkedNeighbourOnFootGround) {
    const Vector3 here(40.5f, 40.5f, 0.0f);
    const Vector3 east(48.5f, 40.5f, 0.0f);
    PrepareFlatMap(map);  // no links
    MapLocation* own = map.LocationAt(here);
    MapLocation* next = map.LocationAt(east);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, next);
    ASSERT_EQ(own->linkCount, 0);
    EXPECT_TRUE(IsExitPointReachable(own, own, here));
    EXPECT_FALSE(IsExitPointReachable(next, own, east)) << "not a neighbour it lists";
    own->links[0].target = next->index;
    own->linkCount = 1;
    EXPECT_TRUE(IsExitPointReachable(next, own, east));
    // The cell whose centre is nearest decides: 40.6 rounds to cell 41.
    map.CellAt(41, 40)->terrain = kImpassableTerrain;
    EXPECT_FALSE(IsExitPointReachable(own, own, Vector3(40.6f, 40.4f, 0.0f)));
    EXPECT_TRUE(IsExitPointReachable(own, own, Vector3(40.4f, 40.4f, 0.0f)));
    // Blocking cover, ground a man does not stand on.
    map.CellAt(40, 40)->SetCoverClass(2);
    EXPECT_FALSE(IsExitPointReachable(own, own, Vector3(40.4f, 40.4f, 0.0f)));
    map.CellAt(40, 40)->SetCoverClass(0);
    map.CellAt(40, 40)->terrain = 10;
    EXPECT_FALSE(IsExitPointReachable(own, own, Vector3(40.4f, 40.4f, 0.0f)));
    // Off the map, or no location.
    EXPECT_FALSE(IsExitPointReachable(own, own, Vector3(-3.0f, 5.0f, 0.0f)));
    EXPECT_FALSE(IsExitPointReachable(nullptr, own, here));
}

struct VehicleExitPointsHouseTest : BattleTest {
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
};

TEST_F(VehicleExitPointsHouseTest, AStoreyOfABuildingIsNoExitEvenWhenLinked) {
    const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
    ASSERT_NE(made.house, nullptr);
    Vehicle* vehicle = AddBattleVehicle(*battle, 0, Vector3(36.5f, 43.5f, 0.0f));
    const Vector3 inside(43.5f, 43.5f, 0.0f);
    MapLocation* storey = made.map->LocationAt(inside);
    MapLocation* own = vehicle->CachedLocation();
    ASSERT_NE(storey, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(storey->type, kStoreyTerrainType);
    ASSERT_NE(storey->building, nullptr);
    if (own->linkCount < MapLocation::kMostLinks) {
        own->links[own->linkCount].target = storey->index;
        ++own->linkCount;
    }
    EXPECT_FALSE(IsExitPointReachable(storey, own, inside));
    // A hatch whose ground point lies in the house: the point walks back
    // out toward the vehicle.
    VehicleHatch hatch;
    hatch.kind = 9;
    hatch.groundPoint.point = Vector3(7.0f, 0.0f, 0.0f);
    vehicle->hatches.push_back(hatch);
    Vector3 point;
    float heading = 0.0f;
    vehicle->SeatPoint(true, 0, false, point, heading);
    EXPECT_NE(made.map->LocationAt(point), storey);
    EXPECT_LT(point.x, 43.5f);
}

}  // namespace
