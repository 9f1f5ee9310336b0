// The battle's links to the computer opponent: which units and objects join
// a group, the plans' front orders, a new group's first order, and the start
// of the groups in key order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/AiGroup.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/Team.h"

namespace {

// The row decides whether minefields and IEDs may join a group: they are taken under this row and
// refused under kRealTimeRow, so the fixture starts each test here and the join test switches
// between the two.
constexpr std::int32_t kSetUpRow = 2;
constexpr std::int32_t kRealTimeRow = 6;

// StartingGroup::PlaceAtStart appends here, and the start test reads the order back. It outlives a
// single test, so SetUp empties it before each one.
std::vector<AiGroupKey> gStarted;

// Replaces the placing step with a record of the group's key, so that StartAiGroups can be
// observed without any units, plan or map behind the groups.
struct StartingGroup : AiGroup {
    using AiGroup::AiGroup;
    void PlaceAtStart() override { gStarted.push_back({side, group}); }
};
// AiGroupPtr and AiPlanPtr are built with a deleter function as second argument; these two free
// what the tests allocate with new and hand to the battle's maps.
void DeleteGroup(AiGroup* group) { delete group; }
void DeletePlan(AiPlan* plan) { delete plan; }

// Speed 4 and a filled area differ from the fresh order a group without a plan gets (speed 2,
// empty area), so a copied order can't be mistaken for a default one.
AiOrder OrderTagged(std::int32_t tag) {
    AiOrder order;
    order.tag = tag;
    order.speed = 4;
    order.area = {{3, 4}};
    return order;
}

struct AiGroupTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;

    // The registries are emptied before the battle is built, so nothing registered by an earlier
    // test is still there when this battle starts.
    void SetUp() override {
        ClearIdRegistries();
        gStarted.clear();
        host.playMode = PhasePlayMode::kRealTime;
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(kSetUpRow);
    }
    // The battle goes first, while the host, clock and environment it was built among still exist.
    // The global pointer is then cleared so that it doesn't go on naming a destroyed battle.
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
    }

    void SetPlan(std::int32_t side, std::int32_t group, std::vector<AiOrder> orders) {
        auto* plan = new AiPlan;
        plan->orders = std::move(orders);
        // The map entry takes over the plan, and a second call for the same side and group
        // replaces the earlier plan.
        battle->aiPlans.insert_or_assign(AiGroupKey{side, group}, AiPlanPtr(plan, &DeletePlan));
    }
};

TEST_F(AiGroupTest, UnitsJoinTheirGroupOnlyOnTheComputersSide) {
    struct Case {
        std::int32_t playMode;
        std::int32_t unitSide;
        bool joins;
    };
    // Two conditions must hold together: side 1 and a mode with a computer opponent. The last
    // three cases each break one of them.
    for (const Case& c : {Case{PhasePlayMode::kRealTime, 1, true}, Case{PhasePlayMode::kTurns, 1, true},
                          Case{PhasePlayMode::kRealTime, 0, false}, Case{PhasePlayMode::kHotSeat, 1, false},
                          Case{PhasePlayMode::kNetwork, 1, false}}) {
        host.playMode = c.playMode;
        // The first two cases use the same key {1, 4}. Without this the second would find the
        // first one's group, with a unit pointer to a Team that lived for one pass of the loop
        // only.
        battle->aiGroups.clear();
        Team team;
        team.identity.side = c.unitSide;
        team.identity.aiGroup = 4;
        battle->AssignUnitToAiGroup(&team);
        const auto group = battle->aiGroups.find(AiGroupKey{c.unitSide, 4});
        EXPECT_EQ(group != battle->aiGroups.end(), c.joins) << c.playMode << " " << c.unitSide;
        if (c.joins) {
            ASSERT_EQ(group->second->units.size(), 1u);
            EXPECT_EQ(group->second->units[0].unit, &team);
            EXPECT_EQ(group->second->units[0].destination, nullptr);
        }
        // The lookup above would miss a group filed under a wrong key; the total count catches it.
        EXPECT_EQ(battle->aiGroups.size(), c.joins ? 1u : 0u);
    }
}

