// The attributes of a force node: a plain value is stored, a roll marker is
// replaced by a draw from the profile of the nation of the nearest
// formation above and the node's own service branch.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Random.h"
#include "unit/ForceNode.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"

namespace {

// Each test starts from a three-level chain: a battalion of nation 1 over a company of nation 0
// over a team with branch 9. The two formations differ in nation, so a look-up that climbs too far
// gives a different answer from one that stops at the nearest. The nation table and the random
// generator are shared by the whole program, so both are reset before and after each test.
class ForceNodeAttributesTest : public ::testing::Test {
protected:
    // Owns the whole tree by value. The two pointers below only borrow nodes held in the
    // `children` lists and must not be used once those entries are erased.
    ForceNode battalion;
    ForceNode* company = nullptr;
    ForceNode* team = nullptr;

    void SetUp() override {
        ResetRandom();
        ResetNations();
        battalion.kind = ForceNodeKind::kFormation;
        battalion.type = 200;  // a formation type of nation 1
        auto c = std::make_unique<ForceNode>();
        c->kind = ForceNodeKind::kFormation;
        c->type = 1;  // nation 0
        // The look-up of the nation climbs through `parent`, so the link is set by hand here as
        // well as the entry in `children`.
        c->parent = &battalion;
        // Taken before the move empties `c`. The node itself stays where it is on the heap, so the
        // pointer remains good.
        company = c.get();
        battalion.children.push_back(std::move(c));
        auto t = std::make_unique<ForceNode>();
        t->kind = ForceNodeKind::kTeam;
        t->serviceBranch = 9;
        t->parent = company;
        team = t.get();
        company->children.push_back(std::move(t));
    }
    void TearDown() override {
        ResetNations();
        ResetRandom();
    }
};

TEST_F(ForceNodeAttributesTest, TheNearestFormationGivesTheNationAndTheNodeItsBranch) {
    // Guards the table rows the fixture rests on. If both types had the same nation, the checks
    // below could not tell the nearest formation from the topmost.
    ASSERT_EQ(kFormationTypes[200].nationality, 1);
    ASSERT_EQ(kFormationTypes[1].nationality, 0);
    std::int32_t nation = -1;
    std::int32_t service = -1;
    team->GetNationAndService(nation, service);
    EXPECT_EQ(nation, 0);
    EXPECT_EQ(service, 9);
    // A formation counts as its own nearest formation: the battalion has no parent, yet gives
    // nation 1 from its own type.
    battalion.GetNationAndService(nation, service);
    EXPECT_EQ(nation, 1);
    ForceNode alone;
    alone.kind = ForceNodeKind::kTeam;
    alone.serviceBranch = 4;
    // `nation` still holds 1 from the call before, so the 0 below shows that the fallback is
    // written and not merely left over.
    alone.GetNationAndService(nation, service);
    EXPECT_EQ(nation, 0) << "no formation above";
    EXPECT_EQ(service, 4);
}

TEST_F(ForceNodeAttributesTest, PlainValuesAreStoredAndMarkersRollFromTheProfile) {
    // Nation 0's branch 9 is made to roll one value only of each attribute.
    ServiceRecord& record = kNations[0].services[9];
    // `record` refers into the shared nation table, so these edits reach the rolls made through
    // the team, whose nation is 0 and branch 9.
    record.fitnessProfile = 2;     // always 2
    record.supplyProfile = 4;      // always 4
    record.experienceProfile = 0;  // 0 or 1
    UnitAttributes a;
    const std::uint32_t before = RandomState();
    a.SetFitness(1, *team);
    a.SetSupply(0, *team);
    a.SetExperience(5, *team);
    a.SetMotivation(0, *team);
    a.SetLeadership(4, *team);
    EXPECT_EQ(RandomState(), before) << "plain values draw nothing";
    EXPECT_EQ(a.fitness, 1);
    EXPECT_EQ(a.supply, 0);
    EXPECT_EQ(a.experience, 5);
    // Leadership is stored centred on zero: the plain value 4 becomes 2, and 0 becomes -2.
    EXPECT_EQ(a.leadership, 2);
    a.SetLeadership(0, *team);
    EXPECT_EQ(a.leadership, -2);

    // Repeated because one draw could fall inside the expected range by luck.
    for (int i = 0; i < 50; ++i) {
        a.SetFitness(UnitAttributes::kRollFitness, *team);
        a.SetSupply(UnitAttributes::kRollSupply, *team);
        a.SetExperience(UnitAttributes::kRollExperience, *team);
        a.SetMotivation(UnitAttributes::kRollMotivation, *team);
        // Leadership has three markers, and a roll from any of them must land in the same centred
        // range as a plain value.
        for (const std::int32_t marker : {5, 6, 7}) {
            a.SetLeadership(marker, *team);
            EXPECT_GE(a.leadership, -2);
            EXPECT_LE(a.leadership, 2);
        }
        EXPECT_EQ(a.fitness, 2);
        EXPECT_EQ(a.supply, 4);
        EXPECT_LE(a.experience, 1);
        // The motivation profile was not pinned above, so only the range can be checked.
        EXPECT_GE(a.motivation, 0);
        EXPECT_LE(a.motivation, 5);
    }
}

TEST_F(ForceNodeAttributesTest, TheSameSeedRollsTheSameAttributes) {
    // The order of the setters matters: they draw in turn from one random sequence, so both calls
    // must roll in the same order to agree.
    const auto roll = [this] {
        UnitAttributes a;
        a.SetExperience(UnitAttributes::kRollExperience, *team);
        a.SetMotivation(UnitAttributes::kRollMotivation, *team);
        a.SetFitness(UnitAttributes::kRollFitness, *team);
        a.SetLeadership(UnitAttributes::kRollLeadership, *team);
        a.SetSupply(UnitAttributes::kRollSupply, *team);
        return a;
    };
    SeedRandom(99);
    const UnitAttributes first = roll();
    // Without seeding again the second roll would go on from where the first left the sequence.
    SeedRandom(99);
    EXPECT_EQ(roll(), first);
}

}  // namespace
