#include "FakeClock.h"

FakeClock::FakeClock() { gPreciseClock.SetSource(this); }

FakeClock::~FakeClock() { gPreciseClock.SetSource(nullptr); }

void FakeClock::Advance(std::uint32_t ms) {
    tick += ms;
    counter += counterPerMs * ms;
    timeStampCounter += timeStampPerMs * ms;
}

bool FakeClock::ReadCounter(std::uint64_t& value) {
    if (!counterWorks) return false;
    Advance(msPerCounterRead);
    value = counter;
    return true;
}
