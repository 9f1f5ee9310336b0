// The formation tree at work: membership and the headquarters it gives,
// moving nodes under parents, the command delays up two chains of nodes,
// the strength summary over members and children, the stress a fallen man
// spreads by echelon class, the headquarters review, and the node counter.
#include "unit/FormationNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/FormationTypes.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// Rows of the program's table: a battalion (6), a company (5), a platoon
// (4).
constexpr std::int32_t kBattalion = 1;
// These are row numbers in the formation type table, not echelon classes: row 211 has class 5.
constexpr std::int32_t kCompany = 211;
constexpr std::int32_t kPlatoon = 210;

// A team whose suppression the test sets and whose stress it reads.
struct MarkedTeam : Team {
    // Returned as it is, so a test decides the suppression without having to put the team under
    // fire.
    float suppressionValue = 0.0f;
    // Adds up over calls, so a unit reached twice by one spreading would show a sum and not a
    // single share.
    std::int32_t stress = 0;
    float GetSuppression() override { return suppressionValue; }
    void AddStress(std::int32_t amount) override { stress += amount; }
};

// The formation types are reset both before and after each test, because one test here edits a row
// of that shared table and the change must not reach others.
struct FormationTreeTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ResetFormationTypes();
    }
    void TearDown() override {
        BattleTest::TearDown();
        ResetFormationTypes();
    }
    // An active team of side 0 with n living soldiers (the battle owns it).
    MarkedTeam* NewTeam(std::int32_t soldiers = 1, std::int32_t side = 0) {
        // The side is set before anything joins, since nodes and units are expected to be of the
        // same side. The soldiers all stand at the origin, as no test here depends on their
        // position.
        auto* team = new MarkedTeam;
        team->identity.side = side;
        team->SetActive(true);
        for (std::int32_t i = 0; i < soldiers; ++i) AddActiveSoldier(side, Vector3(0.0f, 0.0f, 0.0f), team);
        return team;
    }
    static FormationNode* NewNode(std::int32_t type, FormationNode* parent = nullptr, bool remote = false,
                                  std::int32_t side = 0) {
        // The defaults give a node of side 0 without a name, matching the side NewTeam uses.
        auto* node = new FormationNode(side, 1, 1, type, 1, "", -1, remote);
        // Asks for the headcount to be passed up, but a new node has none yet, so the parent's
        // count does not change.
        if (parent != nullptr) node->SetParent(parent, true);
        return node;
    }
    // A node headed by a new team: the team is its first unit.
    FormationNode* HeadedNode(std::int32_t type, FormationNode* parent, MarkedTeam*& head) {
        // The node is placed under its parent first and the team joins afterwards. Joining an
        // empty node is what makes the team its headquarters, so no separate step is needed.
        FormationNode* node = NewNode(type, parent);
        head = NewTeam();
        head->SetFormationNode(node);
        return node;
    }
    // Sets the three link levels a unit's command delay is worked out from; the table test below
    // lists the delays they give.
    static void Link(Unit* unit, std::int32_t voice, std::int32_t sight, std::int32_t third) {
        unit->commandLink.voice = voice;
        unit->commandLink.sight = sight;
        unit->commandLink.third = third;
    }
};

TEST_F(FormationTreeTest, ANewNodeTakesItsFormationAndJoinsTheBattle) {
    auto* node = new FormationNode(1, 2, 1, kCompany, 3, "Garrison East", 4, true);
    EXPECT_EQ(node->Id(), 1);
    // The first three arguments and the seventh make up the identity; its fourth value starts at
    // 0.
    EXPECT_EQ(node->identity, (UnitIdentity{1, 2, 1, 0, 4}));
    EXPECT_EQ(node->formationType, kCompany);
    EXPECT_EQ(node->number, 3);
    EXPECT_EQ(node->customName, "Garrison East");
    EXPECT_TRUE(node->noHeadquarters);
    EXPECT_EQ(node->headcount, 0);
    EXPECT_EQ(node->parent, nullptr);
    EXPECT_EQ(node->headquarters, nullptr);
    // The constructor adds the node to the current battle by itself, so the tests do not keep or
    // delete the pointer.
    ASSERT_EQ(battle->lists.formationNodes.Size(), 1u);
    EXPECT_EQ(battle->lists.formationNodes[0], node);
    EXPECT_EQ(node->replicationTimer.period, FormationNode::kReplicationMs);
    // The timer is already running, so a new node waits a full period before it is sent unless a
    // change asks for it sooner.
    EXPECT_FALSE(node->replicationTimer.IsDue());
    EXPECT_EQ(node->EchelonClass(), 5);
    EXPECT_FALSE(node->HasEchelonClass3());
}

