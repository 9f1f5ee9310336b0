#include <gtest/gtest.h>

#include <cstdint>

#include "support/FakeClock.h"
#include "platform/PreciseClock.h"
#include "platform/TimeCompare.h"

namespace {

constexpr std::uint64_t kDayMs = 24ull * 3600ull * 1000ull;

TEST(PreciseClockTest, WithFrequencyFollowsCounterRoundingDown) {
    FakeClock fake;
    EXPECT_EQ(gPreciseClock.NowMs(), 5000u);
    EXPECT_FALSE(gPreciseClock.IsCalibrating());
    fake.counter += 999;  // not yet a whole millisecond
    EXPECT_EQ(gPreciseClock.NowMs(), 5000u);
    fake.counter += 1;
    EXPECT_EQ(gPreciseClock.NowMs(), 5001u);
    for (std::uint32_t i = 0; i < 5; ++i) {
        const std::uint32_t before = gPreciseClock.NowMs();
        fake.Advance(1);
        EXPECT_EQ(gPreciseClock.NowMs() - before, 1u);
    }
}

TEST(PreciseClockTest, WithFrequencyTheTickCountIsNotConsultedAfterTheFirstQuery) {
    FakeClock fake;
    EXPECT_EQ(gPreciseClock.NowMs(), 5000u);
    fake.tick += 777;  // the counter alone decides from now on
    fake.counter += 20 * 1000;
    EXPECT_EQ(gPreciseClock.NowMs(), 5020u);
}

TEST(PreciseClockTest, NanosecondCounterAfterMonthsOfUptimeDoesNotJump) {
    FakeClock fake;
    fake.frequency = 1000000000u;
    fake.counterPerMs = 1000000u;
    fake.counter = 300 * kDayMs * 1000000u;  // counter x 1000 no longer fits 64 bits
    fake.tick = static_cast<std::uint32_t>(300 * kDayMs);
    const std::uint32_t first = gPreciseClock.NowMs();
    EXPECT_EQ(first, static_cast<std::uint32_t>(300 * kDayMs));
    fake.Advance(1);
    EXPECT_EQ(gPreciseClock.NowMs(), first + 1);
    fake.Advance(1000);
    EXPECT_EQ(gPreciseClock.NowMs(), first + 1001);
}

TEST(PreciseClockTest, WithoutFrequencyAnswersTheTickCountForTenSecondsThenContinues) {
    FakeClock fake;
    fake.frequency = 0;
    fake.counter = 123456789;  // a counter whose value says nothing in itself
    fake.counterPerMs = 2500;
    EXPECT_EQ(gPreciseClock.NowMs(), 5000u);
    EXPECT_TRUE(gPreciseClock.IsCalibrating());
    fake.Advance(4000);
    EXPECT_EQ(gPreciseClock.NowMs(), 9000u);
    fake.Advance(5999);
    EXPECT_EQ(gPreciseClock.NowMs(), 14999u);
    EXPECT_TRUE(gPreciseClock.IsCalibrating());
    fake.Advance(1);
    EXPECT_EQ(gPreciseClock.NowMs(), 15000u);  // calibrates and answers the tick count
    EXPECT_FALSE(gPreciseClock.IsCalibrating());
    // From here on the measured counter rate decides, not the tick count.
    fake.tick += 50000;
    fake.counter += 2500 * 7;
    EXPECT_EQ(gPreciseClock.NowMs(), 15007u);
}

TEST(PreciseClockTest, FailingCounterFallsBackToTheTimeStampCounter) {
    FakeClock fake;
    fake.counterWorks = false;  // the reported frequency must not be applied to the stand-in
    EXPECT_EQ(gPreciseClock.NowMs(), 5000u);
    EXPECT_TRUE(gPreciseClock.IsCalibrating());
    fake.Advance(10000);
    EXPECT_EQ(gPreciseClock.NowMs(), 15000u);
    EXPECT_FALSE(gPreciseClock.IsCalibrating());
    fake.timeStampCounter += fake.timeStampPerMs * 42;
    EXPECT_EQ(gPreciseClock.NowMs(), 15042u);
}

TEST(PreciseClockTest, CounterThatReadsZeroAtTheStartCountsAsFailed) {
    FakeClock fake;
    fake.counter = 0;
    EXPECT_EQ(gPreciseClock.NowMs(), 5000u);
    EXPECT_TRUE(gPreciseClock.IsCalibrating());
}

TEST(PreciseClockTest, CalibrationThatMeasuresNoAdvanceKeepsTheTickCount) {
    FakeClock fake;
    fake.frequency = 0;
    fake.counterPerMs = 0;
    gPreciseClock.NowMs();
    fake.Advance(10000);
    EXPECT_EQ(gPreciseClock.NowMs(), 15000u);
    EXPECT_FALSE(gPreciseClock.IsCalibrating());
    fake.Advance(3);
    EXPECT_EQ(gPreciseClock.NowMs(), 15003u);
}

TEST(PreciseClockTest, CalibrationLastsTenSecondsAcrossTheTickCountWrap) {
    FakeClock fake;
    fake.frequency = 0;
    fake.tick = 0xFFFFFFFFu - 3000;  // the calibration end wraps past zero
    EXPECT_EQ(gPreciseClock.NowMs(), 0xFFFFFFFFu - 3000);
    fake.Advance(1);
    gPreciseClock.NowMs();
    EXPECT_TRUE(gPreciseClock.IsCalibrating());
    fake.Advance(9998);
    gPreciseClock.NowMs();
    EXPECT_TRUE(gPreciseClock.IsCalibrating());
    fake.Advance(1);
    EXPECT_EQ(gPreciseClock.NowMs(), static_cast<std::uint32_t>(0xFFFFFFFFu - 3000 + 10000));
    EXPECT_FALSE(gPreciseClock.IsCalibrating());
}

TEST(PreciseClockTest, NeverReadsZero) {
    FakeClock fake;
    fake.tick = 0;
    fake.counter = 0xFFFFFFFFull * 1000u;  // one millisecond before the 32-bit wrap
    EXPECT_EQ(gPreciseClock.NowMs(), 1u);   // the tick count 0 at the first query
    EXPECT_EQ(gPreciseClock.NowMs(), 0xFFFFFFFFu);
    fake.Advance(1);
    EXPECT_EQ(gPreciseClock.NowMs(), 1u);   // the wrap lands on 0
    fake.Advance(1);
    EXPECT_EQ(gPreciseClock.NowMs(), 1u);
    fake.Advance(1);
    EXPECT_EQ(gPreciseClock.NowMs(), 2u);
}

TEST(PreciseClockTest, ResetRestartsFromTheSource) {
    FakeClock fake;
    gPreciseClock.NowMs();
    EXPECT_TRUE(gPreciseClock.IsStarted());
    gPreciseClock.Reset();
    EXPECT_FALSE(gPreciseClock.IsStarted());
    fake.tick = 1234;
    fake.counter = 1234u * 1000u;
    EXPECT_EQ(gPreciseClock.NowMs(), 1234u);
}

TEST(PreciseClockTest, OperatingSystemClockRunsForward) {
    gPreciseClock.SetSource(nullptr);
    std::uint32_t previous = gPreciseClock.NowMs();
    EXPECT_FALSE(gPreciseClock.IsCalibrating());
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = gPreciseClock.NowMs();
        ASSERT_NE(now, 0u);
        ASSERT_FALSE(TimeIsBefore(now, previous));
        previous = now;
    }
    gPreciseClock.Reset();
}

TEST(TimeCompareTest, ComparesAcrossTheWrap) {
    struct Case {
        std::uint32_t a, b;
        std::int32_t difference;
    };
    const Case cases[] = {
        {10, 5, 5},
        {5, 10, -5},
        {7, 7, 0},
        {3, 0xFFFFFFFEu, 5},    // 3 is just after the wrap
        {0xFFFFFFFEu, 3, -5},
        {0x80000000u, 1, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(TimeDifference(c.a, c.b), c.difference);
        EXPECT_EQ(TimeIsBefore(c.a, c.b), c.difference < 0);
        EXPECT_EQ(TimeIsAfter(c.a, c.b), c.difference > 0);
        EXPECT_EQ(TimeReached(c.a, c.b), c.difference >= 0);
    }
    EXPECT_EQ(TimeElapsed(3, 0xFFFFFFFEu), 5u);
}

}  // namespace
