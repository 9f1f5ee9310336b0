// What the battle answers about its teams and soldiers: which teams can set
// off a remote charge at a point, which fallen comrade is worth fetching,
// which team crews a weapon, the teams of a squad and the nation of a side.
// The map is 64 m square with a 1 m stone wall along x = 4 from y = 0 to 8.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/FakeClock.h"
#include "support/WalledMap.h"
#include "unit/FormationNode.h"
#include "unit/Nationalities.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

// Places teams and soldiers on a small walled map and checks what the battle's search methods
// return for them. The battle lives inside the fixture's WalledMap, so replacing that object gives
// an empty battle, which one test uses to separate its cases. The helpers set up the links the
// searches read, such as side, team, members and casualty data, and activate what they make so
// that the battle knows of it.
constexpr std::int32_t kStoneWall = 4;
// Late enough that the ages subtracted from it, 20000 at most, do not wrap the unsigned time.
constexpr std::uint32_t kNow = 60000;

struct UnitQueryTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    std::unique_ptr<WalledMap> m;

    void SetUp() override {
        // The old battle must be gone before the new one is built. Assigning directly would delete
        // it afterwards, and a battle's deletion sets gBattle to null, which would lose the new
        // one.
        m.reset();
        m = std::make_unique<WalledMap>(std::vector<std::int32_t>{kStoneWall});
        // Set after the map is made, because constructing a battle puts the clock back to 1.
        environment.SetGameTime(kNow);
    }
    void TearDown() override { m.reset(); }

    Battle& battle() { return m->battle; }

    // Links soldier and team in both directions and takes the side from the team; without a team
    // he is on side 0. Height class 3 serves as standing here, 0 as lying.
    Soldier* AddSoldier(Team* team, const Vector3& at, std::int32_t heightClass = 3) {
        auto* soldier = new Soldier;
        soldier->side = team != nullptr ? team->identity.side : 0;
        soldier->team = team;
        soldier->position = at;
        soldier->heightClass = heightClass;
        soldier->SetActive(true);
        if (team != nullptr) team->members.push_back(soldier);
        return soldier;
    }
    Team* AddTeam(std::int32_t side) {
        auto* team = new Team;
        team->identity.side = side;
        team->SetActive(true);
        return team;
    }
    // A team of two at the points, the first carrying a trigger when asked.
    Team* Triggermen(std::int32_t side, const Vector3& a, const Vector3& b, bool trigger, std::int32_t heightClass) {
        Team* team = AddTeam(side);
        Soldier* first = AddSoldier(team, a, heightClass);
        AddSoldier(team, b, heightClass);
        if (trigger) first->equipment.push_back(kTriggerEquipment);
        return team;
    }
    Soldier* Fallen(std::int32_t side, const Vector3& at, std::uint32_t ageMs, std::int32_t kit, std::int32_t wound,
                    Team* team = nullptr) {
        Soldier* soldier = AddSoldier(team, at);
        // Replaces the side AddSoldier chose, which would be 0 for a soldier without a team.
        soldier->side = side;
        soldier->casualty = true;
        // An age of 10001 gives 49999; an age above kNow would wrap round.
        soldier->casualtyTime = kNow - ageMs;
        soldier->kitValue = kit;
        soldier->woundLevel = wound;
        return soldier;
    }
};

