// The computer's plans drawn from a scenario's alternatives by weight, with
// the dismount orders of a prepared battle and the exchange of sides; the
// plan records themselves; and the computer side's forces handed to plans.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ai/AiPlanRecords.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/BattleTest.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/ForceNode.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fields not passed in keep AiOrder's defaults; tests that need others set them on the result.
AiOrder Order(std::int32_t tag, TileArea area, bool dismount = false) {
    AiOrder o;
    o.tag = tag;
    o.area = std::move(area);
    o.dismount = dismount;
    return o;
}

// A plan set whose plans' first orders carry the tag.
AiPlanSet Set(std::int32_t weightClass, std::int32_t tag, std::int32_t plans = 1) {
    AiPlanSet set;
    set.weightClass = weightClass;
    // Every plan of the set gets the same tag, so a tag read back from the battle tells which set
    // was drawn, not which plan. The area holds one tile because a later order with an empty area
    // would be dropped on reading.
    for (std::int32_t i = 0; i < plans; ++i) set.plans.push_back(AiPlan{{Order(tag, {{1, 1}})}});
    return set;
}

// Stores the plans with the program's own writer, so the tests exercise writer and reader together
// and can spoil single bytes of a valid block.
Bytes Block(const ScenarioAiPlans& plans) {
    MemoryStream s;
    WriteAiPlans(s, plans);
    return Bytes(s.Data(), s.Data() + s.Size());
}

// The bytes in an exact-size stream, from their start.
void Fill(MemoryStream& s, const Bytes& bytes) {
    // Writing leaves the position at the end, hence the seek back before anything is read.
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.Seek(0, 0);
}

struct ComputerPlansTest : BattleTest {
    // Runs a block through the battle's plan choice and returns whether it was accepted. The
    // stream is exactly as long as the block, so a read too far meets the end. An accepted block
    // must also be used up to its last byte; after a refusal the position means nothing and is not
    // checked.
    bool Choose(const Bytes& block, bool prepared, bool swap, std::int32_t dx = 0, std::int32_t dy = 0,
                std::int32_t version = 52) {
        MemoryStream s(static_cast<std::uint32_t>(block.size()));
        Fill(s, block);
        const bool read = battle->ChooseComputerPlans(s, version, dx, dy, prepared, swap);
        if (read) {
            EXPECT_EQ(s.Remaining(), 0u);
        }
        return read;
    }
    // The tag of the first order of a side's group 0 plan, -1 without one.
    std::int32_t ChosenTag(std::int32_t side) const {
        // Looks at group 0 only, which is enough because a drawn set's plans are numbered from
        // group 0. A missing plan and a plan without orders both give -1.
        const auto at = battle->aiPlans.find(AiGroupKey{side, 0});
        if (at == battle->aiPlans.end() || at->second->orders.empty()) return -1;
        return at->second->orders.front().tag;
    }
};

TEST_F(ComputerPlansTest, PlanSetsAreDrawnByTheirWeights) {
    ScenarioAiPlans plans;
    plans.sides[0] = {Set(0, 100), Set(1, 101), Set(3, 103)};
    plans.sides[1] = {Set(2, 202), Set(7, 207)};
    const Bytes block = Block(plans);
    std::map<std::int32_t, int> drawn;
    // The seeds are fixed, so the counts are the same on every run and the bounds below cannot
    // fail by chance.
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        SeedRandom(seed);
        ASSERT_TRUE(Choose(block, false, false));
        ++drawn[ChosenTag(0)];
        ++drawn[ChosenTag(1)];
    }
    EXPECT_EQ(drawn.count(100), 0u);  // weight class 0: never
    // The bounds lie around 4: class 3 should be drawn about four times as often as class 1,
    // roughly 1600 to 400 of the 2000 draws.
    const double ratio = static_cast<double>(drawn[103]) / drawn[101];
    EXPECT_GT(ratio, 3.3);
    EXPECT_LT(ratio, 4.8);
    // Class 2 weighs two, any other class one.
    const double ratio2 = static_cast<double>(drawn[202]) / drawn[207];
    EXPECT_GT(ratio2, 1.6);
    EXPECT_LT(ratio2, 2.5);
}

