#pragma once
// The operating system's clocks, as the rest of the program sees them. Every
// time the program measures is derived from these through gPreciseClock
// (platform/PreciseClock.h); nothing else should call them directly.
#include <cstdint>

// Milliseconds of the monotonic clock (time since an arbitrary fixed point,
// never set back), truncated to 32 bits: the program's tick count.
std::uint32_t OsTickCountMs();

// The high-resolution counter: nanoseconds of the monotonic clock. Answers
// false (and leaves value alone) when the counter cannot be read.
bool OsReadCounter(std::uint64_t& value);

// Counts of OsReadCounter per second; 0 when the counter has no known rate.
std::uint64_t OsCounterFrequency();

// The processor's time-stamp counter, the stand-in when OsReadCounter fails.
// Its rate is not known and has to be measured against the tick count.
std::uint64_t OsReadTimeStampCounter();
