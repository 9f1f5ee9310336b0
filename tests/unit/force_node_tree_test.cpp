// The force tree's preparation and the editor's operations on it: pool
// choices by equipment quality, the crew a choice brings, infantry put
// aboard a formation's vehicles, generated nodes on the set-up grid, and
// enabling, group bytes and attributes over subtrees.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/Random.h"
#include "unit/ForceNode.h"
#include "unit/ForcePurchaseRecord.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "unit/PoolChoices.h"

namespace {

// Builds a detached node with only its kind and type chosen; the other fields keep their
// constructed values. The caller owns the result until Adopt hands it to a parent.
std::unique_ptr<ForceNode> Node(std::int32_t kind, std::int32_t type) {
    auto node = std::make_unique<ForceNode>();
    node->kind = kind;
    node->type = type;
    return node;
}

// Links both directions at once: the child gets its back pointer, then the parent's list takes
// ownership. The returned raw pointer stays valid when the list grows, because only the owning
// pointers move, not the nodes. The parent must stay where it is, since the child keeps its
// address.
ForceNode* Adopt(ForceNode& parent, std::unique_ptr<ForceNode> child) {
    child->parent = &parent;
    parent.children.push_back(std::move(child));
    return parent.children.back().get();
}

// The generator, the nations and the formation types are state shared by the whole test program,
// so each test starts by resetting them. Without that, the result of a seeded draw or a table
// look-up could depend on the tests that ran before.
class ForceNodeTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        ResetNations();
        ResetFormationTypes();
    }
    void TearDown() override {
        ResetRandom();
        ResetNations();
    }
};

// Spot checks of the fixed table. A candidate is written as kind, type, low-grade flag and crew
// marker, and kind 0 marks a place that offers nothing.
TEST(PoolChoicesTable, RowsAreNumberedByPositionAndHoldWhatTheyOffer) {
    EXPECT_EQ(kPoolChoices[0].candidates[0].kind, 0) << "row 0 is empty";
    // Code finds a row by its position, so the stored index has to agree with it; a row inserted
    // or left out would shift the ones behind it and fail here.
    for (int i = 0; i < kPoolChoiceCount; ++i) EXPECT_EQ(kPoolChoices[i].index, i);
    const PoolChoiceRow& row38 = kPoolChoices[38];
    EXPECT_TRUE(row38.sameChoice);
    EXPECT_EQ(row38.candidates[3], (PoolCandidate{4, 22, true, -1}));
    EXPECT_EQ(row38.candidates[5].kind, 0);
    const PoolChoiceRow& row25 = kPoolChoices[25];
    EXPECT_FALSE(row25.sameChoice);
    EXPECT_EQ(row25.candidates[5], (PoolCandidate{4, 94, true, 0}));
    // Place 5 is the last one filled in this row, so place 6 must equal a default candidate in all
    // its fields, not just in its kind.
    EXPECT_EQ(row25.candidates[6], PoolCandidate{});
    EXPECT_EQ(kPoolChoices[62].candidates[1], (PoolCandidate{5, 36, true, 0}));
}

TEST(PoolChoicesTable, TheCrewFollowsTheChosenCandidatesMarker) {
    struct Case {
        std::int32_t crew, marker, expected;
    };
    // Each row is crew, marker, expected. Crews 0 and -3 give way to a positive marker (412, 17),
    // but a marker of 457 yields 0. Crews 25 and 456 stand whatever the marker. Crews 458, 461 and
    // 463 are replaced according to a marker of -1 or -2, so 458 becomes 435 or 434, while 460
    // with marker 0, and 457 and 464 with -1, end as 0.
    const Case cases[] = {
        {0, 0, 0},      {0, 412, 412}, {-3, 17, 17},  {0, -1, 0},    {0, 457, 0},   {25, -2, 25},
        {456, 3, 456},  {458, -1, 435}, {458, -2, 434}, {463, -2, 446}, {461, -1, 441}, {460, 0, 0},
        {457, -1, 0},   {464, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crew << " with marker " << c.marker);
        EXPECT_EQ(ResolveCrewTeamType(c.crew, c.marker), c.expected);
    }
}

