#pragma once
// The program's one millisecond clock. Every time query goes through
// gPreciseClock.NowMs(): the environment's real time, time budgets, frame
// timing. Values are unsigned 32-bit milliseconds that wrap; compare them with
// the helpers of platform/TimeCompare.h. The clock never reads 0, so callers
// may keep 0 as "no time".
//
// The clock reads a high-resolution counter and converts it with the
// counter's frequency. When the counter cannot be read it falls back to the
// processor's time-stamp counter, whose rate it measures against the tick
// count over the first ten seconds; during that time it answers the tick
// count itself.
#include <cstdint>

#include "platform/TimeCompare.h"

// Where the clock reads its counters. The default reads the operating
// system's clocks; tests install a fake one (support/FakeClock.h under tests/).
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // The high-resolution counter; false when it cannot be read.
    virtual bool ReadCounter(std::uint64_t& value) = 0;
    // Counts per second of ReadCounter; 0 when unknown.
    virtual std::uint64_t CounterFrequency() = 0;
    // The stand-in counter when ReadCounter fails; its rate is unknown.
    virtual std::uint64_t ReadTimeStampCounter() = 0;
    // The coarse millisecond tick count.
    virtual std::uint32_t TickCountMs() = 0;
};

class PreciseClock {
public:
    // Length of the calibration against the tick count when the counter has
    // no known frequency.
    static constexpr std::uint32_t kCalibrationMs = 10000;

    // The current time in milliseconds; starts the clock on the first call.
    std::uint32_t NowMs();

    // Records the starting counter and tick count and enters calibration.
    void Start();
    // One time query during calibration: ends it when the counter's rate is
    // known (or once ten seconds have passed) and answers the tick count.
    std::uint32_t Calibrate();

    // The raw counter value (the time-stamp counter when the counter cannot
    // be read); seeds mix its low bits in.
    std::uint64_t ReadRawCounter() { return ReadCounterValue(); }

    bool IsStarted() const { return started_; }
    bool IsCalibrating() const { return calibrating_; }

    // Installs another counter source (null restores the operating system's)
    // and puts the clock back to its unstarted state. Tests only.
    void SetSource(ClockSource* source);
    // Back to the unstarted state with the current source. Tests only.
    void Reset();

private:
    std::uint64_t ReadCounterValue();
    ClockSource& Source();

    ClockSource* source_ = nullptr;
    bool started_ = false;
    bool calibrating_ = false;
    std::uint32_t startTick_ = 0;
    std::uint32_t calibrationEnd_ = 0;
    std::uint64_t startCounter_ = 0;
    std::uint64_t counterTicksPerMs_ = 0;
    std::int64_t offset_ = 0;
    // The counter could not be read at the start: the time-stamp counter
    // stands in for it from then on and its rate has to be measured.
    bool useTimeStampCounter_ = false;
    // The measured rate came out as zero counts per millisecond: the clock
    // keeps answering the tick count.
    bool tickCountOnly_ = false;
};

extern PreciseClock gPreciseClock;
