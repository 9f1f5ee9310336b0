// The rule-table helpers: accumulation over two, three and four inputs with
// skipped rows and out-of-range entries, and the two read-offs.
#include <gtest/gtest.h>

#include <vector>

#include "map/WeightedRules.h"

namespace {

TEST(WeightedRules, TwoInputsAddTheirProductsWhereTheTableSays) {
    // 3 classes of a x 2 classes of b -> 3 output classes.
    const std::vector<int> table = {0, 1, 1, 2, -1, 3};  // 3 is one past the end
    const std::vector<float> a = {0.5f, 0.25f, 1.0f};
    const std::vector<float> b = {2.0f, -4.0f};
    std::vector<float> out = {10.0f, 0.0f, 0.0f};
    ScatterAddWeighted(table, a, b, out);
    EXPECT_EQ(out, (std::vector<float>{11.0f, -2.0f + 0.5f, -1.0f}));
    // Every first weight at 0 or below: nothing changes.
    std::vector<float> untouched = {1.0f, 2.0f, 3.0f};
    ScatterAddWeighted(table, std::vector<float>{0.0f, -1.0f, 0.0f}, b, untouched);
    EXPECT_EQ(untouched, (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST(WeightedRules, ThreeInputsSkipTheRowsOfNonPositiveWeights) {
    // a: 2 classes, b: 2 classes, c: 3 values; entry = a * 6 + b * 3 + c.
    std::vector<int> table(12);
    for (int i = 0; i < 12; ++i) table[std::size_t(i)] = i;
    table[11] = -1;
    const std::vector<float> a = {0.5f, 2.0f};
    const std::vector<float> b = {0.0f, 3.0f};  // b's first row is skipped
    const std::vector<float> c = {1.0f, -1.0f, 4.0f};
    std::vector<float> out(12, 0.0f);
    ScatterAddWeighted3(table, a, b, c, out);
    const std::vector<float> expected = {0, 0, 0, 1.5f, -1.5f, 6.0f, 0, 0, 0, 6.0f, -6.0f, 0};
    EXPECT_EQ(out, expected);
}

TEST(WeightedRules, FourInputsSkipEverySubBlockOfNonPositiveWeights) {
    std::vector<int> table(16);
    for (int i = 0; i < 16; ++i) table[std::size_t(i)] = i % 4;  // the d class alone
    const std::vector<float> a = {1.0f, -1.0f};
    const std::vector<float> b = {2.0f, 0.5f};
    const std::vector<float> c = {0.0f, 1.0f};
    const std::vector<float> d = {1.0f, 10.0f};
    std::vector<float> out(4, 0.0f);
    ScatterAddWeighted4(table, a, b, c, d, out);
    // Only a[0] and c[1] count: entries (0, j, 1, l) = 2 + l.
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.0f, 2.5f, 25.0f}));
}

TEST(WeightedRules, ReadOffsDivideByTheWeightsUnlessTheySumToNothing) {
    EXPECT_FLOAT_EQ(DistributionCentroid(std::vector<float>{0.0f, 0.0f, 1.0f}), 2.0f);
    EXPECT_FLOAT_EQ(DistributionCentroid(std::vector<float>{1.0f, 1.0f}), 0.5f);
    EXPECT_FLOAT_EQ(DistributionCentroid(std::vector<float>{-1.0f, 0.0f, 1.0f}), 2.0f);
    EXPECT_FLOAT_EQ(WeightedMean(std::vector<float>{0.0f, 0.0f}, std::vector<float>{3.0f, 4.0f}), 0.0f);
    EXPECT_FLOAT_EQ(WeightedMean(std::vector<float>{1.0f, 3.0f}, std::vector<float>{2.0f, 6.0f}), 5.0f);
    EXPECT_FLOAT_EQ(WeightedMean(std::vector<float>{1.0f, -2.0f}, std::vector<float>{2.0f, 1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(WeightedMean(std::vector<float>{1.0f, -3.0f}, std::vector<float>{2.0f, 1.0f}), -1.0f);
}

}  // namespace
