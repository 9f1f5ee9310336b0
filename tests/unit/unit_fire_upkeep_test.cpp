// The periodic upkeep of a unit's fire order: when a lost target's order
// runs out (and how turns move that moment), targets that are gone, face
// orders that are reached, and crews that button up under fire.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/BattlePhases.h"
#include "battle/FireOrder.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FlatMap.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Checks the upkeep that ends or alters standing orders, first as plain arithmetic on times, then
// on a unit in a battle. The first test feeds TargetLostExpiry from a table without any objects.
// The others share a fixture with one soldier on each side: they write an order, set by hand what
// is sighted or known, call KeepFireOrder, CheckFacing or CloseHatchesUnderFire, and look at what
// is left. Sightings, flags and orders persist between the cases of a loop, so they are set anew
// for each case that depends on them.
TEST(TargetLostExpiry, TurnsNeverEndAnOrderAcrossTheirBoundary) {
    using namespace PhasePlayMode;
    // The plain expiry is lost + 45000 + spread: 20000 - 5000 + 45000 = 60000. The turn modes then
    // move it by minute. Within the minute of the loss it is capped at 55 s, so 59000 becomes
    // 55000. In the first 15 s of the next minute it goes back to 55 s of the minute before: 65000
    // becomes 55000. From 15 s up to 30 s it moves on to 30 s: 75000 becomes 90000. From 30 s on
    // it stays, as 109000 does.
    const struct {
        const char* what;
        std::int64_t lost;
        std::int32_t spread;
        std::int32_t mode;
        std::int64_t expiry;
    } cases[] = {
        {"real time: 45 s on with the spread", 20000, -5000, kRealTime, 60000},
        {"real time keeps an expiry late in its minute", 10000, 4000, kRealTime, 59000},
        {"network play likewise", 10000, 4000, kNetwork, 59000},
        {"turns, same minute: held to 55 s", 10000, 4000, kTurns, 55000},
        {"turns, same minute, 55 s itself stays", 5000, 5000, kTurns, 55000},
        {"turns, same minute, before 55 s stays", 5000, 4999, kTurns, 54999},
        {"turns, into the next minute's first 15 s: back to the minute before, then held",
         20000, 0, kTurns, 55000},
        {"turns, first band's last millisecond", 29999, 0, kTurns, 55000},
        {"turns, the second band begins at 15 s: on to 30 s", 30000, 0, kTurns, 90000},
        {"turns, second band's last millisecond", 44999, 0, kTurns, 90000},
        {"turns, from 30 s on it stays", 45000, 0, kTurns, 90000},
        {"turns, later still stays", 59000, 5000, kTurns, 109000},
        {"hot seat is banded", 20000, 0, kHotSeat, 55000},
        {"turn files are banded", 30000, 0, kTurnFiles, 90000},
        {"a later turn", 150000, 0, kTurns, 180000 + 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Unit::TargetLostExpiry(c.lost, c.spread, c.mode), c.expiry);
    }
}

struct FireUpkeepTest : BattleTest {
    Team* team = nullptr;
    Team* enemy = nullptr;
    Soldier* own = nullptr;
    Soldier* foe = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        team = AddActiveTeam(0);
        own = AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, team);
        enemy = AddActiveTeam(1);
        foe = AddActiveSoldier(1, {100.0f, 10.0f, 0.0f}, enemy);
    }
    void At(std::uint32_t ms) { environment.SetGameTime(ms); }
    void TargetEnemy() {
        // The order is rebuilt from scratch, so no time of loss or other value is left over from
        // an earlier order.
        team->fireOrder = FireOrder{};
        team->fireOrder.type = FireOrder::kTargetUnit;
        team->fireOrder.TargetUnit(enemy, enemy->Id());
    }
};

