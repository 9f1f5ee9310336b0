#pragma once
// A point of a soldier's path: where it lies, the building it lies in (none
// outdoors) and whether its height is exact (else the ground's under it).
//
// Stored form: x, y and z as f32, the building's index in the battle's
// building list as an i16 (-1 none). The reader keeps the index until
// ResolveBuilding; the exact-height flag is not stored (read as false).
// Points come from other players' files: a record cut short or a
// coordinate that is not a number refuses it, with nothing changed; a
// negative index, or one past the battle's buildings, resolves to none.
#include <cstdint>

#include "platform/Vector3.h"

class Building;
class Stream;

struct MapPoint {
    void Write(Stream& stream) const;
    bool Read(Stream& stream);
    // Puts the point in the building at index of the battle's list (null
    // for none), so that it is written with that index.
    void SetBuilding(Building* inBuilding, std::int32_t index);
    // The stored index becomes the battle's building (null for -1, without a
    // battle or past its buildings).
    void ResolveBuilding();
    // x and y; z as stored inside a building or with an exact height, else
    // the map's ground height there (0 without a map).
    Vector3 GroundHeight() const;

    Vector3 point{0.0f, 0.0f, 0.0f};
    Building* building = nullptr;
    // The building's index as written and read (negative none).
    std::int16_t buildingIndex = -1;
    bool exactHeight = false;
};