// ---- membership ----

TEST_F(FormationTreeTest, TheFirstUnitHeadsTheNodeAndASecondAddChangesNothing) {
    FormationNode* node = NewNode(kPlatoon);
    MarkedTeam* first = NewTeam(3);
    MarkedTeam* second = NewTeam(2);
    // The second argument says whether the unit's men are added to the headcount: 3, then 2 more,
    // make 5. The third names the unit to insert after, with null for the end.
    node->AddUnit(first, true, nullptr);
    node->AddUnit(second, true, nullptr);
    EXPECT_EQ(node->headquarters, first);
    EXPECT_EQ(node->headcount, 5);
    // Repeating an add must neither list the unit twice nor count its men twice, even when a
    // different place is asked for.
    node->AddUnit(first, true, nullptr);
    node->AddUnit(second, true, first);
    EXPECT_EQ(node->members, (std::vector<Unit*>{first, second}));
    EXPECT_EQ(node->headcount, 5);

    // A later unit goes just after the one it is to follow.
    MarkedTeam* third = NewTeam();
    node->AddUnit(third, false, first);
    EXPECT_EQ(node->members, (std::vector<Unit*>{first, third, second}));
    EXPECT_EQ(node->headcount, 5) << "not counted";

    // Removal clears the headquarters but keeps the headcount.
    node->RemoveUnit(first);
    EXPECT_EQ(node->headquarters, nullptr);
    EXPECT_EQ(node->members, (std::vector<Unit*>{third, second}));
    EXPECT_EQ(node->headcount, 5);
    // The node still has two members at this point, so coming back does not restore the old
    // headquarters.
    node->AddUnit(first, false, nullptr);
    EXPECT_EQ(node->headquarters, nullptr) << "only the first unit of an empty node";
}

TEST_F(FormationTreeTest, ARemoteHeadquartersNodeGetsNoHeadquartersFromItsUnits) {
    // The flag marks a headquarters that is not among the node's own units, so the first unit to
    // join must not be taken for it.
    FormationNode* node = NewNode(kCompany, nullptr, true);
    node->AddUnit(NewTeam(), false, nullptr);
    EXPECT_EQ(node->headquarters, nullptr);
}

TEST_F(FormationTreeTest, EveryMembershipChangeAsksForReplication) {
    FormationNode* node = NewNode(kPlatoon);
    FormationNode* other = NewNode(kPlatoon);
    MarkedTeam* team = NewTeam();
    // Runs one change and checks that it makes the timer due. Starting the timer first matters: if
    // it were already due, a change that asks for nothing would pass as well.
    const auto change = [&](const char* what, auto&& act) {
        node->replicationTimer.Start(FormationNode::kReplicationMs);
        ASSERT_FALSE(node->replicationTimer.IsDue());
        act();
        EXPECT_TRUE(node->replicationTimer.IsDue()) << what;
    };
    change("add", [&] { node->AddUnit(team, false, nullptr); });
    change("remove", [&] { node->RemoveUnit(team); });
    change("support asset", [&] { node->AddSupportAsset(reinterpret_cast<SupportAsset*>(team)); });
    node->supportAssets.clear();
    change("parent", [&] { node->SetParent(other, false); });
    // Sets up a disagreement, with the node listing the team while the team names another node.
    // The fix-up then has an entry to drop; with nothing to correct there would be no change to
    // report.
    team->formationNode = other;
    node->members = {team};
    change("member fix-up", [&] { node->FixMemberLinks(); });
}

