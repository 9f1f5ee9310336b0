#pragma once
// The eight grid directions of the battle map, numbered counter-clockwise
// from east: 0 east (+x), 1 north-east, 2 north (+y), 3 north-west, 4 west,
// 5 south-west, 6 south, 7 south-east. Each octant covers 45 degrees centred
// on its direction. Cell edge codes, locations, sight and standing positions
// all use this numbering.
//
// The boundaries are single-precision values, and the boundary cases (an
// angle of exactly 15 pi / 8 in float is octant 0, one of pi / 8 is octant 1)
// only come out right in single precision: keep these computations in float.
#include <cstdint>

struct OctantDirection {
    std::int32_t dx, dy;
    // 5 for a straight step, 7 for a diagonal one (about 5 x sqrt 2).
    std::int32_t stepCost;
};

// The unit offset and step cost of each octant, in octant order.
extern const OctantDirection kOctantDirections[8];

constexpr std::int32_t OppositeOctant(std::int32_t octant) { return (octant + 4) & 7; }
// The neighbouring octants counter-clockwise and clockwise.
constexpr std::int32_t NextOctantCounterClockwise(std::int32_t octant) { return (octant + 1) & 7; }
constexpr std::int32_t NextOctantClockwise(std::int32_t octant) { return (octant + 7) & 7; }

// The octant of a heading in radians (counter-clockwise from +x, any value).
std::int32_t OctantOfAngle(float angle);
// The octant of an offset; (0, 0) answers 6 (south). A slope exactly on a
// boundary goes to the octant nearer the x axis.
std::int32_t OctantOfDelta(std::int32_t dx, std::int32_t dy);
