// The point each kind of fire order aims at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "map/HeightGrid.h"
#include "map/MapLocation.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// Checks the point that Battle::OrderTargetPoint writes to its out argument, and whether it
// answers true, for one kind of fire order after another. The fixture gives each test a fresh
// battle on a flat map, so that an expected height says where it was read. Tests start from an
// order made by Order, fill in the fields its type uses, and compare the answer with the firing
// point or with a location's own ground point.
struct TargetPointTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    BattleMap* map = nullptr;
    const Vector3 from{10.0f, 10.0f, 0.0f};

    void SetUp() override {
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        // 1,024 m square, every sample 7 m high, 2 m outside the grid.
        map = new BattleMap(64, 64, nullptr);
        // Two different heights let out.z tell where the ground was read: 7 on the grid, 2 beyond
        // it.
        for (float& h : map->grid.samples) h = 7.0f;
        map->grid.outside = 2.0f;
        map->locationGrid.MakeTileLocations();
        battle->AttachMap(map);
    }
    void TearDown() override {
        // The battle is destroyed first, then the global pointer and the registries are cleared,
        // so the next test inherits neither.
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
    }

    // Sets nothing but the type; the caller must fill in the heading, arc, unit, vehicle or
    // location that the type reads.
    FireOrder Order(std::int32_t type) const {
        FireOrder order;
        order.type = type;
        return order;
    }
};

TEST_F(TargetPointTest, OrdersWithoutAPointAnswerFalse) {
    Vector3 out;
    for (std::int32_t type : {0, 1, 7, 9, 10, 200}) EXPECT_FALSE(battle->OrderTargetPoint(from, Order(type), out)) << type;
}

TEST_F(TargetPointTest, AFaceOrderAimsAThousandMetresAlongItsHeadingOnTheGround) {
    FireOrder order = Order(FireOrder::kFace);
    // Heading 0 runs along +x: 10 + 1000 = 1010, still inside the 1,024 m map, so the height is
    // the grid's 7.
    order.heading = 0.0f;
    Vector3 out;
    ASSERT_TRUE(battle->OrderTargetPoint(from, order, out));
    EXPECT_FLOAT_EQ(out.x, 1010.0f);
    EXPECT_FLOAT_EQ(out.y, 10.0f);
    EXPECT_FLOAT_EQ(out.z, 7.0f);
    // Off the map (west of it) the ground outside holds.
    order.heading = 3.14159265f;
    // Half a turn gives 10 - 1000 = -990, beyond the map's edge, so the height is 2.
    ASSERT_TRUE(battle->OrderTargetPoint(from, order, out));
    EXPECT_NEAR(out.x, -990.0f, 0.01f);
    EXPECT_FLOAT_EQ(out.z, 2.0f);
}

TEST_F(TargetPointTest, ACoverArcHasAPointUnlessItIsWiderThanAllRound) {
    FireOrder order = Order(FireOrder::kCoverArc);
    order.arc.centre = 1.5707964f;
    order.arc.halfWidth = 3.14159265f;
    Vector3 out;
    ASSERT_TRUE(battle->OrderTargetPoint(from, order, out));
    EXPECT_NEAR(out.x, 10.0f, 0.01f);
    EXPECT_NEAR(out.y, 1010.0f, 0.01f);
    // This exceeds pi by less than 0.00001, yet the order is refused; the half width before it,
    // the float nearest pi, is still accepted.
    order.arc.halfWidth = 3.1416f;
    EXPECT_FALSE(battle->OrderTargetPoint(from, order, out));
}

TEST_F(TargetPointTest, UnitsAndVehiclesAreAimedAtAboveTheirPosition) {
    Team team;
    Soldier a;
    Soldier b;
    Soldier down;
    a.position = {10.0f, 20.0f, 3.0f};
    b.position = {30.0f, 40.0f, 5.0f};
    down.position = {500.0f, 500.0f, 0.0f};
    down.casualty = true;
    // The two living soldiers tie with one each, and the first listed, a, decides; the casualty
    // far off must not count.
    team.members = {&a, &b, &down};
    FireOrder order = Order(FireOrder::kTargetUnit);
    order.unit = &team;
    Vector3 out;
    ASSERT_TRUE(battle->OrderTargetPoint(from, order, out));
    // The ground point of the location most of the living stand in (the
    // first of a tie).
    ASSERT_NE(a.CachedLocation(), nullptr);
    Vector3 ground;
    a.CachedLocation()->GroundPoint(ground, nullptr);
    EXPECT_FLOAT_EQ(out.x, ground.x);
    EXPECT_FLOAT_EQ(out.y, ground.y);
    EXPECT_FLOAT_EQ(out.z, ground.z + 1.25f);
    // With nobody left alive there is no location to aim at.
    team.members = {&down};
    EXPECT_FALSE(battle->OrderTargetPoint(from, order, out));

    Vehicle vehicle;
    vehicle.position = {50.0f, 60.0f, 8.0f};
    order = Order(FireOrder::kTargetVehicle);
    order.vehicle = &vehicle;
    ASSERT_TRUE(battle->OrderTargetPoint(from, order, out));
    // The height is taken from the vehicle's position, 8 + 1.6 = 9.6, not from the ground at 7.
    EXPECT_FLOAT_EQ(out.z, 8.0f + 1.6f);
    order.vehicle = nullptr;
    EXPECT_FALSE(battle->OrderTargetPoint(from, order, out));
}

TEST_F(TargetPointTest, ALocationOrderAimsAtItsGroundPointAndANamelessIndexHasNone) {
    for (std::int32_t type : {FireOrder::kTargetLocation, FireOrder::kAreaFire}) {
        FireOrder order = Order(type);
        order.location = 3;
        Vector3 out;
        ASSERT_TRUE(battle->OrderTargetPoint(from, order, out));
        Vector3 expected;
        // The firing point is passed here, whereas the team's expected point above was taken with
        // null.
        map->locationGrid.locations[3].GroundPoint(expected, &from);
        EXPECT_FLOAT_EQ(out.x, expected.x);
        EXPECT_FLOAT_EQ(out.y, expected.y);
        EXPECT_FLOAT_EQ(out.z, expected.z);
        // Valid indices run from 0 to size - 1, so these are one below, one past the end and one
        // far beyond.
        for (std::int32_t bad : {-1, static_cast<std::int32_t>(map->locationGrid.locations.size()), 1 << 30}) {
            order.location = bad;
            EXPECT_FALSE(battle->OrderTargetPoint(from, order, out)) << bad;
        }
    }
}

}  // namespace
