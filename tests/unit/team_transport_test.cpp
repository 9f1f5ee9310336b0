// Whether a unit may board a vehicle and how (at once, after a walk, not at
// all), where a team may stand, and the team's halt and rally.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "map/BattleMap.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "unit/Team.h"
#include "unit/TeamStatus.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// These mirror the values CheckBoardingDestination returns. In the tables below only kWalkFirst
// comes with a location index to walk to; with the other three answers the caller's location stays
// as it was passed in.
constexpr std::int32_t kCannot = 0;
constexpr std::int32_t kBoard = 1;
constexpr std::int32_t kWalkFirst = 2;
constexpr std::int32_t kBoardAtOnce = 3;

// A 64 x 32 m map; a team of two stands at (8, 8), a vehicle of its side
// with four empty positions beside it.
struct TransportTest : BattleTest {
    // The fixture owns the map, while gBattleMap and battle->map hold plain pointers to it, so
    // both have to be cleared before it is freed.
    std::unique_ptr<BattleMap> map;
    Team* team = nullptr;
    Vehicle* vehicle = nullptr;
    // A second vehicle for the men to ride in or head for, so that a test can tell "some vehicle"
    // from the one being asked about.
    Vehicle* other = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        // Four by two tiles over 64 x 32 m, so a tile is 16 m on a side.
        map = std::make_unique<BattleMap>(4, 2, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
        battle->map = map.get();
        team = new Team;
        team->SetActive(true);
        for (int i = 0; i < 2; ++i) {
            auto* soldier = new Soldier;
            soldier->SetActive(true);
            // Joining is what puts the man into team->members, which the tests index directly.
            soldier->JoinTeam(team, true);
            soldier->position = Vector3(8.0f, 8.0f, 0.0f);
        }
        vehicle = new Vehicle;
        battle->AddVehicle(vehicle);
        vehicle->positions.resize(4);
        vehicle->position = Vector3(10.0f, 8.0f, 0.0f);
        other = new Vehicle;
        battle->AddVehicle(other);
    }
    void TearDown() override {
        // Both pointers go first, so that nothing reached from the base tear-down can follow them,
        // and the map itself is freed last.
        gBattleMap = nullptr;
        battle->map = nullptr;
        BattleTest::TearDown();
        map.reset();
    }
    // The cast makes the index comparable with the signed locations used here, where -1 stands for
    // none. The point must lie on the map, as the result of LocationAt is dereferenced unchecked.
    std::int32_t LocationIndexAt(const Vector3& point) const {
        return static_cast<std::int32_t>(map->LocationAt(point)->index);
    }
};

TEST_F(TransportTest, AUnitBoardsAVehicleOfItsSideWithRoomForItsMen) {
    // The untouched fixture must allow boarding; otherwise the refusals in the table could come
    // from the set-up and not from the row's one changed condition.
    ASSERT_TRUE(team->CanBoard(vehicle));
    struct Case {
        const char* what;
        std::int32_t side;
        std::size_t positions;
        bool knownOut;
        bool riding;
        bool routeToVehicle;
        bool hauling;
        bool answer;
    };
    // Each refusal differs from the first row in a single condition. The second and third rows fix
    // the room limit: two living men fit into 2 positions and not into 1.
    const Case cases[] = {
        {"room for both", 0, 4, false, false, false, false, true},
        {"room for exactly two", 0, 2, false, false, false, false, true},
        {"room for one", 0, 1, false, false, false, false, false},
        {"another side's", 1, 4, false, false, false, false, false},
        {"known out of action", 0, 4, true, false, false, false, false},
        {"riding one already", 0, 4, false, true, false, false, false},
        {"its route ends at a vehicle", 0, 4, false, false, true, false, false},
        {"hauling a heavy weapon", 0, 4, false, false, false, true, false},
    };
    auto* heavy = new Weapon(true);
    heavy->crewServed = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vehicle->identity.side = c.side;
        // A bare resize would keep the positions that already exist; clearing first gives each row
        // newly built, empty ones.
        vehicle->positions.clear();
        vehicle->positions.resize(c.positions);
        vehicle->knownOutOfAction[0] = c.knownOut;
        // Only one of the two men rides, so a single rider is enough for the team to be refused.
        team->members[0]->vehicle = c.riding ? other : nullptr;
        team->waypoints.clear();
        if (c.routeToVehicle) {
            Waypoint w;
            w.kind = 14;
            // The route leads to the other vehicle, not the one being asked about, so any vehicle
            // at its end rules out boarding.
            w.SetVehicleDestination(other, other->Id());
            team->waypoints.push_back(w);
        }
        // The mount state and the weapon slot are written in every row, also when nothing is
        // hauled, so that no row inherits them from the one before.
        heavy->GetMount()->state = c.hauling ? WeaponMount::kMovingWithCrew : 0;
        team->members[1]->weapons[0] = c.hauling ? heavy : nullptr;
        EXPECT_EQ(team->CanBoard(vehicle), c.answer);
    }
}

