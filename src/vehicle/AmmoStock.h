#pragma once
// Rounds carried but not loaded (a soldier's pouches, a vehicle's racks and
// stowage, a battery's stock): an ordered map from an ammunition row to a
// count of rounds. Every entry holds a positive count (one taken down to
// nothing is erased) and entries are walked in ascending row order, so the
// first usable type is the lowest usable row.
//
// Record (little-endian): u16 count n, then n pairs {u16 stored ammunition
// id, u16 rounds} in ascending row order. Stored ids and rows are related
// through the ammunition id mapping (battle/LaunchRecord.h).
//
// The record comes in saved battles, turn files and the peer's soldier
// events, so Read checks the count against the bytes left before it reads
// a pair, refuses a stored id that names no row (0 aside, which carries no
// ammunition and is skipped) and changes nothing unless the whole record
// was read. A pair repeating a row already read is ignored (the first one
// wins); a pair of no rounds adds nothing.
#include <cstdint>
#include <map>

class Stream;

class AmmoStock {
public:
    // Nothing for a count of 0 or less; else the rounds join the row's entry.
    void Add(std::int32_t row, std::int32_t rounds);
    // Up to n rounds of the row: the entry shrinks by what is taken and is
    // erased when nothing is left; 0 when the row is absent.
    std::int32_t Take(std::int32_t row, std::int32_t n);
    // Removes the row's entry; true when there was one.
    bool Erase(std::int32_t row);
    // Every entry of the other stock joins this one; the other is emptied.
    void TakeAll(AmmoStock& other);
    std::int32_t TotalRounds() const;
    // The rounds of the row (0 when absent).
    std::int32_t RoundsOf(std::int32_t row) const;
    bool Empty() const { return rounds_.empty(); }
    void Clear() { rounds_.clear(); }
    const std::map<std::int32_t, std::int32_t>& Entries() const { return rounds_; }

    void Write(Stream& stream) const;
    // False, with the stock unchanged, for a record cut short or naming a
    // stored id without a row.
    bool Read(Stream& stream);

    bool operator==(const AmmoStock& other) const { return rounds_ == other.rounds_; }

private:
    std::map<std::int32_t, std::int32_t> rounds_;
};
