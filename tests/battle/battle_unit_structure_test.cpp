// The unit structure refresh after a load or a replayed turn: each parent's
// list follows what its children name, weapons name their soldier, and a
// second refresh finds nothing to change.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

// Every link of the structure, parents' lists and children's references.
struct Structure {
    std::vector<std::vector<Unit*>> nodeMembers;
    std::vector<std::vector<Team*>> squadTeams;
    std::vector<std::vector<Soldier*>> teamMembers;
    std::vector<FormationNode*> unitNodes;
    std::vector<Squad*> teamSquads;
    std::vector<Team*> soldierTeams;
    bool operator==(const Structure&) const = default;
};

struct UnitStructureTest : BattleTest {
    template <class T>
    T* InPlay() {
        T* object = new T;
        object->SetActive(true);
        return object;
    }

    Structure Take() const {
        Structure s;
        for (const FormationNode* node : battle->lists.formationNodes) s.nodeMembers.push_back(node->members);
        for (const Squad* squad : battle->lists.squads) {
            s.squadTeams.push_back(squad->teams);
            s.unitNodes.push_back(squad->formationNode);
        }
        for (const Team* team : battle->lists.teams) {
            s.teamMembers.push_back(team->members);
            s.unitNodes.push_back(team->formationNode);
            s.teamSquads.push_back(team->squad);
        }
        for (const Soldier* soldier : battle->lists.soldiers) s.soldierTeams.push_back(soldier->team);
        return s;
    }
};

TEST_F(UnitStructureTest, ATeamListedByTwoSquadsEndsInTheOneItNames) {
    Squad* named = InPlay<Squad>();
    Squad* other = InPlay<Squad>();
    Team* team = InPlay<Team>();
    team->squad = named;
    other->teams = {team};
    Team* loose = InPlay<Team>();  // names no squad: joins the one listing it
    named->teams = {loose};
    battle->RefreshUnitStructure();
    EXPECT_EQ(named->teams, (std::vector<Team*>{loose, team}));
    EXPECT_TRUE(other->teams.empty());
    EXPECT_EQ(loose->squad, named);
}

TEST_F(UnitStructureTest, ASoldierMissingFromHisTeamIsAddedAndHisWeaponsNameHim) {
    Team* team = InPlay<Team>();
    Soldier* soldier = InPlay<Soldier>();
    soldier->team = team;
    auto* weapon = new Weapon;
    soldier->weapons[1] = weapon;
    // A member who names another team leaves this one; one who names none
    // joins it.
    Team* elsewhere = InPlay<Team>();
    Soldier* moved = InPlay<Soldier>();
    moved->team = elsewhere;
    Soldier* unnamed = InPlay<Soldier>();
    team->members = {moved, unnamed};
    battle->RefreshUnitStructure();
    EXPECT_EQ(team->members, (std::vector<Soldier*>{unnamed, soldier}));
    EXPECT_EQ(elsewhere->members, std::vector<Soldier*>{moved});
    EXPECT_EQ(unnamed->team, team);
    EXPECT_EQ(weapon->holder, soldier);
}

TEST_F(UnitStructureTest, NodesListTheUnitsThatNameThem) {
    auto* node = new FormationNode;
    auto* otherNode = new FormationNode;
    Squad* unlisted = InPlay<Squad>();
    unlisted->formationNode = node;
    Team* movedAway = InPlay<Team>();
    movedAway->formationNode = otherNode;
    Squad* unnamed = InPlay<Squad>();
    Team* squadTeam = InPlay<Team>();
    squadTeam->squad = unnamed;
    node->members = {movedAway, unnamed, squadTeam};
    battle->RefreshUnitStructure();
    EXPECT_EQ(node->members, (std::vector<Unit*>{unnamed, squadTeam, unlisted}));
    EXPECT_EQ(otherNode->members, std::vector<Unit*>{movedAway});
    EXPECT_EQ(unnamed->formationNode, node);
    // A team of a squad belongs to the node through its squad.
    EXPECT_EQ(squadTeam->formationNode, nullptr);
}

TEST_F(UnitStructureTest, ASecondRefreshChangesNothing) {
    auto* node = new FormationNode;
    Squad* a = InPlay<Squad>();
    Squad* b = InPlay<Squad>();
    Team* t1 = InPlay<Team>();
    Team* t2 = InPlay<Team>();
    Team* t3 = InPlay<Team>();
    Soldier* s1 = InPlay<Soldier>();
    Soldier* s2 = InPlay<Soldier>();
    Soldier* s3 = InPlay<Soldier>();
    a->formationNode = node;
    node->members = {b, t3};
    t1->squad = a;
    a->teams = {t2};
    b->teams = {t1, t2};
    s1->team = t1;
    s2->team = t2;
    t2->members = {s1, s3};
    t3->members = {s2};
    battle->RefreshUnitStructure();
    const Structure first = Take();
    battle->RefreshUnitStructure();
    EXPECT_TRUE(Take() == first);
    // And it agrees both ways: every child is in its parent's list once.
    EXPECT_EQ(a->teams, (std::vector<Team*>{t2, t1}));
    EXPECT_EQ(b->teams, std::vector<Team*>{});
    EXPECT_EQ(t1->members, std::vector<Soldier*>{s1});
    EXPECT_EQ(t2->members, (std::vector<Soldier*>{s3, s2}));
    EXPECT_TRUE(t3->members.empty());
}

}  // namespace
