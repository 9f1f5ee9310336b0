#pragma once
// The bearing from one point to another over the ground, in 0 .. 2 pi
// (x axis 0, counter-clockwise); 0 when they stand on one spot.
#include <cmath>

#include "platform/NumericHelpers.h"
#include "platform/Vector3.h"

inline float GroundBearing(const Vector3& from, const Vector3& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    float b = std::atan2(dy, dx);
    if (b < 0.0f) b += kTwoPi;
    return b >= 0.0f && b < kTwoPi ? b : 0.0f;
}
