// Where a team's men stand at the end of its route: kept cells, new spots,
// the facing toward the threat, a late member's spot and the keys a squad
// keeps its teams apart by.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/CoarseGrid.h"
#include "map/DirectionOctants.h"
#include "map/GridCostTables.h"
#include "map/MapLocation.h"
#include "map/MapPosition.h"
#include "map/StandingPosition.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BuildingGround.h"
#include "support/HouseOnSmallMap.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"

namespace {

// A flat 64 m map of standable ground with one house of a storey (and its
// roof level) at x 39.5 .. 47.5, y 39.5 .. 47.5.
struct TeamSpotsTest : BattleTest {
    // SetUp fills these pointers and a further SetUp replaces them, so nothing read through them
    // may be kept across a TearDown.
    BattleMap* map = nullptr;
    Building* house = nullptr;
    Team* team = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        const HouseOnSmallMap made = MakeHouseOnFlatMap(*battle, 4, 10, 10);
        // A failed ASSERT leaves SetUp here, before map, house and team are set, and the framework
        // then skips the test body.
        ASSERT_NE(made.house, nullptr);
        map = made.map;
        house = made.house;
        team = AddActiveTeam(0);
    }
    void TearDown() override {
        // The global is cleared by hand so that a later test cannot find the map of this one
        // through it.
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // The point must lie on the map at ground height, since the location found is read straight
    // away. The cast gives the signed index that a route holds.
    std::int32_t TileAt(float x, float y) const {
        return static_cast<std::int32_t>(map->LocationAt(Vector3(x, y, 0.0f))->index);
    }
    std::int32_t GroundFloor() const { return house->firstLocation; }
    // A man on the storey's k-th best standing cell.
    Soldier* ManInside(std::size_t k) {
        // The cells come in the order the map lists them, and k counts from 0, so it must be below
        // the number of cells the storey offers.
        std::vector<StandingPosition> cells;
        map->PositionsInLocation(nullptr, *map->locationGrid.AtIndex(GroundFloor()), nullptr, 0, true, 0, nullptr,
                                 cells);
        EXPECT_GT(cells.size(), k);
        Vector3 at(0.0f, 0.0f, 0.0f);
        // The cell is packed and decoded again, so the man stands exactly where the packed form of
        // an interior cell puts him. His packed position can then be compared with a spot key.
        EXPECT_TRUE(DecodeInteriorPosition(PackInteriorPosition(house->index, cells[k].x, cells[k].y, 0), at));
        Soldier* man = AddActiveSoldier(0, at, team);
        // Confirms that he counts as standing on the storey itself; otherwise the tests that start
        // with men already in the destination would prove nothing.
        EXPECT_EQ(man->CachedLocation()->index, static_cast<std::uint32_t>(GroundFloor()));
        return man;
    }
    // memberSpots runs parallel to the members, so a man's index among the members finds his spot.
    // He must be a member who was there when the spots were assigned.
    std::uint32_t SpotKeyOf(const Soldier* man) const {
        return Team::SpotKey(team->memberSpots[static_cast<std::size_t>(team->IndexOfMember(man))]);
    }
};

TEST_F(TeamSpotsTest, MenAlreadyInTheDestinationKeepTheirCellsUnlessAFacingMovesThemIndoors) {
    struct Case {
        const char* what;
        bool indoors;
        float endFacing;
        bool kept;
    };
    const Case cases[] = {
        {"open ground, no facing", false, -1.0f, true},
        {"open ground, a facing", false, 1.0f, true},
        {"a storey, no facing", true, -1.0f, true},
        {"a storey, a facing", true, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh battle. The framework has already run SetUp once and will run
        // TearDown once more at the end, so tearing down first and setting up second keeps the
        // pairs balanced.
        TearDown();
        SetUp();
        std::vector<Soldier*> men;
        if (c.indoors) {
            men = {ManInside(5), ManInside(9), ManInside(14)};
            team->route = {GroundFloor()};
        } else {
            // All three points lie in the tile from 16 to 23 on both axes, the one the route ends
            // in, so these men have already arrived.
            men = {AddActiveSoldier(0, {17.0f, 17.0f, 0.0f}, team), AddActiveSoldier(0, {18.0f, 19.0f, 0.0f}, team),
                   AddActiveSoldier(0, {20.0f, 21.0f, 0.0f}, team)};
            team->route = {TileAt(17.0f, 17.0f)};
        }
        team->endFacing = c.endFacing;
        // The second argument is the one that forces new spots. It is false here, so whether men
        // stay depends on the ground and the facing alone.
        team->AssignSpots(false, false, nullptr, false);
        ASSERT_EQ(team->memberSpots.size(), men.size());
        std::int32_t kept = 0;
        // A spot key and a packed position share one format, indoors and out, so equal numbers
        // mean that the man was given the cell he stands on.
        for (const Soldier* man : men) kept += SpotKeyOf(man) == man->PackedPosition() ? 1 : 0;
        if (c.kept) {
            EXPECT_EQ(kept, 3);
        } else {
            // One changed cell is enough: a fresh choice may still hand a man the cell he already
            // had, so the test does not ask for 0. The building check below makes sure the new
            // cells are still in the house.
            EXPECT_LT(kept, 3) << "men indoors take new cells for the facing";
            for (const Soldier* man : men) {
                const TeamSpot& spot = team->memberSpots[static_cast<std::size_t>(team->IndexOfMember(man))];
                EXPECT_EQ(spot.building, house->index);
            }
        }
    }
}

TEST_F(TeamSpotsTest, ForcedSpotsAreNewAndApartWhileACasualtyKeepsHis) {
    // Everyone on one cell of the destination; one of them has fallen.
    std::vector<Soldier*> men;
    for (std::int32_t i = 0; i < 6; ++i) men.push_back(AddActiveSoldier(0, {20.0f, 20.0f, 0.0f}, team));
    // He must be down before AssignSpots runs, because that call decides who moves.
    men[3]->casualty = true;
    team->route = {TileAt(20.0f, 20.0f)};
    team->AssignSpots(false, true, nullptr, false);
    std::set<std::uint32_t> keys;
    for (const Soldier* man : men) {
        const std::uint32_t key = SpotKeyOf(man);
        if (man->casualty) {
            EXPECT_EQ(key, man->PackedPosition());
            // His key stays out of the set, which therefore counts the five men who were given new
            // cells.
            continue;
        }
        EXPECT_TRUE(keys.insert(key).second) << "two men on one cell";
        // An open-ground key holds x above the low 15 bits and y in them: cell (20, 20) gives 20 *
        // 32768 + 20 = 655380, which splits back into 20 and 20. This split does not suit interior
        // keys.
        EXPECT_EQ(map->LocationAt(Vector3(float(key >> 15), float(key & 0x7fff), 0.0f))->index,
                  static_cast<std::uint32_t>(team->route.back()));
    }
    EXPECT_EQ(keys.size(), 5u);
}

TEST_F(TeamSpotsTest, TheThreatOctantPointsAtTheEnemyElseWhatItRemembersElseTheMapsCentre) {
    Soldier* man = AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, team);
    Soldier* enemy = AddActiveSoldier(1, {50.0f, 10.0f, 0.0f});
    Soldier* friendMan = AddActiveSoldier(0, {10.0f, 50.0f, 0.0f});
    // No enemy known: toward the centre (32, 32).
    EXPECT_EQ(team->ThreatOctant(), OctantOfDelta(22 * 100000, 22 * 100000));
    // A friend in sight does not count.
    team->sighted.insert(friendMan);
    // The friend stands at (10, 50), which would give the octant of (0, 1). The answer stays that
    // of (1, 1), the same as for (22, 22), as the length of the delta does not matter.
    EXPECT_EQ(team->ThreatOctant(), OctantOfDelta(1, 1));
    // What it remembers, when it sees no enemy.
    team->knownContacts.insert(enemy, ContactMemory{Vector3(10.0f, 60.0f, 0.0f), GameTimeNow()});
    // The remembered place (10, 60) differs from where the enemy really stands, (50, 10), so this
    // answer can come from the memory alone: (10, 60) less (10, 10) is (0, 50).
    EXPECT_EQ(team->ThreatOctant(), OctantOfDelta(0, 1));
    // The enemy in sight wins over the memory.
    team->sighted.insert(enemy);
    team->knownContacts.erase(enemy);
    // Now the enemy's own position counts: (50, 10) less (10, 10) is (40, 0), the octant of (1,
    // 0).
    EXPECT_EQ(team->ThreatOctant(), OctantOfDelta(1, 0));
    // A team exactly at the centre with nothing known: the octant of (0, 1).
    team->sighted.clear();
    // On the centre the delta is (0, 0), which has no direction, so a fixed octant has to stand
    // in. Sightings and contacts are empty by now and cannot decide it.
    man->position = Vector3(32.0f, 32.0f, 0.0f);
    EXPECT_EQ(team->ThreatOctant(), OctantOfDelta(0, 1));
}

TEST_F(TeamSpotsTest, AMemberWhoJoinedSinceTheSpotsWereChosenReadsTheCellHeStandsIn) {
    AddActiveSoldier(0, {20.0f, 20.0f, 0.0f}, team);
    team->route = {TileAt(20.0f, 20.0f)};
    team->AssignSpots(false, true, nullptr, false);
    ASSERT_EQ(team->memberSpots.size(), 1u);
    // Joining adds a member but no spot: there are now two members and one entry in memberSpots,
    // so his index has no spot to read.
    Soldier* late = AddActiveSoldier(0, {33.0f, 12.0f, 0.0f}, team);
    ASSERT_EQ(team->members.size(), 2u);
    Team::SpotView spot;
    ASSERT_TRUE(team->GetMemberSpot(late, spot));
    EXPECT_EQ(spot.x, 33);
    EXPECT_EQ(spot.y, 12);
    EXPECT_EQ(spot.building, nullptr);
    // A stranger reads the first spot.
    Soldier* stranger = AddActiveSoldier(0, {5.0f, 5.0f, 0.0f});
    // He stands at (5, 5), outside the destination tile, so a match with the first spot cannot
    // come from his own position.
    ASSERT_TRUE(team->GetMemberSpot(stranger, spot));
    EXPECT_EQ(spot.x, team->memberSpots[0].x);
    EXPECT_EQ(spot.y, team->memberSpots[0].y);
}

TEST_F(TeamSpotsTest, ASpotPositionLiesInTheLocationAndLeavesTheRouteAsItWas) {
    Soldier* man = AddActiveSoldier(0, {5.0f, 5.0f, 0.0f}, team);
    // The two indices are markers: no case asks for a spot in either on purpose, and the check in
    // the loop sees whether the call left its own destination in the route.
    team->route = {7, 9};
    struct Case {
        const char* what;
        std::int32_t location;
        bool near;
    };
    const Case cases[] = {
        {"open ground", TileAt(28.0f, 12.0f), false},
        {"open ground, near him", TileAt(28.0f, 12.0f), true},
        {"the storey", GroundFloor(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start value lies off the map, so a position in the wanted location has to come from
        // the call.
        Vector3 at(-1.0f, -1.0f, -1.0f);
        team->ComputeSpotPosition(man, c.location, c.near, at);
        EXPECT_EQ(team->route, (std::vector<std::int32_t>{7, 9}));
        EXPECT_EQ(map->LocationAt(at)->index, static_cast<std::uint32_t>(c.location));
    }
}

TEST_F(TeamSpotsTest, SpotKeysCountOnlyWhileTheStatusHoldsThem) {
    AddActiveSoldier(0, {20.0f, 20.0f, 0.0f}, team);
    AddActiveSoldier(0, {21.0f, 20.0f, 0.0f}, team);
    team->route = {TileAt(20.0f, 20.0f)};
    team->AssignSpots(false, true, nullptr, false);
    struct Case {
        std::int32_t status;
        std::size_t keys;
    };
    for (const Case c : {Case{Team::kReadyStatus, 0}, Case{Team::kMoving, 2}}) {
        // The status is written directly so that nothing else changes: the two spots stay in
        // memberSpots, and the difference between 0 and 2 keys comes from the status.
        team->state = c.status;
        std::set<std::uint32_t> keys;
        team->CollectSpotKeys(keys);
        EXPECT_EQ(keys.size(), c.keys) << "status " << c.status;
    }
}

TEST_F(TeamSpotsTest, ACrewServedWeaponGoesOnTheInnerCellsOfAnOpenSquare) {
    // One man with a crew-served weapon on his own in each of six tiles: a
    // quarter of a tile's cells are inner ones, so chance alone would
    // rarely put all six there.
    auto* gun = new TestWeapon;  // the battle's item list takes it
    gun->crewServed = true;
    // He starts at (1, 1), in none of the six tiles, so no spot found below is simply the cell he
    // already held.
    Soldier* man = AddActiveSoldier(0, {1.0f, 1.0f, 0.0f}, team);
    man->weapons[0] = gun;
    // Tiles clear of the map's edges and the house, whose cells score
    // differently.
    const Vector3 tiles[] = {{12.0f, 12.0f, 0.0f}, {20.0f, 20.0f, 0.0f}, {28.0f, 12.0f, 0.0f},
                             {12.0f, 28.0f, 0.0f}, {20.0f, 28.0f, 0.0f}, {28.0f, 28.0f, 0.0f}};
    // A choice by chance would pass with probability 1/4 for each tile, or 1/4096 for all six.
    for (const Vector3& at : tiles) {
        team->route = {TileAt(at.x, at.y)};
        team->AssignSpots(false, true, nullptr, false);
        const TeamSpot& spot = team->memberSpots[0];
        SCOPED_TRACE(testing::Message() << "spot " << spot.x << ", " << spot.y);
        // The remainder by 8 is the column or row within a tile. For the tile from 8 to 15 the
        // inner cells run from 10 to 13, which gives 2 to 5 on each axis, 16 cells of 64.
        EXPECT_GE(spot.x % 8, 2);
        EXPECT_LE(spot.x % 8, 5);
        EXPECT_GE(spot.y % 8, 2);
        EXPECT_LE(spot.y % 8, 5);
    }
}

// Packing and unpacking are static and need no battle, so this test runs without the fixture.
TEST(TeamSpotKeys, KeysAndSpotsRoundTrip) {
    TeamSpot open;
    open.x = 300;
    open.y = 17;
    TeamSpot inside;
    inside.x = 5;
    // 63, 4095 and 3 are all ones in binary, so a field that was cut short or ran into its
    // neighbour would change the spot that comes back.
    inside.y = 63;
    inside.building = 4095;
    inside.storey = 3;
    for (const TeamSpot& spot : {open, inside}) {
        const TeamSpot back = Team::SpotOfKey(Team::SpotKey(spot));
        EXPECT_EQ(back, spot);
    }
    // Fixes the layout as well as the round trip: 300 * 32768 + 17 = 9830417.
    EXPECT_EQ(Team::SpotKey(open), (300u << 15) | 17u);
    EXPECT_TRUE(IsInteriorPosition(Team::SpotKey(inside)));
}

}  // namespace
