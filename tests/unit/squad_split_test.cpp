// A squad split into a new team and the rest, or disbanded into its teams:
// who goes where, why each team left, and the messages a joiner sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/RecordingSender.h"
#include "battle/OrderMessage.h"
#include "platform/MemoryStream.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// A squad in play whose teams hold the given numbers of soldiers (the
// battle owns them all).
struct SquadSplitTest : BattleTest {
    // Make overwrites this and the battle owns the object, so the pointer is stale once the battle
    // is reset.
    Squad* squad = nullptr;
    std::vector<Team*> teams;
    // Filled once by Make and not changed when soldiers move, so men[1][2] is still the third man
    // created for the second team after a split.
    std::vector<std::vector<Soldier*>> men;

    // Appends to teams and men, so a test that calls it again must clear both first, or the
    // indices would still reach soldiers of the earlier battle.
    void Make(const std::vector<int>& sizes) {
        squad = new Squad;
        squad->SetActive(true);
        for (const int n : sizes) {
            Team* team = new Team;
            team->SetActive(true);
            team->JoinSquad(squad, false);
            men.emplace_back();
            for (int i = 0; i < n; ++i) {
                Soldier* soldier = new Soldier;
                soldier->SetActive(true);
                soldier->JoinTeam(team, true);
                men.back().push_back(soldier);
            }
            teams.push_back(team);
        }
    }
    // Goes through the teams as created, not through squad->teams, so a team that has left is
    // still counted at its own index.
    std::vector<std::size_t> Sizes() const {
        std::vector<std::size_t> out;
        for (const Team* team : teams) out.push_back(team->members.size());
        return out;
    }
    // Reads leaveReason only from a team without a squad; a team still in one gives 0 whatever
    // that field holds.
    std::vector<std::int32_t> Reasons() const {
        std::vector<std::int32_t> out;
        for (const Team* team : teams) out.push_back(team->squad == nullptr ? team->leaveReason : 0);
        return out;
    }
};

