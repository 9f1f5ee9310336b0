// A side's force tree made into the battle's objects: formation nodes with
// their parents and remote headquarters, teams and squads at their set-up
// locations, teams taken out of squads, roll markers rolled as the node is
// made, boardings that end on the ground, and the same forces, record for
// record, from the same tree and seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/IdRegistry.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "unit/ForceNode.h"
#include "unit/FormationNode.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a loose node with plain attribute values and no roll markers; a test changes only what it
// is about. The node has no parent until Adopt hangs it into a tree.
std::unique_ptr<ForceNode> Node(std::int32_t kind, std::int32_t type, std::int32_t seed, float x = 0.0f,
                                float y = 0.0f) {
    auto node = std::make_unique<ForceNode>();
    node->kind = kind;
    node->type = type;
    node->number = 1;
    node->serviceBranch = 1;
    node->attributes.experience = 3;
    node->attributes.motivation = 2;
    node->attributes.fitness = 1;
    node->attributes.supply = 4;
    node->attributes.headcount = 5;
    // Both seeds come from the one argument, 101 giving 101 and 601, so calling a builder again
    // yields a tree with the same seeds.
    node->seedA = seed;
    node->seedB = seed + 500;
    node->location.x = x;
    node->location.y = y;
    return node;
}

// Hands the child over to the parent's list and sets the link back. The pointer returned stays
// good when more siblings are added, because the list holds owning pointers and the node itself
// does not move; it lasts as long as the parent keeps the child.
ForceNode* Adopt(ForceNode& parent, std::unique_ptr<ForceNode> child) {
    child->parent = &parent;
    parent.children.push_back(std::move(child));
    return parent.children.back().get();
}

template <class T>
void AddRecord(std::vector<Bytes>& out, const T& object) {
    MemoryStream s;
    object.Write(s);
    s.CutAndRewind();
    out.emplace_back(s.Data(), s.Data() + s.Size());
}

// Every formation node, squad, team and soldier the battle holds, as saved.
std::vector<Bytes> Records(const Battle& battle) {
    // The order is fixed, list by list, so two results are equal only if the objects were also
    // made in the same order. Removed soldiers are included, or a difference among them would go
    // unnoticed.
    std::vector<Bytes> out;
    for (const FormationNode* node : battle.lists.formationNodes) AddRecord(out, *node);
    for (const Squad* squad : battle.lists.squads) AddRecord(out, *squad);
    for (const Team* team : battle.lists.teams) AddRecord(out, *team);
    for (const Soldier* soldier : battle.lists.soldiers) AddRecord(out, *soldier);
    for (const Soldier* soldier : battle.lists.removedSoldiers) AddRecord(out, *soldier);
    return out;
}

// Every soldier of the unit stands at the point (x, y).
void ExpectStandsAt(Unit& unit, float x, float y) {
    std::vector<Soldier*> soldiers;
    unit.GetSoldiers(soldiers, true);
    // Without this check a unit that has no soldiers would pass, since the loop below would have
    // nothing to compare.
    ASSERT_FALSE(soldiers.empty());
    for (const Soldier* soldier : soldiers) {
        EXPECT_EQ(soldier->position.x, x);
        EXPECT_EQ(soldier->position.y, y);
    }
}

// Adds to the battle fixture what these tests need: fresh formation and nation tables, and a way
// to start over with an empty battle inside one test, so that the same tree can be made into
// objects several times.
struct ForceInstantiationTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ResetFormationTypes();
        ResetNations();
    }
    void TearDown() override {
        BattleTest::TearDown();
        ResetNations();
    }
    // The battle again, empty, as at the start of another run.
    void NewBattle() {
        // The order matters: the old battle is destroyed first, then the registries are cleared,
        // and only then is the new one built. Clearing them later could drop whatever the new
        // battle registers while it is constructed.
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    }
    // Gives null when the side has no formation, so callers check the result before using it. A
    // second formation of the side fails the test here but does not stop the search.
    FormationNode* OnlyFormationOfSide(std::int32_t side) {
        FormationNode* found = nullptr;
        for (FormationNode* node : battle->lists.formationNodes) {
            if (node->identity.side != side) continue;
            EXPECT_EQ(found, nullptr);
            found = node;
        }
        return found;
    }
};

