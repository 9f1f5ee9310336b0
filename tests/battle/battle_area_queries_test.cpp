// What the battle answers about the objects on its map: targets in a radius,
// soldiers in a shape, the enemies a side sees, who stands on a location,
// burning vehicles, minefields, the cells vehicles hold for route searches,
// the ground under a point, the split team a squad takes back, who uses a
// vehicle and the elements labelled this frame. The map is 64 m square and
// flat with an 8 m house of one storey at 40 .. 48 m.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/JobScheduler.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "gfx/Sphere.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/GridCostTables.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BuildingGround.h"
#include "support/FakeClock.h"
#include "turns/MissionParameters.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// The fixture owns map and battle separately and can rebuild both in the middle of a test through
// Fresh(). Pointers to units, locations or the house taken before such a rebuild belong to the old
// world and must be fetched again.
struct AreaQueryTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    std::unique_ptr<BattleMap> map;
    std::unique_ptr<Battle> battle;
    // Names the house of the latest Fresh(); the fixture doesn't delete it itself.
    Building* house = nullptr;

    void SetUp() override { Fresh(); }
    void TearDown() override {
        Drop();
        // The ground condition and the random generator are global, and some tests change them.
        // Resetting both keeps one test's weather or seed out of the next.
        gMissionParameters.groundCondition = 0;
        ResetRandom();
    }
    // The battle lets go of the map first, since the map belongs to the fixture, and is destroyed
    // before it. The null check makes the first call, with nothing built yet, harmless.
    void Drop() {
        if (battle != nullptr) battle->map = nullptr;
        battle.reset();
        map.reset();
        gBattleMap = nullptr;
    }
    // The order matters: the map needs its tile locations before the house is painted on it, and
    // the house must be in the battle's building list before BuildStoreyLocations walks that list.
    void Fresh() {
        Drop();
        BuildTerrainMoveCosts();
        map = std::make_unique<BattleMap>(4, 4, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        battle->map = map.get();
        house = new Building();
        ASSERT_TRUE(house->LayOutFootprint(1, 10, 10));
        ASSERT_TRUE(house->MakeLevels(1, 7, false));
        house->RefreshBounds();
        for (BuildingSide& side : house->storeys[0].sides) side.layout = 1;
        PaintBuildingGround(*map, *house);
        ASSERT_TRUE(battle->AddBuilding(house));
        map->BuildStoreyLocations(battle->lists.buildings, true);
    }

    Soldier* AddSoldier(std::int32_t side, const Vector3& at, Team* team = nullptr) {
        return AddActiveSoldier(side, at, team);
    }
    Team* AddTeam(std::int32_t side) { return AddActiveTeam(side); }
    Vehicle* AddVehicle(std::int32_t side, const Vector3& at) { return AddBattleVehicle(*battle, side, at); }
    // The mount is reached through a new Weapon, and its side and position are filled in before it
    // becomes active. No battle list is touched here.
    WeaponMount* AddMount(std::int32_t side, const Vector3& at) {
        auto* weapon = new Weapon(true);
        WeaponMount* mount = weapon->GetMount();
        mount->side = side;
        mount->position = at;
        mount->SetActive(true);
        return mount;
    }
};

