#include <gtest/gtest.h>

#include "platform/Random.h"

namespace {

struct RandomTest : ::testing::Test {
    void SetUp() override { ResetRandom(); }
    void TearDown() override { ResetRandom(); }
};

TEST_F(RandomTest, GoldenSequenceFromSeedOne) {
    // The generator's first draws from the load-time state 1.
    const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
    for (int value : expected) EXPECT_EQ(RandomDraw(), value);
}

TEST_F(RandomTest, GoldenSequenceFromAFixedSeed) {
    SeedRandom(20261221);
    const int expected[] = {24413, 2426, 16977, 10451, 2686, 20913};
    for (int value : expected) EXPECT_EQ(RandomDraw(), value);
}

TEST_F(RandomTest, GoldenUniformValuesFromSeedOne) {
    // Each value takes two draws of the sequence above, in order.
    const float expected[] = {0.513860285f, 0.30864054f, 0.947606444f, 0.702216327f};
    for (float value : expected) EXPECT_EQ(RandomUniform(), value);
    EXPECT_EQ(RandomDraw(), 16212);  // the ninth draw: nothing else was consumed
}

TEST_F(RandomTest, AliasesDrawFromTheOneGenerator) {
    EXPECT_EQ(GameRand(), 16838);
    EXPECT_EQ(rand15(), 5758);
    GameSrand(1);
    EXPECT_EQ(RandomFraction(), 0.513860285f);
    const std::uint32_t saved = RandomState();
    const int next = RandomDraw();
    SetRandomState(saved);
    EXPECT_EQ(RandomDraw(), next);
}

TEST_F(RandomTest, SeedRepeatsDraws) {
    SeedRandom(12345);
    int first[16];
    for (int& v : first) v = RandomDraw();
    SeedRandom(12345);
    for (int v : first) EXPECT_EQ(RandomDraw(), v);
}

TEST_F(RandomTest, UniformCombinesTwoDrawsInOrder) {
    SeedRandom(777);
    const int a = RandomDraw();
    const int b = RandomDraw();
    SeedRandom(777);
    EXPECT_FLOAT_EQ(RandomUniform(), static_cast<float>(a * 32768 + b) / 1073741952.0f);
}

TEST_F(RandomTest, UniformNeverReachesOne) {
    EXPECT_LT(static_cast<float>(32767 * 32768 + 32767) / 1073741952.0f, 1.0f);
    for (int i = 0; i < 100000; ++i) {
        const float u = RandomUniform();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}

TEST_F(RandomTest, SkippingDrawsLeavesTheStateTheDrawsWouldHave) {
    for (const std::uint64_t count : {0ull, 1ull, 2ull, 3ull, 255ull, 12345ull, 685452ull}) {
        SeedRandom(4242);
        for (std::uint64_t i = 0; i < count; ++i) RandomDraw();
        const std::uint32_t drawn = RandomState();
        SeedRandom(4242);
        SkipRandomDraws(count);
        EXPECT_EQ(RandomState(), drawn) << count;
    }
    // The state's period is 2^32 draws: skipping it comes back.
    SeedRandom(4242);
    SkipRandomDraws(1ull << 32);
    EXPECT_EQ(RandomState(), 4242u);
}

}  // namespace
