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
// Counts travel as u16, so an entry holds at most 65535 rounds (Add stops
// there) and a stock reads back as it was written.
//
// The record comes in saved battles, turn files and the peer's soldier
// events, so Read checks the count against the bytes left before it reads
// a pair and changes nothing unless the whole record was read. An id that
// no row carries reads as row 1, as every stored ammunition id does; id 0
// carries no ammunition and is skipped. A pair repeating a row already read
// is ignored (the first one wins); a pair of no rounds adds nothing.
#include <cstdint>
#include <map>
#include <span>

class Stream;
class Weapon;

class AmmoStock {
public:
    // The most rounds an entry holds (the record's u16).
    static constexpr std::int32_t kMostRounds = 65535;
    // Nothing for a count of 0 or less; else the rounds join the row's entry,
    // which stops at kMostRounds.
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
    // taken. Rounds the weapon refuses stay in the stock.
    void ReloadWeapon(Weapon& weapon, std::int32_t n);
    // Loads the weapon with the row and what up to n rounds (0 or less: a
    // full load) of it the stock yields, none included. Rounds the weapon
    // refuses (a row outside the ammunition table) stay in the stock.
    void LoadType(Weapon& weapon, std::int32_t row, std::int32_t n);
    // Switches the weapon's loaded type to the row: unless it already holds
    // rounds of it, its rounds come back into the stock and it takes as many
    // of the row as came out (a full load when none did).
    void SwitchType(Weapon& weapon, std::int32_t row);
    // Adds to out every entry the weapon can fire (skipFlagged: not the rows
    // whose effect row has flag byte 8) and, with withLoaded, the weapon's
    // loaded rounds the same way; out is emptied first unless addToOut.
    // Out may be this stock.
    void CollectUsable(const Weapon& weapon, bool withLoaded, AmmoStock& out, bool addToOut, bool skipFlagged) const;

    // ---- sums ----
    // The mass of the rounds, and of their explosive filler, in kilograms.
    float ProjectileMass() const;
    float FillerMass() const;
    // Takes the fraction (held to 0.000001 .. 1) of every entry, rounded up
    // to whole rounds (an entry whose share is all of it is erased), and
    // answers the filler mass (kg) of what was taken.
    float TakeShare(float fraction);
    // Adds each entry's rounds to the count of its row's supply category (a
    // category outside the counts is not counted).
    void CountByCategory(std::span<std::int32_t> counts) const;
    // 3 when an entry's row has a supply category, else 0 (the stock's
    // class among a soldier's gear).
    std::int32_t HasCategorisedRounds() const;
    // An entry's row is smoke or illumination.
    bool HasSmokeOrIllumination() const;

    void Write(Stream& stream) const;
    // False, with the stock unchanged, for a record cut short.
    bool Read(Stream& stream);

    bool operator==(const AmmoStock& other) const { return rounds_ == other.rounds_; }

private:
    std::map<std::int32_t, std::int32_t> rounds_;
};
