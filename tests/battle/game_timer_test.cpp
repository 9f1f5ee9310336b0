// Game timers run on the Environment's game clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <limits>
#include <memory>

#include "battle/GameTimer.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/FakeClock.h"

namespace {

// Checks GameTimer by moving the Environment's game clock to chosen milliseconds and comparing the
// timer's start and due times with worked values. A started timer takes the current game time as
// its start and adds its period divided by its rate to get due; IsDue then compares due with the
// clock. The saved form holds time left instead of a due time, so a timer can be loaded at another
// clock value. The clock must therefore be set before each call that reads it. ResetRandom runs
// before and after each test.
struct GameTimerTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    void SetUp() override { ResetRandom(); }
    void TearDown() override { ResetRandom(); }
};

TEST_F(GameTimerTest, NewTimerIsDueOnceTheClockRuns) {
    // Period 1, due at 1 ms (the game clock's first value): the owner's first
    // poll in a battle serves it.
    GameTimer timer;
    EXPECT_EQ(timer.period, 1);
    EXPECT_EQ(timer.start, 0);
    EXPECT_FALSE(timer.IsDue(0u));
    EXPECT_TRUE(timer.IsDue(1u));
    environment.SetGameTime(1);
    EXPECT_TRUE(timer.IsDue());
}

TEST_F(GameTimerTest, StartedTimerIsDueExactlyOnePeriodLater) {
    environment.SetGameTime(5000);
    GameTimer timer;
    timer.Start(10000);
    environment.SetGameTime(14999);
    EXPECT_FALSE(timer.IsDue());
    environment.SetGameTime(15000);
    EXPECT_TRUE(timer.IsDue());
    timer.enabled = false;
    EXPECT_FALSE(timer.IsDue());
}

TEST_F(GameTimerTest, RestartKeepsOrMovesThePhase) {
    environment.SetGameTime(1000);
    GameTimer timer;
    timer.Start(1000);
    environment.SetGameTime(2300);  // served 300 ms late
    // Keeping the phase starts the next period at the old due time, 1000 + 1000 = 2000, so serving
    // the timer 300 ms late does not push later periods back. Without it, the period starts at the
    // current 2300.
    timer.Restart(true);
    EXPECT_EQ(timer.start, 2000);
    EXPECT_EQ(timer.due, 3000);
    timer.Restart(false);
    EXPECT_EQ(timer.start, 2300);
    EXPECT_EQ(timer.due, 3300);

    // Period 0 is idle: never due, and keeping the phase does nothing.
    GameTimer idle;
    // Started at 2300 with no length, so start and due are both 2300. At 9000 that due time is
    // long past, yet the timer must not fire: a zero period has to be ruled out apart from the
    // time comparison.
    idle.Start(0);
    environment.SetGameTime(9000);
    EXPECT_FALSE(idle.IsDue());
    idle.Restart(true);
    EXPECT_EQ(idle.start, 2300);
    EXPECT_EQ(idle.due, 2300);
}

TEST_F(GameTimerTest, RateScalesThePeriod) {
    struct Case {
        std::int32_t period;
        float rate;
        std::int32_t length;
    };
    // Each length is period / rate plus a bias of 0.0001, cut to an integer: 7 / 1.5 gives 4.6668
    // and so 4. A zero rate needs its own case, because converting an infinite float to an integer
    // is undefined in C++.
    const Case cases[] = {
        {1001, 2.0f, 500},    // integer part of 500.5001
        {1000, 1.0f, 1000},   // rate 1 is the period itself
        {3, 3.0f, 1},         // 1.0001: the small bias keeps exact quotients whole
        {1000, 0.5f, 2000},
        {7, 1.5f, 4},
        {-10, 4.0f, -2},      // truncation toward zero
        {1000, 0.0f, std::numeric_limits<std::int32_t>::max()},  // held, not undefined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        GameTimer timer;
        timer.rate = c.rate;
        timer.period = c.period;
        EXPECT_EQ(timer.EffectiveLength(), c.length);
    }
    environment.SetGameTime(100);
    GameTimer timer;
    timer.rate = 2.0f;
    // The rate is set first because Start works out due with it: 100 + 500 = 600.
    timer.Start(1001);
    EXPECT_EQ(timer.due, 600);
}