TEST_F(TransportTest, TheBoardingCheckSaysWhetherToBoardNowOrWalkFirst) {
    struct Case {
        const char* what;
        std::int32_t side;
        std::size_t positions;
        std::int32_t loadState;
        Vector3 at;
        bool moving;
        std::int32_t answer;
        bool toVehicle;  // the walk leads to the vehicle's location
    };
    // The men stand at x = 8. A standing vehicle at x = 24 is 16 m off and still boarded at once,
    // while one at x = 40 is 32 m off and must be walked to. With one position and two men the
    // answer is kCannot, unless loadState is 1: then the room is not held against them and they
    // are sent walking.
    const Case cases[] = {
        {"another side's, though it has room", 1, 4, 0, {10.0f, 8.0f, 0.0f}, false, kCannot, false},
        {"no room", 0, 1, 0, {10.0f, 8.0f, 0.0f}, false, kCannot, false},
        {"no room but picking up", 0, 1, 1, {40.0f, 8.0f, 0.0f}, false, kWalkFirst, true},
        {"close and standing", 0, 4, 0, {10.0f, 8.0f, 0.0f}, false, kBoardAtOnce, false},
        {"close but rolling", 0, 4, 0, {10.0f, 8.0f, 0.0f}, true, kBoard, false},
        {"16 m off", 0, 4, 0, {24.0f, 8.0f, 0.0f}, false, kBoardAtOnce, false},
        {"farther", 0, 4, 0, {40.0f, 8.0f, 0.0f}, false, kWalkFirst, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vehicle->identity.side = c.side;
        vehicle->positions.clear();
        vehicle->positions.resize(c.positions);
        vehicle->loadState = c.loadState;
        vehicle->position = c.at;
        // Only the speed separates the two close rows: at 2 along x the answer drops from
        // kBoardAtOnce to kBoard.
        vehicle->velocity = Vector3(c.moving ? 2.0f : 0.0f, 0.0f, 0.0f);
        // The -1 is a marker: finding it again after the call shows that no destination was
        // written.
        std::int32_t location = -1;
        EXPECT_EQ(team->CheckBoardingDestination(vehicle, location), c.answer);
        EXPECT_EQ(location, c.toVehicle ? LocationIndexAt(c.at) : -1);
    }
}

TEST_F(TransportTest, AVehicleOnItsWayIsMetAtTheEndOfItsRoute) {
    // The driver lives on the stack, so the vehicle must let go of it before the test returns.
    Team driver;
    vehicle->commandingUnit = &driver;
    // About 45 m from the team, too far to board from where it stands. A kBoard answer can
    // therefore only come from the end of the route.
    vehicle->position = Vector3(50.0f, 24.0f, 0.0f);
    struct Case {
        const char* what;
        Vector3 end;
        std::int32_t pause;
        std::int32_t answer;
        bool toEnd;
    };
    // The first and last rows share an end point 4 m from the team and differ only in the pause.
    // With a pause of 5000 the route's end no longer counts, and the men are sent to where the
    // vehicle is now.
    const Case cases[] = {
        {"its route ends by the team", {12.0f, 8.0f, 0.0f}, 0, kBoard, false},
        {"its route ends far off", {40.0f, 8.0f, 0.0f}, 0, kWalkFirst, true},
        {"it pauses: the vehicle itself", {12.0f, 8.0f, 0.0f}, 5000, kWalkFirst, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Waypoint w;
        w.kind = 3;
        w.SetLocationDestination(LocationIndexAt(c.end));
        driver.waypoints = {w};
        driver.pause = c.pause;
        std::int32_t location = -1;
        EXPECT_EQ(team->CheckBoardingDestination(vehicle, location), c.answer);
        // A walk leads to the route's end or, for a pausing vehicle, to the location under it;
        // kBoard must leave the marker alone.
        EXPECT_EQ(location, c.answer == kBoard ? -1 : LocationIndexAt(c.toEnd ? c.end : vehicle->position));
    }
    // Tear-down must not find a vehicle pointing at a team that has gone out of scope.
    vehicle->commandingUnit = nullptr;
}

TEST_F(TransportTest, ATeamStandsOnlyWhereItsMovementClassMay) {
    // The open ground of a new cell, a type that bars class 0 and lets men
    // stand anyway, and one that bars them.
    std::int32_t barredStanding = -1, barredAway = -1;
    // The rows are looked up by their properties, not written as numbers, so the terrain table can
    // be reordered without breaking the test. A move cost of 9999 or more for class 0 counts as
    // barred.
    for (std::int32_t row = 0; row < kTerrainTypeCount; ++row) {
        const TerrainTypeRow& r = kTerrainTypes[row];
        if (r.moveCosts[0] < 9999 || row == kStoreyTerrainType) continue;
        const bool stands = r.featureProtect != 0 || r.wallRubble != 0;
        if (stands && barredStanding < 0) barredStanding = row;
        if (!stands && barredAway < 0) barredAway = row;
    }
    // Only the barred row without standing room is required. The case for a barred type that still
    // lets men stand is added further down if the table has such a row.
    ASSERT_GE(barredAway, 0);
    ASSERT_LT(kTerrainTypes[kNewCellTerrainType].moveCosts[0], 9999);
    MapLocation* location = map->LocationAt(Vector3(40.0f, 8.0f, 0.0f));
    // The cell under the location's own point. The cell's terrain and the location's type are
    // judged separately, and either one can keep the men off.
    MapCell* cell = map->CellAt(location->pointX, location->pointY);
    struct Case {
        const char* what;
        std::int32_t cellTerrain;
        std::int32_t locationType;
        bool answer;
    };
    std::vector<Case> cases = {
        {"open ground", kNewCellTerrainType, kNewCellTerrainType, true},
        {"its cell bars the men", barredAway, kNewCellTerrainType, false},
        {"its type bars them", kNewCellTerrainType, barredAway, false},
    };
    if (barredStanding >= 0) cases.push_back({"its type lets them stand", kNewCellTerrainType, barredStanding, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cell->terrain = static_cast<std::uint8_t>(c.cellTerrain);
        location->type = static_cast<std::uint8_t>(c.locationType);
        EXPECT_EQ(team->CanStandOn(*location), c.answer);
        // With nobody in a vehicle, the deployment answer has to follow CanStandOn in every row.
        EXPECT_EQ(team->CanDeployAt(*location, false), c.answer) << "on foot";
    }
    // Riding its own vehicle the vehicle decides (here: anywhere), unless
    // the route is held.
    struct AnywhereVehicle : Vehicle {
        bool CanDeployAt(const MapLocation& /*location*/, bool /*anyPhase*/) override { return true; }
    };
    auto* anywhere = new AnywhereVehicle;
    battle->AddVehicle(anywhere);
    // The ground now bars men on foot, so a true answer below can only have come from the vehicle.
    cell->terrain = static_cast<std::uint8_t>(barredAway);
    for (Soldier* soldier : team->members) soldier->vehicle = anywhere;
    // The men riding in it and the team commanding it together make it the team's own vehicle.
    anywhere->commandingUnit = team;
    std::int32_t held = -1;
    // Takes the first status that holds the route, whichever it is; the loop ends as soon as one
    // is found.
    for (std::int32_t s = 0; s < kTeamStatusCount && held < 0; ++s) {
        if (kTeamStatus[s].routeOnHold) held = s;
    }
    ASSERT_GE(held, 0);
    team->state = Team::kReadyStatus;
    EXPECT_TRUE(team->CanDeployAt(*location, false)) << "the vehicle's answer";
    // Men, vehicle and ground stay the same; the status alone turns the answer back to the one for
    // men on foot.
    team->state = held;
    EXPECT_FALSE(team->CanDeployAt(*location, false)) << "on hold: on foot";
    for (Soldier* soldier : team->members) soldier->vehicle = nullptr;
    anywhere->commandingUnit = nullptr;
}

TEST_F(TransportTest, ACasualtyOutsideTheVehicleDoesNotSplitTheTeam) {
    Soldier* lying = new Soldier;
    lying->SetActive(true);
    lying->JoinTeam(team, true);
    lying->casualty = true;
    // The two living men ride and the casualty does not. Were he counted, the team would look
    // divided between a vehicle and the ground.
    for (Soldier* soldier : team->members) soldier->vehicle = soldier == lying ? nullptr : vehicle;
    bool split = false;
    EXPECT_EQ(team->GetVehicleOf(&split), vehicle);
    EXPECT_FALSE(split);
    // Now two living men sit in different vehicles. That is a real split: the flag is set and no
    // vehicle is returned, not even that of the first man.
    team->members[1]->vehicle = other;
    EXPECT_EQ(team->GetVehicleOf(&split), nullptr);
    EXPECT_TRUE(split);
    for (Soldier* soldier : team->members) soldier->vehicle = nullptr;
}

TEST_F(TransportTest, HaltingPacksTheWeaponAndRallyingPutsTheMenOnFoot) {
    // Each field gets a value that Halt has to change, so a step it leaves out shows up in the
    // checks below.
    team->deployToggle = true;
    team->fireOrder.type = FireOrder::kTargetLocation;
    team->pendingOrder.kind = 3;
    auto* heavy = new Weapon(true);
    heavy->crewServed = true;
    team->members[0]->weapons[0] = heavy;
    // The weapon has to be set up first, or the check that halting packs it would pass without any
    // work done.
    heavy->MountSetUp();
    team->Halt();
    EXPECT_EQ(team->state, Team::kHalted);
    EXPECT_FALSE(team->deployToggle);
    EXPECT_FALSE(heavy->IsDeployed());
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
    EXPECT_EQ(team->pendingOrder.kind, 0);
    team->members[0]->weapons[0] = nullptr;

    // All the men ride, so Rally has to take each of them out and not just the first.
    for (Soldier* soldier : team->members) soldier->vehicle = vehicle;
    team->Rally();
    EXPECT_EQ(team->state, Team::kReadyStatus);
    for (const Soldier* soldier : team->members) EXPECT_EQ(soldier->vehicle, nullptr);
}

}  // namespace