// Disabling works at two levels: on a formation it takes everything below it along, on a single
// child only that child. The first child stands for the headquarters, and the next enabled one
// does not move up into its place.
TEST_F(ForceInstantiationTest, ADisabledFormationMakesNothingAndADisabledFirstChildLeavesItsHeadquartersRemote) {
    ForceNodeList list;
    list.push_back(Node(ForceNodeKind::kFormation, 1, 10));
    list[0]->disabled = true;
    Adopt(*list[0], Node(ForceNodeKind::kTeam, 1, 11));
    Adopt(*list[0], Node(ForceNodeKind::kSquad, 1, 12));
    list.push_back(Node(ForceNodeKind::kFormation, 1, 20));
    Adopt(*list[1], Node(ForceNodeKind::kTeam, 1, 21))->disabled = true;
    ForceNode* standing = Adopt(*list[1], Node(ForceNodeKind::kTeam, 22, 22, 40.0f, 60.0f));
    InstantiateForces(1, list);

    ASSERT_EQ(battle->lists.formationNodes.Size(), 1u) << "nothing of the disabled formation";
    EXPECT_EQ(battle->lists.squads.Size(), 0u);
    ASSERT_EQ(battle->lists.teams.Size(), 1u);
    const FormationNode& formation = *battle->lists.formationNodes.Snapshot().front();
    EXPECT_TRUE(formation.noHeadquarters);
    EXPECT_EQ(formation.identity.side, 1);
    EXPECT_EQ(formation.formationType, 1);
    Team* team = battle->lists.teams.Snapshot().front();
    // The link from a tree node to the object made from it is how the tests find their units
    // again. Nodes below a disabled formation keep it null, even though they are not disabled
    // themselves.
    EXPECT_EQ(standing->created, team);
    EXPECT_EQ(list[0]->children[0]->created, nullptr);
    ASSERT_EQ(formation.members.size(), 1u);
    EXPECT_EQ(formation.members[0], team);
    EXPECT_EQ(team->formationNode, &formation);
    EXPECT_EQ(formation.headcount, 2);
    ExpectStandsAt(*team, 40.0f, 60.0f);

    // A formation without any enabled leaf makes no node either.
    NewBattle();
    // Now both children are disabled. The team and formation looked at above belong to the former
    // battle, so from here on only the sizes of the new battle's lists are read.
    list[1]->children[1]->disabled = true;
    InstantiateForces(1, list);
    EXPECT_EQ(battle->lists.formationNodes.Size(), 0u);
    EXPECT_EQ(battle->lists.teams.Size(), 0u);
}

// Two top formations, one with a company under it, as a scenario holds them.
ForceNodeList TwoFormations() {
    // Each call builds a new tree with the same seeds, so a test can alter one copy and know that
    // nothing else differs from the other.
    ForceNodeList list;
    list.push_back(Node(ForceNodeKind::kFormation, 1, 100));
    ForceNode& battalion = *list[0];
    Adopt(battalion, Node(ForceNodeKind::kTeam, 22, 101, 30.0f, 40.0f));
    ForceNode* company = Adopt(battalion, Node(ForceNodeKind::kFormation, 5, 102));
    company->number = 2;
    Adopt(*company, Node(ForceNodeKind::kSquad, 3, 103, 80.0f, 40.0f))->number = 1;
    Adopt(*company, Node(ForceNodeKind::kTeam, 23, 104, 90.0f, 44.0f))->number = 2;
    list.push_back(Node(ForceNodeKind::kFormation, 200, 200));
    list[1]->name = "Reserve";
    Adopt(*list[1], Node(ForceNodeKind::kSquad, 1, 201, 120.0f, 10.0f));
    // One attribute is left to be rolled, which makes the comparison of records cover rolled
    // values as well as given ones.
    Adopt(*list[1], Node(ForceNodeKind::kTeam, 18, 202, 130.0f, 12.0f))->attributes.experience =
        UnitAttributes::kRollExperience;
    return list;
}

