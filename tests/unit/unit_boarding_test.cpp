// A unit's order into or out of a vehicle (the team's, the squad's and the
// common boarding move) and the evasive move that picks where it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/Combatant.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "soldier/Soldier.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "support/BattleTest.h"
#include "turns/MissionParameters.h"
#include "support/RecordingSender.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// There is no map here. Tests that use this fixture directly see the order without the move for
// cover, and the derived fixtures add a map for that.
struct UnitBoardingTest : BattleTest {
    Vehicle* vehicle = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        vehicle = new Vehicle;
        battle->AddVehicle(vehicle);
    }
    // A team in play of two soldiers.
    Team* MakeTeam() {
        // Every call makes a new team, so a test can hold several units or take a fresh one for
        // each row.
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
    // Marks the waypoint as the player's, unlike those Evade writes, which the tests expect to
    // have userSet false.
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
    // An unload order sets loadState to 2, and a boarding order leaves it at 0. Only the halted
    // status turns into dismounting here; status 7 stays. In the last row all men are casualties,
    // so neither the status nor the vehicle changes, even though unloading was asked for.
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
        // The squad exists in every row, joined or not. When the team is on its own, the squad has
        // to keep this 1.
        squad->state = 1;
        if (c.inSquad) team->JoinSquad(squad, false);
        team->state = c.teamStatus;
        for (Soldier* soldier : team->members) soldier->casualty = c.casualties;
        // The vehicle is shared by all rows, so the state left by an earlier unload has to be
        // wiped.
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
    // Both teams get the same route, facing order and call; commanding the vehicle is the only
    // difference between them.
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
    // The sender is a local that the battle only points to, so it has to be detached before the
    // test ends.
    RecordingSender sender;
    battle->SetMessageSender(&sender);
    host.forwardsOrders = true;
    Team* team = MakeTeam();
    auto* squad = new Squad;
    squad->SetActive(true);
    team->JoinSquad(squad, false);
    // The order is given to the team, but the team belongs to a squad, so the message has to carry
    // the squad's id.
    team->BoardVehicle(vehicle, true);
    team->BoardVehicle(vehicle, true);  // dismounting already: nothing sent
    // Ids travel as two bytes, low byte first: 0x0123 would go out as 0x23, 0x01.
    auto lo = [](std::int32_t id) { return static_cast<std::uint8_t>(id & 0xff); };
    auto hi = [](std::int32_t id) { return static_cast<std::uint8_t>(id >> 8); };
    // An ASSERT, because the next lines read the first message and must not run on an empty list.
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
        // Drops the links that came with the tile locations, so the two set below are the only
        // ways to go.
        for (MapLocation& location : map->locationGrid.locations) location.linkCount = 0;
        // Start, east and west lie 8 m apart on one line.
        start = map->locationGrid.At(12, 12);
        east = map->locationGrid.At(20, 12);
        west = map->locationGrid.At(4, 12);
        const std::int32_t costs[3] = {10, 10, 10};
        MapLocation::SetLink(map->locationGrid, start->index, east->index, costs);
        MapLocation::SetLink(map->locationGrid, start->index, west->index, costs);
        // The open and the most concealing ground types.
        std::uint8_t open = 0, cover = 0;
        // Both start outside the span from 0 to 1, so the first row probed replaces them both.
        float least = 2.0f, most = -1.0f;
        // Only the type of this loose location changes in the loop, so any difference in
        // concealment comes from the ground type.
        MapLocation probe;
        for (std::int32_t row = 0; row < kTerrainTypeCount; ++row) {
            if (row == kStoreyTerrainType) continue;
            probe.type = static_cast<std::uint8_t>(row);
            const float c = probe.Concealment();
            if (c < least) least = c, open = static_cast<std::uint8_t>(row);
            if (c > most) most = c, cover = static_cast<std::uint8_t>(row);
        }
        // East and west are linked at the same cost, so cover has to be what tells them apart.
        // Without a wide gap in concealment the smaller parts of the score could decide instead.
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
    // The third row expects the waypoint to carry a facing order, the others none. In the last row
    // the burning vehicle rules out the east, and the west is no better than staying, so Evade
    // returns false and writes no waypoint.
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
        // Fires last from row to row, so they are put out before each one.
        vehicle->PutOutFires();
        if (c.burningEast) vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
        // The vehicle stands on the eastern location in all rows. It keeps the unit away only when
        // it burns.
        east->GroundPoint(vehicle->position, nullptr);
        const Vector3 point = StartPoint();
        EXPECT_EQ(team->Evade(&point, c.vehicleMoving, false, 0, c.mustMove, false), c.moved);
        ASSERT_EQ(team->WaypointCount(), c.moved ? 1 : 0);
        // Without a move there is no waypoint, and the checks below would read past the end of the
        // list.
        if (!c.moved) continue;
        const Waypoint& w = team->waypoints[0];
        EXPECT_EQ(w.destination, static_cast<std::int32_t>(east->index));
        EXPECT_EQ(w.kind, c.kind);
        EXPECT_FALSE(w.userSet);
        // While the vehicle moves, the waypoint keeps the heading the team had, 1.25, so the men
        // go on facing as before.
        EXPECT_EQ(w.fireOrder.type, c.vehicleMoving ? FireOrder::kFace : 0);
        if (c.vehicleMoving) EXPECT_EQ(w.fireOrder.heading, 1.25f);
    }
}

