/*
 * Holds the table of hatch kinds as constant data and answers lookups by row. The angle lookup
 * goes through the row lookup, so both treat a kind outside the table as row 0.
 */
#include "vehicle/VehicleHatchKinds.h"

#include <numbers>

constinit const std::array<VehicleHatchKind, kVehicleHatchKindCount> kVehicleHatchKinds = {{
    {0, 0, 0, 0.0f, 0, false},
    {1, 0, 0, 0.0f, 0, false},
    {2, 0, 0, 0.0f, 0, false},
    {3, 700, 400, 75.0f, 1, false},
    {4, 400, 1200, 175.0f, 1, false},
    {5, 1500, 1500, 170.0f, 1, false},
    {6, 1300, 1300, 140.0f, 1, false},
    {7, 1150, 1150, 110.0f, 1, false},
    {8, 1100, 1100, 100.0f, 1, false},
    {9, 1000, 1000, 90.0f, 1, false},
    {10, 600, 600, 50.0f, 1, false},
    {11, 1500, 1500, 150.0f, 2, false},
    {12, 1500, 2200, 120.0f, 1, false},
    {13, 1200, 1700, 90.0f, 1, false},
    {14, 1700, 2400, 160.0f, 1, false},
    {15, 2000, 5300, 92.0f, 1, true},
}};

const VehicleHatchKind& HatchKindRow(std::int32_t kind) {
    if (kind < 0 || kind >= kVehicleHatchKindCount) return kVehicleHatchKinds[0];
    return kVehicleHatchKinds[static_cast<std::size_t>(kind)];
}

float HatchOpenAngle(std::int32_t kind) {
    // Kind 9 opens 90 degrees, so this gives about 1.571 radians; a kind outside the table gives
    // 0.
    return HatchKindRow(kind).openAngleDegrees * (std::numbers::pi_v<float> / 180.0f);
}