TEST_F(FormationTreeTest, UnitsMoveBetweenNodesAndTeamsLeaveThroughTheNode) {
    FormationNode* a = NewNode(kPlatoon);
    FormationNode* b = NewNode(kPlatoon);
    MarkedTeam* team = NewTeam();
    team->SetFormationNode(a);
    EXPECT_EQ(a->headquarters, team);
    // Joining a new node includes leaving the old one, so a unit is not listed in two nodes at
    // once.
    team->SetFormationNode(b);
    EXPECT_TRUE(a->members.empty());
    EXPECT_EQ(a->headquarters, nullptr) << "the headquarters went with the unit";
    EXPECT_EQ(b->members, std::vector<Unit*>{team});
    team->LeaveFormationNode();
    EXPECT_EQ(team->formationNode, nullptr);
    EXPECT_TRUE(b->members.empty());
    EXPECT_EQ(b->headquarters, nullptr);
}

TEST_F(FormationTreeTest, ParentsOfTheSameSideTakeTheNodeAndItsCount) {
    FormationNode* company = NewNode(kCompany);
    FormationNode* other = NewNode(kCompany);
    FormationNode* platoon = NewNode(kPlatoon);
    platoon->headcount = 9;
    // True passes the node's headcount up: the company goes from 0 to 9.
    platoon->SetParent(company, true);
    EXPECT_EQ(platoon->parent, company);
    EXPECT_EQ(company->children, std::vector<FormationNode*>{platoon});
    EXPECT_EQ(company->headcount, 9);
    // Must return without adding the 9 again, which would give 18.
    platoon->SetParent(company, true);
    EXPECT_EQ(company->headcount, 9) << "already its parent";

    // Moving takes the node out of the old parent's children. With false the new parent's
    // headcount stays at 0.
    platoon->SetParent(other, false);
    EXPECT_TRUE(company->children.empty());
    EXPECT_EQ(other->children, std::vector<FormationNode*>{platoon});
    EXPECT_EQ(other->headcount, 0);

    FormationNode* enemy = NewNode(kCompany, nullptr, false, 1);
    platoon->SetParent(enemy, true);
    EXPECT_EQ(platoon->parent, other) << "the other side's node is refused";
    // At this point the platoon is under this company, so the request would close a circle, and
    // anything that walks up the parents would not come to an end.
    other->SetParent(platoon, false);
    EXPECT_EQ(other->parent, nullptr) << "a node never goes under its own descendant";
    // Null detaches the node, and the former parent's list has to lose it as well.
    platoon->SetParent(nullptr, false);
    EXPECT_EQ(platoon->parent, nullptr);
    EXPECT_TRUE(other->children.empty());
}

TEST_F(FormationTreeTest, UnitsAreCollectedDepthFirst) {
    FormationNode* company = NewNode(kCompany);
    FormationNode* first = NewNode(kPlatoon, company);
    FormationNode* second = NewNode(kPlatoon, company);
    MarkedTeam* c = NewTeam();
    MarkedTeam* f1 = NewTeam();
    MarkedTeam* f2 = NewTeam();
    MarkedTeam* s1 = NewTeam();
    c->SetFormationNode(company);
    // Joined before the first platoon's teams on purpose: the expected order follows the order of
    // the child nodes, not the order in which units joined.
    s1->SetFormationNode(second);
    f1->SetFormationNode(first);
    f2->SetFormationNode(first);
    // Holds a unit that is collected again, which shows that the list is neither emptied nor
    // searched for duplicates.
    std::vector<Unit*> units{c};
    company->CollectUnits(units);
    EXPECT_EQ(units, (std::vector<Unit*>{c, c, f1, f2, s1})) << "appended to what the list held";
}

