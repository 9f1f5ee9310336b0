#pragma once
// The sight tables: what a weapon's sight and a soldier's night gear give him.
// - kViewDevices, one row per animation set (55 rows): the view arc and the
//   sight type of the weapon held in that set. A gun or launcher row names
//   its view device by the same number; the weapons use rows 47 to 54.
// - kSightTypes (19 rows): the optics of a sight, its last column the row of
//   kNightDevices it brings.
// - kNightDevices (5 rows): none, two image intensifiers, two thermal
//   sights, each with the animation set a rifleman carrying it uses.
// - kSightClasses (9 rows): the aiming figures of a weapon's sight class
//   (Weapon::SightClass).
// Rows 1 and 2 are the vehicle crews' vision blocks and periscopes. Rows 0
// and 3 to 43 of kViewDevices are unknown to the program and empty (arc 0);
// no weapon, vehicle position or animation set names one.
#include <array>
#include <cstdint>

struct ViewDevice {
    std::int32_t index = 0;
    // Degrees: the width of the arc seen and where it starts.
    float arcWidth = 0.0f;
    float arcOffset = 0.0f;
    // Row of kSightTypes.
    std::int32_t sightType = 0;
};
inline constexpr std::int32_t kViewDeviceCount = 55;
// The plain rifle's set and view device: an open sight all round.
inline constexpr std::int32_t kPlainViewDevice = 47;
extern const std::array<ViewDevice, kViewDeviceCount> kViewDevices;

// What the optics factor of a sight reads besides the sight: the battle's
// daylight level, its temperature in degrees Fahrenheit and the observer's
// experience row's cold factor, cold factor for heat-seeing sights and heat
// factor (the caller reads them from its experience row).
struct SightConditions {
    float daylight = 1.0f;
    float temperatureF = 60.0f;
    float coldFactor = 1.0f;
    float heatSightColdFactor = 1.0f;
    float heatFactor = 1.0f;
};

struct SightType {
    // The optics factor of the sight type for an observer of the experience
    // level, starting from 1: times the magnification when magnified; less
    // 5 % per level the sight asks for above the observer's; times the day
    // factor at daylight 0.8 and above, the night factor at 0.4 and below;
    // below 0 F the cold class (0 the cold factor, 2 the heat-sight cold
    // factor, 1 none) and from 88 F the heat class (0 twice the heat factor,
    // 1 the heat factor, 2 none) apply. A type outside the table is row 0.
    static float Factor(std::int32_t sightType, std::int32_t experienceLevel, bool magnified,
                        const SightConditions& conditions = {});

    std::int32_t index = 0;
    std::int32_t requiredExperience = 0;
    float dayFactor = 0.0f;
    float nightFactor = 0.0f;
    std::int32_t heatClass = 0;
    std::int32_t coldClass = 0;
    float magnification = 0.0f;
    // Row of kNightDevices (0 none).
    std::int32_t nightVisionLevel = 0;
};
inline constexpr std::int32_t kSightTypeCount = 19;
extern const std::array<SightType, kSightTypeCount> kSightTypes;

struct NightDevice {
    std::int32_t id = 0;
    std::uint8_t present = 0;
    std::uint8_t thermal = 0;
    std::uint8_t flag3 = 0;
    std::uint8_t flag4 = 0;
    // Metres.
    float nearRange = 0.0f;
    float farRange = 0.0f;
    // The animation set of a rifleman who carries it.
    std::int32_t animationSet = kPlainViewDevice;
};
inline constexpr std::int32_t kNightDeviceCount = 5;
extern const std::array<NightDevice, kNightDeviceCount> kNightDevices;

struct SightClass {
    std::int32_t index = 0;
    // The aim-time factor of a vehicle's sight.
    float aimTimeFactor = 0.0f;
    float leadSpread = 0.0f;
    // The vehicle's aiming factor while moving.
    float movingAimFactor = 0.0f;
    // Weights of the aim memory: the shooter's distance and the target's.
    float shooterWeight = 0.0f;
    float targetWeight = 0.0f;
    float rangeSpread = 0.0f;
    std::int32_t sightFlag = 0;
};
inline constexpr std::int32_t kSightClassCount = 9;
extern const std::array<SightClass, kSightClassCount> kSightClasses;

// The rows' entries; row 0 for a row outside the table.
const ViewDevice& ViewDeviceAt(std::int32_t row);
const SightType& SightTypeAt(std::int32_t row);
const SightClass& SightClassAt(std::int32_t row);
// The night device of a gear value: row 0 (none) for a value outside 0-4.
const NightDevice& NightDeviceAt(std::int32_t row);
// An animation set's (or view device's) sight type, and the night device
// that sight brings.
const SightType& SightTypeOfSet(std::int32_t animationSet);
const NightDevice& NightDeviceOfSet(std::int32_t animationSet);
