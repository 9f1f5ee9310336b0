// What a unit answers of itself and does where it stands: a new unit's
// toggles, whether it can move or rides as passengers, its eye level, which
// member of another unit it knows, whether it is under way, placing it, its
// leader's way down from a roof and the buildings its route opens for view.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/ForceElement.h"
#include "battle/OrderKinds.h"
#include "combat/Ied.h"
#include "gfx/Camera.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/HouseOnSmallMap.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Gun.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

// The medium machine gun's row: crew-served, on a mount of its own.
constexpr std::int32_t kMachineGun = 15;

// Base of the fixtures below: the clock stands at 10000 and one active team has no men yet. Tests
// add men themselves, because several answers differ between an empty team and a manned one.
struct UnitQueriesTest : BattleTest {
    Team* team = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        environment.SetGameTime(10000);
        team = AddActiveTeam(0);
    }
    // Puts a new man in play and then into the team. The order of calls matters to the tests: the
    // first man added leads, and the next one takes over when he is a casualty.
    static Soldier* AddMan(Team* to) {
        auto* soldier = new Soldier;
        soldier->kind = 15;
        soldier->SetActive(true);
        soldier->JoinTeam(to, true);
        return soldier;
    }
    // A waypoint as a user would set it. The userSet flag lets the roof test tell such a waypoint
    // from one the unit makes for itself, which has the flag off.
    static Waypoint ToLocation(std::int32_t location) {
        Waypoint w;
        w.kind = FindOrderKind(5, false);
        w.userSet = true;
        w.SetLocationDestination(location);
        return w;
    }
};

TEST_F(UnitQueriesTest, ANewUnitDeploysAndHasNoOrders) {
    EXPECT_TRUE(team->deployToggle);
    EXPECT_FALSE(team->hideToggle);
    EXPECT_FALSE(team->crewsExposed);
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
    EXPECT_EQ(team->pause, 0);
    EXPECT_EQ(team->timeStamp, 0u);
    // A stamp of 0 means that none was set, so the answer is 0 and not the 50000 that a plain
    // subtraction would give.
    EXPECT_EQ(team->MsSinceStamp(50000), 0u);
    Squad squad;
    EXPECT_TRUE(squad.deployToggle);
}