// Row 1's candidates as a set-up offers them: two regular squads and a
// low-grade one, in the row's order, and another one of each.
struct PoolChoiceTest : ForceNodeTreeTest {
    ForcePurchaseRecord record;
    // The base set-up has to be called by hand, since this override replaces it; the candidate
    // list is then filled for row 1 only.
    void SetUp() override {
        ForceNodeTreeTest::SetUp();
        record.poolCandidates[1] = {{5, 7, false, 0}, {5, 9, false, 0}, {5, 8, true, 0}, {5, 10, true, 0}};
    }
    // Resolves one fresh pool-choice node and returns the type it turned into. The generator is
    // seeded right before the call, so the pick depends only on the row, the quality, the seed and
    // what the map already holds. Resolving overwrites kind and type in place; 5 is expected
    // because the candidates in these tests are all of that kind.
    std::int32_t Pick(std::int32_t row, std::int32_t quality, std::uint32_t seed, PoolSeedMap& seeds) {
        ForceNode node;
        node.kind = ForceNodeKind::kPoolChoice;
        node.type = row;
        node.attributes.equipmentQuality = quality;
        SeedRandom(seed);
        node.ResolvePoolChoice(record, seeds);
        EXPECT_EQ(node.kind, 5);
        return node.type;
    }
    // Row 1 with a new, empty map, so no earlier pick can influence this one.
    std::int32_t Pick(std::int32_t quality, std::uint32_t seed) {
        PoolSeedMap seeds;
        return Pick(1, quality, seed, seeds);
    }
};

TEST_F(PoolChoiceTest, EquipmentQualityPicksAmongTheRegularAndLowGradeCandidates) {
    // One set for each quality from 0 to 4, collecting the types picked over all seeds.
    std::set<std::int32_t> seen[5];
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        for (std::int32_t q = 0; q <= 4; ++q) seen[q].insert(Pick(q, seed));
        // A second draw only raises the pick: quality 2 never picks before
        // quality 3 from the same draws.
        const std::int32_t second = Pick(2, seed);
        const std::int32_t third = Pick(3, seed);
        // With the same seed the two qualities may differ in one way only: quality 2 took 9, the
        // later regular candidate, and quality 3 took 7, the earlier one. Quality 2 giving 7 while
        // quality 3 gives 9 would fail.
        EXPECT_TRUE(second == third || second == 9) << seed;
    }
    // Comparing whole sets checks two things: nothing outside the expected types was picked, and
    // each expected type turned up at least once. The seeds are fixed, so the outcome repeats from
    // run to run.
    EXPECT_EQ(seen[0], (std::set<std::int32_t>{8, 10})) << "quality 0: the low-grade ones";
    EXPECT_EQ(seen[1], (std::set<std::int32_t>{7, 8, 9, 10})) << "quality 1: as 0 or 2";
    EXPECT_EQ(seen[2], (std::set<std::int32_t>{7, 9}));
    EXPECT_EQ(seen[3], (std::set<std::int32_t>{7, 9}));
    EXPECT_EQ(seen[4], (std::set<std::int32_t>{7})) << "quality 4: the first regular one";

    // Without low-grade candidates quality 0 takes the last regular one;
    // without regular ones the others take the first low-grade one.
    record.poolCandidates[1] = {{5, 7, false, 0}, {5, 9, false, 0}};
    // The fallback goes to the end of the regular list, 9 and not 7, so the lowest quality still
    // gets the last one on offer.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) EXPECT_EQ(Pick(0, seed), 9);
    record.poolCandidates[1] = {{5, 8, true, 0}, {5, 10, true, 0}};
    // The loop runs past 4 to show that higher qualities fall back in the same way, to 8, the head
    // of the low-grade list.
    for (std::int32_t q = 2; q <= 7; ++q) EXPECT_EQ(Pick(q, 5), 8) << q;
}

TEST_F(PoolChoiceTest, ASameChoiceRowRepeatsItsPickWithinOnePreparation) {
    // Row 7 (same choice set): the map's seed decides, whatever the
    // generator held before; its first pick records the seed.
    record.poolCandidates[7] = {{5, 1, false, 0}, {5, 2, false, 0}, {5, 3, false, 0}, {5, 4, false, 0}};
    std::set<std::int32_t> firstPicks;
    for (std::uint32_t run = 1; run <= 12; ++run) {
        // A new map stands for a new preparation; the choice is meant to last only as long as the
        // map does.
        PoolSeedMap seeds;
        SeedRandom(run * 7919);
        const std::int32_t first = Pick(7, 3, run * 7919, seeds);
        // Checked before going on, because the repeated picks below depend on this entry being
        // there.
        ASSERT_EQ(seeds.count(7), 1u);
        firstPicks.insert(first);
        // Each of these calls seeds the generator differently, so an equal pick can only come from
        // the seed kept in the map.
        for (std::uint32_t other = 1; other <= 5; ++other) EXPECT_EQ(Pick(7, 3, other, seeds), first);
    }
    // Guards against a pick that is constant for some other reason, which would pass the loop
    // above without using the map at all.
    EXPECT_GT(firstPicks.size(), 1u) << "another preparation may pick another";
    // A row without the flag follows the generator.
    PoolSeedMap seeds;
    std::set<std::int32_t> picks;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) picks.insert(Pick(1, 3, seed, seeds));
    EXPECT_GT(picks.size(), 1u);
    // Thirty picks shared this map, and a row without the flag must leave no entry in it.
    EXPECT_TRUE(seeds.empty());
}