TEST_F(FormationTreeTest, TheMemberFixUpFollowsTheUnitsOwnNode) {
    FormationNode* node = NewNode(kPlatoon);
    FormationNode* other = NewNode(kPlatoon);
    MarkedTeam* stray = NewTeam();
    MarkedTeam* moved = NewTeam();
    MarkedTeam* inSquad = NewTeam();
    auto* squad = new Squad;
    inSquad->squad = squad;
    // Written directly, not through SetFormationNode, which would have updated the lists and
    // removed the disagreement this test needs.
    moved->formationNode = other;
    node->members = {stray, moved, inSquad};
    node->FixMemberLinks();
    // A member that names no node is adopted, and one that names another node is dropped. One that
    // belongs to a squad stays listed, but its own link is left empty.
    EXPECT_EQ(node->members, (std::vector<Unit*>{stray, inSquad}));
    EXPECT_EQ(stray->formationNode, node);
    EXPECT_EQ(inSquad->formationNode, nullptr) << "a team of a squad belongs through its squad";
    // The team outlives the squad, so its pointer is cleared before the squad is deleted.
    inSquad->squad = nullptr;
    delete squad;
}

TEST_F(FormationTreeTest, TheNodeCounterStartsAgainWhenTheLastNodeGoes) {
    battle.reset();
    // Without a current battle the nodes belong to the pointers below, so the test itself decides
    // when each one goes.
    gBattle = nullptr;
    auto first = std::make_unique<FormationNode>();
    auto second = std::make_unique<FormationNode>();
    EXPECT_EQ(first->Id(), 1);
    EXPECT_EQ(second->Id(), 2);
    second.reset();
    // The temporary takes id 3 and is gone at the end of the statement. The freed id 2 is not
    // given out again while the first node lives.
    EXPECT_EQ(FormationNode().Id(), 3) << "a node is left";
    first.reset();
    // With no node left, counting starts at 1 again.
    EXPECT_EQ(FormationNode().Id(), 1);
}

// ---- command delays ----

TEST_F(FormationTreeTest, LinkDelaysFollowTheTable) {
    struct Case {
        std::int32_t voice, sight, third, expected;
    };
    // Rows are voice, sight, third, delay. No link at all costs 50, and a third link of 1 on its
    // own is no better, while one of 2 brings it to 15. With sight 2 and no voice, the delay falls
    // from 40 to 30 to 14 as the third link rises. Voice 1 with both others at 2 gives 10, the
    // shortest in the table.
    const Case cases[] = {
        {0, 0, 2, 15}, {0, 0, 1, 50}, {0, 0, 0, 50}, {0, 1, 2, 15}, {0, 2, 2, 14}, {0, 2, 1, 30},
        {0, 2, 0, 40}, {1, 2, 2, 10}, {2, 2, 1, 13}, {1, 2, 0, 15}, {2, 0, 2, 12}, {1, 1, 1, 17},
        {1, 0, 0, 20},
    };
    FormationNode* company = NewNode(kCompany);
    MarkedTeam* head = NewTeam();
    head->SetFormationNode(company);
    MarkedTeam* unit = NewTeam();
    // The unit heads a node that has a parent, so its own link counts. Heading a node without a
    // parent would make its delay 0 whatever the link.
    unit->SetFormationNode(NewNode(kPlatoon, company));
    for (const Case& c : cases) {
        Link(unit, c.voice, c.sight, c.third);
        EXPECT_EQ(CommandLinkDelay(unit, false), c.expected) << c.voice << c.sight << c.third;
    }
    // Without a unit the flag decides: 20 when it is set, 50 when it is not. The walk through a
    // node without headquarters uses the same two costs, as a later test shows.
    EXPECT_EQ(CommandLinkDelay(nullptr, true), 20);
    EXPECT_EQ(CommandLinkDelay(nullptr, false), 50);
    EXPECT_EQ(CommandLinkDelay(head, false), 0) << "a top headquarters";
    unit->active = false;
    // Its last link would give 20, but a unit out of play is charged as having no link.
    EXPECT_EQ(CommandLinkDelay(unit, false), 50);
}

