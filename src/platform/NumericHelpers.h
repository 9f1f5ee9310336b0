#pragma once
// Small numeric helpers shared by the whole program: clamping in place,
// wrapping and folding angles, and powers of two.
#include <cstdint>

// Below lo becomes lo; otherwise above hi becomes hi (so with lo > hi every
// value not below lo ends up as hi).
void ClampInt(int& value, int lo, int hi);
// The same for floats; a NaN stays NaN.
void ClampFloat(float& value, float lo, float hi);
// Below floor becomes floor.
void RaiseIntTo(int& value, int floor);

// The float values the angle helpers use.
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;

// Into 0 up to but excluding 2 pi.
void WrapAngleTwoPi(float& angle);
// Into -pi .. pi.
void WrapAnglePi(float& angle);
// The same two, answering the wrapped angle.
inline float WrappedTwoPi(float angle) {
    WrapAngleTwoPi(angle);
    return angle;
}
inline float WrappedPi(float angle) {
    WrapAnglePi(angle);
    return angle;
}
// Into 0 .. pi/2: the acute angle between two directions that differ by angle.
void FoldAngleQuarter(float& angle);

// The smallest e with 2^e >= n (0 for 0 and 1, 32 above 2^31).
int CeilLog2(std::uint32_t n);
// The largest e with 2^e <= n (0 for 0 and 1).
int FloorLog2(std::uint32_t n);