// Follows one loading through two passes. The big vehicle's ten places take the squad of eight and
// then a team of two. The small one's seven take a team of two, leaving five, then two teams of
// the second squad, leaving one, which is too few for that squad's third team.
TEST_F(ForceNodeTreeTest, LoadTransportPutsTeamsSquadsAndSplitTeamsAboard) {
    ForceNode formation;
    formation.kind = ForceNodeKind::kFormation;
    formation.type = 1;
    formation.loadTransport = true;
    // Ten free places; and eight open to passengers less the one of its
    // three crew places a crew team of two leaves empty: seven.
    ForceNode* big = Adopt(formation, Node(ForceNodeKind::kVehicle, 25));
    ForceNode* small = Adopt(formation, Node(ForceNodeKind::kVehicle, 23));
    // The crew has to be set before loading, because the number of places open to passengers
    // depends on it.
    small->crewTeamType = 413;
    ForceNode* squad = Adopt(formation, Node(ForceNodeKind::kSquad, 1));        // 4 + 4 men
    ForceNode* first = Adopt(formation, Node(ForceNodeKind::kTeam, 1));         // 2 men
    ForceNode* second = Adopt(formation, Node(ForceNodeKind::kTeam, 22));       // 2 men
    ForceNode* split = Adopt(formation, Node(ForceNodeKind::kSquad, 3));        // 2 + 2 + 2 men
    // Marks the squad's own location with values that can be recognised, so the loop below can
    // tell whether the locations made for its separate teams were copied from it.
    split->location.x = 33.0f;
    split->location.deployed = true;
    formation.LoadTransport();

    EXPECT_FALSE(formation.loadTransport);
    // Passengers refer to their vehicle by number, so both vehicles need a positive id by the time
    // loading is done. Stopping here keeps the comparisons below from matching on an id of zero.
    ASSERT_GT(big->id, 0) << "a vehicle is named by its id";
    ASSERT_GT(small->id, 0);
    // A location of kind 2 is inside a vehicle, and its storey field then carries the vehicle's id
    // instead of a floor.
    auto aboard = [](const EditorLocation& location, const ForceNode* vehicle) {
        return location.kind == 2 && location.storey == vehicle->id;
    };
    // First pass: the big vehicle the squad, the small one the first team;
    // second pass: the big one the second team, the small one two of the
    // third squad's teams.
    EXPECT_TRUE(aboard(squad->location, big));
    EXPECT_TRUE(aboard(first->location, small));
    EXPECT_TRUE(aboard(second->location, big));
    // A squad that fits as a whole travels under its one location and needs no extra ones.
    EXPECT_EQ(squad->extraLocationCount, 0);
    EXPECT_TRUE(aboard(split->location, small)) << "its first team";
    // The squad's own location serves its first team, so three teams need two more. The count is
    // asserted because the entries are indexed next.
    ASSERT_EQ(split->extraLocationCount, 2);
    for (const EditorLocation& extra : split->extraLocations) {
        EXPECT_EQ(extra.slot, 2);
        EXPECT_EQ(extra.x, 33.0f);
        EXPECT_TRUE(extra.deployed);
    }
    // The extra locations run backwards: entry 0 belongs to the third team and entry 1 to the
    // second.
    EXPECT_EQ(split->extraLocations[0].kind, 0) << "its last team stays on the ground";
    EXPECT_TRUE(aboard(split->extraLocations[1], small)) << "its second team";

    // Once loaded the flag is clear: a second call changes nothing.
    squad->location.kind = 0;
    formation.LoadTransport();
    EXPECT_EQ(squad->location.kind, 0);
}

