#pragma once
// The two rules that turn a coordinate in metres (or samples) into a grid
// index; every cell and sample index of the map is made by one of them.
//
// - SampleIndexOf(x) = trunc(x): the sample (or grid square) whose lower
//   corner is at or below x, truncating toward zero, so -0.5 gives 0.
// - CellOf(x) = trunc(x + 0.5): the 1 m cell whose centre is nearest; cell
//   centres lie on whole metres (0.49 -> 0, 0.5 -> 1, -0.3 -> 0).
//
// Values beyond any grid (and NaN) give an index far outside every grid,
// never an undefined conversion; callers clamp or refuse it as they would any
// other outside index.
#include <cstdint>

constexpr float kFarIndex = 1.0e9f;

constexpr std::int32_t SampleIndexOf(float x) {
    if (!(x > -kFarIndex)) return -static_cast<std::int32_t>(kFarIndex);
    if (x > kFarIndex) return static_cast<std::int32_t>(kFarIndex);
    return static_cast<std::int32_t>(x);
}

constexpr std::int32_t CellOf(float x) { return SampleIndexOf(x + 0.5f); }

// v held in [lo, hi], NaN becoming lo: for coordinates that must stay on a
// grid whatever the caller passed.
constexpr float HoldIn(float v, float lo, float hi) {
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}