TEST_F(AiGroupTest, MinefieldsAndIedsJoinOnlyDuringSetUp) {
    auto* minefield = new Minefield;
    minefield->identity.side = 1;
    minefield->identity.aiGroup = 2;
    auto* ied = new Ied;
    ied->identity.side = 1;
    ied->identity.aiGroup = 2;
    // The same two objects are refused here and accepted after the switch back to set-up, so the
    // phase alone makes the difference.
    battle->SetPhaseRow(kRealTimeRow);
    battle->AssignToAiGroup(minefield);
    battle->AssignToAiGroup(ied);
    EXPECT_TRUE(battle->aiGroups.empty());
    battle->SetPhaseRow(kSetUpRow);
    battle->AssignToAiGroup(minefield);
    battle->AssignToAiGroup(ied);
    const AiGroup* group = battle->aiGroups.at(AiGroupKey{1, 2}).get();
    // Comparing whole lists also shows that the refused calls left nothing behind and that nothing
    // was entered twice.
    EXPECT_EQ(group->minefields, std::vector<Minefield*>{minefield});
    EXPECT_EQ(group->ieds, std::vector<Ied*>{ied});
    // A hot-seat game has no computer side.
    host.playMode = PhasePlayMode::kHotSeat;
    // The group made above would otherwise still be there and hide whether the hot-seat call added
    // one.
    battle->aiGroups.clear();
    battle->AssignToAiGroup(minefield);
    EXPECT_TRUE(battle->aiGroups.empty());
}

TEST_F(AiGroupTest, PeekCopiesAndPopTakesTheFrontOrder) {
    SetPlan(1, 0, {OrderTagged(1), OrderTagged(2)});
    AiOrder order;
    // False means that the plan isn't used up. Tag 1 comes back from this peek and again from the
    // pop after it, so peeking removes nothing.
    EXPECT_FALSE(PeekAiOrder(1, 0, order));
    EXPECT_EQ(order.tag, 1);
    EXPECT_FALSE(PopAiOrder(1, 0, order));
    EXPECT_EQ(order.tag, 1);
    // Popping the last order answers true and leaves the plan empty.
    EXPECT_TRUE(PopAiOrder(1, 0, order));
    EXPECT_EQ(order.tag, 2);
    EXPECT_TRUE(battle->aiPlans.at(AiGroupKey{1, 0})->orders.empty());
    // An empty or missing plan copies nothing.
    AiOrder untouched = OrderTagged(9);
    // True is also the answer when there was nothing to take, and the output then keeps its old
    // content: tag 9 and speed 4 survive three calls. A caller can't tell "took the last order"
    // from "found none" by the result alone.
    EXPECT_TRUE(PeekAiOrder(1, 0, untouched));
    EXPECT_TRUE(PopAiOrder(1, 0, untouched));
    EXPECT_TRUE(PeekAiOrder(0, 7, untouched));
    EXPECT_EQ(untouched.tag, 9);
    EXPECT_EQ(untouched.speed, 4);
}

TEST_F(AiGroupTest, ANewGroupTakesItsPlansFirstOrder) {
    SetPlan(1, 0, {OrderTagged(1), OrderTagged(2)});
    SetPlan(1, 1, {OrderTagged(5)});
    // Creating the group takes the front order out of the plan. Of two orders one remains, so
    // planExhausted is false; the plan of group 1 holds a single order and is used up at once.
    const AiGroup* first = FindOrCreateAiGroup(1, 0);
    EXPECT_EQ(first->currentOrder.tag, 1);
    EXPECT_EQ(first->currentOrder.speed, 4);
    EXPECT_FALSE(first->planExhausted);
    EXPECT_EQ(FindOrCreateAiGroup(1, 0), first);  // found, not made again
    EXPECT_TRUE(FindOrCreateAiGroup(1, 1)->planExhausted);
    // Without a plan: the fresh order and nothing left.
    const AiGroup* none = FindOrCreateAiGroup(0, 3);
    EXPECT_TRUE(none->planExhausted);
    EXPECT_EQ(none->currentOrder.speed, 2);
    EXPECT_EQ(none->currentOrder.buildingOccupation, 2);
    EXPECT_EQ(none->currentOrder.posture, 1);
    EXPECT_EQ(none->currentOrder.endTime, 60);
    EXPECT_TRUE(none->currentOrder.area.empty());
}

TEST_F(AiGroupTest, StartingRunsEveryGroupOnceInKeyOrder) {
    // The keys are inserted out of order. They sort by side first and group second, so {0, 5}
    // comes before {1, 0} although 5 is larger than 0.
    for (const AiGroupKey& key : {AiGroupKey{1, 2}, AiGroupKey{0, 5}, AiGroupKey{1, 0}}) {
        // The groups are put into the map directly, because FindOrCreateAiGroup would not make the
        // recording type.
        battle->aiGroups.emplace(key, AiGroupPtr(new StartingGroup(key.first, key.second), &DeleteGroup));
    }
    battle->StartAiGroups();
    EXPECT_EQ(gStarted, (std::vector<AiGroupKey>{{0, 5}, {1, 0}, {1, 2}}));
}

}  // namespace