TEST_F(ForceNodeTreeTest, PreparedNodesTakeIdsSeedsAndCellsOfTheSetUpGrid) {
    ForceNode formation;
    formation.kind = ForceNodeKind::kFormation;
    formation.type = 1;
    ForceNode* team = Adopt(formation, Node(ForceNodeKind::kTeam, 1));
    ForceNode* later = Adopt(formation, Node(ForceNodeKind::kTeam, 1));
    // A leftover value that preparation has to clear.
    team->groupBytes[0] = 3;
    ForcePrepareValues defaults;
    defaults.elementCounter = 13;
    defaults.experience = 4;
    // One call on the root prepares the children as well. Without set-up values, the counter in
    // the defaults hands out the grid cells, and it is advanced in place.
    formation.Prepare(nullptr, nullptr, nullptr, defaults, nullptr);

    EXPECT_EQ(defaults.elementCounter, 15) << "one cell per element with a location";
    EXPECT_GT(formation.id, 0);
    EXPECT_EQ(ForceNode::FindById(team->id), team);
    EXPECT_NE(team->seedA, team->seedB);
    EXPECT_EQ(team->groupBytes[0], 0);
    // This is also why the counter moved by two for three nodes.
    EXPECT_EQ(formation.location, EditorLocation{}) << "a formation has no place of its own";
    // Element 13: row (26 / 25) + 1 = 2, column (27 - 25) mod 75 = 2;
    // element 14: row 2, column 4.
    struct Cell {
        const ForceNode* node;
        float column, row;
    };
    // Cells are 8 units wide and the place varies a little around the middle of the cell. For the
    // first team, column 2 gives x from 19.2 up to 20.8 and row 2 gives y from 19.6 up to 20.4;
    // for the second, column 4 gives x from 35.2 up to 36.8.
    for (const Cell& cell : {Cell{team, 2.0f, 2.0f}, Cell{later, 4.0f, 2.0f}}) {
        const EditorLocation& at = cell.node->location;
        EXPECT_GE(at.x, 8.0f * (cell.column + 0.4f));
        EXPECT_LT(at.x, 8.0f * (cell.column + 0.6f));
        EXPECT_GE(at.y, 8.0f * (cell.row + 0.45f));
        EXPECT_LT(at.y, 8.0f * (cell.row + 0.55f));
        EXPECT_EQ(at.kind, 0);
        EXPECT_FALSE(at.hidden);
        EXPECT_TRUE(at.deployed);
    }
    // The defaults: motivation rolled, leadership +1, full headcount,
    // purchase state 3, infantry to be loaded.
    const UnitAttributes& a = team->attributes;
    EXPECT_EQ(a.experience, 4);
    // A rolled value differs with the generator, so only its upper limit is checked.
    EXPECT_LE(a.motivation, 5);
    EXPECT_EQ(a.leadership, 1);
    EXPECT_EQ(a.headcount, 5);
    EXPECT_EQ(a.purchaseState, 3);
    EXPECT_TRUE(formation.loadTransport);

    // From a template: its fields, flag C cleared, its campaign record.
    ForceNode templateNode;
    // Starts from a prepared team and then changes single fields, so the copy can be told from a
    // node filled with defaults.
    templateNode.CopyFrom(*team);
    templateNode.flagC = true;
    templateNode.name = "Dog";
    templateNode.attributes.supply = 2;
    templateNode.campaign = ForceNodeCampaignRecord{9, false, 0, 0, 0, "old hands"};
    ForceNode copy;
    ForcePrepareValues setup;
    // Here both set-up values and a template are given. The template decides what the node is, and
    // the set-up values only supply the counter for its cell.
    copy.Prepare(nullptr, nullptr, &setup, defaults, &templateNode);
    EXPECT_EQ(copy.kind, ForceNodeKind::kTeam);
    EXPECT_EQ(copy.name, "Dog");
    EXPECT_FALSE(copy.flagC);
    EXPECT_EQ(copy.attributes, templateNode.attributes) << "a template's attributes stay";
    EXPECT_EQ(copy.campaign.id, 9);
    EXPECT_FALSE(copy.campaign.enabled);
    // Not a plain copy: the template's record holds 0 here, while its id, enabled flag and name
    // come over as they are.
    EXPECT_EQ(copy.campaign.first, 2);
    EXPECT_EQ(copy.campaign.name, "old hands");
    EXPECT_EQ(setup.elementCounter, 1) << "the set-up's counter places it";
}

