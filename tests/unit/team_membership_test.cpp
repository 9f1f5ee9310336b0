// A team's members: their order, the team's activity with its first and
// last member, leaving squad and node while keeping the first ones, the
// look-ups over members, the follower a soldier is given, and what is posted.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// The event log is global and outlives a test, so it is emptied on the way out, before the battle
// is torn down.
struct TeamMembershipTest : BattleTest {
    void TearDown() override {
        ClearEventLog();
        BattleTest::TearDown();
    }
    // Makes an active man of side 0 who is in no team's list yet; each test chooses how he gets
    // in. His first team decides whether a team counts him as its own or as attached.
    Soldier* Man(std::int32_t number, Team* first, const Vector3& at = {}) {
        auto* s = new Soldier;
        s->side = 0;
        s->number = number;
        s->firstTeam = first;
        s->position = at;
        s->SetActive(true);
        return s;
    }
    // Moves the battle to a phase that records events, then drops what was logged so far so that
    // counts start at zero. A failed assertion here ends this helper but not the test that called
    // it.
    void Record() {
        battle->SetPhaseRow(FindActionRow());
        ASSERT_TRUE(Battle::RecordsEvents());
        ClearEventLog();
    }
};

// Adding a man puts him in his sorted place whatever the order of the calls. The attached man with
// number 0 still comes after the team's own number 5.
TEST_F(TeamMembershipTest, OwnMenComeBeforeAttachedOnesThenByNumber) {
    Team* team = AddActiveTeam(0);
    Team* other = AddActiveTeam(0);
    Soldier* attachedLow = Man(0, other);
    Soldier* ownHigh = Man(5, team);
    Soldier* ownLow = Man(1, team);
    Soldier* attachedHigh = Man(3, other);
    for (Soldier* s : {attachedLow, ownHigh, attachedHigh, ownLow}) team->AddSoldier(s);
    EXPECT_EQ(team->members, (std::vector<Soldier*>{ownLow, ownHigh, attachedLow, attachedHigh}));

    // The list starts with a man who is not attached, which shows that it is emptied before it is
    // filled.
    std::vector<Soldier*> attached{ownLow};
    team->CollectAttached(attached);
    EXPECT_EQ(attached, (std::vector<Soldier*>{attachedLow, attachedHigh}));
    EXPECT_EQ(team->IndexOfMember(attachedLow), 2);
    // This man calls the team his first but was not added to it, so he has no index.
    EXPECT_EQ(team->IndexOfMember(Man(0, team)), -1);
    EXPECT_EQ(team->GetMember(3), attachedHigh);
    // An index past the end or below zero gives null instead of reading outside the list.
    EXPECT_EQ(team->GetMember(4), nullptr);
    EXPECT_EQ(team->GetMember(-1), nullptr);
}

// A team has two pairs of links, the current squad and node and the first ones. Going out of play
// clears the current pair, and the first pair is what it can return by.
TEST_F(TeamMembershipTest, TheLastToLeaveDeactivatesTheTeamWhichKeepsItsFirstSquadAndNode) {
    auto* node = new FormationNode;
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* team = AddActiveTeam(0);
    Team* partner = AddActiveTeam(0);
    team->formationNode = node;
    team->firstFormationNode = node;
    // The link runs both ways, so the node must list the team as well as the team naming the node.
    node->AddMember(team);
    team->JoinSquad(squad, false);
    partner->JoinSquad(squad, false);
    team->originSquad = squad;
    Soldier* a = Man(0, team);
    Soldier* b = Man(1, team);
    a->JoinTeam(team, false);
    b->JoinTeam(team, false);

    a->LeaveTeam();
    // One man is still in the team, so it stays in play.
    EXPECT_TRUE(team->active);
    b->LeaveTeam();
    EXPECT_FALSE(team->active);
    // The team is moved to the removed list and not deleted, so its fields can still be read
    // below.
    EXPECT_TRUE(battle->lists.removedTeams.Contains(team));
    EXPECT_EQ(team->squad, nullptr);
    EXPECT_EQ(team->formationNode, nullptr);
    EXPECT_TRUE(node->members.empty());
    EXPECT_EQ(team->originSquad, squad);
    EXPECT_EQ(team->firstFormationNode, node);

    // A new first member brings it back into its first node.
    Soldier* c = Man(2, team);
    // Joining an inactive team activates it, and its current node is set again from its first one.
    c->JoinTeam(team, false);
    EXPECT_TRUE(team->active);
    EXPECT_EQ(team->formationNode, node);
}

