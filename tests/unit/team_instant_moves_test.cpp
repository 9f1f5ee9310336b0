// A team put down at once, the squad's teams spreading beside each other,
// the bearing score of a neighbour, a measured route and following a man.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/CoarseGrid.h"
#include "map/GridCostTables.h"
#include "map/MapLocation.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BuildingGround.h"
#include "support/HouseOnSmallMap.h"
#include "support/TestWeapon.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// The map and the house are plain pointers that this fixture does not free. The active team it
// makes belongs to no squad, which the test of squad destinations relies on.
struct TeamInstantMovesTest : BattleTest {
    BattleMap* map = nullptr;
    Building* house = nullptr;
    Team* team = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        // A house at x 79.5 .. 87.5, y 79.5 .. 87.5.
        const HouseOnSmallMap made = MakeHouseOnFlatMap(*battle, 8, 20, 20);
        ASSERT_NE(made.house, nullptr);
        map = made.map;
        house = made.house;
        team = AddActiveTeam(0);
    }
    void TearDown() override {
        // The global is cleared before the base teardown, so it does not go on pointing at this
        // test's map.
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // The point must lie on the map, because the location found is used without a null check.
    // Height 0 asks for the ground.
    std::int32_t TileAt(float x, float y) const {
        return static_cast<std::int32_t>(map->LocationAt(Vector3(x, y, 0.0f))->index);
    }
    // All the men start on the very same point, so different cells after a move must come from the
    // move itself.
    std::vector<Soldier*> Men(Team* into, std::int32_t count, const Vector3& at) {
        std::vector<Soldier*> men;
        for (std::int32_t i = 0; i < count; ++i) men.push_back(AddActiveSoldier(0, at, into));
        return men;
    }
};

