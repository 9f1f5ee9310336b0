#include "vehicle/SightTables.h"

namespace {

constexpr std::array<ViewDevice, kViewDeviceCount> MakeViewDevices() {
    std::array<ViewDevice, kViewDeviceCount> rows{};
    for (std::int32_t row = 0; row < kViewDeviceCount; ++row) rows[row].index = row;
    // Set 44 sees 270 degrees, sets 45 to 54 all round; the weapons' sight
    // types of rows 47 to 51 and 53 are as the weapon notes give them. Rows
    // 52 and 54 are the project's: sight types 16 and 18, the sights that
    // bring night devices 2 and 4, so that each of the sets 51 to 54 (the
    // rifleman's with night device 1 to 4) sees through the device it is
    // named for. Sets 44 to 46 have the plain sight (type 0).
    // Rows 1 and 2 are the crews' (our own): 1 a vision block of 120
    // degrees centred ahead, 2 a closed-down periscope of 90 degrees with
    // the narrowed view of sight type 5.
    rows[1] = {1, 120.0f, 300.0f, 7};
    rows[2] = {2, 90.0f, 315.0f, 5};
    rows[44] = {44, 270.0f, 0.0f, 0};
    rows[45] = {45, 360.0f, 0.0f, 0};
    rows[46] = {46, 360.0f, 0.0f, 0};
    rows[47] = {47, 360.0f, 0.0f, 0};
    rows[48] = {48, 360.0f, 0.0f, 3};
    rows[49] = {49, 360.0f, 0.0f, 1};
    rows[50] = {50, 360.0f, 0.0f, 2};
    rows[51] = {51, 360.0f, 0.0f, 4};
    rows[52] = {52, 360.0f, 0.0f, 16};
    rows[53] = {53, 360.0f, 0.0f, 17};
    rows[54] = {54, 360.0f, 0.0f, 18};
    return rows;
}

}  // namespace

constinit const std::array<ViewDevice, kViewDeviceCount> kViewDevices = MakeViewDevices();

constinit const std::array<SightType, kSightTypeCount> kSightTypes = {{
    {0, 0, 1.0f, 1.0f, 2, 1, 1.0f, 0},
    {1, 1, 1.25f, 1.0f, 2, 1, 2.0f, 0},
    {2, 2, 1.25f, 1.0f, 2, 1, 2.0f, 1},
    {3, 1, 1.5f, 1.5f, 1, 1, 2.0f, 0},
    {4, 1, 1.0f, 1.0f, 2, 1, 1.0f, 1},
    {5, 0, 0.25f, 0.25f, 2, 1, 1.0f, 0},
    {6, 1, 0.333f, 0.333f, 1, 1, 1.0f, 0},
    {7, 0, 0.667f, 0.667f, 2, 1, 1.0f, 0},
    {8, 1, 1.425f, 1.425f, 1, 0, 3.0f, 0},
    {9, 1, 1.5f, 1.5f, 1, 1, 3.0f, 0},
    {10, 1, 1.5f, 1.5f, 0, 2, 3.0f, 0},
    {11, 2, 1.5375f, 1.5f, 0, 2, 3.0f, 0},
    {12, 2, 1.65f, 1.2f, 0, 2, 3.0f, 0},
    {13, 3, 1.725f, 1.05f, 0, 2, 3.0f, 0},
    {14, 3, 1.65f, 1.5f, 0, 2, 3.0f, 0},
    {15, 2, 1.725f, 1.5f, 1, 2, 3.0f, 0},
    {16, 2, 1.725f, 1.5f, 2, 2, 3.0f, 2},
    {17, 2, 1.725f, 1.5f, 2, 2, 3.0f, 3},
    {18, 2, 1.725f, 1.5f, 2, 2, 3.0f, 4},
}};

constinit const std::array<NightDevice, kNightDeviceCount> kNightDevices = {{
    {0, 0, 0, 0, 0, 0.0f, 0.0f, 47},
    {1, 1, 0, 0, 0, 500.0f, 1000.0f, 51},
    {2, 1, 0, 0, 0, 150.0f, 600.0f, 52},
    {3, 1, 1, 0, 0, 750.0f, 3000.0f, 53},
    {4, 1, 1, 0, 0, 1000.0f, 4000.0f, 54},
}};

constinit const std::array<SightClass, kSightClassCount> kSightClasses = {{
    {0, 1.0f, 1.0f, 1.2f, 1.0f, 1.0f, 1.0f, 0},
    {1, 1.0f, 1.0f, 0.7f, 0.2f, 1.0f, 1.0f, 0},
    {2, 0.75f, 0.8f, 0.25f, 0.2f, 0.5f, 1.0f, 0},
    {3, 0.75f, 0.7f, 0.7f, 0.2f, 0.7f, 0.4f, 1},
    {4, 0.7f, 0.5f, 0.4f, 0.2f, 0.6f, 0.3f, 1},
    {5, 0.85f, 0.6f, 1.0f, 0.2f, 0.5f, 0.2f, 1},
    {6, 0.6f, 0.3f, 0.1f, 0.2f, 0.5f, 0.2f, 1},
    {7, 0.5f, 0.25f, 0.05f, 0.2f, 0.4f, 0.13f, 1},
    {8, 0.5f, 0.25f, 0.05f, 0.1f, 0.3f, 0.06f, 1},
}};

const ViewDevice& ViewDeviceAt(std::int32_t row) { return kViewDevices[row >= 0 && row < kViewDeviceCount ? row : 0]; }

const SightType& SightTypeAt(std::int32_t row) { return kSightTypes[row >= 0 && row < kSightTypeCount ? row : 0]; }

const SightClass& SightClassAt(std::int32_t row) { return kSightClasses[row >= 0 && row < kSightClassCount ? row : 0]; }

const NightDevice& NightDeviceAt(std::int32_t row) {
    return kNightDevices[row >= 0 && row < kNightDeviceCount ? row : 0];
}

const SightType& SightTypeOfSet(std::int32_t animationSet) {
    return SightTypeAt(ViewDeviceAt(animationSet).sightType);
}

const NightDevice& NightDeviceOfSet(std::int32_t animationSet) {
    return NightDeviceAt(SightTypeOfSet(animationSet).nightVisionLevel);
}

float SightType::Factor(std::int32_t sightType, std::int32_t experienceLevel, bool magnified,
                        const SightConditions& conditions) {
    const SightType& sight = SightTypeAt(sightType);
    float r = 1.0f;
    if (magnified) r *= sight.magnification;
    const std::int32_t shortfall = sight.requiredExperience - experienceLevel;
    if (shortfall > 0) r *= 1.0f - 0.05f * static_cast<float>(shortfall);
    if (conditions.daylight >= 0.8f) {
        r *= sight.dayFactor;
    } else if (conditions.daylight <= 0.4f) {
        r *= sight.nightFactor;
    }
    if (conditions.temperatureF < 0.0f) {
        if (sight.coldClass == 0) r *= conditions.coldFactor;
        if (sight.coldClass == 2) r *= conditions.heatSightColdFactor;
    } else if (conditions.temperatureF >= 88.0f) {
        if (sight.heatClass == 0) r *= 2.0f * conditions.heatFactor;
        if (sight.heatClass == 1) r *= conditions.heatFactor;
    }
    return r;
}
