// The spotting curve apart from the draws: the light factor with and
// without night devices, the knee by stance, the range capped by the
// weather, and the chance spread over passes.
#include "battle/SpottingModel.h"

#include <gtest/gtest.h>

#include "battle/SpotterRecord.h"
#include "platform/NumericHelpers.h"
#include "vehicle/Vehicle.h"

namespace {

// A spotter at rest on foot in movement mode 3 (knee 0.45) with every
// factor 1.
SpotterRecord RestingSpotter() {
    SpotterRecord s;
    s.movementMode = 3;
    return s;
}

SpottingTarget At(float distance) {
    SpottingTarget t;
    t.distance = distance;
    return t;
}

constexpr float kSignature = 600.0f;
constexpr float kClearWeather = 20000.0f;

float Chance(const SpotterRecord& s, const SpottingTarget& t, float visibility = kClearWeather, float k = 1.0f) {
    return SpottingChance(s, t, kSignature * k, 1.0f, 1.0f, visibility, 0.0f, k);
}

TEST(SpottingModel, NightDevicesLightTheirRangesAndNothingIsDarkerThanAFloor) {
    struct Case {
        std::int32_t device;
        float distance;
        float daylight;
        float t;
    };
    const Case cases[] = {
        {0, 50.0f, 0.0f, 0.05f},     // night without a device
        {0, 50.0f, 0.8f, 0.8f},      // day: the daylight level
        {4, 999.0f, 0.0f, 1.0f},     // thermal sight within its full range
        {4, 1000.0f, 0.0f, 1.0f},
        {4, 2500.0f, 0.0f, 0.5f},    // half way through its fade
        {4, 2500.0f, 0.7f, 0.7f},    // daylight above the device's share
        {4, 4500.0f, 0.0f, 0.05f},   // past its fade
        {1, 750.0f, 0.2f, 0.5f},
        {9, 50.0f, 0.3f, 0.3f},      // a row outside the table: no device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << c.device << " at " << c.distance << " light " << c.daylight);
        EXPECT_FLOAT_EQ(SpottingLightFactor(VisionDeviceRow(c.device), c.distance, c.daylight), c.t);
    }
}

TEST(SpottingModel, TheKneeFollowsTheSpottersStance) {
    struct Case {
        bool inVehicle;
        bool moving;
        float speed;
        bool flagA;
        bool flagB;
        std::int32_t mode;
        float knee;
    };
    const Case cases[] = {
        {true, false, 20.0f, false, false, 0, 0.5f},   // a vehicle at rest ignores its speed
        {true, true, 10.0f, false, false, 0, 0.35f},
        {true, true, 30.0f, false, false, 0, 0.2f},    // never below 0.2
        {false, false, 0.0f, true, true, 6, 0.35f},    // flag B before flag A
        {false, false, 0.0f, true, false, 6, 0.5f},
        {false, false, 0.0f, false, false, 7, 0.45f},  // mode 7 halted
        {false, true, 0.0f, false, false, 7, 0.3f},
        {false, false, 0.0f, false, false, 6, 0.25f},
        {false, false, 0.0f, false, false, 8, 0.35f},
        {false, false, 0.0f, false, false, 12, 0.4f},  // outside the table
    };
    Vehicle carrier;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " vehicle " << c.inVehicle << " moving " << c.moving);
        SpotterRecord s;
        s.vehicle = c.inVehicle ? &carrier : nullptr;
        s.moving = c.moving;
        s.actionFlagA = c.flagA;
        s.actionFlagB = c.flagB;
        s.movementMode = c.mode;
        EXPECT_FLOAT_EQ(SpotterKnee(s, c.speed), c.knee);
    }
}

TEST(SpottingModel, TheAngleOffTheBodyWeighsMoreOnTheMove) {
    EXPECT_FLOAT_EQ(SpottingAngleFactor(false, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(SpottingAngleFactor(false, kPi), 0.3f);
    EXPECT_FLOAT_EQ(SpottingAngleFactor(true, 0.0f), 0.6f);
    EXPECT_FLOAT_EQ(SpottingAngleFactor(true, kHalfPi), 0.3f);
    EXPECT_NEAR(SpottingAngleFactor(true, kPi), 0.1f, 1e-6f);
}

TEST(SpottingModel, NothingIsSeenAtTheVisibilityRangeOrFiveInAHundredPastItWhenSeenBefore) {
    // With knee 0.5 the base value is 1 - C, still above 0 just inside R.
    const float v = 200.0f;
    SpotterRecord s = RestingSpotter();
    s.actionFlagA = true;
    SpottingTarget fresh = At(v * 0.98f);
    EXPECT_GT(Chance(s, fresh, v), 0.0f);
    fresh.distance = v;
    EXPECT_EQ(Chance(s, fresh, v), 0.0f);

    SpottingTarget seen = At(v * 1.04f);
    seen.seenBefore = true;
    seen.remembered = true;
    EXPECT_GT(Chance(s, seen, v), 0.0f);
    seen.distance = v * 1.05f;
    EXPECT_EQ(Chance(s, seen, v), 0.0f);
}

TEST(SpottingModel, AChanceIsSpreadOverPassesAndRaisedByMemory) {
    // Knee 0.45 over a 600 m range: F = 1 - C x 0.55 / 0.45, 0.5 at
    // C = 0.40909 (245.45 m); one pass gives 1 - (1 - 0.52)^(6/25).
    const SpotterRecord s = RestingSpotter();
    SpottingTarget fresh = At(245.4545f);
    EXPECT_NEAR(Chance(s, fresh), 0.16150f, 2e-4f);
    // Remembered: F becomes min((F + 1) / 2, 3 F) = 0.75.
    fresh.remembered = true;
    EXPECT_NEAR(Chance(s, fresh), 0.29723f, 2e-4f);
    // Moving: the exponent grows by 10 and the knee by 1.3 (0.585, so
    // F = 1 - C x 0.415 / 0.585 = 0.70979 and p = 1 - 0.27021^(6/85)).
    SpottingTarget moving = At(245.4545f);
    moving.moving = true;
    EXPECT_NEAR(Chance(s, moving), 0.08823f, 2e-4f);
}

TEST(SpottingModel, AnObjectSeenBeforeKeepsCertaintyWhileItsBaseValueIsAtLeastThreeTenths) {
    // Past the knee (0.45, below 0.5): F = E + (D - E) / (D - 1) (C - 1)
    // with E = -0.03125, so F = -0.03125 + 0.875 (1 - C) over the seen
    // range of 630 m: 0.3 at C = 0.62143.
    const SpotterRecord s = RestingSpotter();
    SpottingTarget seen = At(0.60f * 630.0f);
    seen.seenBefore = true;
    seen.remembered = true;
    EXPECT_FLOAT_EQ(Chance(s, seen), 1.0f);
    seen.distance = 0.64f * 630.0f;
    EXPECT_LT(Chance(s, seen), 1.0f);
    EXPECT_GT(Chance(s, seen), 0.9f);
    // Beyond where F reaches 0 nothing is seen at all.
    SpottingTarget far = At(0.99f * 600.0f);
    EXPECT_EQ(Chance(s, far), 0.0f);
}

TEST(SpottingModel, APartlyVisibleObjectIsHarderToSee) {
    const SpotterRecord s = RestingSpotter();
    const SpottingTarget t = At(200.0f);
    EXPECT_LT(Chance(s, t, kClearWeather, 0.5f), Chance(s, t));
}

}  // namespace