TEST_F(FireUpkeepTest, AUnitTargetIsKeptWhileKnownAndRunsOutAboutFortyFiveSecondsAfterItWasLost) {
    TargetEnemy();
    // The value holds the time at which the target was lost. An old time is planted here to show
    // that a sighting clears it to 0; if it stayed, the order would run out too early after the
    // next loss.
    team->fireOrder.value = 1234;
    team->sighted.insert(foe);
    At(10000);
    team->KeepFireOrder();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kTargetUnit);
    EXPECT_EQ(team->fireOrder.value, 0) << "in sight: nothing lost";

    team->sighted.erase(foe);
    team->KeepFireOrder();
    EXPECT_EQ(team->fireOrder.value, 10000) << "lost now";
    // The target was lost at 10000 and the spread moves the 45 s by up to 5 s either way. The two
    // checks therefore stand just inside the earliest end, at 49999, and at the latest, 60000, and
    // hold whatever the spread is.
    At(10000 + 39999);
    team->KeepFireOrder();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kTargetUnit) << "never before 40 s";
    At(10000 + 50000);
    team->KeepFireOrder();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone) << "always by 50 s";
}

TEST_F(FireUpkeepTest, AnOrderAtAUnitWithNobodyLeftEnds) {
    TargetEnemy();
    // The soldier is in sight, so the order does not end because the target was lost. It ends
    // because the enemy unit's one member is a casualty.
    team->sighted.insert(foe);
    foe->casualty = true;
    team->KeepFireOrder();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
}

TEST_F(FireUpkeepTest, AVehicleTargetEndsWhenKnownOutOfActionOrLost) {
    Vehicle* tank = AddBattleVehicle(*battle, 1, Vector3{80.0f, 10.0f, 0.0f});
    const struct {
        const char* what;
        bool seen;
        bool knownOut;
        std::int32_t type;
    } cases[] = {
        {"seen and in action", true, false, FireOrder::kTargetVehicle},
        {"seen, known out of action", true, true, FireOrder::kNone},
        {"lost", false, false, FireOrder::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        team->sighted.erase(tank);
        if (c.seen) team->sighted.insert(tank);
        // Index 0 is the side of the ordering unit; what the tank's own side knows does not matter
        // here.
        tank->knownOutOfAction[0] = c.knownOut;
        team->fireOrder = FireOrder{};
        team->fireOrder.type = FireOrder::kTargetVehicle;
        team->fireOrder.TargetVehicle(tank, tank->Id());
        team->KeepFireOrder();
        EXPECT_EQ(team->fireOrder.type, c.type);
    }
}

TEST_F(FireUpkeepTest, AreaFireEndsWhenNobodyCanFeedHisWeapon) {
    team->fireOrder = FireOrder{};
    team->fireOrder.type = FireOrder::kAreaFire;
    team->fireOrder.location = 3;
    team->KeepFireOrder();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
}

TEST_F(FireUpkeepTest, AreaFireIsKeptWhileTheUnitSeesTheLocationAndCanFire) {
    BattleMap map(4, 4, nullptr);
    PrepareFlatMap(map);
    battle->AttachMap(&map);
    // The battle's item list owns the weapon.
    TestWeapon& rifle = *new TestWeapon;
    rifle.rounds = 5;
    own->weapons[0] = &rifle;
    const MapLocation* there = map.LocationAt(Vector3{26.0f, 26.0f, 0.0f});
    ASSERT_NE(there, nullptr);
    const struct {
        const char* what;
        std::int32_t location;
        std::int32_t rounds;
        std::int32_t type;
    } cases[] = {
        {"open ground, a loaded rifle", static_cast<std::int32_t>(there - map.locationGrid.locations.data()), 5,
         FireOrder::kAreaFire},
        {"the rifle empty", static_cast<std::int32_t>(there - map.locationGrid.locations.data()), 0,
         FireOrder::kNone},
        {"a location the map has not", 1 << 20, 5, FireOrder::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rifle.rounds = c.rounds;
        team->fireOrder = FireOrder{};
        team->fireOrder.type = FireOrder::kAreaFire;
        team->fireOrder.location = c.location;
        team->KeepFireOrder();
        EXPECT_EQ(team->fireOrder.type, c.type);
    }
    battle->ForgetMap(&map);
    gBattleMap = nullptr;
}

TEST_F(FireUpkeepTest, AFaceOrderIsDroppedOnceEveryManFacesIt) {
    Soldier* second = AddActiveSoldier(0, {12.0f, 10.0f, 0.0f}, team);
    team->fireOrder = FireOrder{};
    team->fireOrder.type = FireOrder::kFace;
    team->fireOrder.heading = 1.0f;
    // This clears the flag that says a man has reached the facing. CheckFacing keeps the order
    // until the flag is set again for each man who is not a casualty.
    team->ResetMembersFacing();
    EXPECT_FALSE(own->readyFlag);
    EXPECT_FALSE(second->readyFlag);
    own->readyFlag = true;
    team->CheckFacing();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kFace) << "one man still turns";
    second->casualty = true;
    team->CheckFacing();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone) << "a casualty counts as there";

    // Counted fire toward a direction keeps its count but loses the
    // direction; without one it is no face order at all.
    team->fireOrder.type = FireOrder::kCountedFire;
    team->fireOrder.count = 4;
    team->fireOrder.direction = 2.0f;
    team->CheckFacing();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kCountedFire);
    EXPECT_EQ(team->fireOrder.count, 4);
    EXPECT_EQ(team->fireOrder.direction, -1.0f);
}

