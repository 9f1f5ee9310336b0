// The range bands of the weapon ratings: each band up to but not including
// its end, the last from 2400 m on and for a range that is not a number.
#include "vehicle/WeaponRatings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RangeBandValueTest, EachBandEndsWhereTheNextBegins) {
    const std::int32_t values[kRatingBands] = {10, 11, 12, 13, 14, 15, 16};
    const struct {
        float range;
        std::int32_t expected;
    } cases[] = {
        {0.0f, 10},    {-5.0f, 10},   {49.99f, 10},  {50.0f, 11},   {149.9f, 11},  {150.0f, 12},
        {300.0f, 13},  {599.0f, 13},  {600.0f, 14},  {1200.0f, 15}, {2399.9f, 15}, {2400.0f, 16},
        {1.0e9f, 16},  {std::numeric_limits<float>::infinity(), 16},
        {std::numeric_limits<float>::quiet_NaN(), 16},
    };
    for (const auto& c : cases) EXPECT_EQ(RangeBandValue(values, c.range), c.expected) << c.range;
}

}  // namespace