TEST_F(ForceInstantiationTest, TheSameTreeAndSeedsGiveTheSameForcesRecordForRecord) {
    const ForceNodeList list = TwoFormations();
    InstantiateForces(0, list);
    // The nodes are listed parent before child and one top formation after the other: the
    // battalion, its company, then the reserve. The indexes below rely on this.
    ASSERT_EQ(battle->lists.formationNodes.Size(), 3u);
    const auto nodes = battle->lists.formationNodes.Snapshot();
    FormationNode& battalion = *nodes[0];
    FormationNode& company = *nodes[1];
    FormationNode& reserve = *nodes[2];
    EXPECT_EQ(company.parent, &battalion);
    EXPECT_EQ(battalion.children, std::vector<FormationNode*>{&company});
    EXPECT_EQ(reserve.parent, nullptr);
    EXPECT_EQ(reserve.customName, "Reserve");
    // The builder gives the nodes no nation; the formation gets it from the row of its formation
    // type.
    EXPECT_EQ(reserve.identity.nation, kFormationTypes[200].nationality);
    EXPECT_EQ(company.number, 2);
    // The company's squad and team, the battalion's own team and then the
    // company's men counted in.
    ASSERT_EQ(company.members.size(), 2u);
    EXPECT_TRUE(company.members[0]->IsSquad());
    // The squad's six men and the team's two make 8 for the company. The battalion counts its own
    // team of two and then the company, which gives 10.
    EXPECT_EQ(company.headcount, 6 + 2);
    EXPECT_EQ(battalion.headcount, 2 + company.headcount);
    ASSERT_EQ(battalion.members.size(), 1u);
    ExpectStandsAt(*battalion.members[0], 30.0f, 40.0f);
    ExpectStandsAt(*company.members[0], 80.0f, 40.0f);
    ExpectStandsAt(*company.members[1], 90.0f, 44.0f);
    Squad* squad = company.members[0]->AsSquad();
    ASSERT_NE(squad, nullptr);
    ASSERT_EQ(squad->teams.size(), 3u);
    for (std::size_t i = 0; i < squad->teams.size(); ++i) {
        EXPECT_EQ(squad->teams[i]->number, static_cast<std::int32_t>(i) + 1);
        EXPECT_EQ(squad->teams[i]->squad, squad);
        // Squad type 3 consists of team types 22, 23 and 24 in that order, numbered 1 to 3.
        EXPECT_EQ(squad->teams[i]->teamType, 22 + static_cast<std::int32_t>(i));
    }
    const std::vector<Bytes> first = Records(*battle);

    // Another run, from another random state: the same forces.
    NewBattle();
    // The generator is deliberately put into another state. Equal records then show that the
    // forces depend on the seeds in the tree and not on what was drawn before.
    SeedRandom(4242);
    RandomDraw();
    InstantiateForces(0, list);
    EXPECT_EQ(Records(*battle), first);

    // Another seed of a node makes other men.
    NewBattle();
    ForceNodeList changed = TwoFormations();
    // Changes a single seed, from 202 to 203, on the team whose experience is rolled. The second
    // seed of that node stays 702.
    changed[1]->children[1]->seedA += 1;
    InstantiateForces(0, changed);
    EXPECT_NE(Records(*battle), first);
}

// The tree goes through a stream first, to show that reading keeps the markers and leaves the
// rolling to the moment the units are made.
TEST_F(ForceInstantiationTest, RollMarkersAFileHoldsAreRolledAsTheNodeIsMade) {
    ForceNodeList written;
    written.push_back(Node(ForceNodeKind::kFormation, 1, 1));
    ForceNode* node = Adopt(*written[0], Node(ForceNodeKind::kTeam, 18, 7));
    node->attributes.experience = UnitAttributes::kRollExperience;
    // Real leadership lies between -2 and 2, as checked below, so the 5 stored here cannot be
    // taken for a rolled value.
    node->attributes.leadership = 7 - 2;  // the marker 7
    node->attributes.supply = UnitAttributes::kRollSupply;
    MemoryStream stream;
    WriteForceNodeList(stream, written);
    stream.CutAndRewind();
    ForceNodeList list;
    ASSERT_EQ(ReadForceNodeList(stream, list, 52), ForceListResult::kOk) << "markers are read";
    ASSERT_TRUE(list[0]->children[0]->attributes.HasRollMarker());

    std::vector<std::int32_t> experiences;
    for (int run = 0; run < 2; ++run) {
        NewBattle();
        // The two runs start from the generator seeds 3 and 1003, so equal rolls can only come
        // from the node's own seeds.
        SeedRandom(static_cast<std::uint32_t>(run * 1000 + 3));
        InstantiateForces(0, list);
        ASSERT_EQ(battle->lists.teams.Size(), 1u);
        // If making the units wrote the rolled values back, the second run would start from fixed
        // numbers and its comparison would prove nothing about the draws.
        EXPECT_TRUE(list[0]->children[0]->attributes.HasRollMarker()) << "the tree keeps its markers";
        std::size_t i = 0;
        for (const Soldier* soldier : battle->lists.teams.Snapshot().front()->members) {
            EXPECT_GE(soldier->experience, 0);
            EXPECT_LE(soldier->experience, 5);
            EXPECT_GE(soldier->leadership, -2);
            EXPECT_LE(soldier->leadership, 2);
            if (run == 0) {
                // The first run records the values in member order, and the second compares them
                // position by position.
                experiences.push_back(soldier->experience);
            } else {
                EXPECT_EQ(soldier->experience, experiences[i]) << "the same draws from the same seed";
            }
            ++i;
        }
    }
}