TEST_F(FormationTreeTest, DelaysAddUpTheLinksOfBothChainsToTheirCommonNode) {
    MarkedTeam *b = nullptr, *c = nullptr, *c2 = nullptr, *p = nullptr;
    // The tree is a battalion over two companies, with a platoon under the first. Each node has
    // its own headquarters, whose link stands for the step to the node above.
    FormationNode* battalion = HeadedNode(kBattalion, nullptr, b);
    FormationNode* company = HeadedNode(kCompany, battalion, c);
    FormationNode* sibling = HeadedNode(kCompany, battalion, c2);
    FormationNode* platoon = HeadedNode(kPlatoon, company, p);
    MarkedTeam* u = NewTeam();
    u->SetFormationNode(platoon);
    Link(u, 1, 2, 2);   // 10
    Link(p, 0, 2, 1);   // 30
    Link(c, 1, 0, 0);   // 20
    Link(c2, 0, 0, 0);  // 50

    EXPECT_EQ(platoon->CommandDelay(p), 0) << "the node's own headquarters";
    EXPECT_EQ(platoon->CommandDelay(u), 10) << "a member: its own link";
    // The member's own link, then the platoon headquarters' link to the company, then the
    // company's to the battalion. The walk stops there, so the battalion's headquarters adds
    // nothing.
    EXPECT_EQ(battalion->CommandDelay(u), 10 + 30 + 20);
    EXPECT_EQ(battalion->CommandDelay(p), 30 + 20) << "a headquarters starts from the node above its own";
    EXPECT_EQ(company->CommandDelay(u), 10 + 30);
    // Both chains meet at the battalion: 60 on the way up from the unit and 50 for the sibling's
    // headquarters, 110 together.
    EXPECT_EQ(sibling->CommandDelay(u), 10 + 30 + 20 + 50) << "and down the other chain";
    EXPECT_EQ(battalion->CommandDelay(b), 0);

    // A team of a squad is commanded through its squad unless asked for
    // itself.
    auto* squad = new Squad;
    squad->identity.side = 0;
    // Made active by hand, because an inactive unit would cost a flat 50 whatever its link.
    squad->SetActive(true);
    squad->SetFormationNode(platoon);
    Link(squad, 0, 2, 0);  // 40
    MarkedTeam* inSquad = NewTeam();
    inSquad->squad = squad;
    Link(inSquad, 2, 2, 2);
    // The squad's link gives 40 and the team's own, much better one is not used.
    EXPECT_EQ(platoon->CommandDelay(inSquad), 40);
    // Asked for itself, the team has no node to start from and its own link is not charged. The
    // platoon's chain gives 30, 20 and 0 for the top headquarters, and 50 for the missing common
    // node makes 100.
    EXPECT_EQ(platoon->CommandDelay(inSquad, false), 30 + 20 + 0 + 50)
        << "in no node itself: the node's chain to the top, and no common node";
    // Unlinked so that the team does not hold on to the squad when the battle is taken down.
    inSquad->squad = nullptr;
}

TEST_F(FormationTreeTest, WithoutACommonNodeFiftyIsAdded) {
    MarkedTeam *c = nullptr, *p = nullptr, *x = nullptr;
    FormationNode* company = HeadedNode(kCompany, nullptr, c);
    FormationNode* platoon = HeadedNode(kPlatoon, company, p);
    FormationNode* apart = HeadedNode(kCompany, nullptr, x);
    MarkedTeam* u = NewTeam();
    u->SetFormationNode(platoon);
    Link(u, 1, 2, 2);  // 10
    Link(p, 0, 2, 1);  // 30
    // c and x head top nodes: 0 each.
    EXPECT_EQ(apart->CommandDelay(u), 10 + 30 + 0 + 0 + 50);
    MarkedTeam* loose = NewTeam();
    Link(loose, 1, 2, 2);
    // Its link alone would give 10, but that is not charged: the 0 is for the node's top
    // headquarters and the 50 for the missing connection.
    EXPECT_EQ(apart->CommandDelay(loose), 0 + 50) << "a unit in no node";
}

