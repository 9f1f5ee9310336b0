#include "os/OsClock.h"

#include <time.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {

bool ReadMonotonic(timespec& now) { return clock_gettime(CLOCK_MONOTONIC, &now) == 0; }

}  // namespace

std::uint32_t OsTickCountMs() {
    timespec now{};
    if (!ReadMonotonic(now)) return 0;
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

bool OsReadCounter(std::uint64_t& value) {
    timespec now{};
    if (!ReadMonotonic(now)) return false;
    value = static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
    return true;
}

std::uint64_t OsCounterFrequency() { return 1000000000u; }

std::uint64_t OsReadTimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    std::uint64_t value = 0;
    OsReadCounter(value);
    return value;
#endif
}