TEST_F(FireUpkeepTest, AVehicleDropsItsFaceOrderWithinATenthOfADegree) {
    Vehicle* ride = AddBattleVehicle(*battle, 0, Vector3{10.0f, 10.0f, 0.0f});
    own->vehicle = ride;
    ASSERT_EQ(team->GetVehicleOf(nullptr), ride);
    const struct {
        float heading;
        float order;
        bool dropped;
    } cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0017f, true},
        {1.0f, 1.0020f, false},
        {1.0f, 0.0f, false},
        {6.2825f, 0.0f, true},  // across north: the difference wraps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " to " << c.order);
        ride->heading = c.heading;
        team->fireOrder = FireOrder{};
        team->fireOrder.type = FireOrder::kFace;
        team->fireOrder.heading = c.order;
        // The soldier is marked as not ready, so an order that is dropped here was dropped for the
        // heading of the vehicle and not for the men.
        own->readyFlag = false;
        team->CheckFacing();
        EXPECT_EQ(team->fireOrder.type == FireOrder::kNone, c.dropped);
    }
}

TEST_F(FireUpkeepTest, ExposedCrewsButtonUpUnderFireUnlessTheHatchClassKeepsThemOpen) {
    Vehicle* ride = AddBattleVehicle(*battle, 0, Vector3{10.0f, 10.0f, 0.0f});
    own->vehicle = ride;
    VehicleType open{};
    open.hatchesOpenDefault = 2;
    VehicleType plain{};
    plain.hatchesOpenDefault = 1;
    const struct {
        const char* what;
        const VehicleType* type;
        bool exposed;
        bool onFoot;
        float suppression;
        bool stillExposed;
    } cases[] = {
        {"under fire", &plain, true, false, 10.5f, false},
        {"a vehicle of no type", nullptr, true, false, 10.5f, false},
        {"at 10 exactly", &plain, true, false, 10.0f, true},
        {"hatch class 2", &open, true, false, 50.0f, true},
        {"on foot", &plain, true, true, 50.0f, true},
    };
    At(60000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ride->type = c.type;
        own->vehicle = c.onFoot ? nullptr : ride;
        team->crewsExposed = c.exposed;
        // The window is reset to the same moment as the clock, so the value has not aged when it
        // is read. The check below makes sure the exact limit of 10 is really what is tested.
        team->suppressionWindow.Reset(c.suppression, 60000);
        ASSERT_FLOAT_EQ(team->GetSuppression(), c.suppression);
        team->CloseHatchesUnderFire();
        EXPECT_EQ(team->crewsExposed, c.stillExposed);
    }
    // The types are locals of this test while the battle owns the vehicle, so the pointer must not
    // be left on them.
    ride->type = nullptr;
}

}  // namespace
