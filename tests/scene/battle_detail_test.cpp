// The adaptive detail on scripted frame histories: where the detail factor
// settles, how fast it falls and rises, its bounds, the view range and the
// map size's share of the base factor.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "hud/SpeedQualityLevels.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/ViewRange.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"

namespace {

// Feeds scripted frame rates to Battle::AdaptDetail and checks detailScale, which carries over
// from call to call, and the global gViewRange. ResetFrameHistory gives a steady past, Frames adds
// new frames through the fake clock, and the quality level comes from the host's preferences. The
// battle is made in SetUp, after the registries are cleared, and dropped first in TearDown while
// the environment and host still exist.
struct BattleDetailTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;

    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->sunShadows = false;
    }
    void TearDown() override {
        battle.reset();
        ClearIdRegistries();
        gBattle = nullptr;
    }
    // n frames of ms each through the frame clock.
    void Frames(int n, std::uint32_t ms) {
        for (int i = 0; i < n; ++i) {
            // The clock has to move before the frame is counted, or the frame would have no
            // length.
            clock.Advance(ms);
            environment.AdvanceFrameClock();
        }
    }

    std::unique_ptr<Battle> battle;
};

TEST_F(BattleDetailTest, TheFinestSettingAtThirtyFramesSettlesNearOnePointOneOne) {
    host.preferences.qualityLevel = 6;
    environment.ResetFrameHistory(30.0f);
    float last = battle->detailScale;
    // No frames are added in the loop, so the rate stays at 30 and only the detail changes.
    for (int i = 0; i < 3000; ++i) {
        battle->AdaptDetail();
        ASSERT_GE(battle->detailScale, last) << "it only rises at a steady 30";
        last = battle->detailScale;
    }
    // It stops with the step that passes 10 / 9, where sqrt(2.5 D) = 1.5 D.
    EXPECT_GE(battle->detailScale, 10.0f / 9.0f);
    // The detail climbs while the goal is above 1.5 times its value: at 1.0 the goal is 1.58
    // against 1.5, at 1.2 it is 1.73 against 1.8. The bound leaves room for the last step past
    // 1.111.
    EXPECT_LT(battle->detailScale, 1.13f);
    EXPECT_NEAR(battle->frameRate, 30.0f, 0.5f);
    EXPECT_EQ(gViewRange, 30.0f);
    const float settled = battle->detailScale;
    battle->AdaptDetail();
    EXPECT_EQ(battle->detailScale, settled);
}

TEST_F(BattleDetailTest, ADropToEightFramesJumpsToTheGoalInOneFrame) {
    host.preferences.qualityLevel = 6;
    environment.ResetFrameHistory(30.0f);
    battle->detailScale = 2.5f;  // the 4-frame goal sqrt(2.5 x 2.5) at 30 frames
    battle->AdaptDetail();
    EXPECT_FLOAT_EQ(battle->detailScale, 2.5f);
    // Four frames of 125 ms fill the 4-frame window completely, which makes its rate 8.
    Frames(4, 125);
    const float shortRate = environment.FrameRateOverFrames(4);
    ASSERT_NEAR(shortRate, 8.0f, 0.1f);
    battle->AdaptDetail();
    // The goal is sqrt(2.5 * 2.5 * 8 / 30), about 1.29, reached from 2.5 in one call.
    EXPECT_NEAR(battle->detailScale, std::sqrt(2.5f * 2.5f * shortRate / 30.0f), 1e-3f);
}

TEST_F(BattleDetailTest, AboveSixtyFramesTheDetailGrowsToFive) {
    host.preferences.qualityLevel = 0;
    environment.ResetFrameHistory(100.0f);
    battle->detailScale = 1.0f;
    float last = battle->detailScale;
    // Growth of at least 0.5 % a call takes 1 to 5 in at most 323 calls, so 400 are enough.
    for (int i = 0; i < 400 && battle->detailScale < 5.0f; ++i) {
        battle->AdaptDetail();
        EXPECT_GE(battle->detailScale, std::min(last * 1.005f, 5.0f) - 1e-5f);
        last = battle->detailScale;
    }
    EXPECT_EQ(battle->detailScale, 5.0f);
    battle->AdaptDetail();
    EXPECT_EQ(battle->detailScale, 5.0f) << "never above 5";
}

TEST_F(BattleDetailTest, TheDetailNeverFallsBelowItsFloorAndTheViewRangeShrinksBelowAHalf) {
    host.preferences.qualityLevel = 0;
    environment.ResetFrameHistory(2.0f);
    battle->detailScale = 0.06f;
    battle->AdaptDetail();
    EXPECT_FLOAT_EQ(battle->detailScale, 0.05f);
    // At the floor the factor is (0.05 / 0.5) cubed, 0.001, which leaves a range of 0.005.
    EXPECT_NEAR(gViewRange, 5.0f * std::pow(0.05f / 0.5f, 3.0f), 1e-6f);
}

TEST_F(BattleDetailTest, LargeMapsTakeLessOfTheBaseFactor) {
    // The share kept is 0.65 at 4000 by 4000, all of it at 865 by 865, and about 0.95 at 1000 by
    // 1000.
    EXPECT_NEAR(MapSizedBaseFactor(2.5f, 4000, 4000), 2.5f * 0.65f, 1e-5f);
    EXPECT_EQ(MapSizedBaseFactor(2.5f, 865, 865), 2.5f);
    EXPECT_NEAR(MapSizedBaseFactor(1.0f, 1000, 1000), 1.16f * std::exp(-0.2f), 1e-5f);
}

}  // namespace
