// Game timers run on the Environment's game clock.
#include <gtest/gtest.h>

#include "battle/GameTimer.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/FakeClock.h"

namespace {

struct GameTimerTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
};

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
    timer.Restart(true);
    EXPECT_EQ(timer.due, 3000);
    timer.Restart(false);
    EXPECT_EQ(timer.due, 3300);
    GameTimer idle;
    idle.Start(0);
    EXPECT_FALSE(idle.IsDue());
}

TEST_F(GameTimerTest, RateShortensThePeriod) {
    GameTimer timer;
    timer.rate = 2.0f;
    timer.period = 1001;
    EXPECT_EQ(timer.EffectiveLength(), 500);
}

TEST_F(GameTimerTest, SavedFormKeepsTheRemainingTime) {
    environment.SetGameTime(1000);
    GameTimer timer;
    timer.Start(600);
    environment.SetGameTime(1200);
    MemoryStream saved(16);
    timer.Write(saved);
    environment.SetGameTime(1800);  // overdue now
    MemoryStream overdue(16);
    timer.Write(overdue);
    saved.Seek(0, 0);
    overdue.Seek(0, 0);
    EXPECT_EQ(saved.ReadI32(), 400);
    EXPECT_EQ(overdue.ReadI32(), 0);
    saved.Seek(0, 0);
    environment.SetGameTime(50000);
    GameTimer loaded;
    ASSERT_TRUE(loaded.Read(saved));
    EXPECT_EQ(loaded.period, 600);
    EXPECT_EQ(loaded.due, 50400);
}

TEST_F(GameTimerTest, TimersAreListedWhileTheyLive) {
    const std::size_t before = gGameTimers.size();
    {
        GameTimer a;
        GameTimer b;
        ASSERT_EQ(gGameTimers.size(), before + 2);
        EXPECT_EQ(gGameTimers[before], &a);
        EXPECT_EQ(gGameTimers[before + 1], &b);
    }
    EXPECT_EQ(gGameTimers.size(), before);
}

}  // namespace