TEST_F(ForceInstantiationTest, ExtraLocationsTakeTeamsOutOfTheSquad) {
    // Role 2: the squad's last team stands apart; the squad at its own place.
    {
        ForceNodeList list;
        list.push_back(Node(ForceNodeKind::kFormation, 1, 1));
        ForceNode* node = Adopt(*list[0], Node(ForceNodeKind::kSquad, 3, 2, 50.0f, 50.0f));
        node->extraLocationCount = 1;
        // The slot of an extra location is the role of the team it places, and the same number
        // turns up as that team's leave reason.
        node->extraLocations[0].slot = 2;
        node->extraLocations[0].x = 70.0f;
        node->extraLocations[0].y = 20.0f;
        InstantiateForces(0, list);
        Squad* squad = node->created != nullptr ? node->created->AsUnit()->AsSquad() : nullptr;
        ASSERT_NE(squad, nullptr);
        ASSERT_EQ(squad->teams.size(), 2u);
        // The squad now answers for its two remaining teams only, so this holds although the third
        // team's men stand at (70, 20).
        ExpectStandsAt(*squad, 50.0f, 50.0f);
        Team* apart = nullptr;
        for (Team* team : battle->lists.teams) {
            if (team->squad == nullptr) apart = team;
        }
        ASSERT_NE(apart, nullptr);
        EXPECT_EQ(apart->number, 3);
        EXPECT_EQ(apart->leaveReason, 2);
        // Leaving the squad does not take the team out of the formation.
        EXPECT_EQ(apart->formationNode, squad->formationNode);
        ExpectStandsAt(*apart, 70.0f, 20.0f);
    }
    // Role 3 splits a team off a squad of two teams, which leaves no team in
    // it: the team left over stands at the squad's place.
    NewBattle();
    ForceNodeList list;
    list.push_back(Node(ForceNodeKind::kFormation, 1, 1));
    ForceNode* node = Adopt(*list[0], Node(ForceNodeKind::kSquad, 1, 2, 50.0f, 50.0f));
    node->extraLocationCount = 1;
    node->extraLocations[0].slot = 3;
    node->extraLocations[0].x = 10.0f;
    node->extraLocations[0].y = 90.0f;
    InstantiateForces(0, list);
    ASSERT_EQ(battle->lists.teams.Size(), 2u);
    for (Team* team : battle->lists.teams) {
        EXPECT_EQ(team->squad, nullptr);
        // With no squad left to ask, the leave reason is what tells the split-off team from the
        // one left over.
        if (team->leaveReason == 3) {
            ExpectStandsAt(*team, 10.0f, 90.0f);
        } else {
            ExpectStandsAt(*team, 50.0f, 50.0f);
        }
    }
}

