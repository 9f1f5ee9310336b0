#pragma once
// Rounds carried but not loaded (a soldier's pouches, a vehicle's racks and
// stowage, a battery's stock): an ordered map from an ammunition row to a
// count of rounds. Every entry holds a positive count (one taken down to
// nothing is erased) and entries are walked in ascending row order, so the
// first usable type is the lowest usable row.
//
// Record (little-endian): u16 count n, then n pairs {u16 stored ammunition
// id, u16 rounds} in ascending row order; the ids are the ammunition
// table's (vehicle/AmmoTypes.h).
//
// The record comes in saved battles, turn files and the peer's soldier
// events, so Read checks the count against the bytes left before it reads
// a pair and changes nothing unless the whole record was read. An id that
// no row carries reads as row 1; id 0 carries no ammunition and is skipped.
// A pair repeating a row already read is ignored (the first one wins); a
// pair of no rounds adds nothing.
#include <cstdint>
#include <map>

class Stream;
class Weapon;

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

    // ---- with a weapon ----
    // The first entry the weapon can fire (its row in row, when given);
    // false when none.
    bool HasUsableType(const Weapon& weapon, std::int32_t* row = nullptr) const;
    // The rounds of every entry the weapon can fire.
    std::int32_t UsableRounds(const Weapon& weapon) const;
    // Takes up to n rounds (n becomes what was taken) of the first entry the
    // weapon can fire and answers its row; with none n becomes 0 and the
    // answer is 0.
    std::int32_t FirstUsableType(const Weapon& weapon, std::int32_t& n);
    // Loads the weapon with up to n rounds (0 or less: a full load) of the
    // first type it can fire; the weapon is untouched when nothing was
    // taken.
    void ReloadWeapon(Weapon& weapon, std::int32_t n);
    // Loads the weapon with the row and what up to n rounds (0 or less: a
    // full load) of it the stock yields, none included.
    void LoadType(Weapon& weapon, std::int32_t row, std::int32_t n);
    // Switches the weapon's loaded type to the row: unless it already holds
    // rounds of it, its rounds come back into the stock and it takes as many
    // of the row as came out (a full load when none did).
    void SwitchType(Weapon& weapon, std::int32_t row);
    // The mass of the rounds in kilograms.
    float ProjectileMass() const;
    // 3 when an entry's row has a supply category, else 0 (the stock's
    // class among a soldier's gear).
    std::int32_t HasCategorisedRounds() const;

    void Write(Stream& stream) const;
    // False, with the stock unchanged, for a record cut short.
    bool Read(Stream& stream);

    bool operator==(const AmmoStock& other) const { return rounds_ == other.rounds_; }

private:
    std::map<std::int32_t, std::int32_t> rounds_;
};
