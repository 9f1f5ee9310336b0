// The weighted choice: repeated values merge, negative weights are ignored,
// a list without weight answers its last entry without drawing, and a pick
// takes one uniform value (two draws) and follows the weights.
#include "battle/WeightedChoice.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/Random.h"

namespace {

class WeightedChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRandom(); }
    void TearDown() override { ResetRandom(); }
};

TEST_F(WeightedChoiceTest, RepeatsMergeAndNegativeWeightsAreIgnored) {
    WeightedChoice choice;
    choice.Add(5, 0.0f);
    choice.Add(7, -1.0f);
    choice.Add(5, 0.0f);
    EXPECT_EQ(choice.Size(), 1u);
    choice.Add(9, 2.0f);
    choice.Add(5, 3.0f);  // 5 now weighs 3 against 9's 2
    EXPECT_EQ(choice.Size(), 2u);
    std::map<std::int32_t, int> counts;
    constexpr int kPicks = 5000;
    for (int i = 0; i < kPicks; ++i) ++counts[choice.Pick()];
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts[5] / static_cast<double>(kPicks), 0.6, 0.03);
}

TEST_F(WeightedChoiceTest, WithoutWeightTheLastEntryAnswersAndNothingIsDrawn) {
    WeightedChoice choice;
    for (const std::int32_t value : {4, 8, 15}) choice.Add(value, 0.0f);
    const std::uint32_t before = RandomState();
    EXPECT_EQ(choice.Pick(), 15);
    EXPECT_EQ(RandomState(), before);
    EXPECT_EQ(WeightedChoice{}.Pick(), 0) << "an empty list";
}

TEST_F(WeightedChoiceTest, APickTakesTwoDrawsAndWalksTheEntriesInOrder) {
    WeightedChoice choice;
    choice.Add(1, 1.0f);
    choice.Add(2, 0.0f);  // never chosen: the walk passes it without going below 0
    choice.Add(3, 1.0f);
    for (int i = 0; i < 200; ++i) {
        SeedRandom(static_cast<std::uint32_t>(i * 7919 + 1));
        const float u = RandomUniform();
        SeedRandom(static_cast<std::uint32_t>(i * 7919 + 1));
        const std::int32_t picked = choice.Pick();
        EXPECT_EQ(picked, u < 0.5f ? 1 : 3) << u;
        SeedRandom(static_cast<std::uint32_t>(i * 7919 + 1));
        RandomDraw();
        RandomDraw();
        const std::uint32_t afterTwo = RandomState();
        SeedRandom(static_cast<std::uint32_t>(i * 7919 + 1));
        choice.Pick();
        EXPECT_EQ(RandomState(), afterTwo);
    }
}

}  // namespace
