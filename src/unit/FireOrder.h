#pragma once
// What a unit does with its weapons and facing: its fire order, by type
// 0 and 1 none, 2 face a heading, 3 fire at a unit, 4 at a vehicle, 5 at a
// map location, 6 keep a cover arc, 7 counted fire, 8 area fire at a
// location, 9 counted fire at an object; each type uses its own part of the
// payload.
#include <cstdint>

class Unit;
class Vehicle;

// A centre direction (radians), a half width and the near and far ranges.
struct CoverArc {
    float centre = 0.0f;
    float halfWidth = 0.0f;
    float nearRange = 0.0f;
    float farRange = 0.0f;
};

struct FireOrder {
    static constexpr std::int32_t kNone = 1;
    static constexpr std::int32_t kFace = 2;
    static constexpr std::int32_t kTargetUnit = 3;
    static constexpr std::int32_t kTargetVehicle = 4;
    static constexpr std::int32_t kTargetLocation = 5;
    static constexpr std::int32_t kCoverArc = 6;
    static constexpr std::int32_t kCountedFire = 7;
    static constexpr std::int32_t kAreaFire = 8;
    static constexpr std::int32_t kCountedFireAtObject = 9;

    std::int32_t type = kNone;
    float heading = 0.0f;
    Unit* unit = nullptr;
    Vehicle* vehicle = nullptr;
    std::int32_t location = -1;
    CoverArc arc;
};