TEST_F(ComputerPlansTest, ASideWithOnlyWeightlessSetsKeepsItsPlans) {
    // AiPlanPtr carries its own deleter, so a plan made with new has to bring one that deletes it.
    // Tag 55 marks the plan side 1 already holds.
    battle->aiPlans.emplace(AiGroupKey{1, 0}, AiPlanPtr(new AiPlan{{Order(55, {})}}, [](AiPlan* p) { delete p; }));
    ScenarioAiPlans plans;
    plans.sides[0] = {Set(1, 10)};
    // Both sets weigh nothing, so there is none to draw. That is no error: the call succeeds, side
    // 0 gets its new plan and side 1 keeps the old one.
    plans.sides[1] = {Set(0, 20), Set(0, 21)};
    ASSERT_TRUE(Choose(Block(plans), false, false));
    EXPECT_EQ(ChosenTag(0), 10);
    EXPECT_EQ(ChosenTag(1), 55);
}

TEST_F(ComputerPlansTest, APreparedBattleGivesEveryPlanADismountOrder) {
    // One plan for each situation. The flag is expected on the sole order of the first, on the
    // second order of the two- and three-order plans, and nowhere new in the last, which already
    // has one.
    AiPlanSet set;
    set.weightClass = 1;
    set.plans.push_back(AiPlan{{Order(1, {{1, 1}})}});
    set.plans.push_back(AiPlan{{Order(1, {{1, 1}}), Order(2, {{2, 2}})}});
    set.plans.push_back(AiPlan{{Order(1, {{1, 1}}), Order(2, {{2, 2}}), Order(3, {{3, 3}})}});
    set.plans.push_back(AiPlan{{Order(1, {{1, 1}}, true), Order(2, {{2, 2}}), Order(3, {{3, 3}})}});
    ScenarioAiPlans plans;
    plans.sides[0] = {set};
    // The same block is read both ways; unprepared, the flags must come out as stored.
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared);
        ASSERT_TRUE(Choose(Block(plans), prepared, false));
        auto flags = [&](std::int32_t group) {
            // Group numbers follow the plans' places in the set, so group 2 is the three-order
            // plan. A missing group makes at() throw, which fails the test.
            std::vector<bool> f;
            for (const AiOrder& o : battle->aiPlans.at(AiGroupKey{0, group})->orders) f.push_back(o.dismount);
            return f;
        };
        EXPECT_EQ(flags(0), (std::vector<bool>{prepared}));
        EXPECT_EQ(flags(1), (std::vector<bool>{false, prepared}));
        EXPECT_EQ(flags(2), (std::vector<bool>{false, prepared, false}));
        EXPECT_EQ(flags(3), (std::vector<bool>{true, false, false}));  // had one already
    }
}

TEST_F(ComputerPlansTest, SwappingSidesExchangesPlansAndSupportTargetsOfAPreparedBattle) {
    ScenarioAiPlans plans;
    // Two plans on side 0 against one on side 1: the key for group 1 shows whether the whole set
    // moved and not just its first plan.
    plans.sides[0] = {Set(1, 10, 2)};
    plans.sides[1] = {Set(1, 20)};
    AiSupportTarget target;
    target.kind = 3;
    target.area = {{4, 4}};
    plans.support[0].side = 0;
    plans.support[0].targets = {target};
    plans.support[1].side = 1;
    // Only the last row exchanges anything: swap has no effect unless the battle is prepared as
    // well.
    const struct {
        bool prepared, swap;
        std::int32_t side0Tag, side1Tag;
        std::size_t side1Targets;
    } cases[] = {
        {false, false, 10, 20, 0}, {false, true, 10, 20, 0}, {true, false, 10, 20, 0}, {true, true, 20, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prepared << c.swap);
        ASSERT_TRUE(Choose(Block(plans), c.prepared, c.swap));
        EXPECT_EQ(ChosenTag(0), c.side0Tag);
        EXPECT_EQ(ChosenTag(1), c.side1Tag);
        EXPECT_EQ(battle->supportTargets.at(1)->targets.size(), c.side1Targets);
        // There is one target in all, so the side that does not have it must have none.
        EXPECT_EQ(battle->supportTargets.at(0)->targets.size(), 1 - c.side1Targets);
        // Side 0's second group plan follows its set.
        EXPECT_EQ(battle->aiPlans.count(AiGroupKey{c.swap && c.prepared ? 1 : 0, 1}), 1u);
    }
}

