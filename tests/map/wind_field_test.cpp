// The battle's wind field: the gust repeats every 101 units and mirrors
// about the axes, the phase moves by at most a 250 ms step, strength 0 is
// still air blowing away from the angle, the normalised gust stays in 0..1,
// setting up takes a fixed number of draws, and the stored form keeps the
// angle and strength (refusing values that are not numbers).
#include "map/WindField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace {

struct WindFieldTest : ::testing::Test {
    void SetUp() override { SeedRandom(321); }
    void TearDown() override { ResetRandom(); }
    static float Gust(const WindField& wind, float x, float y, float bias = 1.0f) {
        float dx = 0.0f, dy = 0.0f;
        return wind.Sample(1.0f, x, y, dx, dy, bias);
    }
};

TEST_F(WindFieldTest, TheGustRepeatsEvery101UnitsAndMirrorsAboutTheAxes) {
    WindField wind;
    wind.Init(1.0f, 45.0f);
    wind.Advance(1234);
    for (const auto& [x, y] : {std::pair{3.5f, 7.25f}, std::pair{0.0f, 0.0f}, std::pair{100.9f, 55.0f}}) {
        const float g = Gust(wind, x, y);
        EXPECT_EQ(Gust(wind, x + 101.0f, y), g) << x << " " << y;
        EXPECT_EQ(Gust(wind, x, y + 202.0f), g) << x << " " << y;
        EXPECT_EQ(Gust(wind, -x, -y), g) << x << " " << y;
    }
    // Neighbouring cells differ.
    EXPECT_NE(Gust(wind, 3.0f, 7.0f), Gust(wind, 40.0f, 80.0f));
}

TEST_F(WindFieldTest, TheNormalisedGustStaysBetweenZeroAndOneAlongTheWind) {
    WindField wind;
    wind.Init(0.5f, 45.0f);
    for (int frame = 0; frame < 50; ++frame) {
        wind.Advance(233);
        for (int i = 0; i < 101; i += 7) {
            float dx = 0.0f, dy = 0.0f;
            const float g = wind.Sample(1.0f, static_cast<float>(i), static_cast<float>(3 * i), dx, dy, 1.0f);
            ASSERT_GE(g, -0.01f);
            ASSERT_LE(g, 1.01f);
            EXPECT_NEAR(dx, g * std::cos(0.5f + 3.1415927f), 1e-5f);
            EXPECT_NEAR(dy, g * std::sin(0.5f + 3.1415927f), 1e-5f);
        }
    }
    // Without the bias the gust is centred on zero: it takes both signs.
    bool below = false, above = false;
    for (int i = 0; i < 101; ++i) {
        const float g = Gust(wind, static_cast<float>(i), static_cast<float>(i), 0.0f);
        below = below || g < 0.0f;
        above = above || g > 0.0f;
    }
    EXPECT_TRUE(below && above);
}

TEST_F(WindFieldTest, StrengthZeroIsStillAirBlowingAwayFromTheAngle) {
    WindField wind;
    wind.Init(0.0f, 0.0f);
    float dx = 1.0f, dy = 1.0f;
    EXPECT_EQ(wind.Sample(1.0f, 12.0f, 34.0f, dx, dy), 0.0f);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
    EXPECT_FLOAT_EQ(wind.directionX, -1.0f);
    EXPECT_NEAR(wind.directionY, 0.0f, 1e-6f);
}

TEST_F(WindFieldTest, APhaseStepIsAtMost250MsAndWrapsAtTwoPi) {
    WindField wind;
    wind.Init(0.0f, 45.0f);
    wind.Advance(250);
    const float quarterSecond = wind.phase;
    EXPECT_NEAR(quarterSecond, 250 * 0.00013089970f, 1e-7f);
    wind.Advance(5000);
    EXPECT_FLOAT_EQ(wind.phase, 2.0f * quarterSecond);
    // A little over 48 s bring it round once.
    for (int i = 0; i < 194; ++i) wind.Advance(250);
    EXPECT_GE(wind.phase, 0.0f);
    EXPECT_LT(wind.phase, 5 * quarterSecond);
}

TEST_F(WindFieldTest, SettingUpTakesTheSameNumberOfDrawsEveryTime) {
    WindField wind;
    SeedRandom(99);
    wind.Init(2.0f, 10.0f);
    const int after = RandomDraw();
    SeedRandom(99);
    // Two draws a uniform value: an amplitude and a phase per wave, one
    // offset per grid cell.
    for (int i = 0; i < 2 * (2 * WindField::kWaveCount + WindField::kGridSize * WindField::kGridSize); ++i) {
        RandomDraw();
    }
    EXPECT_EQ(RandomDraw(), after);
}

TEST_F(WindFieldTest, TheStoredFormKeepsTheAngleAndStrengthAndDrawsTheGustsAnew) {
    WindField wind;
    wind.Init(0.75f, 30.0f);
    MemoryStream s;
    wind.Write(s);
    ASSERT_EQ(s.Size(), 8u);
    float first = 0.0f;
    std::memcpy(&first, s.Data(), 4);
    EXPECT_EQ(first, 0.75f);
    s.Seek(0, 0);
    WindField read;
    ASSERT_TRUE(read.Read(s));
    EXPECT_EQ(read.directionAngle, 0.75f);
    EXPECT_EQ(read.strength, 30.0f);
    EXPECT_NE(Gust(read, 5.0f, 5.0f), Gust(wind, 5.0f, 5.0f));

    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        for (int at = 0; at < 2; ++at) {
            MemoryStream spoilt;
            spoilt.WriteFloat(at == 0 ? bad : 1.0f);
            spoilt.WriteFloat(at == 1 ? bad : 1.0f);
            spoilt.Seek(0, 0);
            WindField kept;
            EXPECT_FALSE(kept.Read(spoilt)) << at;
            EXPECT_FALSE(kept.IsInitialised());
        }
    }
    MemoryStream cut;
    cut.WriteFloat(1.0f);
    cut.Seek(0, 0);
    EXPECT_FALSE(read.Read(cut));
    EXPECT_EQ(read.directionAngle, 0.75f);
}

}  // namespace