TEST_F(FormationTreeTest, ARemoteNodeWithoutHeadquartersCostsTwenty) {
    MarkedTeam *b = nullptr, *c = nullptr;
    FormationNode* battalion = HeadedNode(kBattalion, nullptr, b);
    FormationNode* company = HeadedNode(kCompany, battalion, c);
    FormationNode* remote = NewNode(kCompany, battalion, true);
    FormationNode* plain = NewNode(kCompany, battalion, false);
    MarkedTeam* u = NewTeam();
    u->SetFormationNode(company);
    Link(u, 1, 2, 2);  // 10
    Link(c, 1, 0, 0);  // 20
    // The two nodes differ only in the flag. The remote one adds 20, for 50 in all; the plain one
    // adds 50, for 80.
    EXPECT_EQ(remote->CommandDelay(u), 10 + 20 + 20);
    EXPECT_EQ(plain->CommandDelay(u), 10 + 20 + 50);
    MarkedTeam* member = NewTeam();
    member->SetFormationNode(remote);
    Link(member, 1, 0, 0);
    // This 20 comes from the member's link of voice 1. The node's missing headquarters is not
    // charged on top, which would make 40.
    EXPECT_EQ(remote->CommandDelay(member), 20) << "a member of a remote node: its own link";
}

// ---- contact and commander ----

TEST_F(FormationTreeTest, TheHeadquartersIsInContactByItsLinks) {
    FormationNode* node = NewNode(kCompany);
    EXPECT_FALSE(node->HeadquartersInContact()) << "no headquarters";
    node->noHeadquarters = true;
    // No unit is needed here: a headquarters elsewhere counts as reachable, in line with its lower
    // delay of 20.
    EXPECT_TRUE(node->HeadquartersInContact()) << "a remote headquarters";
    node->noHeadquarters = false;
    MarkedTeam* head = NewTeam();
    head->SetFormationNode(node);
    EXPECT_FALSE(node->HeadquartersInContact()) << "no links";
    Link(head, 0, 1, 0);
    // One link of level 1 is enough, sight here and the third one below.
    EXPECT_TRUE(node->HeadquartersInContact());
    Link(head, 0, 0, 1);
    EXPECT_TRUE(node->HeadquartersInContact());
    // The link set above is still in place, so it is being out of play alone that ends the
    // contact.
    head->active = false;
    EXPECT_FALSE(node->HeadquartersInContact()) << "out of play";
    // An inactive headquarters with a reinforcement group has still to come, unlike one that was
    // lost, and it counts as in contact.
    head->identity.reinforcementGroup = 2;
    EXPECT_TRUE(node->HeadquartersInContact()) << "not yet arrived";
}

TEST_F(FormationTreeTest, TheCommanderIsTheActiveHeadquartersSeniorSoldier) {
    FormationNode* node = NewNode(kCompany);
    EXPECT_EQ(node->GetCommander(), nullptr);
    MarkedTeam* head = NewTeam(2);
    head->SetFormationNode(node);
    EXPECT_EQ(node->GetCommander(), head->GetSeniorSoldier(false, true));
    // The comparison above would also hold if both sides were null, so this rules that out.
    EXPECT_NE(node->GetCommander(), nullptr);
    head->active = false;
    // The soldiers are still alive and in the team; the inactive headquarters alone is enough to
    // leave the node without a commander.
    EXPECT_EQ(node->GetCommander(), nullptr);
}