TEST_F(SquadSplitTest, TheNewTeamTakesItsShareAndLeaves) {
    struct Case {
        const char* what;
        std::vector<int> sizes;
        bool pair;
        std::vector<std::size_t> sizesAfter;
        std::vector<std::int32_t> reasons;  // 0: still in the squad
        std::size_t teamsLeft;
    };
    // In the last case 18 men split off a pair. The other 16 are too many for two teams of seven,
    // so two of them stay with the new team, which ends with four. In the third case a third of 21
    // is seven, so the sizes do not change.
    const Case cases[] = {
        {"four soldiers cannot split", {2, 2}, false, {2, 2}, {0, 0}, 2},
        {"half of two teams: the rest leaves on its own", {4, 4}, false, {4, 4}, {3, 1}, 0},
        {"a pair from the second team", {4, 4}, true, {6, 2}, {1, 4}, 0},
        {"a third of three teams", {7, 7, 7}, false, {7, 7, 7}, {3, 0, 0}, 2},
        {"the teams that stay keep seven at most", {6, 6, 6}, true, {7, 4, 7}, {0, 4, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest runs SetUp once per test, so each further case takes the old battle down and
        // builds a new one by hand. This leaves every pointer in teams and men dangling until they
        // are cleared below.
        battle.reset();
        SetUp();
        teams.clear();
        men.clear();
        Make(c.sizes);
        Unit* unit = squad;  // through the unit's own slot
        // The new team is the second one for a pair and the first one otherwise. Reasons {0, 4, 0}
        // with a pair look at index 1 and expect true; {0, 0} without a pair looks at index 0 and
        // expects false.
        const bool formed = c.reasons[c.pair ? 1 : 0] != 0;  // the new team left
        EXPECT_EQ(unit->Split(c.pair, false), formed);
        // Called before the sizes and reasons are compared, so the checks below also show that the
        // refused call moved nobody.
        EXPECT_FALSE(teams[0]->Split(c.pair, false)) << "a team does not split";
        EXPECT_EQ(Sizes(), c.sizesAfter);
        EXPECT_EQ(Reasons(), c.reasons);
        EXPECT_EQ(squad->teams.size(), c.teamsLeft);
        EXPECT_EQ(squad->active, c.teamsLeft != 0);
    }
}

TEST_F(SquadSplitTest, TheBestLeaderGoesFirstAndCasualtiesStayBehind) {
    Make({4, 4});
    Soldier* leader = men[1][2];
    leader->kind = 1;  // a leader: command level 4, rank 16
    men[0][1]->casualty = true;
    squad->Split(false, true);
    // Seven living: the leader and two more (the new team's own men first).
    EXPECT_EQ(teams[0]->members, (std::vector<Soldier*>{men[0][0], men[0][2], leader}));
    EXPECT_TRUE(teams[1]->HasSoldier(men[0][1])) << "the casualty stays with the rest";
    // He is fit, but half of seven rounded down gives three places. The leader takes one, and the
    // two men before him in his team take the others.
    EXPECT_TRUE(teams[1]->HasSoldier(men[0][3]));
    // The member list and the soldier's own team pointer are separate records of the same fact,
    // and both have to change in a move.
    EXPECT_EQ(leader->team, teams[0]);
    EXPECT_EQ(host.selectedUnit, teams[0]);
}

TEST_F(SquadSplitTest, AVeteranIsTakenBeforeTheNewTeamsOwnMen) {
    Make({4, 4});
    Soldier* veteran = men[1][3];
    veteran->experience = 5;  // 700 outweighs the 300 of staying put
    men[0][2]->woundLevel = 1;  // lightly wounded: no 800 for him
    squad->Split(false, false);
    // Eight living men give a new team of four. Counting just the scores named above, an unhurt
    // man of the team has 800 + 300 = 1100, the veteran 800 + 700 = 1500 and the wounded man 300,
    // so the wounded man loses his place.
    EXPECT_EQ(teams[0]->members, (std::vector<Soldier*>{men[0][0], men[0][1], men[0][3], veteran}));
    EXPECT_TRUE(teams[1]->HasSoldier(men[0][2]));
}

TEST_F(SquadSplitTest, DisbandingFreesEveryTeamAndTheyKeepTheSquadsOrders) {
    Make({3, 3, 3});
    // Set after the teams have joined, so the values checked on the teams below can have reached
    // them only through Disband.
    squad->pause = 15000;
    squad->hideToggle = true;
    squad->Disband(true);
    // The first team leaves with reason 1 and the later ones with reason 2.
    EXPECT_EQ(Reasons(), (std::vector<std::int32_t>{1, 2, 2}));
    for (const Team* team : teams) {
        EXPECT_EQ(team->pause, 15000);
        EXPECT_TRUE(team->hideToggle);
    }
    EXPECT_TRUE(squad->teams.empty());
    EXPECT_FALSE(squad->active);
    EXPECT_EQ(host.selectedUnit, teams[0]);
}

TEST_F(SquadSplitTest, DisbandingEndsWhenTheSquadsListAndItsTeamsDisagree) {
    Make({3, 3});
    Team* stranger = new Team;
    stranger->SetActive(true);
    struct Case {
        const char* what;
        std::vector<Team*> listed;
    };
    const Case cases[] = {
        {"a team listed twice", {teams[0], teams[1], teams[1]}},
        {"a team that names no squad", {teams[0], stranger}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is overwritten by hand, past JoinSquad, so an entry need not match the team's
        // own squad pointer. Disband must still finish and leave the list empty.
        squad->teams = c.listed;
        squad->Disband(false);
        EXPECT_TRUE(squad->teams.empty());
    }
}

// With a single team there is nothing to break up: the team keeps its squad and the squad stays
// active.
TEST_F(SquadSplitTest, ASquadOfOneTeamIsNotDisbanded) {
    Make({5});
    squad->Disband(false);
    EXPECT_EQ(teams[0]->squad, squad);
    EXPECT_TRUE(squad->active);
}

TEST_F(SquadSplitTest, AJoinerSendsItsSplitAndDisbandToTheHost) {
    RecordingSender sender;
    battle->SetMessageSender(&sender);
    host.forwardsOrders = true;
    Make({2, 2});
    // The message carries the squad's id in two bytes, low byte first: an id of 0x0123 would be
    // sent as 0x23, 0x01.
    const auto lo = static_cast<std::uint8_t>(squad->Id() & 0xff);
    const auto hi = static_cast<std::uint8_t>(squad->Id() >> 8);
    squad->Split(true, false);  // too few to split: sent all the same
    squad->Disband(false);
    ASSERT_EQ(sender.messages.size(), 2u);
    EXPECT_EQ(sender.messages[0].kind, 34);
    // The last byte is the pair flag. Split's second argument has no byte of its own, and the
    // disband message below consists of the id alone.
    EXPECT_EQ(sender.messages[0].bytes, (std::vector<std::uint8_t>{lo, hi, 1}));
    EXPECT_EQ(sender.messages[1].kind, 33);
    EXPECT_EQ(sender.messages[1].bytes, (std::vector<std::uint8_t>{lo, hi}));
    // The sender is a local of this test, while the battle lives on until the fixture is torn
    // down, so the battle must not keep the pointer.
    battle->SetMessageSender(nullptr);
}

// The joiner splits or disbands at once and sends the order; the host, from
// the same battle, carries out the message: both end with the same teams.
TEST_F(SquadSplitTest, MessagesThirtyThreeAndThirtyFourGiveTheHostTheJoinersSquads) {
    struct Case {
        const char* what;
        int kind;
        bool pair;
    };
    const Case cases[] = {{"split", 34, false}, {"split a pair", 34, true}, {"disband", 33, false}};
    using Layout = std::vector<std::vector<std::int32_t>>;  // member ids team by team, squad last
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Index 0 holds the joiner's result and index 1 the host's.
        Layout sides[2];
        // Declared outside the machine loop because the bytes recorded in the first pass are what
        // the second pass plays back.
        RecordingSender sender;
        for (int machine = 0; machine < 2; ++machine) {
            // Both passes must build the same battle with the same ids: the message names the
            // squad by its id, and the layouts compare soldiers by theirs.
            battle.reset();
            SetUp();
            teams.clear();
            men.clear();
            Make({4, 3, 3});
            // Soldiers that score apart, as a battle's do.
            for (std::size_t t = 0; t < men.size(); ++t) {
                for (std::size_t i = 0; i < men[t].size(); ++i) {
                    // Gives experience 0, 2, 4, 0 in the first team, 3, 5, 1 in the second and 0,
                    // 2, 4 in the third, so the choice of men depends on more than their order.
                    men[t][i]->experience = static_cast<std::int32_t>((t * 3 + i * 2) % 6);
                }
            }
            battle->SetWorldMode(2);
            if (machine == 0) {
                battle->SetMessageSender(&sender);
                host.forwardsOrders = true;
                if (c.kind == 34) {
                    squad->Split(c.pair, false);
                } else {
                    squad->Disband(false);
                }
                // The host object outlives the rebuilt battle, so the flag has to be cleared here
                // or the second pass would start as a joiner too.
                host.forwardsOrders = false;
                battle->SetMessageSender(nullptr);
                ASSERT_EQ(sender.messages.size(), 1u);
                EXPECT_EQ(sender.messages[0].kind, c.kind);
            } else {
                MemoryStream message(16);
                message.Write(sender.messages[0].bytes.data(), static_cast<std::uint32_t>(sender.messages[0].bytes.size()));
                message.CutAndRewind();
                ASSERT_EQ(battle->OnOrderMessage(c.kind, message, 0), OrderCheck::kAccepted);
            }
            for (const Team* team : teams) {
                sides[machine].emplace_back();
                // Ids are kept in member order, so the same men in a different order also count as
                // a difference.
                for (const Soldier* soldier : team->members) sides[machine].back().push_back(soldier->Id());
                // Closes each row with 1 for a team still in the squad and 0 for one that left:
                // soldiers 5 and 6 in a team that left give {5, 6, 0}.
                sides[machine].back().push_back(team->squad != nullptr ? 1 : 0);
            }
        }
        EXPECT_EQ(sides[0], sides[1]);
    }
}

}  // namespace
