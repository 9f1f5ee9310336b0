#pragma once
// A hand-driven counter source for gPreciseClock. Construct a FakeClock in a
// test (or fixture) to take over the clock; it puts the operating system's
// clocks back when it goes away. The clock restarts from the unstarted state
// on both occasions.
//
// By default the counter runs at 1000 counts per millisecond with a known
// frequency, and counter and tick count start at 5000 ms, so the clock reads
// exactly the tick count: NowMs() is 5000 until Advance() is called.
// Setting msPerCounterRead makes it a clock that runs on by itself: every
// counter reading first advances it by that many milliseconds (so that a time
// budget runs out after a few readings).
#include <cstdint>

#include "platform/PreciseClock.h"

class FakeClock final : public ClockSource {
public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves the tick count, the counter and the time-stamp counter on by ms.
    void Advance(std::uint32_t ms);

    bool ReadCounter(std::uint64_t& value) override;
    std::uint64_t CounterFrequency() override { return frequency; }
    std::uint64_t ReadTimeStampCounter() override { return timeStampCounter; }
    std::uint32_t TickCountMs() override { return tick; }

    // The state a test may set directly.
    std::uint32_t tick = 5000;
    std::uint64_t counter = 5000u * 1000u;
    std::uint64_t counterPerMs = 1000;   // counter advance per Advance(1)
    std::uint64_t frequency = 1000000;   // reported counts per second, 0 = none
    bool counterWorks = true;            // false: ReadCounter fails
    std::uint64_t timeStampCounter = 5000u * 3000u;
    std::uint64_t timeStampPerMs = 3000;
    std::uint32_t msPerCounterRead = 0;  // Advance() before every ReadCounter
};