TEST_F(TeamMembershipTest, WhatIsPostedAsMembersComeAndGo) {
    auto* squad = new Squad;
    squad->SetActive(true);
    Team* team = AddActiveTeam(0);
    Soldier* a = Man(0, team);
    // Members are added before recording begins, so the events of the set-up are not counted.
    team->AddSoldier(a);
    Team* keeper = AddActiveTeam(0);
    keeper->AddSoldier(Man(0, keeper));
    Record();

    keeper->JoinSquad(squad, false);
    const std::size_t joined = gEventLog.Size();
    // The number of events for a join is left open; what matters is that a repeated join does not
    // raise it.
    EXPECT_GE(joined, 1u);
    keeper->JoinSquad(squad, false);
    EXPECT_EQ(gEventLog.Size(), joined) << "joining its own squad posts nothing";
    EXPECT_EQ(keeper->squad, squad);

    ClearEventLog();
    // The stranger is made after the log was cleared, so the single event counted also covers his
    // activation, which posts nothing.
    team->RemoveSoldier(Man(4, team));
    EXPECT_EQ(gEventLog.Size(), 1u) << "a stranger changes nothing but the member list is posted";
    EXPECT_TRUE(team->active);
    EXPECT_EQ(team->members.size(), 1u);
}

// The soldier's own team pointer settles a disagreement with the list: another team drops him from
// it, while null is repaired to this team.
TEST_F(TeamMembershipTest, AMemberWhoseTeamChangedLeavesTheListAndOneWithoutATeamComesBack) {
    Team* team = AddActiveTeam(0);
    Team* other = AddActiveTeam(0);
    Soldier* kept = Man(0, team);
    Soldier* moved = Man(1, team);
    Soldier* lost = Man(2, team);
    // The list is written directly, because adding the men in the usual way would not leave list
    // and pointers at odds.
    team->members = {kept, moved, lost};
    kept->team = team;
    moved->team = other;
    lost->team = nullptr;
    team->FixMemberTeams();
    EXPECT_EQ(team->members, (std::vector<Soldier*>{kept, lost}));
    EXPECT_EQ(lost->team, team);
}

// The link is kept in the follower, who points at the man he follows. Assigning first tests the
// present follower's distance and searches for another only when he is not closer than 4 m.
TEST_F(TeamMembershipTest, AFollowerNearByStaysElseTheNearestFreeComradeIsChosen) {
    Team* team = AddActiveTeam(0);
    Soldier* s = Man(0, team, {0.0f, 0.0f, 0.0f});
    Soldier* near = Man(1, team, {3.0f, 0.0f, 0.0f});
    Soldier* far = Man(2, team, {9.0f, 0.0f, 0.0f});
    Soldier* nearest = Man(3, team, {5.0f, 0.0f, 0.0f});
    for (Soldier* m : {s, near, far, nearest}) team->AddSoldier(m);

    near->followedSoldier = s;
    team->AssignFollower(s);
    EXPECT_EQ(near->followedSoldier, s) << "within 4 m he stays";
    EXPECT_EQ(team->FindSoldierLinkedTo(s), near);

    // The follower is now 6 m away and is let go. Of the free men at 5, 6 and 9 m, the one at 5 m
    // is taken.
    near->position = {6.0f, 0.0f, 0.0f};
    team->AssignFollower(s);
    EXPECT_EQ(near->followedSoldier, nullptr) << "too far: let go";
    EXPECT_EQ(nearest->followedSoldier, s) << "the nearest who follows nobody";
    EXPECT_EQ(far->followedSoldier, nullptr);

    // Exactly 4 m is not closer than 4 m: the nearer free man takes over.
    nearest->position = {4.0f, 0.0f, 0.0f};
    // He is 3 m away now, and free since the last assignment, so he wins over the man at exactly 4
    // m.
    near->position = {0.0f, 3.0f, 0.0f};
    team->AssignFollower(s);
    EXPECT_EQ(nearest->followedSoldier, nullptr);
    EXPECT_EQ(near->followedSoldier, s);
}

// The order lands in each comrade's pending order; the man passed in is left out.
TEST_F(TeamMembershipTest, TheCrewOrderGoesToEveryOtherMember) {
    Team* team = AddActiveTeam(0);
    Soldier* gunner = Man(0, team);
    Soldier* loader = Man(1, team);
    team->AddSoldier(gunner);
    team->AddSoldier(loader);
    team->OrderOthers(gunner);
    EXPECT_EQ(loader->pendingOrder.kind, Team::kCrewShotOrder);
    EXPECT_NE(gunner->pendingOrder.kind, Team::kCrewShotOrder);
}

// Fitness goes by wounds and not by the casualty flag. Both counts of 2 come from different men:
// the fit and the routed one are unwounded, the fit and the lightly wounded one are no casualties.
TEST_F(TeamMembershipTest, FitMembersAreTheUnwoundedOnesARoutedManAmongThem) {
    Team* team = AddActiveTeam(0);
    Soldier* fit = Man(0, team);
    Soldier* light = Man(1, team);
    Soldier* fallen = Man(2, team);
    Soldier* routed = Man(3, team);
    for (Soldier* m : {fit, light, fallen, routed}) team->AddSoldier(m);
    light->woundLevel = 1;
    fallen->woundLevel = 3;
    fallen->casualty = true;
    routed->casualty = true;  // a rout leaves him unhurt
    EXPECT_EQ(team->CountFitSoldiers(), 2);
    EXPECT_EQ(team->CountSoldiers(true), 2);
    EXPECT_EQ(team->CountSoldiers(false), 4);
}