TEST_F(GameTimerTest, RandomPhaseFallsAnywhereWithinOnePeriod) {
    environment.SetGameTime(100000);
    std::int32_t earliest = std::numeric_limits<std::int32_t>::max();
    std::int32_t latest = 0;
    for (int i = 0; i < 400; ++i) {
        GameTimer timer;
        // The random part moves start back into the past, not the length: due minus start stays
        // 60000, while due lands after 100000 and no later than 160000.
        timer.StartRandomPhase(60000);
        ASSERT_EQ(timer.period, 60000);
        ASSERT_EQ(timer.due - timer.start, 60000);
        ASSERT_GT(timer.due, 100000);
        ASSERT_LE(timer.due, 160000);
        earliest = std::min(earliest, timer.due);
        latest = std::max(latest, timer.due);
    }
    // Each bound leaves a tenth of the period, 6000 ms. With an even spread, 400 draws would all
    // miss such a tenth with a chance of 0.9 to the power 400, so a failure points to a skewed or
    // narrowed range.
    EXPECT_LT(earliest, 106000);
    EXPECT_GT(latest, 154000);
}

TEST_F(GameTimerTest, SavedFormKeepsTheRemainingTime) {
    environment.SetGameTime(1000);
    GameTimer timer;
    timer.Start(600);
    environment.SetGameTime(1200);
    MemoryStream saved(16);
    // Due is 1600, so 400 ms are left at 1200. At 1800 the difference would be -200, which is
    // written as 0.
    timer.Write(saved);
    environment.SetGameTime(1800);  // overdue now
    MemoryStream overdue(16);
    timer.Write(overdue);
    saved.Seek(0, 0);
    overdue.Seek(0, 0);
    EXPECT_EQ(saved.ReadI32(), 400);
    EXPECT_EQ(overdue.ReadI32(), 0);
    // The check above moved the read position past the first field, so the stream is rewound
    // before the timer reads it.
    saved.Seek(0, 0);
    environment.SetGameTime(50000);
    GameTimer loaded;
    // Rate and enabled are not part of the saved form, so they are set to values other than the
    // defaults to show that Read keeps them.
    loaded.rate = 2.0f;
    loaded.enabled = false;
    ASSERT_TRUE(loaded.Read(saved));
    EXPECT_EQ(loaded.period, 600);
    // Start is the load time less the full period, 50000 - 600, and due is the load time plus the
    // saved 400. The rate of 2 changes neither.
    EXPECT_EQ(loaded.start, 49400);
    EXPECT_EQ(loaded.due, 50400);
    EXPECT_EQ(loaded.rate, 2.0f);
    EXPECT_FALSE(loaded.enabled);

    // The overdue one is due at once after loading.
    GameTimer late;
    overdue.Seek(0, 0);
    ASSERT_TRUE(late.Read(overdue));
    EXPECT_TRUE(late.IsDue());
}

TEST_F(GameTimerTest, DamagedSavedFormLeavesTheTimerAlone) {
    struct Case {
        const char* what;
        std::int32_t remaining;
        std::int32_t period;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"empty", 0, 0, 0},
        {"period cut short", 400, 600, 6},
        {"negative period", 400, -600, 8},
    };
    environment.SetGameTime(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream record(16);
        if (c.bytes != 0) {
            record.WriteI32(c.remaining);
            record.WriteI32(c.period);
            // CutAndRewind ends the stream at the current position, so seeking to 6 keeps the four
            // bytes of the remaining time and only half of the period.
            record.Seek(static_cast<std::int32_t>(c.bytes), 0);
            record.CutAndRewind();
        }
        GameTimer timer;
        timer.Start(250);
        // Read must check the whole record before it assigns anything; the timer still shows the
        // 1000 + 250 = 1250 set by Start.
        EXPECT_FALSE(timer.Read(record));
        EXPECT_EQ(timer.period, 250);
        EXPECT_EQ(timer.start, 1000);
        EXPECT_EQ(timer.due, 1250);
    }
}

TEST_F(GameTimerTest, TimersAreListedWhileTheyLive) {
    const std::size_t before = gGameTimers.size();
    {
        GameTimer a;
        // Held on the heap so that it can be destroyed before its neighbours, which tests removal
        // from the middle of the list.
        auto b = std::make_unique<GameTimer>();
        GameTimer c;
        ASSERT_EQ(gGameTimers.size(), before + 3);
        EXPECT_EQ(gGameTimers[before], &a);
        EXPECT_EQ(gGameTimers[before + 1], b.get());
        EXPECT_EQ(gGameTimers[before + 2], &c);
        b.reset();
        ASSERT_EQ(gGameTimers.size(), before + 2);
        EXPECT_EQ(gGameTimers[before], &a);
        // Removal closes the gap and keeps the order of construction, so c moves down one place.
        EXPECT_EQ(gGameTimers[before + 1], &c);
    }
    EXPECT_EQ(gGameTimers.size(), before);
}

}  // namespace
