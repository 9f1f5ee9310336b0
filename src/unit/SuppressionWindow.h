#pragma once
// A team's record of the fire it received lately: the entries (value and
// game time, oldest first), how long an entry counts and when the last one
// was added (0 none). The team's suppression is read from it.
//
// Stream form: i32 length in ms, i32 time of the last addition, u16 count n,
// then n entries {f32 value; i32 time}, oldest first. Records come from other
// players' files and batches: a count past the bytes left refuses the
// record before anything is allocated.
#include <cstdint>
#include <deque>

class Stream;

struct SuppressionEntry {
    float value = 0.0f;
    std::int32_t time = 0;
    bool operator==(const SuppressionEntry&) const = default;
};

struct SuppressionWindow {
    static constexpr std::int32_t kNewLengthMs = 15000;
    static constexpr std::uint32_t kEntryBytes = 8;

    std::deque<SuppressionEntry> entries;
    std::int32_t lengthMs = kNewLengthMs;
    std::int32_t lastTime = 0;

    // An entry of the value at game time now, the latest addition.
    void Add(float value, std::int32_t now);
    // Drops the entries older than the length at game time now; a window
    // whose first entry is later than now (the clock went back) empties.
    void Expire(std::int32_t now);

    // The window's value: its entries' sum, at least 1 for three minutes
    // after the latest entry.
    float Sum(std::int32_t now) const;
    // Empties the window, then adds the value.
    void Reset(float value, std::int32_t now);

    void Write(Stream& stream) const;
    // False, with the window unchanged, for a record cut short.
    bool Read(Stream& stream);
    bool operator==(const SuppressionWindow&) const = default;
};