TEST_F(FormationTreeTest, TheCommanderIsOfLowCommandBelowLevelFour) {
    FormationNode* node = NewNode(kPlatoon);
    MarkedTeam* head = NewTeam(1);
    head->SetFormationNode(node);
    Soldier* man = head->members[0];
    // The rifle team's leader and the fire team's assistant leader.
    for (const std::int32_t kind : {1, 7}) {
        man->kind = kind;
        // Read from the role table, not written as a number, so the test follows the table if the
        // levels change.
        const std::int32_t level = GetSoldierRole(man->Role()).commandLevel;
        ASSERT_GT(level, 0);
        // Starts as the opposite of the expected answer, so the check fails if the call leaves it
        // unwritten.
        bool low = !(level < 4);
        EXPECT_EQ(node->GetCommander(&low), man);
        EXPECT_EQ(low, level < 4) << "kind " << kind;
    }
}

// ---- strength ----

TEST_F(FormationTreeTest, AnEmptyNodeSummarisesToZero) {
    // Set to 9 beforehand, to show that the results are written even when there are no men to
    // average over.
    std::int32_t experience = 9, fatigue = 9, morale = 9;
    float suppression = 9.0f;
    EXPECT_EQ(NewNode(kCompany)->GetStrengthSummary(experience, fatigue, morale, suppression), 0);
    EXPECT_EQ(experience, 0);
    EXPECT_EQ(fatigue, 0);
    EXPECT_EQ(morale, 0);
    EXPECT_EQ(suppression, 0.0f);
}

TEST_F(FormationTreeTest, TheSummaryWeighsUnitsAndChildrenByTheirLivingMen) {
    FormationNode* company = NewNode(kCompany);
    // A child node's men count towards the company's summary in the same way as its own.
    FormationNode* platoon = NewNode(kPlatoon, company);
    // Three living veterans (and a fallen man) in the company, tired,
    // broken (state 6 counts as 3) and under fire.
    MarkedTeam* veterans = NewTeam(4);
    for (Soldier* man : veterans->members) {
        man->experience = 5;
        man->exertion = 2500000;  // fatigue level 2
    }
    // The fallen man gets experience 0 so that counting him would show: 15 over five men would
    // give 3, not 4.
    veterans->members[3]->casualty = true;
    veterans->members[3]->experience = 0;
    veterans->morale = 6;
    veterans->suppressionValue = 80.0f;
    veterans->SetFormationNode(company);
    // One fresh recruit in the platoon.
    MarkedTeam* recruit = NewTeam(1);
    recruit->members[0]->experience = 0;
    recruit->morale = 1;
    recruit->SetFormationNode(platoon);

    std::int32_t experience = 0, fatigue = 0, morale = 0;
    float suppression = 0.0f;
    // Four living men, three veterans and the recruit. Each value is weighted by them and rounded
    // to the nearest, halves going up here; cutting off the fraction would give 3, 1 and 2 for
    // experience, fatigue and morale. Suppression keeps its fraction.
    EXPECT_EQ(company->GetStrengthSummary(experience, fatigue, morale, suppression), 4);
    EXPECT_EQ(experience, 4);          // 15 / 4 = 3.75
    EXPECT_EQ(fatigue, 2);             // 6 / 4 = 1.5, rounded up
    EXPECT_EQ(morale, 3);              // (3 x 3 + 1) / 4 = 2.5
    EXPECT_FLOAT_EQ(suppression, 60.0f);  // 240 / 4

    // Asked from the platoon, only the recruit counts: the summary looks down the tree, not up.
    // The same variables are used again, so the old results must be overwritten.
    EXPECT_EQ(platoon->GetStrengthSummary(experience, fatigue, morale, suppression), 1);
    EXPECT_EQ(experience, 0);
    EXPECT_EQ(morale, 1);
}

// ---- stress ----