TEST_F(ComputerPlansTest, PlansAndTargetsAreShiftedAndLoseTilesOffTheMap) {
    auto* map = new BattleMap(2, 2, nullptr);  // 4 x 4 tiles
    map->AttachToBattle(false);
    ScenarioAiPlans plans;
    AiPlanSet set;
    set.weightClass = 1;
    // With the shift of (-4, -2), (5,5) becomes (1,3) and (6,3) becomes (2,1), both on the map.
    // (9,9) becomes (5,7), outside the tiles 0 to 3.
    set.plans.push_back(AiPlan{{Order(1, {{5, 5}, {6, 3}}), Order(2, {{9, 9}})}});
    plans.sides[0] = {set};
    AiSupportTarget target;
    // (4,4) becomes (0,2) and stays; (8,8) becomes (4,6) and is lost.
    target.area = {{4, 4}, {8, 8}};
    plans.support[1].targets = {target};
    ASSERT_TRUE(Choose(Block(plans), false, false, -4, -2));
    const AiPlan& plan = *battle->aiPlans.at(AiGroupKey{0, 0});
    // An order that loses its last tile to the shift remains in the plan with an empty area,
    // unlike a later order stored without any tiles, which is dropped while reading.
    ASSERT_EQ(plan.orders.size(), 2u);
    EXPECT_EQ(plan.orders[0].area, (TileArea{{1, 3}, {2, 1}}));
    EXPECT_TRUE(plan.orders[1].area.empty());  // shifted off the map
    EXPECT_EQ(battle->supportTargets.at(1)->targets[0].area, (TileArea{{0, 2}}));
}

TEST_F(ComputerPlansTest, PlanRecordsReadAsStoredAndRefuseWhatTheBytesCannotHold) {
    // Later orders with an empty area go on reading; the first stays.
    ScenarioAiPlans plans;
    AiPlanSet set;
    set.weightClass = -2;
    // The last rows of the tables, an occupation past 3 and a negative time
    // are carried as they are.
    AiOrder odd = Order(7, {{-3, 2}});
    odd.speed = 4;
    odd.posture = 8;
    odd.buildingOccupation = 7;
    odd.earliestAdvance = -30;
    // Three orders are stored and two come back: the first is kept although its area is empty, the
    // third is dropped for the same reason.
    set.plans.push_back(AiPlan{{Order(1, {}), odd, Order(3, {})}});
    plans.sides[1] = {set, Set(0, 4)};
    plans.support[0].side = 5;
    const Bytes block = Block(plans);
    // Read with ReadAiPlans directly, without a battle, so the values are seen before any draw,
    // shift or exchange.
    MemoryStream s(static_cast<std::uint32_t>(block.size()));
    Fill(s, block);
    ScenarioAiPlans read;
    ASSERT_TRUE(ReadAiPlans(s, 52, read));
    ASSERT_EQ(read.sides[1].size(), 2u);
    EXPECT_EQ(read.sides[1][0].weightClass, -2);
    const std::vector<AiOrder>& orders = read.sides[1][0].plans[0].orders;
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].tag, 1);
    EXPECT_EQ(orders[1].speed, 4);
    EXPECT_EQ(orders[1].posture, 8);
    EXPECT_EQ(orders[1].buildingOccupation, 7);
    EXPECT_EQ(orders[1].earliestAdvance, -30);
    EXPECT_EQ(orders[1].area, (TileArea{{-3, 2}}));
    EXPECT_EQ(read.support[0].side, 5);

    // A dismount byte other than 0 reads as set.
    Bytes flagged = Block(ScenarioAiPlans{[] {
        ScenarioAiPlans p;
        p.sides[0] = {Set(1, 1)};
        return p;
    }()});
    const std::size_t dismountAt = 4 + 2 + 4 + 4;
    // Makes sure the offset still hits a clear byte; if the record layout changes, the offset
    // above has to be worked out again.
    ASSERT_EQ(flagged[dismountAt], 0);
    flagged[dismountAt] = 7;
    ASSERT_TRUE(Choose(flagged, false, false));
    EXPECT_TRUE(battle->aiPlans.at(AiGroupKey{0, 0})->orders[0].dismount);

    // Version 1 stores no support plans.
    ScenarioAiPlans older;
    older.sides[0] = {Set(1, 1)};
    Bytes v1 = Block(older);
    // The two support plans come last and, having no targets, take ten bytes together. Cutting
    // them off gives a version 1 block, which Choose also requires to be read to its exact end.
    v1.resize(v1.size() - 10);
    EXPECT_TRUE(Choose(v1, false, false, 0, 0, 1));
    // Both the call and the entry are still there without stored support plans; the entry just has
    // no targets.
    EXPECT_TRUE(battle->supportTargets.at(0)->targets.empty());

    // Counts past the bytes and every cut are refused, the plans unchanged.
    battle->aiPlans.clear();
    // Both maps start empty, so the checks after the loop notice anything a refused block leaves
    // behind.
    battle->supportTargets.clear();
    Bytes huge = block;
    // Only side 1 has sets in this block, so side 0's count was 0 and now claims sets the block
    // has no bytes for.
    huge[3] = 0x40;  // side 0's plan set count
    EXPECT_FALSE(Choose(huge, false, false));
    // Tries every shorter length, from an empty block to one byte missing. The late cuts fall in
    // the support plans, after both sides' plans were read in full, so nothing may reach the
    // battle before the whole block has been accepted.
    for (std::size_t n = 0; n < block.size(); ++n) {
        EXPECT_FALSE(Choose(Bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n)), false, false))
            << n;
    }
    EXPECT_TRUE(battle->aiPlans.empty());
    EXPECT_TRUE(battle->supportTargets.empty());
}

