// Texture scrolls driven by explicit game times.
#include <gtest/gtest.h>

#include "gfx/TextureScroll.h"
#include "platform/Random.h"

namespace {

TEST(TextureScroll, SpeedTenAtScaleHundredMovesUByMinusATenthASecond) {
    TextureScroll scroll;
    scroll.Start(100.0f, false, 5000);
    scroll.SetSpeed(10.0f);
    EXPECT_EQ(scroll.Update(6000), 1000);
    EXPECT_NEAR(scroll.U(), -0.1f, 1e-6f);
    EXPECT_EQ(scroll.V(), 0.0f);
    EXPECT_EQ(scroll.Update(6000), 0);  // no time passed
    EXPECT_EQ(scroll.Update(8000), 2000);
    EXPECT_NEAR(scroll.U(), -0.3f, 1e-6f);
}

TEST(TextureScroll, TheDirectionTurnsTheDriftAfterTheTimeBeforeIt) {
    TextureScroll scroll;
    scroll.Start(1.0f, false, 0xFFFFFF00u);  // the wrap lies ahead
    scroll.SetSpeed(1.0f);
    scroll.SetDirection(1.5707964f, 0xFFFFFF00u + 500);  // half a second along u first
    EXPECT_NEAR(scroll.U(), -0.5f, 1e-5f);
    EXPECT_EQ(scroll.Update(0x00000100u), 0x200 - 500);
    EXPECT_NEAR(scroll.U(), -0.5f, 1e-4f);
    EXPECT_NEAR(scroll.V(), -0.012f, 1e-4f);
}

TEST(TextureScroll, WithoutSpeedNothingMovesAndRandomOffsetsLieBetweenZeroAndHundred) {
    ResetRandom();
    TextureScroll scroll;
    scroll.Start(2.0f, true, 100);
    EXPECT_GE(scroll.U(), 0.0f);
    EXPECT_LE(scroll.U(), 100.0f);
    EXPECT_GE(scroll.V(), 0.0f);
    EXPECT_LE(scroll.V(), 100.0f);
    EXPECT_NE(scroll.U(), scroll.V());
    const float u = scroll.U();
    EXPECT_EQ(scroll.Update(5000), 0);
    EXPECT_EQ(scroll.U(), u);
    EXPECT_EQ(scroll.StartTime(), 100u);
}

}  // namespace
