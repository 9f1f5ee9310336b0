#pragma once
// Times are unsigned 32-bit millisecond counts that wrap after about 49.7
// days. Compare them only through these helpers: they look at the signed
// difference, so they stay right across the wrap as long as the two times lie
// less than about 24.8 days apart.
#include <cstdint>

// Signed distance from b to a in milliseconds (positive when a is later).
constexpr std::int32_t TimeDifference(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b);
}
// True when a lies strictly before b.
constexpr bool TimeIsBefore(std::uint32_t a, std::uint32_t b) { return TimeDifference(a, b) < 0; }
// True when a lies strictly after b.
constexpr bool TimeIsAfter(std::uint32_t a, std::uint32_t b) { return TimeDifference(a, b) > 0; }
// True when now is at or after the given moment (a deadline has been reached).
constexpr bool TimeReached(std::uint32_t now, std::uint32_t moment) { return TimeDifference(now, moment) >= 0; }
// Milliseconds from since to now (now taken to be the later time).
constexpr std::uint32_t TimeElapsed(std::uint32_t now, std::uint32_t since) { return now - since; }
