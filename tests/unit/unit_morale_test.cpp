// A unit's morale: stress totals banded into the states, the unpressed state
// of a unit that may not move, panic and rally as movement is lost and
// regained, and what the state and the leader do to taking movement orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/FireOrder.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleSoundRig.h"
#include "turns/EventPosting.h"
#include "unit/MoraleStates.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kPanicCue = 156;
constexpr std::int32_t kRallyCue = 161;
// A cue row comes in five voice variants.
constexpr std::int32_t kVariants = 5;

struct PostedCues final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t) override {
        if (type == kSoundCueEvent) cues.push_back(objectId);
    }
    bool Heard(std::int32_t cue) const {
        for (const std::int32_t c : cues) {
            if (c >= cue && c < cue + kVariants) return true;
        }
        return false;
    }
    std::vector<std::int32_t> cues;
};

class UnitMoraleTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEventPostingProbe(&posted);
        team = AddActiveTeam(0);
        leader = AddActiveSoldier(0, {20.0f, 20.0f, 0.0f}, team);
        AddActiveSoldier(0, {22.0f, 20.0f, 0.0f}, team);
    }
    void TearDown() override { SetEventPostingProbe(nullptr); }
    // The team's figures become a and b, and it bands them from the state.
    void Band(std::int32_t from, std::int32_t a, std::int32_t b) {
        team->morale = from;
        team->moraleStressA = a;
        team->moraleStressB = b;
        posted.cues.clear();
        // The banding alone (the team's own update works the figures out
        // first).
        team->Unit::UpdateMorale();
    }

    PostedCues posted;
    BattleSoundRig rig{12};  // turn computation: every cue is recorded
    Team* team = nullptr;
    Soldier* leader = nullptr;
};

TEST_F(UnitMoraleTest, StressTotalsAreBandedIntoTheStates) {
    const struct {
        std::int32_t a;
        std::int32_t b;
        std::int32_t state;
    } cases[] = {
        {298, 1, 0}, {299, 1, 1}, {748, 1, 1}, {749, 1, 2}, {1499, 1, 3},
        {4998, 1, 4}, {4999, 1, 5}, {90000, 1, 5},
        // Nothing presses a unit whose band would forbid moving.
        {3500, 0, 6}, {6000, 0, 6}, {1000, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        Band(0, c.a, c.b);
        EXPECT_EQ(team->morale, c.state);
    }
}

TEST_F(UnitMoraleTest, LosingMovementPanicsAndEndsTheFireOrderRegainingItRallies) {
    team->fireOrder.type = FireOrder::kTargetLocation;
    team->fireOrder.location = 3;
    Band(3, 3500, 1);
    ASSERT_EQ(team->morale, 4);
    EXPECT_EQ(team->fireOrder.type, FireOrder::kNone);
    EXPECT_TRUE(posted.Heard(kPanicCue));
    EXPECT_FALSE(team->CanMove(true));

    Band(4, 1600, 1);
    EXPECT_EQ(team->morale, 3);
    EXPECT_TRUE(posted.Heard(kRallyCue));
    EXPECT_FALSE(posted.Heard(kPanicCue));
    EXPECT_TRUE(team->CanMove(true));

    // Within the states that move (or those that do not) nothing is said.
    team->fireOrder.type = FireOrder::kTargetLocation;
    Band(1, 800, 1);
    EXPECT_EQ(team->morale, 2);
    EXPECT_TRUE(posted.cues.empty());
    EXPECT_EQ(team->fireOrder.type, FireOrder::kTargetLocation);
    Band(4, 6000, 1);
    EXPECT_EQ(team->morale, 5);
    EXPECT_TRUE(posted.cues.empty());
}

TEST_F(UnitMoraleTest, TheStateAndTheLeaderDecideWhetherTheUnitMoves) {
    for (std::int32_t state = 0; state < kMoraleStateCount; ++state) {
        SCOPED_TRACE(state);
        team->morale = state;
        EXPECT_EQ(team->CanMove(true), kMoraleStates[static_cast<std::size_t>(state)].canMove != 0);
    }
    team->morale = 0;
    ASSERT_TRUE(team->CanMove(true));
    leader->casualty = true;
    EXPECT_TRUE(team->CanMove(true)) << "the next man leads";
    for (Soldier* member : team->members) member->casualty = true;
    EXPECT_FALSE(team->CanMove(true)) << "a fallen leader holds it whatever its morale";
}

}  // namespace
