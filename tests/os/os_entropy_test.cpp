#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "os/OsEntropy.h"

namespace {

TEST(OsEntropyTest, FillsDistinctUnpredictableBytes) {
    std::uint8_t first[32] = {}, second[32] = {};
    ASSERT_TRUE(OsFillEntropy(first, sizeof first));
    ASSERT_TRUE(OsFillEntropy(second, sizeof second));
    EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
    const std::uint8_t zeros[32] = {};
    EXPECT_NE(std::memcmp(first, zeros, sizeof first), 0);
    // Large requests are filled completely (the call may return them in parts).
    static std::uint8_t large[1 << 20];
    ASSERT_TRUE(OsFillEntropy(large, sizeof large));
    int zeroCount = 0;
    for (std::uint8_t b : large) zeroCount += b == 0;
    EXPECT_LT(zeroCount, (1 << 20) / 128);  // about 1 in 256 expected
}

}  // namespace
