#include <gtest/gtest.h>

#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "support/FakeClock.h"

namespace {

struct RandomHelpersTest : ::testing::Test {
    void SetUp() override { ResetRandom(); }
    void TearDown() override { ResetRandom(); }
};

TEST_F(RandomHelpersTest, NoSpreadGivesExactlyOneAndDrawsNothing) {
    for (float spread : {0.0f, -1.0f}) {
        EXPECT_EQ(RandomFactor(spread), 1.0f);
        EXPECT_EQ(RandomState(), 1u);
    }
}

TEST_F(RandomHelpersTest, FactorTakesTheReciprocalOnALowSecondValue) {
    // From seed 1 the uniform values are 0.51386, 0.30864, 0.94761, 0.70222:
    // the first factor takes the reciprocal (0.30864 x 2 < 1), the second not.
    EXPECT_FLOAT_EQ(RandomFactor(0.5f), 1.0f / (1.0f + 0.5f * 0.513860285f));
    EXPECT_FLOAT_EQ(RandomFactor(0.5f), 1.0f + 0.5f * 0.947606444f);
}

TEST_F(RandomHelpersTest, FactorStaysWithinTheSpreadOnBothSides) {
    int above = 0;
    int below = 0;
    for (int i = 0; i < 10000; ++i) {
        const float f = RandomFactor(0.5f);
        ASSERT_GE(f, 1.0f / 1.5f);
        ASSERT_LE(f, 1.5f);
        (f >= 1.0f ? above : below) += 1;
    }
    EXPECT_GT(above, 4000);
    EXPECT_GT(below, 4000);
}

TEST_F(RandomHelpersTest, SeedValueMixesTwoDrawsWithTheCounter) {
    FakeClock fake;  // counter 5000000: (5000000 >> 2) & 0xBF = 144
    EXPECT_EQ(RandomSeedValue(), (((16838u << 20) + (5758u << 5)) & ~0xFFu) + 144u);
    EXPECT_EQ(RandomSeedValue() & 0x40u, 0u);  // bit 6 of the counter part is always clear
    fake.counter = 0xFFFFFFFFu;
    EXPECT_EQ(RandomSeedValue() & 0xFFu, 0xBFu);
}

}  // namespace
