#include <gtest/gtest.h>

#include "platform/PreciseClock.h"
#include "platform/TimeBudget.h"
#include "support/FakeClock.h"

namespace {

struct TimeBudgetTest : ::testing::Test {
    FakeClock clock;  // reads 5000 until advanced
};

TEST_F(TimeBudgetTest, ConstructedState) {
    const TimeBudget budget;
    EXPECT_TRUE(budget.IsLimited());
    EXPECT_EQ(budget.Budget(), 1);
    EXPECT_EQ(budget.StartTime(), 0u);
    EXPECT_EQ(budget.Deadline(), 1u);
    EXPECT_EQ(budget.SpeedFactor(), 1.0f);
}

TEST_F(TimeBudgetTest, ZeroNeverRunsOutAndOneRunsOutAMillisecondLater) {
    TimeBudget unlimited;
    unlimited.Start(0);
    TimeBudget one;
    one.Start(1);
    EXPECT_EQ(one.StartTime(), 5000u);
    EXPECT_EQ(one.Deadline(), 5001u);
    EXPECT_FALSE(one.IsUsedUp());
    clock.Advance(1);
    EXPECT_TRUE(one.IsUsedUp());
    clock.Advance(100000);
    EXPECT_FALSE(unlimited.IsUsedUp());
}

TEST_F(TimeBudgetTest, SpeedFactorDividesTheBudget) {
    struct Case {
        float factor;
        std::int32_t budget;
        std::uint32_t granted;
    };
    const Case cases[] = {
        {1.0f, 20, 20}, {2.0f, 100, 50}, {3.0f, 10, 3}, {0.3f, 3, 10}, {0.5f, 7, 14}, {4.0f, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.budget << " / " << c.factor);
        TimeBudget budget;
        budget.SetSpeedFactor(c.factor);
        budget.Start(c.budget);
        EXPECT_EQ(budget.Deadline() - budget.StartTime(), c.granted);
    }
}

TEST_F(TimeBudgetTest, FactorOfZeroGivesTheLongestDeadlineInsteadOfNone) {
    TimeBudget budget;
    budget.SetSpeedFactor(0.0f);
    budget.Start(10);
    EXPECT_EQ(budget.Deadline() - budget.StartTime(), 0x7FFFFFFFu);
    clock.Advance(1000000);
    EXPECT_FALSE(budget.IsUsedUp());
}

TEST_F(TimeBudgetTest, DeadlineAcrossTheClockWrap) {
    clock.tick = 0xFFFFFFF0u;
    clock.counter = 0xFFFFFFF0ull * 1000u;
    TimeBudget budget;
    budget.Start(40);
    EXPECT_EQ(budget.Deadline(), 24u);
    EXPECT_FALSE(budget.IsUsedUp());  // now is numerically above the deadline
    EXPECT_EQ(budget.RemainingMs(), 40);
    clock.Advance(39);
    EXPECT_FALSE(budget.IsUsedUp());
    clock.Advance(1);
    EXPECT_TRUE(budget.IsUsedUp());
}

TEST_F(TimeBudgetTest, UnlimitedBudgetNeverRunsOut) {
    TimeBudget budget;
    budget.Start(5);
    budget.SetLimited(false);
    clock.Advance(10);
    EXPECT_FALSE(budget.IsUsedUp());
}

TEST_F(TimeBudgetTest, RemainingTimeAndRestarts) {
    TimeBudget budget;
    budget.Start(30);
    clock.Advance(10);
    EXPECT_EQ(budget.RemainingMs(), 20);
    clock.Advance(25);
    EXPECT_EQ(budget.RemainingMs(), 0);
    budget.Restart(true);  // the next slice follows the old deadline
    EXPECT_EQ(budget.StartTime(), 5030u);
    EXPECT_EQ(budget.Deadline(), 5060u);
    budget.Restart(false);  // from now
    EXPECT_EQ(budget.StartTime(), 5035u);
    EXPECT_EQ(budget.Deadline(), 5065u);
    budget.EndNow();
    EXPECT_TRUE(budget.IsUsedUp());
}

}  // namespace
