// The power-companded float of the packed motion events: the codes it
// writes, the values it reads back (held to the bound, signed, with fine
// steps near zero where the exponent is below 1), and several fields
// sharing one bit group without disturbing each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/MemoryStream.h"
#include "soldier/EventEncodings.h"

namespace {

struct Coded {
    std::uint32_t code;
    float read;
};

// One field of the given width written alone, its code and what reads back.
Coded RoundTrip(float value, float exponent, float bound, int bits) {
    MemoryStream s;
    WritePowerQuantized(s, value, exponent, bound, bits);
    s.FlushBits();
    s.CutAndRewind();
    const std::uint32_t bytes = (static_cast<std::uint32_t>(bits) + 7) / 8;
    EXPECT_TRUE(s.LoadBits(bytes));
    const std::uint32_t code = s.ReadBits(bits);
    s.Seek(0, 0);
    EXPECT_TRUE(s.LoadBits(bytes));
    return {code, ReadPowerQuantized(s, exponent, bound, bits)};
}

TEST(PowerQuantizedTest, CodesAndReadBackValuesFollowTheCompandedScale) {
    const struct {
        const char* name;
        float value, exponent, bound;
        int bits;
        std::uint32_t code;
        float read, tolerance;
    } cases[] = {
        // sqrt(25) = 5 in -10..10 over 255 steps: floor(0.75 x 255 + 0.5).
        {"positive", 25.0f, 0.5f, 100.0f, 8, 191, 24.8f, 0.05f},
        {"negative mirrors it", -25.0f, 0.5f, 100.0f, 8, 64, -24.8f, 0.05f},
        // The middle code lies just above 0: zero reads back as a sliver.
        {"zero", 0.0f, 0.5f, 100.0f, 8, 128, 0.0015f, 0.0005f},
        {"at the bound", 35.0f, 0.3f, 35.0f, 6, 63, 35.0f, 0.01f},
        {"beyond the bound", 80.0f, 0.3f, 35.0f, 6, 63, 35.0f, 0.01f},
        {"beyond the negative bound", -1.0e9f, 0.3f, 35.0f, 6, 0, -35.0f, 0.01f},
        {"infinite", INFINITY, 0.3f, 10.0f, 4, 15, 10.0f, 0.01f},
        {"vertical at its bound", 12.0f, 0.3f, 10.0f, 4, 15, 10.0f, 0.01f},
        {"not a number writes the code nearest 0", NAN, 0.5f, 100.0f, 8, 128, 0.0015f, 0.0005f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Coded got = RoundTrip(c.value, c.exponent, c.bound, c.bits);
        EXPECT_EQ(got.code, c.code);
        EXPECT_NEAR(got.read, c.read, c.tolerance);
    }
}

TEST(PowerQuantizedTest, SmallValuesKeepFinerStepsThanLargeOnes) {
    // 6 bits over +-35 m/s with the 0.3 power: a linear code would step by
    // 70 / 63 = 1.1 m/s everywhere.
    for (float v : {0.3f, 0.8f, -0.5f}) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(RoundTrip(v, 0.3f, 35.0f, 6).read, v, 0.25f);
    }
    const float fast = RoundTrip(30.0f, 0.3f, 35.0f, 6).read;
    EXPECT_GT(std::fabs(fast - 30.0f), 0.25f);
    EXPECT_NEAR(fast, 30.0f, 4.0f);
    // The read back value keeps its sign all along the scale.
    for (float v = -34.0f; v <= 34.0f; v += 1.7f) {
        const float read = RoundTrip(v, 0.3f, 35.0f, 6).read;
        if (std::fabs(v) > 0.1f) {
            EXPECT_EQ(read < 0.0f, v < 0.0f) << v;
        }
    }
}

TEST(PowerQuantizedTest, FieldsShareOneBitGroupInOrder) {
    MemoryStream s;
    s.WriteQuantized(0.5f, 0.0f, 1.0f, 3);
    WritePowerQuantized(s, 12.0f, 0.3f, 35.0f, 6);
    WritePowerQuantized(s, -20.0f, 0.3f, 35.0f, 6);
    WritePowerQuantized(s, 2.0f, 0.3f, 10.0f, 4);
    s.FlushBits();
    ASSERT_EQ(s.Position(), 3u);  // 19 bits
    s.WriteU8(0xEE);
    s.CutAndRewind();
    ASSERT_TRUE(s.LoadBits(3));
    EXPECT_NEAR(s.ReadQuantized(0.0f, 1.0f, 3), 0.57f, 0.01f);
    EXPECT_NEAR(ReadPowerQuantized(s, 0.3f, 35.0f, 6), 12.0f, 1.2f);
    EXPECT_NEAR(ReadPowerQuantized(s, 0.3f, 35.0f, 6), -20.0f, 2.0f);
    EXPECT_NEAR(ReadPowerQuantized(s, 0.3f, 10.0f, 4), 2.0f, 0.5f);
    std::uint8_t after = 0;
    ASSERT_TRUE(s.ReadU8(after));
    EXPECT_EQ(after, 0xEE);
}

}  // namespace
