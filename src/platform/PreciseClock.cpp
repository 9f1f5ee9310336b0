#include "platform/PreciseClock.h"

#include "os/OsClock.h"

PreciseClock gPreciseClock;

namespace {

class OsClockSource final : public ClockSource {
public:
    bool ReadCounter(std::uint64_t& value) override { return OsReadCounter(value); }
    std::uint64_t CounterFrequency() override { return OsCounterFrequency(); }
    std::uint64_t ReadTimeStampCounter() override { return OsReadTimeStampCounter(); }
    std::uint32_t TickCountMs() override { return OsTickCountMs(); }
};

// Reached through a function so that time queries made while other globals
// are constructed find it ready.
ClockSource& OsSource() {
    static OsClockSource source;
    return source;
}

// counter x 1000 / frequency without the 64-bit product wrapping (a
// nanosecond counter would wrap it after some 213 days of uptime).
std::uint64_t CounterToMs(std::uint64_t counter, std::uint64_t frequency) {
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(counter) * 1000u / frequency);
}

}  // namespace

ClockSource& PreciseClock::Source() { return source_ ? *source_ : OsSource(); }

std::uint64_t PreciseClock::ReadCounterValue() {
    ClockSource& source = Source();
    if (!useTimeStampCounter_) {
        std::uint64_t value = 0;
        if (source.ReadCounter(value)) return value;
    }
    return source.ReadTimeStampCounter();
}

void PreciseClock::Start() {
    ClockSource& source = Source();
    started_ = true;
    calibrating_ = true;
    counterTicksPerMs_ = 0;
    offset_ = 0;
    tickCountOnly_ = false;
    std::uint64_t value = 0;
    useTimeStampCounter_ = !source.ReadCounter(value) || value == 0;
    startCounter_ = useTimeStampCounter_ ? source.ReadTimeStampCounter() : value;
    startTick_ = source.TickCountMs();
    calibrationEnd_ = startTick_ + kCalibrationMs;
}

std::uint32_t PreciseClock::Calibrate() {
    ClockSource& source = Source();
    const std::uint32_t tick = source.TickCountMs();
    const std::uint64_t counter = ReadCounterValue();
    const std::uint64_t frequency = useTimeStampCounter_ ? 0 : source.CounterFrequency();
    if (frequency != 0) {
        calibrating_ = false;
        counterTicksPerMs_ = 0;
        offset_ = static_cast<std::int64_t>(CounterToMs(counter - startCounter_, frequency));
    } else if (TimeReached(tick, calibrationEnd_)) {
        calibrating_ = false;
        const std::uint32_t elapsedMs = TimeElapsed(tick, startTick_);
        counterTicksPerMs_ = elapsedMs != 0 ? (counter - startCounter_) / elapsedMs : 0;
        if (counterTicksPerMs_ == 0) {
            tickCountOnly_ = true;
        } else {
            // Continue from the tick count without a jump (wrapping arithmetic).
            offset_ = static_cast<std::int64_t>(static_cast<std::uint64_t>(tick) - counter / counterTicksPerMs_);
        }
    }
    return tick;
}

std::uint32_t PreciseClock::NowMs() {
    if (!started_) Start();
    std::uint32_t result = 0;
    if (calibrating_) {
        result = Calibrate();
    } else if (tickCountOnly_) {
        result = Source().TickCountMs();
    } else {
        const std::uint64_t counter = ReadCounterValue();
        const std::uint64_t frequency =
            (counterTicksPerMs_ == 0 && !useTimeStampCounter_) ? Source().CounterFrequency() : 0;
        std::uint64_t ms = 0;
        if (frequency != 0) {
            ms = CounterToMs(counter, frequency) + static_cast<std::uint64_t>(offset_);
        } else if (counterTicksPerMs_ != 0) {
            ms = counter / counterTicksPerMs_ + static_cast<std::uint64_t>(offset_);
        } else {
            // The frequency vanished after calibration: nothing to convert with.
            ms = Source().TickCountMs();
        }
        result = static_cast<std::uint32_t>(ms);
    }
    return result != 0 ? result : 1;
}

void PreciseClock::SetSource(ClockSource* source) {
    source_ = source;
    Reset();
}

void PreciseClock::Reset() {
    started_ = false;
    calibrating_ = false;
    startTick_ = 0;
    calibrationEnd_ = 0;
    startCounter_ = 0;
    counterTicksPerMs_ = 0;
    offset_ = 0;
    useTimeStampCounter_ = false;
    tickCountOnly_ = false;
}