TEST_F(FormationTreeTest, StressSpreadsUpTheTreeByEchelonClass) {
    MarkedTeam *b = nullptr, *c = nullptr;
    FormationNode* battalion = HeadedNode(kBattalion, nullptr, b);
    FormationNode* company = HeadedNode(kCompany, battalion, c);
    FormationNode* platoon = NewNode(kPlatoon, company);
    FormationNode* sibling = NewNode(kPlatoon, company);
    // This team joins an empty platoon and so becomes its headquarters, but being the source it
    // gets no stress itself.
    MarkedTeam* hit = NewTeam();
    MarkedTeam* mate = NewTeam();
    MarkedTeam* cousin = NewTeam();
    hit->SetFormationNode(platoon);
    mate->SetFormationNode(platoon);
    cousin->SetFormationNode(sibling);

    // Each unit gets one share, set by the lowest node it has in common with the source: 40 within
    // the platoon, 5 within the company, 1 within the battalion. The teammate belongs to all three
    // and still gets 40, not 46.
    platoon->SpreadStress(hit, nullptr);
    EXPECT_EQ(hit->stress, 0) << "the unit that lost the man";
    EXPECT_EQ(mate->stress, 40);
    EXPECT_EQ(c->stress, 5);
    EXPECT_EQ(cousin->stress, 5);
    EXPECT_EQ(b->stress, 1);
}

TEST_F(FormationTreeTest, ANodeOfAnotherClassStopsTheSpreading) {
    // Edits the shared table so that row 2 has a class that passes on no stress; the fixture
    // resets the table afterwards.
    kFormationTypes[2].echelonClass = 2;
    MarkedTeam *top = nullptr, *c = nullptr;
    FormationNode* group = HeadedNode(2, nullptr, top);
    FormationNode* company = HeadedNode(kCompany, group, c);
    MarkedTeam* other = NewTeam();
    other->SetFormationNode(group);

    // Started at such a node, the spreading reaches neither its own headquarters nor the company
    // below.
    group->SpreadStress(other, nullptr);
    EXPECT_EQ(top->stress, 0);
    EXPECT_EQ(c->stress, 0);

    MarkedTeam* hit = NewTeam();
    hit->SetFormationNode(company);
    // The company hands out its share of 5, and the climb ends at the group above it.
    company->SpreadStress(hit, nullptr);
    EXPECT_EQ(c->stress, 5);
    EXPECT_EQ(top->stress, 0) << "the ancestors of a node of class 2 get nothing";
    EXPECT_EQ(other->stress, 0);
}

// ---- headquarters review ----

TEST_F(FormationTreeTest, AHeadquartersLostInBattleIsReplacedAtTheReview) {
    FormationNode* node = NewNode(kPlatoon);
    MarkedTeam* head = NewTeam(1);
    // A team without soldiers, placed ahead of the real successor, so the review has to pass over
    // it.
    MarkedTeam* empty = NewTeam(0);
    MarkedTeam* next = NewTeam(2);
    head->SetFormationNode(node);
    empty->SetFormationNode(node);
    next->SetFormationNode(node);
    node->ReviewHeadquarters();
    EXPECT_EQ(node->headquarters, head) << "its commander stands";

    // Its only man falls: the first member with someone to lead takes over.
    head->members[0]->casualty = true;
    // The start makes the timer not due, so the check below shows that it was the change of
    // headquarters that asked for sending.
    node->replicationTimer.Start(FormationNode::kReplicationMs);
    node->ReviewHeadquarters();
    EXPECT_EQ(node->headquarters, next);
    EXPECT_TRUE(node->replicationTimer.IsDue());

    // A headquarters out of play is replaced the same way.
    next->active = false;
    // The first team can lead again, while the current headquarters is out of play. The search
    // goes in member order, so the team that lost the post gets it back.
    head->members[0]->casualty = false;
    node->ReviewHeadquarters();
    EXPECT_EQ(node->headquarters, head);
}

TEST_F(FormationTreeTest, ARemoteHeadquartersIsNeverReplaced) {
    FormationNode* remote = NewNode(kPlatoon, nullptr, true);
    MarkedTeam* team = NewTeam(2);
    // Two living soldiers would make this team a fit successor in an ordinary node, so only the
    // remote flag keeps the post empty.
    team->SetFormationNode(remote);
    remote->ReviewHeadquarters();
    EXPECT_EQ(remote->headquarters, nullptr);
}

}  // namespace