TEST_F(UnitQueryTest, TriggermenAreTeamsInReachThatCarryATriggerAndSeeWhenAsked) {
    // From the teams at x = 1 and 1.5, the line to the charge crosses the wall at x = 4. They
    // stand about 6 m away, within the reach of 10.
    const Vector3 charge{7.0f, 4.0f, 0.0f};
    // West of the wall: one standing team, one lying down behind it; east of
    // it one without a trigger, one of the other side and one too far off.
    Team* standing = Triggermen(0, {1.0f, 3.0f, 0.0f}, {1.0f, 5.0f, 0.0f}, true, 3);
    Team* lying = Triggermen(0, {1.5f, 3.0f, 0.0f}, {1.5f, 5.0f, 0.0f}, true, 0);
    Triggermen(0, {9.0f, 3.0f, 0.0f}, {9.0f, 5.0f, 0.0f}, false, 3);
    Triggermen(1, {9.0f, 3.0f, 0.0f}, {9.0f, 5.0f, 0.0f}, true, 3);
    Triggermen(0, {40.0f, 40.0f, 0.0f}, {40.0f, 42.0f, 0.0f}, true, 3);
    Team* dead = Triggermen(0, {8.0f, 3.0f, 0.0f}, {8.0f, 5.0f, 0.0f}, true, 3);
    // Written directly, not through SetActive, so the team is not moved to the removed ones. It
    // has a trigger and stands about 1.4 m from the charge, so only this flag rules it out.
    dead->active = false;  // cannot move

    struct Case {
        const char* what;
        bool needSight;
        bool firstOnly;
        std::vector<Team*> found;
    };
    // The third case returns the standing team because it was made first, not because it is
    // nearer; the lying one is closer to the charge.
    const Case cases[] = {
        {"without sight both in reach", false, false, {standing, lying}},
        {"with sight only the one that sees over the wall", true, false, {standing}},
        {"the first only", false, true, {standing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Team*> found;
        battle().FindTriggermanTeams(0, c.needSight, charge, 10.0f, c.firstOnly, found);
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(UnitQueryTest, ATriggerCarriedByAFallenMemberDoesNotCount) {
    Team* team = Triggermen(0, {1.0f, 30.0f, 0.0f}, {1.0f, 32.0f, 0.0f}, true, 3);
    // The first member is the one Triggermen gives the trigger to; the other is alive and in reach
    // but carries none.
    team->members[0]->casualty = true;
    std::vector<Team*> found;
    battle().FindTriggermanTeams(0, false, {2.0f, 31.0f, 0.0f}, 10.0f, false, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(UnitQueryTest, TheFallenComradeWorthMostNearbyIsChosen) {
    // The point stands in tile (2, 2), which spans 16 .. 24 m.
    const Vector3 point{17.0f, 17.0f, 0.0f};
    struct Fall {
        Vector3 at;
        std::uint32_t ageMs;
        std::int32_t kit;
        std::int32_t wound;
        bool ownUnit;
    };
    struct Case {
        const char* what;
        std::vector<Fall> fallen;
        int chosen;  // index into fallen, -1 none
        bool worthIt;
    };
    // Farther off than the next point, yet only this one is accepted: being on the same location
    // outweighs the distance. On another location 8 m is too far and 5 m is not.
    const Vector3 sameTile{23.0f, 23.0f, 0.0f};   // 8.5 m, same location
    const Vector3 nextTile8{25.0f, 17.0f, 0.0f};  // 8 m, the next location
    const Vector3 nextTile5{17.0f, 12.0f, 0.0f};  // 5 m, the tile south
    // The age limit is strict, as 10000 fails and 10001 passes. In the own-unit case doubled kit
    // alone would be 4 against 6, so the doubled worth must include more than kit. The flag
    // follows the chosen one's kit: true for 3 and 4, false for 1 and 2.
    const Case cases[] = {
        {"fallen only 10 s ago", {{sameTile, 10000, 3, 1, false}}, -1, false},
        {"fallen just over 10 s ago", {{sameTile, 10001, 3, 1, false}}, 0, true},
        {"8 m off on another location", {{nextTile8, 20000, 3, 1, false}}, -1, false},
        {"5 m off on another location", {{nextTile5, 20000, 1, 1, false}}, 0, false},
        {"wounded beats killed with more kit",
         {{sameTile, 20000, 5, Soldier::kWorstWound, false}, {nextTile5, 20000, 1, 2, false}}, 1, false},
        {"one of the unit's own counts twice",
         {{sameTile, 20000, 6, 1, false}, {nextTile5, 20000, 2, 1, true}}, 1, false},
        {"a tie goes to the nearer", {{sameTile, 20000, 4, 1, false}, {nextTile5, 20000, 4, 1, false}}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called again by hand to get a new battle, so that the fallen of the previous case are
        // not found in this one.
        SetUp();
        Team* unit = AddTeam(0);
        std::vector<Soldier*> made;
        for (const Fall& f : c.fallen) made.push_back(Fallen(0, f.at, f.ageMs, f.kit, f.wound, f.ownUnit ? unit : nullptr));
        // Starts as the opposite of the expected value, so the search has to write it, even when
        // it finds nobody.
        bool worthIt = !c.worthIt;
        Soldier* chosen = battle().FindCasualtyNear(0, unit, point, worthIt);
        EXPECT_EQ(chosen, c.chosen < 0 ? nullptr : made[static_cast<std::size_t>(c.chosen)]);
        EXPECT_EQ(worthIt, c.worthIt);
    }
}

TEST_F(UnitQueryTest, ACasualtyOfTheOtherSideOrAlreadyChosenIsPassedOver) {
    const Vector3 point{17.0f, 17.0f, 0.0f};
    Soldier* enemy = Fallen(1, {18.0f, 18.0f, 0.0f}, 20000, 6, 1);
    Soldier* taken = Fallen(0, {18.0f, 17.0f, 0.0f}, 20000, 6, 1);
    Soldier* left = Fallen(0, {19.0f, 17.0f, 0.0f}, 20000, 1, 1);
    Soldier* medic = AddSoldier(nullptr, {16.0f, 16.0f, 0.0f});
    // Being another soldier's choice is what excludes him; at 1 m and with a kit of 6 he would
    // otherwise beat the one left, who is 2 m off with a kit of 1.
    medic->chosenCasualty = taken;
    bool worthIt = true;
    EXPECT_EQ(battle().FindCasualtyNear(0, nullptr, point, worthIt), left);
    EXPECT_FALSE(worthIt);
    (void)enemy;
}

TEST_F(UnitQueryTest, ACasualtyWhoseLocationWasTakenBeforeHeMovedIsLookedUpAgain) {
    const Vector3 point{17.0f, 17.0f, 0.0f};
    Soldier* fallen = Fallen(0, {40.0f, 40.0f, 0.0f}, 20000, 3, 1);
    bool worthIt = false;
    // About 32 m away, so nobody is found; this search also makes the soldier's location known
    // before he is moved.
    EXPECT_EQ(battle().FindCasualtyNear(0, nullptr, point, worthIt), nullptr);
    // Carried back into the point's tile: 8.5 m away, on its location.
    fallen->position = Vector3{23.0f, 23.0f, 0.0f};
    // At 8.5 m he is accepted only for sharing the point's location, so an outdated location would
    // give null again.
    EXPECT_EQ(battle().FindCasualtyNear(0, nullptr, point, worthIt), fallen);
}

TEST_F(UnitQueryTest, TheCrewOfAWeaponIsFoundAmongActiveThenRemovedTeams) {
    auto* weapon = new Weapon(true);
    WeaponMount* mount = weapon->GetMount();
    Team* crew = AddTeam(0);
    crew->crewedMount = mount;
    EXPECT_EQ(battle().FindCrewTeam(mount, false), crew);
    crew->SetActive(false);
    // The team still has its crewedMount; it is passed over because it is no longer active, until
    // the second argument admits removed teams.
    EXPECT_EQ(battle().FindCrewTeam(mount, false), nullptr);
    EXPECT_EQ(battle().FindCrewTeam(mount, true), crew);
    EXPECT_EQ(battle().FindCrewTeam(nullptr, true), nullptr);
}

TEST_F(UnitQueryTest, TheTeamsOfASquadAreCollectedInListOrder) {
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* a = AddTeam(0);
    // Stands between the two in the list without a squad, so the search must skip it and carry on.
    Team* other = AddTeam(0);
    Team* b = AddTeam(0);
    a->squad = squad;
    b->squad = squad;
    std::vector<Team*> teams;
    battle().CollectTeamsOfSquad(squad, teams);
    EXPECT_EQ(teams, (std::vector<Team*>{a, b}));
    (void)other;
}

TEST_F(UnitQueryTest, ASideFightsAsItsFirstFormationsNationElseItsDefaultOne) {
    // The expected nation is the first in the table whose default side matches. The inner search
    // has no end check and relies on the table having one for both sides.
    for (std::int32_t side = 0; side < 2; ++side) {
        std::int32_t expected = 0;
        while (kNations[expected].defaultSide != side) ++expected;
        EXPECT_EQ(battle().NationOfSide(side), expected) << "side " << side;
    }
    EXPECT_EQ(battle().NationOfSide(5), 0) << "a side no nation fights on";
    auto* red = new FormationNode;
    red->identity.side = 1;
    red->identity.nation = 4;
    auto* later = new FormationNode;
    later->identity.side = 1;
    later->identity.nation = 2;
    // Both nodes are on side 1, and the one made first decides: nation 4, not 2. Side 0 has no
    // formation and keeps its default, 0.
    EXPECT_EQ(battle().NationOfSide(1), 4);
    EXPECT_EQ(battle().NationOfSide(0), 0);
}

}  // namespace