TEST_F(EvadeTest, AUnitThatLosesMovementStopsFiringRunsForCoverAndLeavesItsHauledWeapon) {
    // OnLostMovement is given no point, so the men have to stand at the start for the cover to the
    // east to be the nearest.
    for (Soldier* soldier : team->members) soldier->position = StartPoint();
    // The battle's item list owns the weapon.
    auto* heavy = new Weapon(true);
    heavy->crewServed = true;
    // Puts the weapon in the state of being hauled, the one in which its crew must let go of it to
    // run.
    heavy->GetMount()->state = WeaponMount::kMovingWithCrew;
    Soldier* gunner = team->members[0];
    gunner->weapons[0] = heavy;
    team->fireOrder.type = FireOrder::kTargetLocation;
    team->OnLostMovement();
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
    ASSERT_EQ(team->WaypointCount(), 1);
    EXPECT_EQ(team->waypoints[0].destination, static_cast<std::int32_t>(east->index));
    EXPECT_EQ(team->waypoints[0].kind, 1) << "fast";
    // Both sides of the link are checked: the man's slot is empty, and the mount itself is marked
    // as abandoned.
    EXPECT_EQ(gunner->weapons[0], nullptr);
    EXPECT_EQ(heavy->GetMount()->state, WeaponMount::kAbandoned);
}

TEST_F(EvadeTest, AUnitWithARouteStopsFirstOrKeepsItWhenAsked) {
    team->waypoints = {ToLocation(static_cast<std::int32_t>(west->index))};
    const Vector3 point = StartPoint();
    // The third argument asks for a move only if the unit has no route. It has one, so the call
    // returns false and the single waypoint stays.
    EXPECT_FALSE(team->Evade(&point, false, true, 0, false, false));
    EXPECT_EQ(team->WaypointCount(), 1) << "only without waypoints";
    // Without that restriction the old route is dropped, not added to: the count is still 1, but
    // the destination is now the cover to the east.
    EXPECT_TRUE(team->Evade(&point, false, false, 0, false, false));
    ASSERT_EQ(team->WaypointCount(), 1);
    EXPECT_EQ(team->waypoints[0].destination, static_cast<std::int32_t>(east->index));
}

TEST_F(EvadeTest, LeavingAVehicleTheTeamTakesCoverBesideIt) {
    // The men are not placed in this test. The vehicle stands at the start, so the cover has to be
    // found from its position.
    start->GroundPoint(vehicle->position, nullptr);
    vehicle->commandingUnit = team;
    team->BoardVehicle(vehicle, true);
    ASSERT_EQ(team->WaypointCount(), 1);
    EXPECT_EQ(team->waypoints[0].destination, static_cast<std::int32_t>(east->index));
    EXPECT_EQ(vehicle->loadState, 2);
}

}  // namespace

namespace {

// Six locations in a row, 16 m apart, linked in a chain from the start at
// the west end: S - A - B - C - D - E - F.
struct EvadeSearchTest : UnitBoardingTest {
    std::unique_ptr<BattleMap> map;
    // Location indices in walking order: 0 is S, 1 to 6 are A to F.
    std::vector<std::int32_t> chain;

