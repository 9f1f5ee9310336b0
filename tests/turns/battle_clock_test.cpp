// The battle clock in its four forms, in the battle and while the sides
// deploy, and the end test that reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "turns/MissionParameters.h"

namespace {

constexpr std::int32_t kSetUpRow = 2;      // world mode 1
constexpr std::int32_t kRealTimeRow = 6;   // world mode 2

struct BattleClockTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;

    void SetUp() override {
        ClearIdRegistries();
        gMissionParameters = MissionParameters{};
        gMissionParameters.startTime = 540;
        gMissionParameters.gameLength = 30;
        gMissionParameters.extraTime = 5;
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(kRealTimeRow);
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        gMissionParameters = MissionParameters{};
        ClearIdRegistries();
    }
};

TEST_F(BattleClockTest, TheClockCountsWholeSecondsAndStandsStillWhileTheSidesDeploy) {
    struct Case {
        std::int32_t row;
        std::uint32_t gameMs;
        std::int32_t timeOfDay, elapsed, remaining, withExtra;
    };
    for (const Case& c : {Case{kRealTimeRow, 1799500, 32400 + 1799, 1799, 1, 301},
                          Case{kRealTimeRow, 1800000, 32400 + 1800, 1800, 0, 300},
                          Case{kSetUpRow, 1799500, 32400, 0, 1800, 2100}}) {
        battle->SetPhaseRow(c.row);
        environment.SetGameTime(c.gameMs);
        std::int32_t timeOfDay = -9, elapsed = -9, remaining = -9, withExtra = -9;
        battle->GetClock(&timeOfDay, &elapsed, &remaining, &withExtra);
        EXPECT_EQ(timeOfDay, c.timeOfDay) << c.gameMs;
        EXPECT_EQ(elapsed, c.elapsed);
        EXPECT_EQ(remaining, c.remaining);
        EXPECT_EQ(withExtra, c.withExtra);
    }
    // Every output is optional.
    std::int32_t remaining = -9;
    battle->GetClock(nullptr, nullptr, &remaining, nullptr);
    EXPECT_EQ(remaining, 1800);
}

TEST_F(BattleClockTest, TheBattleIsOverWhenTimeRunsOutOrTheRequestsSaySo) {
    struct Case {
        std::int32_t first, second;
        bool over;
    };
    environment.SetGameTime(60000);
    for (const Case& c : {Case{1, 0, false}, Case{1, 1, true}, Case{2, 0, true}, Case{0, 2, true}, Case{3, 1, false},
                          Case{4, 4, false}}) {
        battle->endRequests[0] = c.first;
        battle->endRequests[1] = c.second;
        EXPECT_EQ(battle->IsBattleOver(), c.over) << c.first << " " << c.second;
    }
    battle->endRequests[0] = battle->endRequests[1] = 0;
    environment.SetGameTime(2100 * 1000 - 1);
    EXPECT_FALSE(battle->IsBattleOver());
    environment.SetGameTime(2100 * 1000);
    EXPECT_TRUE(battle->IsBattleOver());
    // A game of 20 minutes with 5 of extra time ends at 1,500,000 ms; while
    // the sides deploy no time has passed.
    gMissionParameters.gameLength = 20;
    environment.SetGameTime(1500000 - 1);
    EXPECT_FALSE(battle->IsBattleOver());
    environment.SetGameTime(1500000);
    EXPECT_TRUE(battle->IsBattleOver());
    battle->SetPhaseRow(kSetUpRow);
    EXPECT_FALSE(battle->IsBattleOver());
    battle->SetPhaseRow(kRealTimeRow);
    // Never in the editor's preview or during the set-up screens.
    host.editor = true;
    EXPECT_FALSE(battle->IsBattleOver());
    host.editor = false;
    host.playMode = 6;
    EXPECT_FALSE(battle->IsBattleOver());
}

}  // namespace