TEST_F(ComputerPlansTest, ValuesOutsideTheirTablesRefuseTheBlockAndLeaveTheBattlesPlans) {
    // A good block: side 0 one set, side 1 two sets of two plans, and a
    // support target per side. Each case spoils one value of it.
    auto good = [] {
        ScenarioAiPlans plans;
        plans.sides[0] = {Set(1, 10)};
        AiPlanSet set = Set(3, 20, 2);
        set.plans[1].orders.push_back(Order(21, {{2, 2}}));
        plans.sides[1] = {Set(1, 30), set};
        AiSupportTarget target;
        target.kind = 1;
        target.area = {{3, 3}};
        plans.support[0].targets = {target};
        plans.support[1].side = 1;
        plans.support[1].targets = {target, target};
        return plans;
    };
    // The second order of side 1's second set's second plan.
    auto at = [](ScenarioAiPlans& p) -> AiOrder& { return p.sides[1][1].plans[1].orders[1]; };
    struct Case {
        const char* what;
        std::function<void(ScenarioAiPlans&)> spoil;
        bool read;
    };
    // The cases mark out the accepted ranges: speed 0 to 4, posture 0 to 8, target kind 0 to 3.
    // Building occupation has a lower bound of 0, and 3000 is still accepted.
    const Case cases[] = {
        {"speed 5", [&](ScenarioAiPlans& p) { at(p).speed = 5; }, false},
        {"speed -1", [&](ScenarioAiPlans& p) { at(p).speed = -1; }, false},
        {"posture 9", [&](ScenarioAiPlans& p) { at(p).posture = 9; }, false},
        {"posture -1", [](ScenarioAiPlans& p) { p.sides[0][0].plans[0].orders[0].posture = -1; }, false},
        {"occupation -1", [&](ScenarioAiPlans& p) { at(p).buildingOccupation = -1; }, false},
        {"target kind 4", [](ScenarioAiPlans& p) { p.support[1].targets[1].kind = 4; }, false},
        {"target kind -1", [](ScenarioAiPlans& p) { p.support[0].targets[0].kind = -1; }, false},
        // An order dropped on reading (an empty area after the first) is
        // still checked.
        {"posture 12 in an order with no area",
         [&](ScenarioAiPlans& p) {
             // Validation has to come before the order is dropped, or this bad posture would go
             // unnoticed.
             at(p).area.clear();
             at(p).posture = 12;
         },
         false},
        {"the last rows and occupation 3000",
         [&](ScenarioAiPlans& p) {
             at(p).speed = 4;
             at(p).posture = 8;
             at(p).buildingOccupation = 3000;
             p.support[1].targets[1].kind = 3;
         },
         true},
        {"the first rows and occupation 0",
         [&](ScenarioAiPlans& p) {
             at(p).speed = 0;
             at(p).posture = 0;
             at(p).buildingOccupation = 0;
             p.support[1].targets[1].kind = 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the battle held before: a plan of side 1 and no support targets.
        battle->aiPlans.clear();
        battle->supportTargets.clear();
        // Put back for every case, since an accepted block replaces it.
        battle->aiPlans.emplace(AiGroupKey{1, 0},
                                AiPlanPtr(new AiPlan{{Order(55, {{9, 9}})}}, [](AiPlan* p) { delete p; }));
        ScenarioAiPlans plans = good();
        c.spoil(plans);
        const Bytes block = Block(plans);
        // Prepared and swapped, so an accepted block shows in side 1 as tag 10, which cannot be
        // confused with the old 55.
        EXPECT_EQ(Choose(block, true, true), c.read);
        MemoryStream s(static_cast<std::uint32_t>(block.size()));
        Fill(s, block);
        ScenarioAiPlans read;
        // A marker set in the output: after a refusal it must still be there, untouched, which
        // shows that ReadAiPlans does not write partial results.
        read.sides[0] = {Set(2, 77)};
        EXPECT_EQ(ReadAiPlans(s, 52, read), c.read);
        if (c.read) {
            // Exchanged: side 0's set went to side 1.
            EXPECT_EQ(ChosenTag(1), 10);
            EXPECT_EQ(battle->supportTargets.size(), 2u);
            continue;
        }
        // Nothing of the block was kept, not even the parts before the fault.
        ASSERT_EQ(read.sides[0].size(), 1u);
        EXPECT_EQ(read.sides[0][0].weightClass, 2);
        EXPECT_TRUE(read.sides[1].empty());
        ASSERT_EQ(battle->aiPlans.size(), 1u);
        EXPECT_EQ(ChosenTag(1), 55);
        EXPECT_TRUE(battle->supportTargets.empty());
    }
}

TEST_F(ComputerPlansTest, TheComputerSidesForcesTakePlansThatStartInItsZones) {
    auto* map = new BattleMap(2, 2, nullptr);
    map->AttachToBattle(false);
    map->zones[5] = MapZone{5, {{3, 3}}};  // a zone of side 1
    map->zones[1] = MapZone{1, {{0, 0}}};  // side 0's
    auto plan = [](TileArea first) { return AiPlanPtr(new AiPlan{{Order(0, first)}}, [](AiPlan* p) { delete p; }); };
    battle->aiPlans.emplace(AiGroupKey{1, 0}, plan({{0, 0}}));          // starts in the other side's zone
    // The one plan that qualifies, so the outcome does not depend on a draw. Group 0 starts in the
    // wrong zone, group 4 has no tiles, and group 5 has the right tile but belongs to side 0.
    battle->aiPlans.emplace(AiGroupKey{1, 2}, plan({{3, 3}, {2, 2}}));  // meets side 1's zone
    battle->aiPlans.emplace(AiGroupKey{1, 4}, plan({}));
    battle->aiPlans.emplace(AiGroupKey{0, 5}, plan({{3, 3}}));  // side 0's
    // Two top nodes: the first is a leaf itself, the second has two leaves below it, so the
    // assignment has to go down the tree.
    ForceNodeList list;
    list.push_back(std::make_unique<ForceNode>());
    list.push_back(std::make_unique<ForceNode>());
    list[1]->children.push_back(std::make_unique<ForceNode>());
    list[1]->children.push_back(std::make_unique<ForceNode>());
    // Plans are handed out in play modes 0 and 1, and only when the side is not the local
    // player's: the last row is mode 0 again but with side 1 played locally.
    const struct {
        std::int32_t mode, localSide, side;
        bool assigns;
    } cases[] = {{0, 0, 1, true}, {1, 0, 1, true}, {2, 0, 1, false}, {4, 0, 1, false}, {0, 1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.localSide);
        host.playMode = c.mode;
        host.localSide = c.localSide;
        // 9 is no group in use here, so a leaf that still shows it was not written. It is set
        // again for each case because an assigning one leaves 2 behind.
        list[0]->groupBytes[2] = 9;
        list[1]->children[0]->groupBytes[2] = 9;
        list[1]->children[1]->groupBytes[2] = 9;
        battle->AssignComputerForcesToPlans(c.side, list);
        // This 2 is the group number of the qualifying plan; that the byte's index is also 2 is a
        // coincidence.
        const std::uint8_t expected = c.assigns ? 2 : 9;
        EXPECT_EQ(list[0]->groupBytes[2], expected);
        EXPECT_EQ(list[1]->children[0]->groupBytes[2], expected);
        EXPECT_EQ(list[1]->children[1]->groupBytes[2], expected);
        EXPECT_EQ(list[1]->groupBytes[2], 0);  // an inner node is no leaf
    }
}

}  // namespace
