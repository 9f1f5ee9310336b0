// The force purchase record on a fixture table of formation types: which
// types each nation and branch lists at a date, the trees built from them
// (numbering, branches, the headquarters), formation groups resolved at the
// date, and a table that holds itself cut off instead of recursing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/QuickBattleForces.h"
#include "unit/ForcePurchaseRecord.h"
#include "unit/FormationTypes.h"
#include "unit/PoolChoices.h"

namespace {

// The kinds go into the second field of a composition element, whose four fields are count, kind,
// type and extra, and they come back as the kind of a ForceNode. For kGroup the type field names a
// category, for kFormation a row of kFormationTypes.
constexpr std::int32_t kGroup = 1, kFormation = 2, kChoice = 3, kVehicle = 4, kSquad = 5, kTeam = 6, kBattery = 9;
// Months count from zero, so 4 is May.
constexpr std::int32_t kMonth = 4, kYear = 2008, kRegion = 0;

// Each test writes rows into the global kFormationTypes with Type, calls Build, then reads one
// nation and branch through Listed and Trees. The rows have to be final before Build, which works
// from the table as it stands at the call.
class QuickBattleForcesTest : public ::testing::Test {
protected:
    // The table is emptied row by row first, so a test lists only types it wrote itself.
    void SetUp() override {
        for (FormationType& type : kFormationTypes) type = FormationType{};
        // The reset above left all rows with the same index, so each gets its own number back.
        for (int row = 0; row < kFormationTypeCount; ++row) kFormationTypes[row].index = row;
        // Rows of no group keep out of the way of the group below.
        for (FormationType& type : kFormationTypes) type.category = -1;
        record = std::make_unique<ForcePurchaseRecord>();
    }
    // The table outlives the fixture. It is reset even after a test that an ASSERT ended early,
    // otherwise the rows written here would reach later tests in the same binary.
    void TearDown() override {
        ClearForceLists(*record);
        ResetFormationTypes();
    }

    // An available formation of nation 1, branch 1, from 2000.
    static FormationType& Type(int row, std::int32_t echelon, std::initializer_list<FormationElement> elements) {
        // The row is returned by reference so that a test can change single fields on top of these
        // defaults before it builds.
        FormationType& type = kFormationTypes[row];
        // Row 10 gets 5010, so a list that held stored ids in place of rows would fail against the
        // expected 10.
        type.storedId = 5000 + row;
        type.echelonClass = echelon;
        type.nationality = 1;
        type.branches[0] = 1;
        type.availableFirst = 1;
        type.availableSecond = 1;
        // A date is written month first, then year: this one is January 2000.
        type.availability = DatedValue{{0, 2000, 6}, 0, {}};
        int i = 0;
        // Elements after the last one given keep the zeros from SetUp, and a count of zero ends a
        // composition. The list must not be longer than the composition array.
        for (const FormationElement& element : elements) type.composition[i++] = element;
        return type;
    }

    // Clearing first lets one test build twice on the same record without the second result
    // joining the first. Nodes taken from Trees before the call must not be used after it.
    void Build(bool randomDraws = true) {
        ClearForceLists(*record);
        BuildQuickBattleForces(kMonth, kYear, kRegion, randomDraws, *record);
    }
    const std::vector<std::int32_t>& Listed(int nation, int branch) const {
        return record->slots[nation][branch].formationTypes;
    }
    const ForceNodeList& Trees(int nation, int branch) const { return record->slots[nation][branch].trees; }