// Joining takes the team out of its former squad without a separate call to leave, and the origin
// squad stays the one joined first.
TEST_F(TeamMembershipTest, JoiningAnotherSquadLeavesTheFirstWhichStaysItsFirstSquad) {
    auto* first = new Squad;
    auto* second = new Squad;
    auto* enemy = new Squad;
    enemy->identity.side = 1;
    for (Squad* squad : {first, second, enemy}) squad->SetActive(true);
    Team* team = AddActiveTeam(0);
    // These two stay behind, so the first squad still has teams to be checked once the third has
    // gone.
    Team* partners[2] = {AddActiveTeam(0), AddActiveTeam(0)};
    for (Team* partner : partners) partner->JoinSquad(first, false);
    team->JoinSquad(first, false);
    team->JoinSquad(second, false);
    EXPECT_EQ(team->squad, second);
    EXPECT_EQ(team->originSquad, first);
    EXPECT_EQ(first->teams, (std::vector<Team*>{partners[0], partners[1]}));
    EXPECT_EQ(second->teams, std::vector<Team*>{team});
    team->JoinSquad(enemy, false);
    EXPECT_EQ(team->squad, second) << "the other side's squad is refused";
}

// Kind and unit of the target are cleared together. The bystander is on the target's side, so the
// match must be on the very team removed.
TEST_F(TeamMembershipTest, ATargetUnitLeavingPlayLeavesTheTeamWithoutATarget) {
    Team* team = AddActiveTeam(0);
    Team* enemy = AddActiveTeam(1);
    Team* bystander = AddActiveTeam(1);
    team->target.kind = TargetRef::kUnit;
    team->target.unit = enemy;
    team->OnTeamRemoved(bystander);
    EXPECT_EQ(team->target.unit, enemy);
    team->OnTeamRemoved(enemy);
    EXPECT_EQ(team->target.kind, TargetRef::kNone);
    EXPECT_EQ(team->target.unit, nullptr);
}

// Two soldier kinds in member order and the index of the one expected to be chosen.
struct SeniorCase {
    const char* what;
    std::int32_t firstKind;
    std::int32_t secondKind;
    std::int32_t chosen;  // member index
};

// A later man replaces the present choice when both his level and his rank are higher. In the last
// case level 2 beats level 1 but rank 5 does not beat rank 12, so the first man stays.
TEST_F(TeamMembershipTest, TheSeniorSoldierNeedsBothAHigherLevelAndAHigherRank) {
    const SeniorCase cases[] = {
        {"level 2 rank 10, then level 2 rank 5", 10, 158, 0},
        {"level 2 rank 5, then level 4 rank 16", 158, 1, 1},
        {"level 4 rank 16, then level 4 rank 14", 1, 89, 0},
        {"level 1 rank 12, then level 2 rank 5: passed over", 7, 158, 0},
    };
    for (const SeniorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Team* team = AddActiveTeam(0);
        // The numbers 0 and 1 keep the members in this order, on which the chosen index relies.
        Soldier* first = Man(0, team);
        Soldier* second = Man(1, team);
        first->kind = c.firstKind;
        second->kind = c.secondKind;
        team->AddSoldier(first);
        team->AddSoldier(second);
        EXPECT_EQ(team->GetSeniorSoldier(false, false), team->members[static_cast<std::size_t>(c.chosen)]);
    }
}

TEST_F(TeamMembershipTest, AveragesAreTakenOverTheLivingAndRoundedDown) {
    Team* team = AddActiveTeam(0);
    std::int32_t count = 0;
    // An empty team gives the middle experience, 2, instead of dividing by zero.
    EXPECT_EQ(team->GetAverageExperience(&count), 2) << "no members";
    for (std::int32_t experience : {1, 2, 2}) {
        // Numbering each man by the present size gives 0, 1 and 2, so the man of experience 1 is
        // first in the list.
        Soldier* s = Man(static_cast<std::int32_t>(team->members.size()), team);
        s->experience = experience;
        team->AddSoldier(s);
    }
    EXPECT_EQ(team->GetAverageExperience(&count), 1);  // (5 + 0.49) / 3
    EXPECT_EQ(count, 3);
    // With no living man to average, the answer falls back to the first member's own experience,
    // and the count of 0 tells the caller so.
    for (Soldier* s : team->members) s->casualty = true;
    EXPECT_EQ(team->GetAverageExperience(&count), 1) << "the first member's";
    EXPECT_EQ(count, 0);
}

}  // namespace
