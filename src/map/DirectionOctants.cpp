#include "map/DirectionOctants.h"

#include <cmath>
#include <cstdint>

const OctantDirection kOctantDirections[8] = {
    {1, 0, 5}, {1, 1, 7}, {0, 1, 5}, {-1, 1, 7}, {-1, 0, 5}, {-1, -1, 7}, {0, -1, 5}, {1, -1, 7},
};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kTwoPi = 6.2831855f;

// k pi / 8 for k = 1, 3, ..., 15, each the float nearest the exact value.
constexpr float kBoundaries[8] = {
    float(1 * kPi / 8),  float(3 * kPi / 8),  float(5 * kPi / 8),  float(7 * kPi / 8),
    float(9 * kPi / 8),  float(11 * kPi / 8), float(13 * kPi / 8), float(15 * kPi / 8),
};

// tan 67.5 and tan 22.5 degrees.
constexpr float kSteepSlope = 2.41421f;
constexpr float kFlatSlope = 0.414214f;

}  // namespace

std::int32_t OctantOfAngle(float angle) {
    // Not a number has no octant; infinities never come back into range.
    if (!std::isfinite(angle)) return 0;
    // Far-off angles are brought near the range first, so that the loops
    // below take a step or two instead of millions.
    if (angle < -kTwoPi || angle >= 2.0f * kTwoPi) angle = std::fmod(angle, kTwoPi);
    while (angle < 0.0f) angle += kTwoPi;
    while (angle >= kTwoPi) angle -= kTwoPi;
    std::int32_t octant = 0;
    while (octant < 8 && angle >= kBoundaries[octant]) ++octant;
    return octant & 7;
}

std::int32_t OctantOfDelta(std::int32_t dx, std::int32_t dy) {
    if (dx == 0) return dy > 0 ? 2 : 6;
    const float s = float(dy) / float(dx);
    if (dx > 0) {
        if (s > kSteepSlope) return 2;
        if (s > kFlatSlope) return 1;
        if (s > -kFlatSlope) return 0;
        if (s > -kSteepSlope) return 7;
        return 6;
    }
    if (s < -kSteepSlope) return 2;
    if (s < -kFlatSlope) return 3;
    if (s < kFlatSlope) return 4;
    if (s < kSteepSlope) return 5;
    return 6;
}
