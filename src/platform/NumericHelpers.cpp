#include "platform/NumericHelpers.h"

#include <cmath>

void ClampInt(int& value, int lo, int hi) {
    if (value < lo) {
        value = lo;
    } else if (value > hi) {
        value = hi;
    }
}

void ClampFloat(float& value, float lo, float hi) {
    if (value < lo) {
        value = lo;
    } else if (value > hi) {
        value = hi;
    }
}

void RaiseIntTo(int& value, int floor) {
    if (value < floor) value = floor;
}

void WrapAngleTwoPi(float& angle) {
    if (angle >= kTwoPi || angle <= -kTwoPi) angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0f) angle += kTwoPi;
    if (angle >= kTwoPi) angle = 0.0f;
}

void WrapAnglePi(float& angle) {
    if (std::fabs(angle) >= kTwoPi) angle = std::fmod(angle, kTwoPi);
    if (angle > kPi) {
        angle -= kTwoPi;
    } else if (angle < -kPi) {
        angle += kTwoPi;
    }
}

void FoldAngleQuarter(float& angle) {
    WrapAnglePi(angle);
    angle = std::fabs(angle);
    if (angle > kHalfPi) angle = kPi - angle;
}

int FloorLog2(std::uint32_t n) {
    // Binary search on the bit position, without loops.
    int e = 0;
    if (n >= (1u << 16)) { e += 16; n >>= 16; }
    if (n >= (1u << 8)) { e += 8; n >>= 8; }
    if (n >= (1u << 4)) { e += 4; n >>= 4; }
    if (n >= (1u << 2)) { e += 2; n >>= 2; }
    if (n >= (1u << 1)) { e += 1; }
    return e;
}

int CeilLog2(std::uint32_t n) {
    if (n <= 1) return 0;
    return FloorLog2(n - 1) + 1;
}
