// The sight tables: the rows the weapon and soldier notes give, the chain
// from an animation set through its view device and sight type to its night
// device (sets 51 to 54 see through devices 1 to 4), and a gear value
// outside 0-4 that counts as no night device.
#include "vehicle/SightTables.h"

#include <gtest/gtest.h>

namespace {

TEST(SightTablesTest, EachRiflemansSetSeesThroughTheDeviceItIsNamedFor) {
    struct Case {
        std::int32_t set;
        std::int32_t sightType;
        std::int32_t nightDevice;
        bool thermal;
    };
    const Case cases[] = {{47, 0, 0, false}, {48, 3, 0, false}, {49, 1, 0, false}, {50, 2, 1, false},
                          {51, 4, 1, false}, {52, 16, 2, false}, {53, 17, 3, true}, {54, 18, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(ViewDeviceAt(c.set).sightType, c.sightType);
        const NightDevice& device = NightDeviceOfSet(c.set);
        EXPECT_EQ(device.id, c.nightDevice);
        EXPECT_EQ(device.thermal != 0, c.thermal);
        EXPECT_FLOAT_EQ(ViewDeviceAt(c.set).arcWidth, 360.0f);
    }
    EXPECT_FLOAT_EQ(ViewDeviceAt(44).arcWidth, 270.0f);
    // Each device's own rifleman's set is the set that sees through it.
    for (std::int32_t row = 1; row < kNightDeviceCount; ++row) {
        EXPECT_EQ(NightDeviceOfSet(kNightDevices[row].animationSet).id, row);
    }
}

TEST(SightTablesTest, NightDevicesHoldTheirRangesAndAGearValueOutsideTheTableIsNone) {
    const struct {
        std::int32_t row;
        float nearRange, farRange;
        std::int32_t set;
    } rows[] = {{1, 500.0f, 1000.0f, 51}, {2, 150.0f, 600.0f, 52}, {3, 750.0f, 3000.0f, 53}, {4, 1000.0f, 4000.0f, 54}};
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(NightDeviceAt(r.row).nearRange, r.nearRange);
        EXPECT_FLOAT_EQ(NightDeviceAt(r.row).farRange, r.farRange);
        EXPECT_EQ(NightDeviceAt(r.row).animationSet, r.set);
        EXPECT_EQ(NightDeviceAt(r.row).present, 1);
    }
    for (std::int32_t value : {-1, 5, 7, 1000}) {
        EXPECT_EQ(NightDeviceAt(value).id, 0) << value;
        EXPECT_EQ(NightDeviceAt(value).present, 0) << value;
        EXPECT_EQ(NightDeviceAt(value).animationSet, 47) << value;
    }
}

TEST(SightTablesTest, SightTypesAndClassesHoldTheirGivenRows) {
    EXPECT_FLOAT_EQ(SightTypeAt(13).dayFactor, 1.725f);
    EXPECT_EQ(SightTypeAt(13).requiredExperience, 3);
    EXPECT_FLOAT_EQ(SightTypeAt(11).dayFactor, 1.5375f);
    EXPECT_EQ(SightTypeAt(8).coldClass, 0);
    EXPECT_FLOAT_EQ(SightTypeAt(3).magnification, 2.0f);
    const float aimFactors[] = {1.0f, 1.0f, 0.75f, 0.75f, 0.7f, 0.85f, 0.6f, 0.5f, 0.5f};
    const float movingFactors[] = {1.2f, 0.7f, 0.25f, 0.7f, 0.4f, 1.0f, 0.1f, 0.05f, 0.05f};
    for (std::int32_t row = 0; row < kSightClassCount; ++row) {
        EXPECT_FLOAT_EQ(SightClassAt(row).aimTimeFactor, aimFactors[row]) << row;
        EXPECT_FLOAT_EQ(SightClassAt(row).movingAimFactor, movingFactors[row]) << row;
        EXPECT_EQ(SightClassAt(row).sightFlag, row >= 3 ? 1 : 0) << row;
    }
    EXPECT_EQ(&SightClassAt(9), &kSightClasses[0]);
}

}  // namespace

namespace {

// The optics factor: the shortfall in experience, the day and night
// factors, the magnification and the cold and heat classes, each against a
// row that shows it.
TEST(SightTablesTest, OpticsFactorFollowsExperienceLightMagnificationAndWeather) {
    SightConditions mild;
    SightConditions dusk = mild;
    dusk.daylight = 0.6f;
    SightConditions night = mild;
    night.daylight = 0.3f;
    SightConditions cold = mild;
    cold.temperatureF = -5.0f;
    cold.coldFactor = 0.7f;
    cold.heatSightColdFactor = 1.3f;
    SightConditions hot = mild;
    hot.temperatureF = 88.0f;
    hot.heatFactor = 0.8f;
    struct Case {
        const char* what;
        std::int32_t type, level;
        bool magnified;
        SightConditions conditions;
        float expected;
    };
    const Case cases[] = {
        {"two levels short, daylight", 13, 1, false, mild, 0.9f * 1.725f},
        {"level enough, magnified", 13, 3, true, mild, 3.0f * 1.725f},
        {"between day and night", 13, 3, false, dusk, 1.0f},
        {"night", 13, 3, false, night, 1.05f},
        {"cold class 0", 8, 1, false, cold, 1.425f * 0.7f},
        {"cold class 2", 10, 1, false, cold, 1.5f * 1.3f},
        {"cold class 1", 9, 1, false, cold, 1.5f},
        {"heat class 0", 10, 1, false, hot, 1.5f * 2.0f * 0.8f},
        {"heat class 1", 9, 1, false, hot, 1.5f * 0.8f},
        {"heat class 2", 0, 0, false, hot, 1.0f},
        {"a type outside the table", 40, 0, true, mild, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(SightType::Factor(c.type, c.level, c.magnified, c.conditions), c.expected);
    }
}

}  // namespace
