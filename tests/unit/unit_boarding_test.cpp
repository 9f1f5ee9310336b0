// A unit's order into or out of a vehicle (the team's, the squad's and the
// common boarding move) and the evasive move that picks where it goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/RecordingSender.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

struct UnitBoardingTest : BattleTest {
    Vehicle* vehicle = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        vehicle = new Vehicle;
        battle->AddVehicle(vehicle);
    }
    // A team in play of two soldiers.
    Team* MakeTeam() {
        auto* team = new Team;
        team->SetActive(true);
        for (int i = 0; i < 2; ++i) {
            auto* soldier = new Soldier;
            soldier->SetActive(true);
            soldier->JoinTeam(team, true);
        }
        return team;
    }
};

Waypoint ToLocation(std::int32_t location) {
    Waypoint w;
    w.kind = 3;
    w.userSet = true;
    w.SetLocationDestination(location);
    return w;
}

TEST_F(UnitBoardingTest, TeamsAndSquadsTakeTheOrderByTheirStatus) {
    struct Case {
        const char* what;
        bool inSquad;
        std::int32_t teamStatus;
        bool casualties;
        bool unload;
        std::int32_t teamAfter;
        std::int32_t squadAfter;
        std::int32_t loadState;
    };
    const Case cases[] = {
        {"a halted team begins dismounting", false, Team::kHalted, false, false, Team::kDismounting, 1, 0},
        {"a moving team keeps its status", false, 7, false, true, 7, 1, 2},
        {"a squad takes its team's order", true, Team::kHalted, false, false, Team::kDismounting,
         Squad::kDismounting, 0},
        {"a dismounting team only unloads", false, Team::kDismounting, false, true, Team::kDismounting, 1, 2},
        {"nobody living: nothing", true, Team::kHalted, true, true, Team::kHalted, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Team* team = MakeTeam();
        auto* squad = new Squad;
        squad->SetActive(true);
        squad->state = 1;
        if (c.inSquad) team->JoinSquad(squad, false);
        team->state = c.teamStatus;
        for (Soldier* soldier : team->members) soldier->casualty = c.casualties;
        vehicle->loadState = 0;
        team->BoardVehicle(vehicle, c.unload);
        EXPECT_EQ(team->state, c.teamAfter);
        EXPECT_EQ(squad->state, c.squadAfter);
        EXPECT_EQ(vehicle->loadState, c.loadState);
    }
}

TEST_F(UnitBoardingTest, TheVehiclesOwnUnitDropsItsRouteAndFacing) {
    Team* own = MakeTeam();
    Team* other = MakeTeam();
    vehicle->commandingUnit = own;
    for (Team* team : {own, other}) {
        team->waypoints = {ToLocation(3), ToLocation(4)};
        team->fireOrder.type = FireOrder::kFace;
        team->BoardVehicle(vehicle, false);
    }
    EXPECT_TRUE(own->waypoints.empty());
    EXPECT_EQ(own->fireOrder.type, FireOrder::kNone);
    EXPECT_EQ(other->waypoints.size(), 2u) << "no map: no move, and the route stays";
    EXPECT_EQ(other->fireOrder.type, FireOrder::kFace);
}

TEST_F(UnitBoardingTest, AJoinerSendsTheOrderOfTheUnitThatCarriesItOut) {
    RecordingSender sender;
    battle->SetMessageSender(&sender);
    host.forwardsOrders = true;
    Team* team = MakeTeam();
    auto* squad = new Squad;
    squad->SetActive(true);
    team->JoinSquad(squad, false);
    team->BoardVehicle(vehicle, true);
    team->BoardVehicle(vehicle, true);  // dismounting already: nothing sent
    auto lo = [](std::int32_t id) { return static_cast<std::uint8_t>(id & 0xff); };
    auto hi = [](std::int32_t id) { return static_cast<std::uint8_t>(id >> 8); };
    ASSERT_EQ(sender.messages.size(), 1u);
    EXPECT_EQ(sender.messages[0].kind, 28);
    EXPECT_EQ(sender.messages[0].bytes, (std::vector<std::uint8_t>{lo(squad->Id()), hi(squad->Id()),
                                                                    lo(vehicle->Id()), hi(vehicle->Id()), 1}));
    battle->SetMessageSender(nullptr);
}

// A 32 x 32 m map whose start location (tile 1, 1) lies in the open between
// a concealed location to the east and an open one to the west.
struct EvadeTest : UnitBoardingTest {
    std::unique_ptr<BattleMap> map;
    MapLocation* start = nullptr;
    MapLocation* east = nullptr;
    MapLocation* west = nullptr;
    Team* team = nullptr;

    void SetUp() override {
        UnitBoardingTest::SetUp();
        map = std::make_unique<BattleMap>(2, 2, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
        for (MapLocation& location : map->locationGrid.locations) location.linkCount = 0;
        start = map->locationGrid.At(12, 12);
        east = map->locationGrid.At(20, 12);
        west = map->locationGrid.At(4, 12);
        const std::int32_t costs[3] = {10, 10, 10};
        MapLocation::SetLink(map->locationGrid, start->index, east->index, costs);
        MapLocation::SetLink(map->locationGrid, start->index, west->index, costs);
        // The open and the most concealing ground types.
        std::uint8_t open = 0, cover = 0;
        float least = 2.0f, most = -1.0f;
        MapLocation probe;
        for (std::int32_t row = 0; row < kTerrainTypeCount; ++row) {
            if (row == kStoreyTerrainType) continue;
            probe.type = static_cast<std::uint8_t>(row);
            const float c = probe.Concealment();
            if (c < least) least = c, open = static_cast<std::uint8_t>(row);
            if (c > most) most = c, cover = static_cast<std::uint8_t>(row);
        }
        ASSERT_GE(most - least, 0.5f);
        start->type = west->type = open;
        east->type = cover;
        team = MakeTeam();
    }
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
        map.reset();
    }
    Vector3 StartPoint() const {
        Vector3 p;
        start->GroundPoint(p, nullptr);
        return p;
    }
};

TEST_F(EvadeTest, TheUnitMovesToTheBestCoverNearThePoint) {
    struct Case {
        const char* what;
        bool mustMove;
        bool burningEast;
        bool vehicleMoving;
        bool moved;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"slowly into the cover next door", false, false, false, true, 7},
        {"fast when it must move", true, false, false, true, 1},
        {"facing on when the vehicle moves", false, false, true, true, 7},
        {"never by a burning vehicle", false, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team->waypoints.clear();
        team->facing = 1.25f;
        vehicle->PutOutFires();
        if (c.burningEast) vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
        east->GroundPoint(vehicle->position, nullptr);
        const Vector3 point = StartPoint();
        EXPECT_EQ(team->Evade(&point, c.vehicleMoving, false, 0, c.mustMove, false), c.moved);
        ASSERT_EQ(team->WaypointCount(), c.moved ? 1 : 0);
        if (!c.moved) continue;
        const Waypoint& w = team->waypoints[0];
        EXPECT_EQ(w.destination, static_cast<std::int32_t>(east->index));
        EXPECT_EQ(w.kind, c.kind);
        EXPECT_FALSE(w.userSet);
        EXPECT_EQ(w.fireOrder.type, c.vehicleMoving ? FireOrder::kFace : 0);
        if (c.vehicleMoving) EXPECT_EQ(w.fireOrder.heading, 1.25f);
    }
}

TEST_F(EvadeTest, AUnitThatLosesMovementStopsFiringRunsForCoverAndLeavesItsHauledWeapon) {
    for (Soldier* soldier : team->members) soldier->position = StartPoint();
    // The battle's item list owns the weapon.
    auto* heavy = new Weapon(true);
    heavy->crewServed = true;
    heavy->GetMount()->state = WeaponMount::kMovingWithCrew;
    Soldier* gunner = team->members[0];
    gunner->weapons[0] = heavy;
    team->fireOrder.type = FireOrder::kTargetLocation;
    team->OnLostMovement();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
    ASSERT_EQ(team->WaypointCount(), 1);
    EXPECT_EQ(team->waypoints[0].destination, static_cast<std::int32_t>(east->index));
    EXPECT_EQ(team->waypoints[0].kind, 1) << "fast";
    EXPECT_EQ(gunner->weapons[0], nullptr);
    EXPECT_EQ(heavy->GetMount()->state, WeaponMount::kAbandoned);
}

TEST_F(EvadeTest, AUnitWithARouteStopsFirstOrKeepsItWhenAsked) {
    team->waypoints = {ToLocation(static_cast<std::int32_t>(west->index))};
    const Vector3 point = StartPoint();
    EXPECT_FALSE(team->Evade(&point, false, true, 0, false, false));
    EXPECT_EQ(team->WaypointCount(), 1) << "only without waypoints";
    EXPECT_TRUE(team->Evade(&point, false, false, 0, false, false));
    ASSERT_EQ(team->WaypointCount(), 1);
    EXPECT_EQ(team->waypoints[0].destination, static_cast<std::int32_t>(east->index));
}

TEST_F(EvadeTest, LeavingAVehicleTheTeamTakesCoverBesideIt) {
    start->GroundPoint(vehicle->position, nullptr);
    vehicle->commandingUnit = team;
    team->BoardVehicle(vehicle, true);
    ASSERT_EQ(team->WaypointCount(), 1);
    EXPECT_EQ(team->waypoints[0].destination, static_cast<std::int32_t>(east->index));
    EXPECT_EQ(vehicle->loadState, 2);
}

}  // namespace
