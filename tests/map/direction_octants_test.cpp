// The octant of a heading and of an offset, at the boundaries in single
// precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "map/DirectionOctants.h"

namespace {

// Checks the mapping of headings and offsets to eight octants centred on the axes and diagonals,
// so that boundaries lie at odd multiples of pi / 8. Tables of cases feed OctantOfAngle and
// OctantOfDelta, and the last test holds kOctantDirections to the numbering of OctantOfDelta, so
// the two must change together.
constexpr double kPi = 3.14159265358979323846;

TEST(DirectionOctants, AnglesFallIntoTheirOctants) {
    struct Case {
        float angle;
        std::int32_t octant;
    };
    const Case cases[] = {
        {0.0f, 0},
        {float(kPi / 8), 1},                  // exactly on a boundary: the higher octant
        {std::nextafter(float(kPi / 8), 0.0f), 0},
        {float(kPi / 4), 1},
        {float(kPi / 2), 2},
        {float(3 * kPi / 4), 3},
        {float(kPi), 4},
        {float(5 * kPi / 4), 5},
        {float(3 * kPi / 2), 6},
        {float(7 * kPi / 4), 7},
        {std::nextafter(float(15 * kPi / 8), 0.0f), 7},
        {float(15 * kPi / 8), 0},             // 15 pi / 8 in float: 0
        {6.2831855f, 0},                      // 2 pi
        {float(-kPi / 2), 6},
        {-0.5f, 7},
        {float(-kPi / 8), 0},                 // -pi / 8 + 2 pi rounds onto the boundary
        {float(2 * kPi + kPi / 2), 2},
        {float(-4 * kPi - kPi / 4), 7},
        {1.0e30f, OctantOfAngle(std::fmod(1.0e30f, 6.2831855f))},  // far off: answers, never hangs
        {-INFINITY, 0},
        {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(OctantOfAngle(c.angle), c.octant) << "angle " << c.angle;
}

TEST(DirectionOctants, OffsetsFallIntoTheirOctants) {
    struct Case {
        std::int32_t dx, dy, octant;
    };
    // The large offsets bracket the boundary slopes: 414214 / 1000000 still counts as octant 0 and
    // 414215 / 1000000 is octant 1, while tan(pi / 8) is about 0.41421356. A zero offset has no
    // direction and answers 6, the same as due south.
    const Case cases[] = {
        {0, 0, 6},    {0, 3, 2},    {0, -3, 6},   {4, 0, 0},     {-4, 0, 4},   {1, 1, 1},   {-1, 1, 3},
        {-1, -1, 5},  {1, -1, 7},   {5, 2, 0},    {5, 3, 1},     {-5, 2, 4},   {-5, -3, 5}, {5, -2, 0},
        {5, -3, 7},   {2, 4, 1},    {2, 5, 2},    {-2, 4, 3},    {-2, 7, 2},   {-2, -7, 6}, {2, -7, 6},
        {-5, 3, 3},   {1000000, 414214, 0},       {1000000, 414215, 1},        {-1000000, 414214, 4},
        {-1000000, -414215, 5},                   {100000, 241421, 1},         {100000, 241422, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OctantOfDelta(c.dx, c.dy), c.octant) << c.dx << ", " << c.dy;
    }
}

TEST(DirectionOctants, TheTableStepsIntoItsOwnOctant) {
    for (std::int32_t o = 0; o < 8; ++o) {
        const OctantDirection& d = kOctantDirections[o];
        EXPECT_EQ(OctantOfDelta(d.dx, d.dy), o);
        // A diagonal step costs 7 against 5 for a straight one, a ratio of 1.4 that approximates
        // the square root of 2 in integers.
        EXPECT_EQ(d.stepCost, d.dx != 0 && d.dy != 0 ? 7 : 5);
        const OctantDirection& back = kOctantDirections[OppositeOctant(o)];
        EXPECT_EQ(back.dx, -d.dx);
        EXPECT_EQ(back.dy, -d.dy);
        EXPECT_EQ(NextOctantClockwise(NextOctantCounterClockwise(o)), o);
    }
    // The round trip in the loop would also hold if both functions turned the wrong way; these two
    // wraps fix the direction.
    EXPECT_EQ(NextOctantCounterClockwise(7), 0);
    EXPECT_EQ(NextOctantClockwise(0), 7);
}

}  // namespace
