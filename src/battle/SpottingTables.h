#pragma once
// The tables team spotting reads: the vision devices of soldiers' optics,
// the call-out classes of the unit symbols and the movement modes' knees of
// the spotting curve.
#include <cstdint>

struct VisionDevice {
    std::int32_t index;
    // 0 in row 0 (no device), 1 otherwise.
    std::uint8_t present;
    std::uint8_t thermal;
    // Metres: full sight in the dark within the full range, fading to the
    // daylight's level at the fade range.
    float fullRange;
    float fadeRange;
    // Read by the soldiers' optics, not by spotting.
    std::int32_t further;
};
constexpr std::int32_t kVisionDeviceCount = 5;
extern const VisionDevice kVisionDevices[kVisionDeviceCount];
// The row; row 0 (no device) for one outside the table.
const VisionDevice& VisionDeviceRow(std::int32_t row);

struct UnitSymbol {
    std::int32_t index;
    // The call-out class: 0 infantry, 1 support weapons, 2 tanks, 3 armour,
    // 4 vehicles, 5 mines and IEDs.
    std::int32_t symbolClass;
    char name[12];
};
constexpr std::int32_t kUnitSymbolCount = 18;
extern const UnitSymbol kUnitSymbols[kUnitSymbolCount];
// A symbol's class; -1 for a symbol outside the table.
std::int32_t UnitSymbolClass(std::int32_t symbol);

// The knee of the spotting curve for a soldier on foot by his movement
// mode; modes outside 0 .. 8 take mode 0's.
constexpr std::int32_t kMovementModeCount = 9;
float MovementModeSpotting(std::int32_t mode);