    void SetUp() override {
        UnitBoardingTest::SetUp();
        map = std::make_unique<BattleMap>(8, 1, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
        for (MapLocation& location : map->locationGrid.locations) location.linkCount = 0;
        const std::int32_t costs[3] = {10, 10, 10};
        for (int i = 0; i < 7; ++i) {
            // The points lie at x = 4, 20, 36 and so on up to 100, one in each of the first seven
            // tiles.
            chain.push_back(static_cast<std::int32_t>(map->locationGrid.At(4 + 16 * i, 4)->index));
            // Each location is linked only to its neighbours, so the number of links from S equals
            // the place in the chain.
            if (i > 0) MapLocation::SetLink(map->locationGrid, chain[i - 1], chain[i], costs);
        }
    }
    void TearDown() override {
        gBattleMap = nullptr;
        UnitBoardingTest::TearDown();
        map.reset();
    }
    Vector3 Ground(std::int32_t i) const {
        Vector3 p;
        map->locationGrid.AtIndex(chain[i])->GroundPoint(p, nullptr);
        return p;
    }
};

TEST_F(EvadeSearchTest, ThreatsBarTheirLocationAndTheSearchStopsFourLinksOut) {
    // One heavy threat on B; the unit's side faces east (octant 0).
    Unit::EvadeThreat threat;
    threat.location = chain[2];
    threat.position = Ground(2);
    // 32 m, measured from the unit's start to the threat.
    threat.distance = (Ground(2) - Ground(0)).Length();
    threat.weight = 1.0f;
    std::map<std::int32_t, Unit::EvadeCandidate> out;
    FireOrder none;
    struct Case {
        const char* what;
        bool careful;
        std::size_t reached;
        float startScore;
    };
    // Both rows reach S, A and B. B is entered and given the threat's score but not walked
    // through, so C and everything after it stay out. A startScore of 0 means the start's score is
    // not compared; for the careful unit it must be the barred score.
    const Case cases[] = {
        {"a careful unit never stays", true, 3, Unit::kBarredScore},
        {"beyond the threat nothing is reached", false, 3, 0.0f},  // start scored as open ground
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit::ScoreEvadeLocations(chain[0], c.careful, 0.5f, 0, chain[0], none, {threat}, out);
        EXPECT_EQ(out.size(), c.reached) << "S, A and B";
        EXPECT_EQ(out.at(chain[2]).score, Unit::kThreatScore);
        if (c.startScore != 0.0f) EXPECT_EQ(out.at(chain[0]).score, c.startScore);
    }
    // Without the threat the walk takes every location up to four links out
    // and the one just past them, which it scores but does not expand.
    Unit::ScoreEvadeLocations(chain[0], false, 0.5f, 0, chain[0], none, {}, out);
    EXPECT_EQ(out.size(), 6u) << "S to E; F lies past the depth limit";
    EXPECT_EQ(out.count(chain[6]), 0u);
    EXPECT_EQ(out.at(chain[5]).depth, 5);
    // The cost is read back from the link, so the test does not depend on how SetLink stores the
    // 10. C is three links out and must cost three times as much.
    const std::int32_t link = map->locationGrid.AtIndex(chain[0])->LinkTo(chain[1])->cost[0];
    EXPECT_EQ(out.at(chain[3]).cost, 3 * link);
}

TEST_F(EvadeSearchTest, AThreatInSightOrCloseLowersALocationsScoreAndBearingCounts) {
    // The start is the reference (0.133 nudge); A takes one draw.
    FireOrder none;
    std::map<std::int32_t, Unit::EvadeCandidate> calm, threatened;
    // The scores contain random draws. Resetting before each call gives both runs the same ones,
    // which leaves the threat as the only difference.
    ResetRandom();
    Unit::ScoreEvadeLocations(chain[0], false, 0.5f, 0, chain[0], none, {}, calm);
    Unit::EvadeThreat threat;
    // F lies six links out, past the depth limit. The threat therefore bars no location in the
    // search and acts only through sight and distance.
    threat.location = chain[6];
    threat.position = Ground(6);
    threat.distance = (Ground(6) - Ground(0)).Length();
    threat.weight = 1.0f;
    ResetRandom();
    Unit::ScoreEvadeLocations(chain[0], false, 0.5f, 0, chain[0], none, {threat}, threatened);
    // Every location lies nearer to the threat than the start does.
    for (int i = 1; i <= 5; ++i) EXPECT_LT(threatened.at(chain[i]).score, calm.at(chain[i]).score) << i;
    const float s = calm.at(chain[0]).score;
    // For the start the weight of 1.5 cancels out, so its final score is its plain score.
    EXPECT_FLOAT_EQ(calm.at(chain[0]).finalScore, s * 1.5f / 1.5f) << "the start: no depth, no bearing";
    // A lies due east: no bearing penalty for a side facing east, the full
    // pi for one facing west.
    const Unit::EvadeCandidate& a = calm.at(chain[1]);
    // One link out, the location's own score counts 1.5 times and the path's sum once, over 2.5
    // together, and 0.2 comes off. A score of 0.5 with a path sum of 0.4 would give 1.15 / 2.5 -
    // 0.2 = 0.26. The result is kept as a number because the next search refills calm, to which a
    // refers.
    const float unturned = (a.score * 1.5f + a.pathSum) / 2.5f - 0.2f;
    EXPECT_FLOAT_EQ(a.finalScore, unturned);
    // The mission parameters are global, so the side's direction is saved here and put back at the
    // end.
    const std::int32_t before = gMissionParameters.sideDirection[0];
    // Octant 4 is opposite octant 0, which puts A directly behind the side. The penalty is 0.1 for
    // each radian, about 0.314 for the full half turn.
    gMissionParameters.sideDirection[0] = 4;
    ResetRandom();
    Unit::ScoreEvadeLocations(chain[0], false, 0.5f, 0, chain[0], none, {}, calm);
    EXPECT_NEAR(calm.at(chain[1]).finalScore, unturned - 0.1f * kPi, 1e-5f);
    gMissionParameters.sideDirection[0] = before;
}

TEST_F(UnitBoardingTest, TheTenHeaviestHostileContactsAreTheThreats) {
    KnownContactsMap contacts;
    std::vector<std::unique_ptr<Soldier>> soldiers;
    environment.SetGameTime(500000);
    ResetRandom();
    // Ten fresh enemies, an old one and a friend.
    for (int i = 0; i < 12; ++i) {
        auto soldier = std::make_unique<Soldier>();
        // The last of the twelve is on the collecting side, the others are hostile.
        soldier->side = i == 11 ? 0 : 1;
        ContactMemory memory;
        memory.position = Vector3(10.0f + static_cast<float>(i), 10.0f, 0.0f);
        // Contacts 0 to 9 are at most 9000 old at game time 500000, and number 10 is 400000 old.
        // It is the one that has to drop out, since eleven enemies compete for ten places.
        memory.time = i == 10 ? 100000u : 500000u - 1000u * static_cast<std::uint32_t>(i);
        // The contacts are keyed by plain pointer, so the vector keeps every soldier alive while
        // the threats are collected.
        contacts.assign(soldier.get(), memory);
        soldiers.push_back(std::move(soldier));
    }
    std::vector<Unit::EvadeThreat> threats;
    Unit::CollectThreats(0, Vector3(0.0f, 10.0f, 0.0f), contacts, threats);
    ASSERT_EQ(threats.size(), 10u);
    for (std::size_t i = 1; i < threats.size(); ++i) EXPECT_GE(threats[i - 1].weight, threats[i].weight);
    for (const Unit::EvadeThreat& t : threats) {
        // x is 10 + i, so 20 belongs to the old contact and 21 to the friend.
        EXPECT_NE(t.position.x, 20.0f) << "the old contact weighs least";
        EXPECT_NE(t.position.x, 21.0f) << "a friend is no threat";
    }
    // The kept ones are the ten fresh enemies, whatever the weights' random factors drew.
    std::vector<float> distances;
    for (const Unit::EvadeThreat& t : threats) distances.push_back(t.distance);
    // The threats come ordered by weight, which includes chance, so the distances are sorted
    // before comparing. Seen from (0, 10) the fresh enemies lie 10, 11 and so on up to 19 m away,
    // one at each distance.
    std::sort(distances.begin(), distances.end());
    for (std::size_t i = 0; i < distances.size(); ++i) {
        EXPECT_NEAR(distances[i], 10.0f + static_cast<float>(i), 1e-4f) << i;
    }
}

}  // namespace