    std::unique_ptr<ForcePurchaseRecord> record;
};

TEST_F(QuickBattleForcesTest, OnlyTypesAvailableAtTheDateForTheBuildAreListed) {
    Type(10, 4, {{1, kTeam, 1, 0}});
    // Flagged, but not fielded before 2010.
    Type(11, 4, {{1, kTeam, 1, 0}}).availability = DatedValue{{0, 2010, 8}, 0, {}};
    // Fielded, but flagged for the build without draws alone.
    Type(12, 4, {{1, kTeam, 1, 0}}).availableSecond = 0;
    // Fielded from May 2008 on: the month counts.
    Type(13, 4, {{1, kTeam, 1, 0}}).availability = DatedValue{{kMonth, kYear, 3}, 0, {}};
    // One month after the build date in the same year, so only the month can keep this row out,
    // while row 13, dated exactly at the build date, is in.
    Type(14, 4, {{1, kTeam, 1, 0}}).availability = DatedValue{{kMonth + 1, kYear, 3}, 0, {}};

    Build(true);
    // Of the five rows only the plain one and the one starting this very month remain, in row
    // order.
    EXPECT_EQ(Listed(1, 1), (std::vector<std::int32_t>{10, 13}));
    EXPECT_FALSE(record->entries[11].available);
    EXPECT_FALSE(record->entries[12].available);
    ASSERT_EQ(Trees(1, 1).size(), 2u);
    EXPECT_EQ(Trees(1, 1)[0]->type, 10);
    EXPECT_EQ(Trees(1, 1)[1]->type, 13);

    // Without draws the zero in availableSecond no longer matters, so row 12 joins. Rows 11 and 14
    // stay out because the date holds for both builds.
    Build(false);
    EXPECT_EQ(Listed(1, 1), (std::vector<std::int32_t>{10, 12, 13}));
    ASSERT_EQ(Trees(1, 1).size(), 3u);

    ClearForceLists(*record);
    EXPECT_TRUE(Listed(1, 1).empty());
    EXPECT_TRUE(Trees(1, 1).empty());
}

TEST_F(QuickBattleForcesTest, ATypeOfThreeBranchesHasATreeInEachOfThem) {
    FormationType& type = Type(20, 4, {{1, kTeam, 1, 0}, {2, kSquad, 3, 0}});
    type.nationality = 2;
    type.branches[0] = 3;
    type.branches[1] = 7;
    type.branches[2] = 2;
    Build();
    std::vector<const ForceNode*> roots;
    // The branches are deliberately not in ascending order, and none is the branch 1 that Type
    // fills in.
    for (const int branch : {3, 7, 2}) {
        SCOPED_TRACE(branch);
        EXPECT_EQ(Listed(2, branch), (std::vector<std::int32_t>{20}));
        ASSERT_EQ(Trees(2, branch).size(), 1u);
        const ForceNode& root = *Trees(2, branch)[0];
        EXPECT_EQ(root.serviceBranch, branch);
        EXPECT_EQ(root.kind, kFormation);
        EXPECT_EQ(root.parent, nullptr);
        EXPECT_EQ(root.id, -1) << "catalogue trees take no ids";
        // One team and a count of three fields read as two squads: an element makes as many nodes
        // as its count, 1 + 2 = 3.
        ASSERT_EQ(root.children.size(), 3u);
        for (const auto& child : root.children) EXPECT_EQ(child->serviceBranch, branch);
        roots.push_back(&root);
    }
    // Every branch owns a tree of its own; the same root is not shared between the lists.
    EXPECT_NE(roots[0], roots[1]);
    EXPECT_NE(roots[1], roots[2]);
    EXPECT_TRUE(Listed(1, 1).empty());
    EXPECT_TRUE(Listed(2, 1).empty());
}

TEST_F(QuickBattleForcesTest, ElementsAreNumberedByKindWithinTheirFormation) {
    // A pool choice row whose first candidate is a vehicle counts with the
    // vehicles.
    std::int32_t vehicleChoice = 0;
    // The row is searched for in the table instead of being fixed here. Zero means none was found,
    // and the ASSERT below then ends the test.
    for (const PoolChoiceRow& row : kPoolChoices) {
        if (row.candidates[0].kind == kVehicle) {
            vehicleChoice = row.index;
            break;
        }
    }
    ASSERT_NE(vehicleChoice, 0);
    // A platoon: headquarters team, two teams, a vehicle, a vehicle choice,
    // a squad, a battery.
    Type(30, 4,
         {{1, kTeam, 1, 0},
          {2, kTeam, 2, 0},
          {1, kVehicle, 5, 55},
          {1, kChoice, vehicleChoice, 0},
          {1, kSquad, 3, 0},
          {1, kBattery, 2, 0}});
    // A section below the company (class 3, not the next lower class).
    FormationType& section = Type(31, 3, {{1, kTeam, 4, 0}});
    // With branch 9 the section has no tree among those of branch 1, yet it still appears inside
    // the company, where its own branch can be told from the company's.
    section.branches[0] = 9;
    // A company that numbers its platoons, with leaves of its own.
    FormationType& company = Type(32, 5,
                                  {{1, kTeam, 1, 0}, {2, kFormation, 30, 0}, {1, kFormation, 31, 0}, {2, kTeam, 2, 0},
                                   {1, kVehicle, 5, 0}, {1, kFormation, 30, 0}});
    company.numbered = 1;
    // The same company without the flag.
    Type(33, 5, {{1, kTeam, 1, 0}, {2, kFormation, 30, 0}});
    Build();

    // Roots are found by type, so the checks do not depend on their order. A missing type is
    // reported as a failure, and the first tree is returned only because the lambda must return a
    // reference.
    const auto tree = [&](std::int32_t type) -> const ForceNode& {
        for (const auto& root : Trees(1, 1)) {
            if (root->type == type) return *root;
        }
        ADD_FAILURE() << "no tree of type " << type;
        return *Trees(1, 1).front();
    };
    const ForceNode& platoon = tree(30);
    struct Expected {
        std::int32_t kind, number;
        bool headquarters;
    };
    // The first team is the headquarters and takes 0, the next two take 1 and 2. The vehicle
    // starts again at 1 and the choice follows it with 2. The squad gets 3, and the battery stays
    // at 0.
    const Expected platoonLeaves[] = {{kTeam, 0, true},    {kTeam, 1, false},  {kTeam, 2, false}, {kVehicle, 1, false},
                                      {kChoice, 2, false}, {kSquad, 3, false}, {kBattery, 0, false}};
    // The loop indexes the children by the expected table, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(platoon.children.size(), std::size(platoonLeaves));
    for (std::size_t i = 0; i < std::size(platoonLeaves); ++i) {
        SCOPED_TRACE(i);
        const ForceNode& leaf = *platoon.children[i];
        EXPECT_EQ(leaf.kind, platoonLeaves[i].kind);
        EXPECT_EQ(leaf.number, platoonLeaves[i].number);
        EXPECT_EQ(leaf.headquarters, platoonLeaves[i].headquarters);
        EXPECT_EQ(leaf.parent, &platoon);
        EXPECT_TRUE(leaf.children.empty());
    }
    EXPECT_EQ(platoon.children[3]->crewTeamType, 55) << "a vehicle's crew comes from the entry";

    const ForceNode& numbered = tree(32);
    struct Child {
        std::int32_t kind, type, number, branch;
    };
    // The counts add up to 1 + 2 + 1 + 2 + 1 + 1 = 8 children. Only the platoons are numbered, and
    // the count runs on past other entries, so the last one is 3. The section and the company's
    // own leaves stay at 0.
    const Child companyChildren[] = {{kTeam, 1, 0, 1},      {kFormation, 30, 1, 1}, {kFormation, 30, 2, 1},
                                     {kFormation, 31, 0, 9}, {kTeam, 2, 0, 1},      {kTeam, 2, 0, 1},
                                     {kVehicle, 5, 0, 1},   {kFormation, 30, 3, 1}};
    ASSERT_EQ(numbered.children.size(), std::size(companyChildren));
    for (std::size_t i = 0; i < std::size(companyChildren); ++i) {
        SCOPED_TRACE(i);
        const ForceNode& child = *numbered.children[i];
        EXPECT_EQ(child.kind, companyChildren[i].kind);
        EXPECT_EQ(child.type, companyChildren[i].type);
        EXPECT_EQ(child.number, companyChildren[i].number);
        EXPECT_EQ(child.serviceBranch, companyChildren[i].branch) << "a section of another branch takes its own";
        EXPECT_EQ(child.parent, &numbered);
    }
    EXPECT_TRUE(numbered.children[0]->headquarters);
    EXPECT_FALSE(numbered.children[1]->headquarters);
    EXPECT_EQ(numbered.children[1]->children.size(), std::size(platoonLeaves)) << "a child tree is built whole";
    EXPECT_EQ(numbered.children[1]->children[2]->number, 2);

    const ForceNode& plain = tree(33);
    ASSERT_EQ(plain.children.size(), 3u);
    EXPECT_EQ(plain.children[1]->number, 0);
    EXPECT_EQ(plain.children[2]->number, 0);
}

TEST_F(QuickBattleForcesTest, AFormationGroupTakesItsTypeAtTheDateOrEndsTheComposition) {
    // Group 7: an old variant and a newer, more common one; group 8: not
    // fielded before 2020.
    FormationType& old = Type(40, 3, {{1, kTeam, 1, 0}});
    // The category is what a kGroup element names, so rows 40 and 41 are both candidates for group
    // 7.
    old.category = 7;
    FormationType& newer = Type(41, 3, {{1, kTeam, 2, 0}});
    newer.category = 7;
    newer.availability = DatedValue{{0, 2005, 9}, 0, {}};
    FormationType& future = Type(42, 3, {{1, kTeam, 3, 0}});
    future.category = 8;
    future.availability = DatedValue{{0, 2020, 9}, 0, {}};
    // The 99 is there to show that the extra field is dropped when the group becomes a formation.
    Type(43, 4, {{1, kTeam, 1, 0}, {2, kGroup, 7, 99}, {1, kTeam, 2, 0}});
    Type(44, 4, {{1, kTeam, 1, 0}, {1, kGroup, 8, 0}, {1, kTeam, 2, 0}});
    Build();

    // The entry in the record holds the resolved composition: kind and type are rewritten to a
    // formation and its row, and the count is kept.
    const FormationEntry& resolved = record->entries[43];
    EXPECT_EQ(resolved.elements[1].count, 2);
    EXPECT_EQ(resolved.elements[1].kind, kFormation);
    EXPECT_EQ(resolved.elements[1].type, 41);
    EXPECT_EQ(resolved.elements[1].extra, 0);
    const FormationEntry& unfielded = record->entries[44];
    EXPECT_EQ(unfielded.elements[1].count, 0) << "no type of the group at the date, not the last one seen";
    EXPECT_EQ(unfielded.elements[1].kind, kFormation);

    for (const auto& root : Trees(1, 1)) {
        if (root->type == 43) {
            // One team, two formations of row 41 and the last team make four.
            ASSERT_EQ(root->children.size(), 4u);
            EXPECT_EQ(root->children[1]->type, 41);
            EXPECT_EQ(root->children[2]->type, 41);
            EXPECT_EQ(root->children[3]->kind, kTeam);
        }
        if (root->type == 44) {
            ASSERT_EQ(root->children.size(), 1u) << "the empty entry ends the composition";
            EXPECT_EQ(root->children[0]->kind, kTeam);
        }
    }
}

TEST_F(QuickBattleForcesTest, AFormationThatHoldsItselfIsCutOffAtTheDepthLimit) {
    Type(50, 4, {{1, kTeam, 1, 0}, {1, kFormation, 50, 0}});
    Build();
    ASSERT_EQ(Trees(1, 1).size(), 1u);
    int depth = 0;
    // Each uncut level has two children, the team and the next copy of the formation, so the walk
    // follows the second child until a node lacks it.
    for (const ForceNode* node = Trees(1, 1)[0].get(); node->children.size() == 2; node = node->children[1].get()) {
        ++depth;
        // Ends the walk if the limit is not kept, so a deeper tree fails here at once.
        ASSERT_LE(depth, kMostForceTreeDepth);
    }
    // The root is depth 0, so the node at exactly the limit is the first without a nested
    // formation.
    EXPECT_EQ(depth, kMostForceTreeDepth);
}

}  // namespace