TEST_F(ForceInstantiationTest, BoardingsThatFindNoSeatEndOnTheGround) {
    ForceNodeList list;
    list.push_back(Node(ForceNodeKind::kFormation, 1, 1));
    ForceNode* carrier = Adopt(*list[0], Node(ForceNodeKind::kVehicle, 25, 2, 200.0f, 300.0f));
    // The node needs its id before the boarding below can name it, so this call has to come before
    // the lines that read carrier->id.
    carrier->TakeNextId();
    carrier->groupBytes[ForceNode::kReinforcementGroupByte] = 1;
    // One for the vehicle (of another reinforcement group than the team),
    // one for a node that does not exist.
    ForceNode* boarding = Adopt(*list[0], Node(ForceNodeKind::kTeam, 22, 3, 5.0f, 5.0f));
    boarding->location.kind = 2;
    // For a location of kind 2 the storey field carries the id of the vehicle's node, not a level
    // of a building.
    boarding->location.storey = carrier->id;
    ForceNode* lost = Adopt(*list[0], Node(ForceNodeKind::kTeam, 23, 4, 5.0f, 5.0f));
    lost->location.kind = 2;
    lost->location.storey = carrier->id + 50;
    InstantiateForces(0, list);
    ASSERT_NE(carrier->created, nullptr);
    Vehicle* vehicle = carrier->created->AsVehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->position.x, 200.0f);
    EXPECT_EQ(vehicle->position.y, 300.0f);
    Unit* aboard = boarding->created->AsUnit();
    // The team stands where the vehicle is and not at its own (5, 5), yet it is not aboard: a
    // refused boarding still decides the place.
    ExpectStandsAt(*aboard, 200.0f, 300.0f);
    EXPECT_EQ(aboard->GetVehicleOf(), nullptr);
    // Without a node the team stays together where it was made: neither
    // at the vehicle nor at its own location (which names the vehicle).
    Vector3 made;
    // The test does not prescribe the point, so it takes the unit's own centre and checks that
    // every man stands exactly there, then rules out the two places that would be wrong.
    ASSERT_TRUE(lost->created->AsUnit()->GetCentre(made));
    ExpectStandsAt(*lost->created->AsUnit(), made.x, made.y);
    EXPECT_FALSE(made.x == 200.0f && made.y == 300.0f);
    EXPECT_FALSE(made.x == 5.0f && made.y == 5.0f);
}

TEST_F(ForceInstantiationTest, SupportMinefieldsAndIedsJoinTheirFormationAndPlaces) {
    ForceNodeList list;
    list.push_back(Node(ForceNodeKind::kFormation, 1, 1));
    Adopt(*list[0], Node(ForceNodeKind::kTeam, 1, 2));
    // A battery of three tubes at half strength keeps two (1.5 rounded up).
    Adopt(*list[0], Node(ForceNodeKind::kBattery, 3, 3))->attributes.headcount = 0;
    // This battery keeps the builder's headcount of 5, which leaves it all three tubes, as a
    // contrast to the weakened one before it.
    Adopt(*list[0], Node(ForceNodeKind::kBattery, 3, 4));
    Adopt(*list[0], Node(ForceNodeKind::kAircraft, 1, 5));
    Adopt(*list[0], Node(ForceNodeKind::kAircraft, 1, 6));
    ForceNode* field = Adopt(*list[0], Node(ForceNodeKind::kMinefield, 2, 7, 12.0f, 34.0f));
    ForceNode* device = Adopt(*list[0], Node(ForceNodeKind::kIed, 3, 8, 56.0f, 78.0f));
    InstantiateForces(1, list);

    FormationNode* formation = OnlyFormationOfSide(1);
    ASSERT_NE(formation, nullptr);
    ASSERT_EQ(battle->lists.batteries.Size(), 2u);
    ASSERT_EQ(battle->lists.aircraft.Size(), 2u);
    const auto batteries = battle->lists.batteries.Snapshot();
    EXPECT_EQ(static_cast<ArtilleryBattery*>(batteries[0])->tubes, 2);
    EXPECT_EQ(static_cast<ArtilleryBattery*>(batteries[1])->tubes, 3);
    const auto aircraft = battle->lists.aircraft.Snapshot();
    EXPECT_EQ(static_cast<Aircraft*>(aircraft[0])->alternation, 0) << "the running index";
    EXPECT_EQ(static_cast<Aircraft*>(aircraft[1])->alternation, 1);
    // The two batteries and two aircraft make four. The minefield and the explosive device are not
    // among the support assets; they are looked up in the battle's own lists below.
    ASSERT_EQ(formation->supportAssets.size(), 4u);
    for (const SupportAsset* asset : formation->supportAssets) {
        EXPECT_EQ(asset->headquarters, formation);
        EXPECT_EQ(asset->identity.side, 1);
    }
    // Each link is checked before it is followed, since a node that made nothing leaves it null.
    ASSERT_NE(field->created, nullptr);
    Minefield* minefield = field->created->AsMinefield();
    ASSERT_NE(minefield, nullptr);
    EXPECT_TRUE(battle->lists.minefields.Contains(minefield));
    EXPECT_EQ(minefield->kind, 2);
    EXPECT_EQ(minefield->identity.side, 1);
    ASSERT_NE(device->created, nullptr);
    Ied* ied = device->created->AsIed();
    ASSERT_NE(ied, nullptr);
    EXPECT_TRUE(battle->lists.armedIeds.Contains(ied));
    EXPECT_EQ(ied->position.x, 56.0f);
    EXPECT_EQ(ied->position.y, 78.0f);
}

}  // namespace
