// Where a team's men are going: the goals of the busy men on their way
// (not the asker's own, not the idle men's, nor those planning without a
// path yet), and in a squad those of every team of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/MapPoint.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/HouseOnSmallMap.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

struct TeamDestinations : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        // A map to pack the goals on.
        ASSERT_NE(MakeHouseOnSmallMap(*battle).map, nullptr);
    }
    void TearDown() override {
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    Team* MakeTeam(Squad* squad) {
        Team* team = new Team;
        team->SetActive(true);
        if (squad != nullptr) team->JoinSquad(squad, true);
        return team;
    }
    // A man of the team, heading for the goal when one is given.
    Soldier* Man(Team* team, const Vector3* goal) {
        auto* s = new Soldier;
        s->position = {10.0f, 10.0f, 0.0f};
        s->SetActive(true);
        s->SetActionQuietly(1);
        s->JoinTeam(team, true);
        if (goal != nullptr) s->pathPoints.push_back(MapPoint{*goal});
        return s;
    }
};

TEST_F(TeamDestinations, TheBusyMenOnTheirWayGiveTheirGoalsInTheSquadToo) {
    Squad* squad = new Squad;
    squad->SetActive(true);
    Team* first = MakeTeam(squad);
    Team* second = MakeTeam(squad);
    Team* alone = MakeTeam(nullptr);
    const Vector3 a{20.0f, 30.0f, 0.0f}, b{40.0f, 12.0f, 0.0f}, c{5.0f, 50.0f, 0.0f}, d{33.0f, 33.0f, 0.0f};
    Soldier* asker = Man(first, &a);
    Man(first, &b);
    Man(first, nullptr);  // idle: no goal
    Soldier* planning = Man(first, nullptr);
    planning->planningRoute = true;  // busy without a path yet
    Man(second, &c);
    Man(alone, &d);
    const std::uint32_t keyA = battle->PackedPositionAt(a), keyB = battle->PackedPositionAt(b);
    const std::uint32_t keyC = battle->PackedPositionAt(c), keyD = battle->PackedPositionAt(d);

    std::set<std::uint32_t> keys;
    first->CollectMemberDestinations(keys, asker);
    EXPECT_EQ(keys, (std::set<std::uint32_t>{keyB}));

    keys.clear();
    first->CollectSquadDestinations(keys, asker);
    EXPECT_EQ(keys, (std::set<std::uint32_t>{keyB, keyC}));

    keys = {7u};
    alone->CollectSquadDestinations(keys, nullptr);
    EXPECT_EQ(keys, (std::set<std::uint32_t>{7u, keyD})) << "joined to what the set holds";
    EXPECT_EQ(keys.count(keyA), 0u);
}

}  // namespace