// The arguments after the radius are the asking side, the chance to take an own target, the chance
// to take a disabled one, and the output. The disabled chance stays at 1 because nothing here is
// out of action.
TEST_F(AreaQueryTest, TargetsInARadiusTakeTheOwnSideOnlyByChance) {
    const Vector3 point{20.0f, 20.0f, 0.0f};
    Soldier* own = AddSoldier(0, point);
    Soldier* enemyAtPoint = AddSoldier(1, point);
    // One metre off the point: inside radius 2 but outside radius 0. The soldier after him is 10 m
    // away and outside both.
    Soldier* enemyNear = AddSoldier(1, {21.0f, 20.0f, 0.0f});
    AddSoldier(1, {30.0f, 20.0f, 0.0f});
    Vehicle* enemyVehicle = AddVehicle(1, point);
    WeaponMount* enemyGun = AddMount(1, point);
    AddMount(0, point);  // the side's own weapons are never taken
    struct Case {
        const char* what;
        float radius;
        float ownChance;
        std::vector<Combatant*> found;
    };
    // The lists are compared in order: soldiers as they were added, then vehicles, then weapon
    // mounts. With own chance 0 only the own soldier drops out, and with 1 he is back while the
    // own mount stays out.
    const Case cases[] = {
        {"radius 0: only what stands at the point", 0.0f, 1.0f, {own, enemyAtPoint, enemyVehicle, enemyGun}},
        {"own chance 0", 2.0f, 0.0f, {enemyAtPoint, enemyNear, enemyVehicle, enemyGun}},
        {"own chance 1", 2.0f, 1.0f, {own, enemyAtPoint, enemyNear, enemyVehicle, enemyGun}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Combatant*> found;
        battle->CollectTargetsInRadius(point, c.radius, 0, c.ownChance, 1.0f, found);
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(AreaQueryTest, VehiclesInARadiusDrawOncePerTestAndNeverWhenBurning) {
    const Vector3 point{20.0f, 20.0f, 1.0f};
    // The draws a selection makes, counted on the generator.
    const auto drawsOf = [&](float disabledChance, std::vector<Combatant*>& found) {
        // Draws are counted by replay. The selection runs from seed 5 and the generator's state is
        // noted; then the same seed is stepped by hand until the states agree. If they agree after
        // two steps, the selection drew twice.
        SeedRandom(5);
        found.clear();
        battle->CollectTargetsInRadius(point, 5.0f, 0, 1.0f, disabledChance, found);
        const std::uint32_t after = RandomState();
        SeedRandom(5);
        for (int n = 0; n < 8; ++n) {
            if (RandomState() == after) return n;
            RandomDraw();
        }
        // No match within seven steps. No case expects -1, so a runaway count fails instead of
        // passing by accident.
        return -1;
    };
    struct Case {
        const char* what;
        std::int32_t side;
        bool burning;
        std::int32_t status;
        float disabledChance;
        bool taken;
        int draws;
    };
    // One chance test moves the generator two steps. An enemy in action needs no test (0), an own
    // vehicle one (2), a disabled enemy one (2), and an own disabled vehicle both (4). A burning
    // vehicle is dropped before any test, so even chance 1 neither draws nor takes it.
    const Case cases[] = {
        {"an enemy in action", 1, false, 0, 0.0f, true, 0},
        {"an enemy burning", 1, true, 0, 1.0f, false, 0},
        {"an own one burning draws nothing", 0, true, 0, 1.0f, false, 0},
        {"an own one in action", 0, false, 0, 0.0f, true, 2},
        {"an enemy out of action, chance 0", 1, false, 2, 0.0f, false, 2},
        {"an enemy knocked out, chance 1", 1, false, 3, 1.0f, true, 2},
        {"an own one out of action", 0, false, 2, 1.0f, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A vehicle left over from the case before would stand at the same point and spoil both
        // the draw count and the size.
        Fresh();
        Vehicle* vehicle = AddVehicle(c.side, point);
        if (c.burning) vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
        // Set after the fire is added, so the case's own status is what the selection sees.
        vehicle->status = c.status;
        std::vector<Combatant*> found;
        EXPECT_EQ(drawsOf(c.disabledChance, found), c.draws);
        EXPECT_EQ(found.size(), c.taken ? 1u : 0u);
    }
}

TEST_F(AreaQueryTest, OneSeedGivesTheSameSelectionTwice) {
    // The row runs from x = 20.0 to 22.3, wholly inside the 5 m radius, so distance excludes
    // nobody and only the chance of 0.5 decides.
    for (int i = 0; i < 24; ++i) AddSoldier(0, {20.0f + 0.1f * static_cast<float>(i), 20.0f, 0.0f});
    std::vector<Combatant*> first, second;
    SeedRandom(1234);
    battle->CollectTargetsInRadius({20.0f, 20.0f, 0.0f}, 5.0f, 0, 0.5f, 0.5f, first);
    SeedRandom(1234);
    battle->CollectTargetsInRadius({20.0f, 20.0f, 0.0f}, 5.0f, 0, 0.5f, 0.5f, second);
    EXPECT_EQ(first, second);
    // Equal lists alone would prove little if everybody or nobody were taken. The two bounds make
    // sure that the chance really split the row.
    EXPECT_GT(first.size(), 0u);
    EXPECT_LT(first.size(), 24u);
}

TEST_F(AreaQueryTest, SoldiersInAShapeCountByTheirGroundPoint) {
    const Sphere shape({10.0f, 10.0f, 0.0f}, 2.0f);
    AddSoldier(0, {10.0f, 10.0f, 5.0f});  // high above: his ground point is inside
    AddSoldier(0, {11.0f, 10.0f, 0.0f});
    // Inside the shape, but a casualty isn't counted.
    AddSoldier(0, {10.0f, 11.0f, 0.0f})->casualty = true;
    AddSoldier(1, {10.0f, 10.0f, 0.0f});
    AddSoldier(0, {20.0f, 10.0f, 0.0f});
    // Of side 0 the man 5 m up and the one at x = 11 count. The casualty and the man 10 m away
    // don't, which leaves 2. Measured in three dimensions, the first would lie outside a sphere of
    // radius 2.
    EXPECT_EQ(battle->CountSoldiersInShape(0, shape), 2);
    EXPECT_EQ(battle->CountSoldiersInShape(1, shape), 1);
}

// Each sighted object stands for one reason to be listed or left out. Soldiers are reported as
// their teams, vehicles as themselves.
TEST_F(AreaQueryTest, ASideSeesTheTeamsOfFitEnemiesOnFootAndVehiclesNotKnownOutOfAction) {
    Team* watchers = AddTeam(0);
    Team* firstMade = AddTeam(1);
    Team* secondMade = AddTeam(1);  // a larger id: listed after firstMade
    // This team must stay out of the result: one member is a casualty and the other rides a
    // vehicle, so it has no fit soldier on foot.
    Team* riders = AddTeam(1);
    Soldier* a = AddSoldier(1, {10.0f, 10.0f, 0.0f}, secondMade);
    Soldier* b = AddSoldier(1, {12.0f, 10.0f, 0.0f}, firstMade);
    Soldier* fallen = AddSoldier(1, {14.0f, 10.0f, 0.0f}, riders);
    fallen->casualty = true;
    Soldier* rider = AddSoldier(1, {16.0f, 10.0f, 0.0f}, riders);
    Vehicle* seen = AddVehicle(1, {20.0f, 10.0f, 1.0f});
    Vehicle* wreck = AddVehicle(1, {22.0f, 10.0f, 1.0f});
    // Index 0 is the side that asks below. What counts is what that side knows, and the vehicle's
    // real status isn't touched.
    wreck->knownOutOfAction[0] = true;
    rider->vehicle = seen;
    Soldier* friendly = AddSoldier(0, {30.0f, 10.0f, 0.0f}, AddTeam(0));
    // The soldier of the later team is entered before the soldier of the earlier one, and an own
    // soldier is mixed in. The result must still come out by team id and without the friend.
    for (const Combatant* object : std::vector<const Combatant*>{a, fallen, rider, seen, wreck, friendly, b}) {
        watchers->sighted.insert(object);
    }

    // The set starts with a team that doesn't belong in the answer, so the comparison also shows
    // that the call empties its outputs first.
    Battle::TeamSet teams{riders};
    Battle::VehicleSet vehicles;
    battle->CollectSightedEnemies(0, teams, vehicles);
    EXPECT_EQ(std::vector<Team*>(teams.begin(), teams.end()), (std::vector<Team*>{firstMade, secondMade}));
    EXPECT_EQ(std::vector<Vehicle*>(vehicles.begin(), vehicles.end()), std::vector<Vehicle*>{seen});
    // The sets still hold side 0's results here. They must be emptied even when the asking side
    // has nothing to report.
    battle->CollectSightedEnemies(1, teams, vehicles);
    EXPECT_TRUE(teams.empty() && vehicles.empty()) << "side 1 has no sightings";
}

TEST_F(AreaQueryTest, AStoreySoldierAndAGroundSoldierNearbyAreToldApartByLocation) {
    Soldier* inside = AddSoldier(0, {44.0f, 44.0f, 0.0f});
    // The house ends at 48 m, so y = 49 is just outside it.
    Soldier* outside = AddSoldier(0, {44.0f, 49.0f, 0.0f});  // 5 m away, on the tile north of it
    const MapLocation* storey = house->StoreyLocation(0);
    const MapLocation* ground = map->LocationAt(outside->position);
    ASSERT_NE(storey, nullptr);
    ASSERT_NE(ground, nullptr);
    // If both men shared one location, the checks below could not tell a working filter from a
    // missing one.
    ASSERT_NE(storey, ground);
    std::vector<Vehicle*> vehicles;
    std::vector<Soldier*> soldiers;
    battle->CollectUnitsAtLocation(false, storey, vehicles, &soldiers);
    EXPECT_EQ(soldiers, std::vector<Soldier*>{inside});
    // The test empties the list between calls itself, so it doesn't depend on whether the query
    // appends or replaces.
    soldiers.clear();
    battle->CollectUnitsAtLocation(false, ground, vehicles, &soldiers);
    EXPECT_EQ(soldiers, std::vector<Soldier*>{outside});
    soldiers.clear();
    // With the first argument true only units on the move are reported. The same man appears once
    // his moving flag is set, though his position hasn't changed.
    battle->CollectUnitsAtLocation(true, ground, vehicles, &soldiers);
    EXPECT_TRUE(soldiers.empty()) << "nobody moves";
    outside->moving = true;
    battle->CollectUnitsAtLocation(true, ground, vehicles, &soldiers);
    EXPECT_EQ(soldiers, std::vector<Soldier*>{outside});
    EXPECT_TRUE(vehicles.empty());
}

TEST_F(AreaQueryTest, OnlyVehiclesUnderWayCountWhenMovingOnesAreAsked) {
    const Vector3 at{20.0f, 20.0f, 1.0f};
    const MapLocation* location = map->LocationAt(at);
    // One unit serves all cases. Its waypoints and state are written anew in each pass, so no
    // route carries over to the next case.
    auto* unit = new Team;
    unit->SetActive(true);
    enum Why { kParked, kRoute, kUnitRoute, kUnitOnHold, kGunAiming };
    struct Case {
        const char* what;
        Why why;
        bool moving;
    };
    // A vehicle counts as moving through its own route, through its unit's waypoints or through an
    // aiming main gun. The on-hold case has the same two waypoints as the one before it and
    // differs only in the unit's state.
    const Case cases[] = {
        {"parked", kParked, false},
        {"with a route", kRoute, true},
        {"its unit has waypoints", kUnitRoute, true},
        {"its unit's route is on hold", kUnitOnHold, false},
        {"its main gun aims", kGunAiming, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle* vehicle = AddVehicle(0, at);
        vehicle->commandingUnit = unit;
        unit->waypoints.resize((c.why == kUnitRoute || c.why == kUnitOnHold) ? 2 : 0);
        // A dismounting team's route waits.
        unit->state = c.why == kUnitOnHold ? Team::kDismounting : Team::kReadyStatus;
        vehicle->routePoints.assign(c.why == kRoute ? 1u : 0u, at);
        if (c.why == kGunAiming) SetMainGunBearing(*vehicle, true);
        std::vector<Vehicle*> all, moving;
        // A null soldier list asks for vehicles only. This unfiltered query is the control: the
        // vehicle is found at the location in every case, so its absence from the second list
        // comes from the moving filter.
        battle->CollectUnitsAtLocation(false, location, all, nullptr);
        battle->CollectUnitsAtLocation(true, location, moving, nullptr);
        EXPECT_EQ(all, std::vector<Vehicle*>{vehicle});
        EXPECT_EQ(moving.size(), c.moving ? 1u : 0u);
        // Taken off the battle's list before it is deleted, so the list keeps no dangling pointer
        // and the next case finds just its own vehicle.
        battle->lists.vehicles.Remove(vehicle);
        delete vehicle;
    }
}

TEST_F(AreaQueryTest, BurningVehiclesAndMinefieldsAreFoundWhereTheyAre) {
    Vehicle* burning = AddVehicle(0, {20.0f, 20.0f, 0.0f});
    AddVehicle(0, {10.0f, 10.0f, 0.0f});
    // A vehicle does stand at this very point, but it isn't on fire, so nearness alone is not
    // enough.
    EXPECT_FALSE(battle->AnyBurningVehicleNear({10.0f, 10.0f, 0.0f}, 5.0f));
    burning->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    burning->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    // From (20, 20) to (23, 24) is 3 m by 4 m, exactly 5 m, so the radius includes its edge. The
    // next point is 4 m by 4 m away, about 5.66 m, and falls outside.
    EXPECT_TRUE(battle->AnyBurningVehicleNear({23.0f, 24.0f, 0.0f}, 5.0f));
    EXPECT_FALSE(battle->AnyBurningVehicleNear({24.0f, 24.0f, 0.0f}, 5.0f));

    MapLocation* here = map->LocationAt({20.0f, 20.0f, 0.0f});
    auto* first = new Minefield;
    auto* second = new Minefield;
    second->location = here;
    auto* third = new Minefield;
    third->location = here;
    // The first minefield made lies elsewhere and must be passed over. Of the two that share a
    // location, the one made earlier is the answer.
    first->location = map->LocationAt({4.0f, 4.0f, 0.0f});
    EXPECT_EQ(battle->FindMinefieldAt(here), second);
    EXPECT_EQ(battle->FindMinefieldAt(map->LocationAt({60.0f, 60.0f, 0.0f})), nullptr);
}

TEST_F(AreaQueryTest, ParkedVehiclesHoldTheirLocationAndWithNeighboursTheAdjacentOnes) {
    // The position isn't on a grid point: 19.6 and 20.4 both round to 20, which is the location
    // looked up below.
    Vehicle* parked = AddVehicle(0, {19.6f, 20.4f, 1.0f});
    Vehicle* driving = AddVehicle(0, {50.0f, 20.0f, 1.0f});
    // Even a speed of 0.001 is enough for a vehicle not to be parked.
    driving->velocity = {0.0f, 0.001f, 0.0f};
    Vehicle* planning = AddVehicle(0, {20.0f, 50.0f, 1.0f});
    // This one stands still, but it is waiting in the job scheduler, and that alone keeps its
    // location out of the result.
    gJobScheduler->Add(planning);
    const MapLocation* location = map->locationGrid.At(20, 20);
    const std::int32_t costs[3] = {10, 10, 10};
    // The two links are made by hand so that the location has known neighbours at (28, 20) and
    // (20, 12) to be collected.
    MapLocation::SetLink(map->locationGrid, location->index, map->locationGrid.At(28, 20)->index, costs);
    MapLocation::SetLink(map->locationGrid, location->index, map->locationGrid.At(20, 12)->index, costs);
    // 999 is a stray entry that has to be gone afterwards: the query replaces the content of the
    // set and doesn't add to it.
    std::set<std::int32_t> cells{999};
    battle->CollectParkedVehicleCells(cells, false, 2);
    EXPECT_EQ(cells, std::set<std::int32_t>{static_cast<std::int32_t>(location->index)});
    std::vector<std::int32_t> neighbours;
    location->Neighbours(neighbours);
    // Guards the test's own set-up. With no neighbours, the second query would give the same
    // answer as the first and prove nothing.
    ASSERT_EQ(neighbours.size(), 2u);
    std::set<std::int32_t> expected(neighbours.begin(), neighbours.end());
    // The vehicle's own location stays in the set when the adjacent ones are added.
    expected.insert(static_cast<std::int32_t>(location->index));
    battle->CollectParkedVehicleCells(cells, true, 2);
    EXPECT_EQ(cells, expected);
    (void)parked;
}

TEST_F(AreaQueryTest, RouteObstaclesAreStillOrCreepingVehiclesInTheWindow) {
    // Expected cells come from the vehicle's own footprint routine, so the test checks which
    // vehicles are chosen and with what margin, not the shape of a footprint. The copy is needed
    // because that routine fills an ordered set.
    const auto cellsOf = [](const Vehicle* vehicle, std::int32_t margin) {
        std::set<std::int32_t> cells;
        vehicle->CollectFootprintCells(cells, margin);
        return CellKeySet(cells.begin(), cells.end());
    };
    // Stands still inside the window, so it becomes an obstacle itself whenever it isn't passed as
    // the mover.
    Vehicle* mover = AddVehicle(0, {10.0f, 10.0f, 1.0f});
    enum Motion { kStill, kFast, kCreeping };
    struct Case {
        const char* what;
        Vector3 at;
        Motion motion;
        bool withMover;
        bool obstacle;
    };
    // The window runs from 0 to 40 on both axes. Creeping vehicles count near the mover, as at
    // (18, 14), about 8.9 m from (10, 10), but not at (30, 30), about 28 m away. A centre at x =
    // 42.5 lies outside, yet its widened footprint reaches in; at 44 it no longer does.
    const Case cases[] = {
        {"still in the window", {30.0f, 30.0f, 1.0f}, kStill, true, true},
        {"fast", {30.0f, 30.0f, 1.0f}, kFast, true, false},
        {"creeping, no mover", {30.0f, 30.0f, 1.0f}, kCreeping, false, true},
        {"creeping far from the mover", {30.0f, 30.0f, 1.0f}, kCreeping, true, false},
        {"creeping near the mover", {18.0f, 14.0f, 1.0f}, kCreeping, true, true},
        {"still, reaching into the window", {42.5f, 30.0f, 1.0f}, kStill, true, true},
        {"still, beyond the window", {44.0f, 30.0f, 1.0f}, kStill, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle* other = AddVehicle(0, c.at);
        if (c.motion == kFast) other->velocity = {5.0f, 0.0f, 0.0f};
        if (c.motion == kCreeping) other->velocity = {0.0f, 1.0f, 0.0f};
        // The 7 is a leftover that the query has to clear, as the whole set is compared.
        CellKeySet cells{7};
        battle->CollectVehicleObstacles(cells, c.withMover ? mover : nullptr, 0, 40, 0, 40);
        CellKeySet expected;
        // The footprint is widened by 2 when a mover is given and by 1 when not.
        if (c.obstacle) expected = cellsOf(other, c.withMover ? 2 : 1);
        // Without a mover nobody is exempt, so the parked vehicle at (10, 10) adds its own cells
        // to the expected set.
        if (!c.withMover) {
            const CellKeySet own = cellsOf(mover, 1);
            expected.insert(own.begin(), own.end());
        }
        EXPECT_EQ(cells, expected);
        battle->lists.vehicles.Remove(other);
        delete other;
    }
}

TEST_F(AreaQueryTest, TheGroundUnderAPointGivesItsSurfaceClass) {
    MapCell* cell = map->CellAt(10, 10);
    ASSERT_NE(cell, nullptr);
    cell->terrain = 0;  // sand on a tile whose ground counts as marsh
    // Cell and location are given different ground on purpose. Mode 0 reads the location, modes 1
    // and 2 read the cell, and the answers differ only because these two differ.
    MapLocation* tile = map->locationGrid.At(10, 10);
    tile->type = 9;
    struct Case {
        const char* what;
        Vector3 point;
        std::int32_t mode;
        std::int32_t condition;
        std::int32_t surface;
    };
    // The point (10.2, 9.6) rounds to (10, 10), the cell and tile changed above. Expected values
    // are read from the terrain table, so they follow a change to it. Off the map a fixed table
    // row answers instead of a failure. Condition 2 lowers the class by 1, and condition 4 stops
    // at 0.
    const Case cases[] = {
        {"the cell's own ground", {10.2f, 9.6f, 0.0f}, 1, 0, kTerrainTypes[0].surfaceClasses[0]},
        {"its second column", {10.2f, 9.6f, 0.0f}, 2, 0, kTerrainTypes[0].surfaceClasses[1]},
        {"its location's ground", {10.2f, 9.6f, 0.0f}, 0, 0, kTerrainTypes[9].surfaceClasses[0]},
        {"in the house", {44.0f, 44.0f, 0.0f}, 1, 0, kTerrainTypes[17].surfaceClasses[0]},
        {"off the map", {-30.0f, 10.0f, 0.0f}, 1, 0, kTerrainTypes[26].surfaceClasses[0]},
        {"off the map, second column", {10.0f, 400.0f, 0.0f}, 2, 0, kTerrainTypes[26].surfaceClasses[1]},
        {"a wet ground condition lowers it", {10.2f, 9.6f, 0.0f}, 1, 2, kTerrainTypes[0].surfaceClasses[0] - 1},
        {"never below 0", {-30.0f, 10.0f, 0.0f}, 1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The condition is global and is written for each case, zero included, so a wet case can't
        // colour the one after it.
        gMissionParameters.groundCondition = c.condition;
        EXPECT_EQ(battle->GroundTypeAt(c.point, c.mode), c.surface);
    }
    // Were the two classes equal, the cases for the cell's and the location's ground would pass
    // whichever one was read.
    EXPECT_NE(kTerrainTypes[0].surfaceClasses[0], kTerrainTypes[9].surfaceClasses[0]) << "the table tells them apart";
}

// Adds a listed squad with one team of one soldier at a fixed point. The tests vary status, place
// and membership from there and ask who that team could join.
struct RecombineTest : AreaQueryTest {
    Squad* squad = nullptr;
    Team* team = nullptr;
    const Vector3 here{20.0f, 20.0f, 0.0f};
    MapLocation* location = nullptr;
    // The base has to run first, since the squad, the team and the location all need the new
    // battle and map.
    void SetUp() override {
        AreaQueryTest::SetUp();
        squad = new Squad;
        squad->SetActive(true);
        team = AddTeam(0);
        AddSoldier(0, here, team);
        team->JoinSquad(squad, true);
        location = map->LocationAt(here);
    }
};

TEST_F(RecombineTest, AListedSquadTakesItsTeamBackWhenBothAreReadyAndStillOnTheLocation) {
    struct Case {
        const char* what;
        std::int32_t squadStatus, teamStatus, firstTeamStatus;
        bool moving;
        bool elsewhere;
        bool partner;
    };
    // The squad's status and both teams' statuses are judged together. A team in status 10 is
    // accepted with the squad in 5, refused with the squad in 3, and accepted there again once the
    // squad's first team is in 10 too. Moving or standing elsewhere rules out even the plain case
    // of all 1.
    const Case cases[] = {
        {"both status 1", 1, 1, 1, false, false, true},
        {"the team halted, the squad in status 5", 5, 10, 1, false, false, true},
        {"the team and the squad's first team halted", 3, 10, 10, false, false, true},
        {"the team halted alone", 3, 10, 1, false, false, false},
        {"the squad in status 2", 2, 1, 1, false, false, false},
        {"the squad moving", 1, 1, 1, true, false, false},
        {"the squad elsewhere", 1, 1, 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds everything for each case, because the body changes the squad's team list,
        // waypoints and statuses. The members squad, team and location point to new objects
        // afterwards.
        SetUp();
        Team* first = AddTeam(0);
        // The squad's place is shown by where its first team's soldier stands, so the "elsewhere"
        // case moves him rather than the squad.
        AddSoldier(0, c.elsewhere ? Vector3{50.0f, 50.0f, 0.0f} : here, first);
        // A squad is under way while it has a waypoint to reach.
        if (c.moving) squad->waypoints.emplace_back();
        // Put at the front so that it is the squad's first team, the one whose status the table
        // names; the asking team moves to second place.
        squad->teams.insert(squad->teams.begin(), first);
        first->squad = squad;
        squad->state = c.squadStatus;
        team->state = c.teamStatus;
        first->state = c.firstTeamStatus;
        // The asking team stands apart while it is elsewhere.
        if (c.elsewhere) team->members.front()->position = {50.0f, 52.0f, 0.0f};
        EXPECT_EQ(battle->FindRecombinePartner(team, squad, location), c.partner ? squad : nullptr);
    }
}

TEST_F(RecombineTest, ASplitTeamFindsItsMateOnlyOnTheLocationAndWithoutAReadyWeapon) {
    // The squad was split up: it is no longer listed, its teams remember it.
    squad->SetActive(false);
    // With no current squad, the shared originSquad is the only tie left between the two teams.
    // Both must point to the same squad.
    team->squad = nullptr;
    team->originSquad = squad;
    team->state = 1;
    Team* mate = AddTeam(0);
    Soldier* mateSoldier = AddSoldier(0, here, mate);
    mate->originSquad = squad;
    mate->state = 1;
    // The control case. From here on each step breaks one condition and puts it back before the
    // next, so each null has a single cause.
    EXPECT_EQ(battle->FindRecombinePartner(team, squad, location), mate);
    Weapon* weapon = new Weapon(true);
    weapon->crewServed = true;
    // The weapon sits with the mate's soldier, not with the asking team, and is crew-served. That
    // is enough to refuse him although place, status and origin still fit.
    mateSoldier->weapons[0] = weapon;
    EXPECT_EQ(battle->FindRecombinePartner(team, squad, location), nullptr) << "a ready weapon";
    mateSoldier->weapons[0] = nullptr;
    mateSoldier->position = {50.0f, 50.0f, 0.0f};
    EXPECT_EQ(battle->FindRecombinePartner(team, squad, location), nullptr) << "elsewhere";
    mateSoldier->position = here;
    mate->state = 10;
    EXPECT_EQ(battle->FindRecombinePartner(team, squad, location), nullptr) << "another status";
    mate->state = 1;
    // Everything else is back in order by now, so only the missing origin can cause the refusal.
    mate->originSquad = nullptr;
    EXPECT_EQ(battle->FindRecombinePartner(team, squad, location), nullptr) << "from another squad";
}

// The teams have 3, 2 and 1 soldiers, so each sum below shows which teams were counted.
TEST_F(AreaQueryTest, VehiclesKnowWhoRidesThemAndWhoIsBoundForThem) {
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* inSquad = AddTeam(0);
    inSquad->JoinSquad(squad, true);
    for (int i = 0; i < 3; ++i) AddSoldier(0, {10.0f, 10.0f, 0.0f}, inSquad);
    Team* alone = AddTeam(0);
    for (int i = 0; i < 2; ++i) AddSoldier(0, {12.0f, 10.0f, 0.0f}, alone);
    Team* crew = AddTeam(0);
    AddSoldier(0, {14.0f, 10.0f, 0.0f}, crew);
    Vehicle* carrier = AddVehicle(0, {20.0f, 10.0f, 1.0f});
    Vehicle* other = AddVehicle(0, {30.0f, 10.0f, 1.0f});

    EXPECT_FALSE(battle->UnitHasVehicle(inSquad));
    // The vehicle names the squad and not the team. Asking for the team still finds it, because a
    // squad member is looked up through its squad, while a team of its own isn't.
    carrier->commandingUnit = squad;
    EXPECT_TRUE(battle->UnitHasVehicle(inSquad)) << "a team of a squad asks for its squad";
    EXPECT_TRUE(battle->UnitHasVehicle(squad));
    EXPECT_FALSE(battle->UnitHasVehicle(alone));

    // The squad owns the carrier; the lone team is ordered to it, the crew
    // team has it assigned.
    EXPECT_FALSE(battle->IsVehicleAssigned(carrier));
    // The vehicle pointer is set along with the order, and the team's state is left alone: this is
    // a team told to go there but not yet boarding.
    alone->vehicle = carrier;
    alone->pendingOrder.kind = 2;  // a fast move to a vehicle
    EXPECT_TRUE(battle->IsVehicleAssigned(carrier)) << "an order to it counts with the flag";
    EXPECT_FALSE(battle->IsVehicleAssigned(other));
    squad->vehicle = carrier;
    squad->vehicleAssigned = true;
    // The squad's team is boarding, but its squad commands the carrier, so its 3 men are left out.
    // The lone team has only an order so far, which makes the sum 0.
    inSquad->vehicle = carrier;
    inSquad->state = Team::kBoarding;
    EXPECT_EQ(battle->CountSoldiersAssignedTo(carrier), 0) << "its own unit and a pending order do not count";
    alone->state = Team::kBoarding;
    // Boarding turns the lone team's order into a claim, and its 2 men count. The crew team's
    // single man then brings the sum to 3, while the other vehicle stays at 0.
    EXPECT_EQ(battle->CountSoldiersAssignedTo(carrier), 2);
    crew->vehicle = carrier;
    crew->state = Team::kBoarding;
    EXPECT_EQ(battle->CountSoldiersAssignedTo(carrier), 3);
    EXPECT_EQ(battle->CountSoldiersAssignedTo(other), 0);
}

TEST_F(AreaQueryTest, TheLabelledElementsAreWhatWasDrawnThisFrameByKindAndId) {
    std::int32_t stageZero = -1, stageShown = -1;
    // The rows are searched for by stage instead of being written as numbers, so the test survives
    // a reordered phase table. The first match of each kind is kept, and -1 marks a kind that
    // wasn't found.
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].stage == 0 && stageZero < 0) stageZero = i;
        if (kBattlePhases[i].stage != 0 && stageShown < 0) stageShown = i;
    }
    ASSERT_GE(stageZero, 0);
    ASSERT_GE(stageShown, 0);
    Team* crewTeam = AddTeam(0);
    Team* footTeam = AddTeam(0);
    Soldier* drawn = AddSoldier(0, {10.0f, 10.0f, 0.0f}, footTeam);
    drawn->drawn = true;
    // Neither soldier of this team can get it listed: one wasn't drawn, and the other was drawn
    // but is a casualty.
    AddSoldier(0, {11.0f, 10.0f, 0.0f}, crewTeam);  // not drawn
    Soldier* fallen = AddSoldier(0, {12.0f, 10.0f, 0.0f}, crewTeam);
    fallen->drawn = true;
    fallen->casualty = true;
    Vehicle* crewed = AddVehicle(0, {20.0f, 10.0f, 1.0f});
    // The drawn vehicle brings in its commanding unit, and this is how crewTeam gets into the
    // result. The vehicle itself isn't listed.
    crewed->commandingUnit = crewTeam;
    crewed->drawn = true;
    // With no commanding unit there is no team to stand for it, so the vehicle is listed itself.
    Vehicle* empty = AddVehicle(1, {30.0f, 10.0f, 1.0f});
    empty->drawn = true;
    Vehicle* wreck = AddVehicle(1, {40.0f, 10.0f, 1.0f});
    wreck->drawn = true;
    // Drawn like the others, but side 0 knows it to be out of action, which keeps it out.
    wreck->knownOutOfAction[0] = true;
    auto* minefield = new Minefield;
    auto* ied = new Ied(true);

    Battle::ForceElementSet out;
    battle->SetPhaseRow(stageZero);
    battle->CollectLabelledElements(out);
    // Teams come first, then vehicles, then mines and IEDs, with ids in order inside a kind. In a
    // row of stage 0 the minefield is left out while the IED is listed; in the other row both
    // appear, the minefield ahead of the IED.
    EXPECT_EQ(std::vector<ForceElement*>(out.begin(), out.end()),
              (std::vector<ForceElement*>{crewTeam, footTeam, empty, ied}));
    battle->SetPhaseRow(stageShown);
    battle->CollectLabelledElements(out);
    EXPECT_EQ(std::vector<ForceElement*>(out.begin(), out.end()),
              (std::vector<ForceElement*>{crewTeam, footTeam, empty, minefield, ied}));
}

}  // namespace