// Checks CanMove, CanMoveNow and IsPassenger against the same table, since all three depend on who
// commands the vehicle the men sit in.
TEST_F(UnitQueriesTest, MovingNeedsALivingLeaderAndAVehicleThatMoves) {
    struct Case {
        const char* what;
        bool active;
        std::int32_t men;
        bool allFallen;
        bool aboard;
        bool ownVehicle;
        bool immobilised;
        bool canMove;
        bool passenger;
    };
    // A stuck vehicle holds only the unit that commands it. Passengers of the same vehicle can
    // still move, as the two rows with immobilised set show.
    const Case cases[] = {
        {"on foot", true, 2, false, false, false, false, true, false},
        {"not in play", false, 2, false, false, false, false, false, false},
        {"without soldiers", true, 0, false, false, false, false, false, false},
        {"every man fallen", true, 2, true, false, false, false, false, false},
        {"riding another's vehicle", true, 2, false, true, false, false, true, true},
        {"riding another's stuck vehicle", true, 2, false, true, false, true, true, true},
        {"crewing its vehicle", true, 2, false, true, true, false, true, false},
        {"crewing its stuck vehicle", true, 2, false, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        Team* unit = AddActiveTeam(0);
        Team* owner = AddActiveTeam(0);
        Vehicle ride;
        // This pointer alone makes the men crew or passengers: the unit itself commands the
        // vehicle in the first case, another team in the second.
        ride.commandingUnit = c.ownVehicle ? static_cast<Unit*>(unit) : owner;
        ride.immobilised = c.immobilised;
        std::vector<Soldier*> men;
        for (std::int32_t i = 0; i < c.men; ++i) {
            Soldier* man = AddMan(unit);
            man->casualty = c.allFallen;
            man->vehicle = c.aboard ? &ride : nullptr;
            men.push_back(man);
        }
        // The flag is written directly, without SetActive, and set back to true at the end of the
        // case.
        unit->active = c.active;
        EXPECT_EQ(unit->CanMove(true), c.canMove) << c.what;
        EXPECT_EQ(unit->CanMoveNow(), c.canMove) << c.what;
        EXPECT_EQ(unit->IsPassenger(), c.passenger) << c.what;
        // The vehicle is local to this pass of the loop while the men live on, so their pointers
        // to it are cleared before it goes.
        for (Soldier* man : men) man->vehicle = nullptr;
        unit->active = true;
    }
}

TEST_F(UnitQueriesTest, ItSeesFromTheTallestLivingMansEyeLevel) {
    // With no men there is no height to take, and the answer is 0.
    EXPECT_EQ(team->ExposureClass(), 0);
    Soldier* prone = AddMan(team);
    Soldier* standing = AddMan(team);
    prone->heightClass = 1;
    standing->heightClass = 3;
    EXPECT_EQ(team->ExposureClass(), 3);
    // Asked through the base class too, so the override must be the one that answers. Heights 1
    // and 3 give 3, and once the taller man has fallen only the 1 counts.
    EXPECT_EQ(static_cast<ForceElement*>(team)->ExposureClass(), 3);
    standing->casualty = true;
    EXPECT_EQ(team->ExposureClass(), 1);
}

// FindKnownMemberOf has two results: it returns a member that is in sight, or returns null and
// fills the memory with the latest remembered contact. The first half tests the return value, the
// second half the memory.
TEST_F(UnitQueriesTest, ItKnowsTheFirstMemberItHasInSightAndTheNewestEntryOtherwise) {
    AddMan(team);  // a team knows only while someone of it stands
    Team* other = AddActiveTeam(0);
    Soldier* first = AddMan(other);
    Soldier* second = AddMan(other);
    Soldier* fallen = AddMan(other);
    fallen->casualty = true;
    Gun* gun = CreateGun(kMachineGun, MountIdentity{}, 2, nullptr);
    ASSERT_NE(gun, nullptr);
    // The cases below dereference the mount, so the test ends here if the gun has none.
    ASSERT_NE(gun->GetMount(), nullptr);
    struct Case {
        const char* what;
        bool seeFirst, seeSecond, seeFallen, seeMount;
        bool setUp;
        std::int32_t mountState;
        bool casualties, weapons;
        const Combatant* expected;  // null: nobody known
    };
    // A mount counts only when weapons are asked for and it is deployed. One that is turning
    // counts only if casualties are asked for as well, whereas a packed one stays out even then.
    // Men in sight are found whatever the weapons flag says.
    const Case cases[] = {
        {"nobody in sight", false, false, false, false, true, 0, false, true, nullptr},
        {"the second man", false, true, false, false, true, 0, false, false, second},
        {"the first before the second", true, true, false, false, true, 0, false, false, first},
        {"a fallen man never", false, false, true, false, true, 0, false, true, nullptr},
        {"the gun's mount with weapons", false, false, false, true, true, 0, false, true, gun->GetMount()},
        {"not the mount without weapons", false, false, false, true, true, 0, false, false, nullptr},
        {"not a packed gun", false, false, false, true, false, 0, true, true, nullptr},
        {"not a gun that is turning", false, false, false, true, true, WeaponMount::kTurning, false, true, nullptr},
        {"a turning gun with casualties", false, false, false, true, true, WeaponMount::kTurning, true, true,
         gun->GetMount()},
    };
    // The mount belongs to the other team only through this man's weapon slot; that is the way
    // from the team to the mount.
    first->weapons[0] = gun;
    for (const Case& c : cases) {
        // Sightings would otherwise pile up from case to case, and an earlier one would answer for
        // a later row.
        team->sighted.clear();
        if (c.seeFirst) team->sighted.insert(first);
        if (c.seeSecond) team->sighted.insert(second);
        if (c.seeFallen) team->sighted.insert(fallen);
        if (c.seeMount) team->sighted.insert(gun->GetMount());
        gun->GetMount()->deployed = c.setUp;
        gun->GetMount()->state = c.mountState;
        EXPECT_EQ(team->FindKnownMemberOf(other, nullptr, c.casualties, c.weapons), c.expected) << c.what;
    }
    first->weapons[0] = nullptr;

    // Lost from sight: the newest entry met on the way.
    team->sighted.clear();
    // The newer entry sits on the second man, so stopping at the first man met would give 3000
    // instead of 7000. The position must come from the same entry, hence the differing x values.
    team->knownContacts.insert(first, ContactMemory{Vector3(1.0f, 0.0f, 0.0f), 3000});
    team->knownContacts.insert(second, ContactMemory{Vector3(2.0f, 0.0f, 0.0f), 7000});
    ContactMemory memory;
    // A value that no entry has, so the check on 7000 proves that the call wrote the time.
    memory.time = 99;
    EXPECT_EQ(team->FindKnownMemberOf(other, &memory), nullptr);
    EXPECT_EQ(memory.time, 7000u);
    EXPECT_FLOAT_EQ(memory.position.x, 2.0f);
    // Asking about no unit still writes to the memory: the 7000 left by the call before is reset
    // to 0.
    EXPECT_EQ(team->FindKnownMemberOf(nullptr, &memory), nullptr);
    EXPECT_EQ(memory.time, 0u);
}

TEST_F(UnitQueriesTest, ASquadAsksItsTeams) {
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* second = AddActiveTeam(0);
    team->JoinSquad(squad, true);
    second->JoinSquad(squad, true);
    AddMan(team);
    AddMan(second);
    Team* other = AddActiveTeam(0);
    Soldier* a = AddMan(other);
    Soldier* b = AddMan(other);
    team->knownContacts.insert(a, ContactMemory{Vector3(0.0f, 0.0f, 0.0f), 8000});
    second->knownContacts.insert(b, ContactMemory{Vector3(0.0f, 0.0f, 0.0f), 5000});
    ContactMemory memory;
    // Nobody is in sight, so the teams' entries are compared by time: 8000 from one team against
    // 5000 from the other.
    EXPECT_EQ(squad->FindKnownMemberOf(other, &memory), nullptr);
    EXPECT_EQ(memory.time, 8000u) << "the newest of the teams' entries";
    second->sighted.insert(b);
    // A sighting by one team outranks what is remembered. The answer is b, although the entry for
    // a is newer than the one for b.
    EXPECT_EQ(squad->FindKnownMemberOf(other, &memory), b);
}

TEST_F(UnitQueriesTest, ATeamOfASquadAnswersWithTheSquadsStateAndToggles) {
    // Team and squad get opposite values in all three fields, 1 against 4 and each toggle
    // reversed, so every answer shows whose field was read.
    team->morale = 1;
    team->deployToggle = false;
    team->crewsExposed = true;
    EXPECT_EQ(team->GetMoraleState(), 1);
    EXPECT_FALSE(team->IsDeploySet());
    EXPECT_TRUE(team->GetHatchesOpen());
    auto* squad = new Squad;
    squad->SetActive(true);
    team->JoinSquad(squad, true);
    squad->morale = 4;
    squad->deployToggle = true;
    squad->crewsExposed = false;
    EXPECT_EQ(team->GetMoraleState(), 4);
    EXPECT_TRUE(team->IsDeploySet());
    EXPECT_FALSE(team->GetHatchesOpen());
    EXPECT_EQ(team->morale, 1) << "its own state stays";
}

// Either sign is enough, so each is tested with the other absent: first an order without a route,
// then a route with order kind 0.
TEST_F(UnitQueriesTest, AMovementOrderOrARouteIsUnderWay) {
    AddMan(team);
    EXPECT_FALSE(team->IsMoving());
    team->currentOrder.kind = FindOrderKind(5, false);
    EXPECT_TRUE(team->IsMoving());
    team->currentOrder.kind = 0;
    team->waypoints = {ToLocation(3)};
    EXPECT_TRUE(team->IsMoving());
    // The route has to go before the loop, since a waypoint left over would make IsMoving true for
    // every kind.
    team->waypoints.clear();
    // An order that moves nobody.
    for (std::int32_t kind = 1; kind < kOrderKindCount; ++kind) {
        // Kinds with a movement mode are skipped, which leaves those whose order must not count as
        // being under way.
        if (GetOrderKindRow(kind).movementMode != 0) continue;
        team->currentOrder.kind = kind;
        EXPECT_FALSE(team->IsMoving()) << kind;
    }
}

// A map with a house of one storey and its roof level at x 39.5 .. 47.5,
// y 39.5 .. 47.5.
struct UnitOnMapTest : UnitQueriesTest {
    BattleMap* map = nullptr;
    Building* house = nullptr;
    // The battle only points at this member, so TearDown takes the pointer back before the fixture
    // is destroyed.
    PerspectiveCamera camera;

    void SetUp() override {
        UnitQueriesTest::SetUp();
        const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
        map = made.map;
        house = made.house;
        ASSERT_NE(house, nullptr);
        // Two levels but one storey: the second level is the roof. GroundFloor and RoofLevel rely
        // on this when they take the first location and the one after it.
        ASSERT_EQ(house->levelCount, 2);
        ASSERT_EQ(house->storeyCount, 1);
        camera.nearDistance = 1.0f;
        camera.farDistance = 1000.0f;
    }
    void TearDown() override {
        // Both pointers are cleared before the base fixture takes the battle down, so nothing
        // there can reach the camera or the map through them.
        battle->camera = nullptr;
        gBattleMap = nullptr;
        UnitQueriesTest::TearDown();
    }
    // One storey above the base plus a small margin, so that the height falls on the roof level
    // and not on the storey below.
    float RoofHeight() const { return house->Base() + house->storeyHeight + 0.1f; }
    std::int32_t GroundFloor() const { return house->firstLocation; }
    std::int32_t RoofLevel() const { return house->firstLocation + 1; }
    // The point (8, 8) lies well away from the house, whose nearest edges are at 39.5.
    std::int32_t OpenGround() const {
        return static_cast<std::int32_t>(map->LocationAt(Vector3(8.0f, 8.0f, 0.0f))->index);
    }
};

// With the check on, MoveTo refuses a point outside the map and a unit whose route ends at a
// vehicle. With it off, neither holds the unit back, as the last row shows by combining both.
TEST_F(UnitOnMapTest, PlacingChecksTheRouteAndTheMap) {
    Soldier* man = AddMan(team);
    const Vector3 start(5.0f, 5.0f, 0.0f);
    Vehicle ride;
    Waypoint toVehicle;
    toVehicle.kind = FindOrderKind(6, true);
    toVehicle.SetVehicleDestination(&ride, ride.Id());
    // The width itself is already outside: valid x values run from 0 up to but not including it.
    const float east = static_cast<float>(map->width);
    struct Case {
        const char* what;
        Vector3 to;
        bool check;
        bool routeToVehicle;
        bool moved;
    };
    const Case cases[] = {
        {"inside the map", {20.0f, 30.0f, 0.0f}, true, false, true},
        {"on the east edge", {east, 30.0f, 0.0f}, true, false, false},
        {"below the south edge", {20.0f, -0.5f, 0.0f}, true, false, false},
        {"a route ending at a vehicle", {20.0f, 30.0f, 0.0f}, true, true, false},
        {"unchecked off the map", {east + 5.0f, 30.0f, 0.0f}, false, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from the same place, because a successful move in one row would
        // otherwise be the starting point of the next.
        man->position = start;
        team->waypoints.clear();
        if (c.routeToVehicle) team->waypoints = {toVehicle};
        team->MoveTo(c.to, c.check);
        if (c.moved) {
            // He stands on a spot in the location there (a point off the
            // map is brought inside first).
            Vector3 inside = c.to;
            map->ClampToInterior(inside.x, inside.y);
            // Locations are compared, not coordinates, since the man is given a spot within the
            // location and need not stand on the exact point.
            EXPECT_EQ(map->LocationAt(man->position), map->LocationAt(inside)) << c.what;
        } else {
            // The refused targets all have an x other than the starting 5, so x alone shows that
            // he stayed.
            EXPECT_FLOAT_EQ(man->position.x, start.x) << c.what;
        }
    }
    // A unit that crews its vehicle places the vehicle.
    team->waypoints.clear();
    man->position = start;
    // Both links are needed: the man sits in the vehicle and his team commands it. The move then
    // goes to the vehicle, and the man's own position is left as it was.
    man->vehicle = &ride;
    ride.commandingUnit = team;
    team->MoveTo(Vector3(12.0f, 14.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(ride.position.x, 12.0f);
    EXPECT_FLOAT_EQ(ride.position.y, 14.0f);
    EXPECT_FLOAT_EQ(man->position.x, start.x);
    // The vehicle ends with this function, while the man and the team may outlive it, so the links
    // are cut in both directions.
    man->vehicle = nullptr;
    ride.commandingUnit = nullptr;
}

TEST_F(UnitOnMapTest, ALeaderOnTheRoofLevelTakesTheUnitDown) {
    Soldier* leader = AddMan(team);
    struct Case {
        const char* what;
        Vector3 at;
        bool withRoute;
        bool movesDown;
    };
    // Only a leader on the roof level without a route gets a way down. The second row has him in
    // the same place with a waypoint already set, and that route must be neither replaced nor
    // added to.
    const Case cases[] = {
        {"on the roof level", {43.5f, 43.5f, RoofHeight()}, false, true},
        {"on the roof level with a route", {43.5f, 43.5f, RoofHeight()}, true, false},
        {"on the ground floor", {43.5f, 43.5f, house->Base() + 0.5f}, false, false},
        {"in the open", {20.0f, 20.0f, 0.0f}, false, false},
    };
    for (const Case& c : cases) {
        leader->position = c.at;
        team->waypoints.clear();
        if (c.withRoute) team->waypoints = {ToLocation(OpenGround())};
        team->CheckLeaderLocation();
        if (!c.movesDown) {
            // The count must be what the case started with: 1 if it was given a route, otherwise
            // 0.
            EXPECT_EQ(team->WaypointCount(), c.withRoute ? 1 : 0) << c.what;
            continue;
        }
        ASSERT_EQ(team->WaypointCount(), 1) << c.what;
        const Waypoint& down = team->waypoints[0];
        // The way down leads to the ground floor of the same house, given as a location and not as
        // a vehicle.
        EXPECT_EQ(down.destination, GroundFloor()) << c.what;
        EXPECT_TRUE(down.destinationIsLocation);
        EXPECT_EQ(down.kind, 1);
        // The unit made this waypoint itself, so it must not pass for one the user set.
        EXPECT_FALSE(down.userSet);
        EXPECT_LT(down.facing, 0.0f);
        EXPECT_EQ(down.pause, 0);
    }
    // A fallen leader: the next man leads, and he stands outside.
    leader->position = Vector3(43.5f, 43.5f, RoofHeight());
    leader->casualty = true;
    AddMan(team)->position = Vector3(20.0f, 20.0f, 0.0f);
    team->waypoints.clear();
    team->CheckLeaderLocation();
    EXPECT_EQ(team->WaypointCount(), 0);
}

TEST_F(UnitOnMapTest, ARouteIntoAStoreyOpensTheBuildingWhenTheCameraIsNear) {
    struct Case {
        const char* what;
        std::int32_t location;
        bool toVehicle;
        float cameraX;
        bool shown;
    };
    // A building opens only if a waypoint leads to a location in a storey and the camera is near.
    // Each row after the first breaks one of these conditions; the roof level belongs to the house
    // but is no storey.
    const Case cases[] = {
        {"into the ground floor", GroundFloor(), false, 30.0f, true},
        {"onto the roof level", RoofLevel(), false, 30.0f, false},
        {"open ground", OpenGround(), false, 30.0f, false},
        {"a vehicle waypoint", GroundFloor(), true, 30.0f, false},
        {"the camera far away", GroundFloor(), false, 5000.0f, false},
    };
    for (const Case& c : cases) {
        // At x 30 the eye is 9.5 from the house's west side at 39.5. At 5000 it is far beyond the
        // camera's far distance of 1000.
        camera.SetEye(c.cameraX, 43.5f, 20.0f);
        battle->camera = &camera;
        // A storey opened by an earlier case would still count as shown, so the flags are cleared
        // first.
        house->ResetStoreyFlags();
        // The first waypoint leads to open ground in every case, so the house is found only if the
        // search goes past it.
        Waypoint w = ToLocation(OpenGround());
        Waypoint into = ToLocation(c.location);
        // For the vehicle row the number still matches the ground floor, but with this flag off it
        // must not be read as a location.
        into.destinationIsLocation = !c.toVehicle;
        team->waypoints = {w, into};
        team->OpenWaypointBuildings();
        EXPECT_EQ(house->interiorShown, c.shown) << c.what;
    }
}

TEST_F(UnitOnMapTest, AnElementStandsOnTheLocationItsClassAnswers) {
    // A unit: where most of its living men stand (the first reached of
    // equal counts), not where its first man is.
    Soldier* first = AddMan(team);
    // One man in the house against two in the open: the count decides for the open, although the
    // man in the house was added first and leads.
    first->position = Vector3(43.5f, 43.5f, house->Base() + 0.5f);
    AddMan(team)->position = Vector3(8.0f, 8.0f, 0.0f);
    AddMan(team)->position = Vector3(8.2f, 8.3f, 0.0f);
    // GetLocation is called through the base class here and for the charge below, so the two
    // answers come from each class's own way of finding its place.
    ForceElement& unit = *team;
    ASSERT_NE(unit.GetLocation(), nullptr);
    EXPECT_EQ(static_cast<std::int32_t>(unit.GetLocation()->index), OpenGround());
    // An IED: the location at its position, a storey by its height.
    auto* ied = new Ied(false);  // the battle's lists own it
    ForceElement& charge = *ied;
    // The same x and y as the man on the ground floor above; only the height makes this the roof
    // level.
    ied->position = Vector3(43.5f, 43.5f, RoofHeight());
    ASSERT_NE(charge.GetLocation(), nullptr);
    EXPECT_EQ(static_cast<std::int32_t>(charge.GetLocation()->index), RoofLevel());
    ied->position = Vector3(8.0f, 8.0f, 0.0f);
    EXPECT_EQ(static_cast<std::int32_t>(charge.GetLocation()->index), OpenGround());
    // Without a map nothing is found.
    gBattleMap = nullptr;
    EXPECT_EQ(charge.GetLocation(), nullptr);
}

}  // namespace

namespace {

// A team that breaches as a team of engineers does, or not at all.
struct BreachingTeam : Team {
    // Replaces the team type's answer with a plain switch, so a test can turn breaching off
    // without another team type.
    bool CanBreach() override { return breaches; }
    bool breaches = true;
};

// Breaching into the house: a team that can breach, its man on the ground
// by the house or far from it, its route ending by the house or not.
struct UnitBreachTest : UnitOnMapTest {
    // The same object as the inherited team pointer, kept under its own type so that tests can
    // reach the breaches switch.
    BreachingTeam* breacher = nullptr;
    Soldier* man = nullptr;

    void SetUp() override {
        UnitOnMapTest::SetUp();
        breacher = new BreachingTeam;
        // The side is filled in before the team is put in play, so it is already there when
        // SetActive runs.
        breacher->identity.side = 0;
        breacher->SetActive(true);
        // From here the inherited helpers and tests work on the breaching team. The plain team
        // from the base fixture stays in the battle without men.
        team = breacher;
        man = AddMan(team);
        // The house's door opens onto the tile location west of it.
        const std::int32_t costs[3] = {10, 10, 10};
        MapLocation::SetLink(map->locationGrid, static_cast<std::uint32_t>(ByTheHouse()),
                             static_cast<std::uint32_t>(GroundFloor()), costs);
    }
    void Stand(float x, float y) {
        man->position = Vector3(x, y, 0.0f);
        // The position was written directly, so the bounds are brought up to date by hand to match
        // it.
        man->UpdateBounds();
    }
    // The tile location by the house, and one far from it.
    std::int32_t ByTheHouse() const {
        // The point is 3.5 west of the house's edge at x 39.5, on the tile that SetUp links to the
        // ground floor.
        return static_cast<std::int32_t>(map->LocationAt(Vector3(36.0f, 43.0f, 0.0f))->index);
    }
};

TEST_F(UnitBreachTest, ABuildingLocationNextToTheReferenceIsOneToBreachInto) {
    Stand(36.0f, 43.0f);
    // Both start with values the call must change: success has to turn the flag true and replace
    // -1 with a real index.
    bool can = false;
    std::int32_t found = -1;
    ASSERT_TRUE(team->CanBreachInto(nullptr, &can, &found)) << "the house stands next to him";
    EXPECT_TRUE(can);
    // The index is looked up first, so a wrong one ends the test here instead of being
    // dereferenced in the next check.
    ASSERT_NE(map->locationGrid.AtIndex(found), nullptr);
    EXPECT_EQ(map->locationGrid.AtIndex(found)->building, house);
    // A given location is tested by itself instead of being searched for, and both result pointers
    // may be left out.
    EXPECT_TRUE(team->CanBreachInto(map->locationGrid.AtIndex(GroundFloor()), nullptr));
    EXPECT_FALSE(team->CanBreachInto(map->locationGrid.AtIndex(ByTheHouse()), nullptr)) << "open ground";

    // Far from it, nothing; unless his route ends by the house.
    Stand(8.0f, 8.0f);
    EXPECT_FALSE(team->CanBreachInto(nullptr, nullptr));
    EXPECT_FALSE(team->CanBreachInto(map->locationGrid.AtIndex(GroundFloor()), nullptr));
    // The man still stands at (8, 8). With a route the search starts from where it ends, so the
    // same call that just failed now succeeds.
    team->waypoints.push_back(ToLocation(ByTheHouse()));
    EXPECT_TRUE(team->CanBreachInto(nullptr, nullptr)) << "the last waypoint's location is the reference";
    // Without this the route's end would stay the reference, and the rubble check below would no
    // longer depend on where the man stands.
    team->waypoints.clear();

    // A house in rubble takes nobody in.
    house->damageState = Building::kRubbleState;
    // Back to the spot where breaching worked at the start, so the damage state is the only
    // difference.
    Stand(36.0f, 43.0f);
    EXPECT_FALSE(team->CanBreachInto(nullptr, nullptr));
    house->damageState = 0;
}

TEST_F(UnitBreachTest, ATeamWhoseTypeCannotBreachCannotBreachAnywhere) {
    Stand(36.0f, 43.0f);
    breacher->breaches = false;
    // Starts as true, so the check below proves that a refusal writes false and does not leave the
    // flag alone. The man stands where the same call succeeds for a team that can breach.
    bool can = true;
    EXPECT_FALSE(team->CanBreachInto(nullptr, &can));
    EXPECT_FALSE(can);
}

}  // namespace
