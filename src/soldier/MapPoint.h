#pragma once
// A point of a soldier's path: where it lies, the building it lies in (null
// outdoors) and whether its stored height is exact.
//
// Stored form (14 bytes): x, y, z as f32, the building's index as i16 (-1
// none). A read point keeps the index until ResolveBuilding; its exact flag
// reads as 0. The point comes from other players' files: Read refuses one
// cut short or with a coordinate that is not a finite number.
#include <cstdint>

#include "platform/Vector3.h"

class Building;
class Stream;

struct MapPoint {
    static constexpr std::uint32_t kStoredBytes = 14;

    MapPoint() = default;
    MapPoint(const Vector3& at) : point(at) {}  // NOLINT: a point outdoors
    MapPoint(float x, float y, float z) : point(x, y, z) {}

    Vector3 point{0.0f, 0.0f, 0.0f};
    Building* building = nullptr;
    // The stored height is the point's own (not the ground's).
    std::int32_t exactHeight = 0;
    // The building's index as read, until ResolveBuilding.
    std::int16_t buildingIndex = -1;

    void Write(Stream& stream) const;
    // False, with the point unchanged, when cut short or not finite.
    bool Read(Stream& stream);
    // The building of the battle with the read index (null for a negative
    // index, one the battle has no building for, or without a battle).
    void ResolveBuilding();
};