// The tree used throughout is a top formation holding a platoon and a gun team, with the platoon
// holding a headquarters team and a rifle squad. That makes three leaves at two depths.
TEST_F(ForceNodeTreeTest, TheEditorsOperationsOverASubtree) {
    ForceNode top;
    top.kind = ForceNodeKind::kFormation;
    top.type = 1;
    ForceNode* platoon = Adopt(top, Node(ForceNodeKind::kFormation, 5));
    ForceNode* headquarters = Adopt(*platoon, Node(ForceNodeKind::kTeam, 1));
    ForceNode* rifles = Adopt(*platoon, Node(ForceNodeKind::kSquad, 1));
    ForceNode* gun = Adopt(top, Node(ForceNodeKind::kTeam, 23));

    std::vector<ForceNode*> order;
    top.CollectSubtree(order);
    // A parent comes before its children, and a whole branch before the next sibling. The list is
    // used again below to visit every node.
    EXPECT_EQ(order, (std::vector<ForceNode*>{&top, platoon, headquarters, rifles, gun}));
    EXPECT_TRUE(top.HasGrandchildren());
    EXPECT_FALSE(platoon->HasGrandchildren());
    EXPECT_EQ(top.CountEnabledChildren(false), 2);
    EXPECT_EQ(top.CountEnabledChildren(true), 1);

    // Only the headquarters goes; the rifles stay enabled, so the platoon counts as headless while
    // the tree still has something to field.
    headquarters->disabled = true;
    EXPECT_TRUE(top.HasHeadlessSubformation());
    EXPECT_TRUE(top.RefreshEnabled());
    rifles->disabled = true;
    gun->disabled = true;
    // Refreshing works from the leaves upward and returns whether anything below is still enabled.
    // With the third leaf off, it also switches off the platoon and the top.
    EXPECT_FALSE(top.RefreshEnabled());
    EXPECT_TRUE(platoon->disabled) << "no leaf below is enabled";
    EXPECT_TRUE(top.disabled);
    EXPECT_FALSE(top.HasEnabledLeaf());
    // Reaches inner nodes as well as leaves; enabling leaves alone would leave the two formations
    // switched off.
    top.SetEnabledRecursive(true);
    for (const ForceNode* node : order) EXPECT_FALSE(node->disabled);
    EXPECT_TRUE(top.HasEnabledLeaf());

    top.SetLeafByte(4, ForceNode::kComputerGroupByte);
    EXPECT_EQ(top.CommonLeafByte(ForceNode::kComputerGroupByte), 4);
    EXPECT_EQ(top.groupBytes[ForceNode::kComputerGroupByte], 0) << "inner nodes keep theirs";
    gun->groupBytes[ForceNode::kComputerGroupByte] = 1;
    // Minus one stands for leaves that disagree. The gun lies outside the platoon, so the
    // platoon's own answer is still 4.
    EXPECT_EQ(top.CommonLeafByte(ForceNode::kComputerGroupByte), -1);
    EXPECT_EQ(platoon->CommonLeafByte(ForceNode::kComputerGroupByte), 4);
    EXPECT_TRUE(top.AnyLeafByteEquals(1, ForceNode::kComputerGroupByte));
    EXPECT_FALSE(top.AnyLeafByteEquals(2, ForceNode::kComputerGroupByte));
    EXPECT_EQ(top.CommonLeafByte(3), -1);

    // Each node rolls its own experience; plain values reach every node.
    top.SetAttributeRecursive(6, 2);
    top.SetAttributeRecursive(2, 4);
    top.SetAttributeRecursive(0, UnitAttributes::kRollExperience);
    for (const ForceNode* node : order) {
        EXPECT_EQ(node->attributes.headcount, 2);
        EXPECT_EQ(node->attributes.leadership, 2);
        EXPECT_LE(node->attributes.experience, 5);
    }
}

// Fills two slots far apart, the second with a tree that has an id, so the loops over all slots
// and the registry check both have something to catch.
TEST_F(ForceNodeTreeTest, ClearingAPurchaseRecordEmptiesEverySlot) {
    ForcePurchaseRecord record;
    record.slots[2][7].counter = 5;
    record.slots[2][7].formationTypes = {1, 200};
    record.slots[2][7].trees.push_back(Node(ForceNodeKind::kFormation, 1));
    record.slots[4][15].trees.push_back(Node(ForceNodeKind::kFormation, 200));
    record.slots[4][15].trees.back()->TakeNextId();
    // Read before clearing, because the node is destroyed by it and its id could not be asked for
    // afterwards.
    const std::int32_t id = record.slots[4][15].trees.back()->id;
    ClearForceLists(record);
    for (const auto& nation : record.slots) {
        for (const ForcePurchaseRecord::Slot& slot : nation) {
            EXPECT_EQ(slot.counter, 0);
            EXPECT_TRUE(slot.formationTypes.empty());
            EXPECT_TRUE(slot.trees.empty());
        }
    }
    EXPECT_EQ(ForceNode::FindById(id), nullptr) << "a deleted tree leaves the registry";
}

}  // namespace
