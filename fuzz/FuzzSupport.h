#pragma once
// Small helpers shared by the fuzz targets: a reader of the fuzzer's bytes
// for targets that take their plan from the input, and a check that stops
// the run (so that the fuzzer records the input) when a reader broke one of
// its promises without crashing; and the same starting state for every
// input of a target whose battles draw from the program's generator.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/PreciseClock.h"
#include "platform/Random.h"

// Aborts with the broken promise when the condition is false.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: promise broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

// Takes values from the front of the fuzzer's input; once it is used up every
// value reads as 0 and every run of bytes as empty.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Left() const { return size_ - at_; }
    bool Empty() const { return at_ >= size_; }

    std::uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t U16() {
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | U8() << 8);
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | static_cast<std::uint32_t>(U16()) << 16;
    }
    float Float() {
        const std::uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Up to n bytes: where they start, and how many there were.
    const std::uint8_t* Bytes(std::size_t n, std::size_t& got) {
        got = n < Left() ? n : Left();
        const std::uint8_t* start = data_ + at_;
        at_ += got;
        return start;
    }
    // The rest of the input.
    const std::uint8_t* Rest(std::size_t& got) { return Bytes(Left(), got); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A clock that stands still. A battle seeds the program's generator from the
// clock's counter when it is made, so a target that makes battles would give
// an input a different run each time, and the fuzzer's reproducers would not
// reproduce.
class StillClock final : public ClockSource {
public:
    bool ReadCounter(std::uint64_t& value) override {
        value = 5000000;
        return true;
    }
    std::uint64_t CounterFrequency() override { return 1000000; }
    std::uint64_t ReadTimeStampCounter() override { return 15000000; }
    std::uint32_t TickCountMs() override { return 5000; }
};

// At the start of each input of a target that makes battles: the still clock
// in place of the operating system's and the generator at its first state.
inline void StartFromTheSameState() {
    static StillClock clock;
    static const bool installed = (gPreciseClock.SetSource(&clock), true);
    (void)installed;
    ResetRandom();
}