TEST_F(TeamInstantMovesTest, AMoveSpreadsTheMenOverTheLocationTurnedToAFacing) {
    const std::vector<Soldier*> men = Men(team, 4, {5.0f, 5.0f, 0.0f});
    for (Soldier* man : men) man->SetHeading(2.0f);
    struct Case {
        const char* what;
        float facing;
        float heading;
        float endFacing;
    };
    // A facing of -1 means none given: the end facing stays -1 and the men keep the heading of 2.0
    // they had before. With 0.7 both the end facing and the headings become 0.7.
    const Case cases[] = {
        {"a facing turns every man and stays the end facing", 0.7f, 0.7f, 0.7f},
        {"facing -1 sets no end facing and keeps the men's headings", -1.0f, 2.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves 0.7 in the end facing and in the headings, so both are put back
        // before each move; otherwise the second case would see the old values.
        team->endFacing = -1.0f;
        for (Soldier* man : men) man->SetHeading(2.0f);
        const Vector3 point(100.0f, 36.0f, 0.0f);
        team->ExecuteMove(point, c.facing, true);
        EXPECT_TRUE(team->route.empty()) << "the route as it was";
        EXPECT_FLOAT_EQ(team->endFacing, c.endFacing);
        std::set<std::uint32_t> cells;
        for (const Soldier* man : men) {
            EXPECT_EQ(map->LocationAt(man->position), map->LocationAt(point));
            // Inserting a packed position already in the set returns false, which is how two men
            // on one cell are found.
            EXPECT_TRUE(cells.insert(man->PackedPosition()).second) << "two men on one cell";
            EXPECT_NEAR(man->Heading(false), c.heading, 1e-4f);
            // The height must be taken anew at each man's own spot, not copied from the target
            // point.
            EXPECT_FLOAT_EQ(man->position.z, map->HeightAt(man->position.x, man->position.y));
        }
    }
}

TEST_F(TeamInstantMovesTest, AMoveCrewsThePackedWeaponsHolderAndStandsTheOldCrewDown) {
    const std::vector<Soldier*> men = Men(team, 3, {5.0f, 5.0f, 0.0f});
    auto* weapon = new TestWeapon(true);
    weapon->crewServed = true;
    weapon->kg = 30.0f;
    men[1]->weapons[0] = weapon;
    // A leftover post on a man who does not hold the weapon. The move has to clear it to 99, since
    // a packed weapon has only its holder at a post.
    men[2]->crewPosition = 1;
    team->ExecuteMove(Vector3(100.0f, 36.0f, 0.0f), 0.5f, true);
    EXPECT_EQ(men[1]->crewPosition, 0) << "the holder at his post";
    EXPECT_EQ(men[2]->crewPosition, 99) << "no post while the weapon is packed";
}

TEST_F(TeamInstantMovesTest, APointInsideAHouseTakesTheStoreyAndAPointOffTheMapIsBroughtIn) {
    const std::vector<Soldier*> men = Men(team, 3, {5.0f, 5.0f, 0.0f});
    // The point is in the middle of the house, 83.5 between 79.5 and 87.5, and just above its
    // base, so the height picks the first storey instead of the ground tile.
    team->ExecuteMove(Vector3(83.5f, 83.5f, house->Base() + 0.1f), -1.0f, false);
    for (const Soldier* man : men) {
        ASSERT_NE(map->LocationAt(man->position), nullptr);
        EXPECT_EQ(map->LocationAt(man->position)->index, static_cast<std::uint32_t>(house->firstLocation));
    }
    // Only x is off the map, 50 m past the west edge. The men must end in the first 16 m from that
    // edge, neither left outside nor sent elsewhere.
    team->ExecuteMove(Vector3(-50.0f, 60.0f, 0.0f), -1.0f, false);
    for (const Soldier* man : men) {
        EXPECT_GE(man->position.x, 0.0f);
        EXPECT_LT(man->position.x, 16.0f);
    }
}

TEST_F(TeamInstantMovesTest, FacingNowReformsTheMenOnNewSpots) {
    const std::vector<Soldier*> men = Men(team, 3, {36.0f, 36.0f, 0.0f});
    // Turning on the spot keeps the team in its tile, but the men, who all stood on one point,
    // must get a cell each and the new heading.
    team->FaceNow(1.0f);
    std::set<std::uint32_t> cells;
    for (const Soldier* man : men) {
        EXPECT_EQ(map->LocationAt(man->position)->index, static_cast<std::uint32_t>(TileAt(36.0f, 36.0f)));
        EXPECT_TRUE(cells.insert(man->PackedPosition()).second);
        EXPECT_NEAR(man->Heading(false), 1.0f, 1e-4f);
    }
    team->ForgetPositions();
    // The comparison is exact because the positions are set to the origin, not computed.
    for (const Soldier* man : men) EXPECT_EQ(man->position, Vector3(0.0f, 0.0f, 0.0f));
}

TEST(SquadBearingScore, PeaksAcrossTheFacingAndFallsBehind) {
    struct Case {
        double degrees;
        std::int32_t score;
    };
    // The score climbs from 0 at 0 degrees to 98 at 120, the highest here, and drops to 46 at 180,
    // which is still above the 41 at 60. The results are whole numbers compared exactly, so a
    // change in rounding shows up as well.
    const Case cases[] = {{30.0, 3}, {60.0, 41}, {90.0, 89}, {120.0, 98}, {150.0, 76}, {180.0, 46}, {0.0, 0}};
    for (const Case& c : cases) EXPECT_EQ(Team::SquadBearingScore(c.degrees), c.score) << c.degrees;
}

TEST_F(TeamInstantMovesTest, OnlyALaterTeamOfASquadInTheOpenMayShiftItsDestination) {
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* first = AddActiveTeam(0);
    Team* second = AddActiveTeam(0);
    // The order of joining matters: the squad's first team keeps its destination, and only the one
    // that joined later may shift.
    first->JoinSquad(squad, true);
    second->JoinSquad(squad, true);
    Men(first, 2, {36.0f, 36.0f, 0.0f});
    Men(second, 2, {36.0f, 36.0f, 0.0f});
    Team* alone = team;
    Men(alone, 2, {36.0f, 36.0f, 0.0f});
    // Links the two ground tiles used as destinations to their neighbours, which are the places a
    // team can shift to and which the last check reads.
    map->LinkTileNeighbours(static_cast<std::uint32_t>(TileAt(36.0f, 36.0f)));
    map->LinkTileNeighbours(static_cast<std::uint32_t>(TileAt(76.0f, 84.0f)));
    struct Case {
        const char* what;
        Team* mover;
        std::int32_t destination;
        bool mayChange;
    };
    // Three cases share one destination and differ only in the team, so the team's place in the
    // squad decides there. The other two keep the second team and change only the destination.
    const Case cases[] = {
        {"a team outside a squad", alone, TileAt(36.0f, 36.0f), false},
        {"the squad's first team", first, TileAt(36.0f, 36.0f), false},
        {"a storey", second, house->firstLocation, false},
        {"beside a house", second, TileAt(76.0f, 84.0f), false},
        {"the second team in the open", second, TileAt(36.0f, 36.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the call writes its choice into the variable and the case's own value is
        // needed for the comparison.
        std::int32_t destination = c.destination;
        const bool changed = c.mover->ChooseSquadLocation(destination, 0.0f, false, false);
        if (!c.mayChange) {
            EXPECT_FALSE(changed);
            EXPECT_EQ(destination, c.destination);
        } else {
            // The men of its mates stand in the destination: a free
            // neighbour across the facing scores higher.
            EXPECT_TRUE(changed);
            EXPECT_NE(destination, c.destination);
            std::vector<std::int32_t> neighbours;
            map->locationGrid.AtIndex(c.destination)->Neighbours(neighbours);
            // Membership among the neighbours is checked instead of one fixed tile, so the test
            // does not depend on which neighbour scores best.
            EXPECT_NE(std::find(neighbours.begin(), neighbours.end(), destination), neighbours.end());
        }
    }
}

TEST_F(TeamInstantMovesTest, MeasuringARouteSumsTheWayThroughItsLocations) {
    Men(team, 1, {4.0f, 4.0f, 0.0f});
    Vector3 a(0.0f, 0.0f, 0.0f);
    Vector3 b(0.0f, 0.0f, 0.0f);
    Vector3 c(0.0f, 0.0f, 0.0f);
    // The way starts at the ground point of the location the man stands in, not at the man
    // himself.
    map->LocationAt(Vector3(4.0f, 4.0f, 0.0f))->GroundPoint(a, nullptr);
    map->locationGrid.AtIndex(TileAt(12.0f, 4.0f))->GroundPoint(b, nullptr);
    map->locationGrid.AtIndex(TileAt(12.0f, 20.0f))->GroundPoint(c, nullptr);
    team->route = {TileAt(12.0f, 4.0f), TileAt(12.0f, 20.0f)};
    // Set to moving so that the ready state at the end proves MeasureRoute changed it.
    team->state = Team::kMoving;
    team->MeasureRoute();
    // The sum of the straight legs from the start through both route locations, leaving height
    // out. If the ground points lay exactly at the points looked up, it would be 8 + 16 = 24.
    const float expected = std::hypot(b.x - a.x, b.y - a.y) + std::hypot(c.x - b.x, c.y - b.y);
    EXPECT_FLOAT_EQ(team->routeLength, expected);
    EXPECT_TRUE(team->route.empty());
    EXPECT_EQ(team->state, Team::kReadyStatus);
}

TEST_F(TeamInstantMovesTest, FollowingAManAppendsAFaceOrderOnlyWhileTheTeamRestsWithoutATarget) {
    Men(team, 2, {4.0f, 4.0f, 0.0f});
    struct Case {
        const char* what;
        std::int32_t status;
        std::int32_t ownOrder;
        std::size_t waypoints;
        std::int32_t carried;
    };
    // A team at rest gets one waypoint, which carries a face order when the team has no order or
    // is already facing. One covering an arc gets the waypoint without an order, and a moving team
    // gets none.
    const Case cases[] = {
        {"at rest with no order", Team::kReadyStatus, FireOrder::kNone, 1, FireOrder::kFace},
        {"at rest facing", Team::kReadyStatus, FireOrder::kFace, 1, FireOrder::kFace},
        {"at rest covering an arc", Team::kReadyStatus, FireOrder::kCoverArc, 1, 0},
        {"on the move", Team::kMoving, FireOrder::kNone, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call appends, so a waypoint left from the case before would spoil the count.
        team->waypoints.clear();
        team->state = c.status;
        team->fireOrder.type = c.ownOrder;
        team->FollowToLocation(2.5f, 33);
        // Stops the test on a wrong count, since back() on an empty list is undefined.
        ASSERT_EQ(team->waypoints.size(), c.waypoints);
        if (c.waypoints == 0) continue;
        const Waypoint& w = team->waypoints.back();
        EXPECT_EQ(w.kind, 3);
        EXPECT_TRUE(w.destinationIsLocation);
        EXPECT_EQ(w.destination, 33);
        EXPECT_EQ(w.pause, 0);
        // The direction of 2.5 travels in the fire order; the waypoint's own facing stays at -1,
        // none.
        EXPECT_FLOAT_EQ(w.facing, -1.0f);
        EXPECT_FALSE(w.userSet);
        EXPECT_EQ(w.fireOrder.type, c.carried);
        if (c.carried == FireOrder::kFace) EXPECT_FLOAT_EQ(w.fireOrder.heading, 2.5f);
    }
}

}  // namespace
