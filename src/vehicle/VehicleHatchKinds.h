#pragma once
// The hatch kinds: how long a hatch of each kind takes to open and to close,
// how far its leaves swing open, how many leaves move, and whether it follows
// the vehicle's crews-exposed setting by itself (whatever the occupant does).
// A hatch definition names its kind by row (0 to 15); kind 0 ends a vehicle
// type's hatch list, and a kind without leaves never moves.
#include <array>
#include <cstdint>

constexpr int kVehicleHatchKindCount = 16;

struct VehicleHatchKind {
    std::int32_t id = 0;
    std::int32_t openingMs = 0;
    std::int32_t closingMs = 0;
    float openAngleDegrees = 0.0f;
    // Model parts that move; 0: the hatch has no moving part.
    std::int32_t leaves = 0;
    bool independent = false;
};

extern const std::array<VehicleHatchKind, kVehicleHatchKindCount> kVehicleHatchKinds;

// The row of a kind; row 0 (no moving part) for a kind outside the table.
const VehicleHatchKind& HatchKindRow(std::int32_t kind);
// The kind's fully open angle in radians.
float HatchOpenAngle(std::int32_t kind);
