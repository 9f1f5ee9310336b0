/*
 * Keeps unloaded rounds in one ordered map and moves them between stocks, weapons and streams. Add
 * and Take hold the map's rule that counts are positive and capped, and the other methods lean on
 * them; TakeShare and Read edit the map directly but keep the same rule. Loading a weapon first
 * takes rounds out of the stock, then offers them to the weapon, and puts them back if it refuses,
 * so no round is in both places.
 */
#include "vehicle/AmmoStock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Stream.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/WarheadTypes.h"
#include "vehicle/Weapon.h"

namespace {
constexpr std::uint32_t kPairBytes = 4;
// Ties the cap to the record's u16, so that Write can narrow a count without losing rounds.
static_assert(AmmoStock::kMostRounds == std::numeric_limits<std::uint16_t>::max());
// The least share TakeShare takes.
constexpr float kLeastShare = 0.000001f;

// Rounds whose effect row has this flag byte are left out when asked
// (rounds that need a working sight of their own).
constexpr int kSightRoundFlag = 8;
bool Collected(std::int32_t row, bool skipFlagged) { return !skipFlagged || !EffectOfAmmo(row).Flag(kSightRoundFlag); }
}  // namespace

void AmmoStock::Add(std::int32_t row, std::int32_t rounds) {
    // Checked before the lookup, because operator[] would otherwise create an entry of zero
    // rounds.
    if (rounds <= 0) return;
    std::int32_t& held = rounds_[row];
    // Summed in 64 bits so the addition cannot overflow before the cap: 65000 held plus 1000 gives
    // 65535, and the excess is dropped.
    held = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{held} + rounds, kMostRounds));
}

std::int32_t AmmoStock::Take(std::int32_t row, std::int32_t n) {
    auto it = rounds_.find(row);
    if (it == rounds_.end()) return 0;
    // A request for less than is held leaves the entry in place, and a negative one takes nothing.
    // With 10 held, taking 4 leaves 6, while taking 10 or more erases the entry.
    if (n < it->second) {
        const std::int32_t taken = std::max(n, 0);
        it->second -= taken;
        return taken;
    }
    const std::int32_t all = it->second;
    rounds_.erase(it);
    return all;
}

bool AmmoStock::Erase(std::int32_t row) { return rounds_.erase(row) != 0; }

void AmmoStock::TakeAll(AmmoStock& other) {
    // Joining a stock to itself would double the counts and then clear them all.
    if (&other == this) return;
    for (const auto& [row, rounds] : other.rounds_) Add(row, rounds);
    other.rounds_.clear();
}

std::int32_t AmmoStock::TotalRounds() const {
    // The sum is kept in 64 bits and held to the largest int32 on return, rather than wrapping.
    std::int64_t total = 0;
    for (const auto& entry : rounds_) total += entry.second;
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t AmmoStock::RoundsOf(std::int32_t row) const {
    const auto it = rounds_.find(row);
    return it != rounds_.end() ? it->second : 0;
}

bool AmmoStock::HasUsableType(const Weapon& weapon, std::int32_t* row) const {
    for (const auto& entry : rounds_) {
        // A negative index means the weapon does not use this row.
        if (weapon.AmmoIndex(entry.first) < 0) continue;
        if (row != nullptr) *row = entry.first;
        return true;
    }
    return false;
}

std::int32_t AmmoStock::UsableRounds(const Weapon& weapon) const {
    std::int64_t total = 0;
    for (const auto& [row, count] : rounds_) {
        if (weapon.AmmoIndex(row) >= 0) total += count;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t AmmoStock::FirstUsableType(const Weapon& weapon, std::int32_t& n) {
    std::int32_t row = 0;
    if (!HasUsableType(weapon, &row)) {
        n = 0;
        return 0;
    }
    // n goes in as the limit and comes out as the number taken, which is less when the entry is
    // short.
    n = Take(row, n);
    return row;
}

void AmmoStock::ReloadWeapon(Weapon& weapon, std::int32_t n) {
    std::int32_t count = n > 0 ? n : weapon.MagazineSize();
    const std::int32_t row = FirstUsableType(weapon, count);
    // The rounds have already left the stock, so a refusal must put them back.
    if (count > 0 && !weapon.LoadAmmo(row, count)) Add(row, count);
}

void AmmoStock::LoadType(Weapon& weapon, std::int32_t row, std::int32_t n) {
    const std::int32_t count = Take(row, n > 0 ? n : weapon.MagazineSize());
    // LoadAmmo is called even for a count of 0; if it refuses, Add ignores the zero.
    if (!weapon.LoadAmmo(row, count)) Add(row, count);
}

void AmmoStock::SwitchType(Weapon& weapon, std::int32_t row) {
    if (weapon.LoadedRow() == row) return;
    std::int32_t unloadedRow = 0;
    std::int32_t unloaded = 0;
    weapon.UnloadAmmo(unloadedRow, unloaded);
    // Returned before the new type is taken. An empty weapon gives 0 rounds, which Add ignores,
    // and LoadType then reads that 0 as a full magazine. If 12 come out and the stock has 8 of the
    // new row, 8 are loaded.
    Add(unloadedRow, unloaded);
    LoadType(weapon, row, unloaded);
}

void AmmoStock::CollectUsable(const Weapon& weapon, bool withLoaded, AmmoStock& out, bool addToOut,
                              bool skipFlagged) const {
    // Gathered apart first, so that out may be this stock.
    AmmoStock usable;
    for (const auto& [row, count] : rounds_) {
        if (weapon.AmmoIndex(row) >= 0 && Collected(row, skipFlagged)) usable.Add(row, count);
    }
    if (withLoaded) {
        const std::int32_t loaded = weapon.LoadedRow();
        // Row 0 stands for nothing loaded.
        if (loaded != 0 && Collected(loaded, skipFlagged)) usable.Add(loaded, weapon.rounds);
    }
    if (!addToOut) out.Clear();
    out.TakeAll(usable);
}

float AmmoStock::ProjectileMass() const {
    float mass = 0.0f;
    for (const auto& [row, count] : rounds_) mass += static_cast<float>(count) * AmmoTypeAt(row).projectileMass;
    return mass;
}

float AmmoStock::FillerMass() const {
    float mass = 0.0f;
    for (const auto& [row, count] : rounds_) mass += static_cast<float>(count) * AmmoTypeAt(row).fillerMass;
    return mass;
}

float AmmoStock::TakeShare(float fraction) {
    // Held in range (a fraction that is not a number takes the least share).
    const float f = fraction >= kLeastShare ? std::min(fraction, 1.0f) : kLeastShare;
    float taken = 0.0f;
    // Rows are erased after the loop, since erasing the current entry would invalidate the loop's
    // iterator.
    std::vector<std::int32_t> emptied;
    for (auto& [row, count] : rounds_) {
        // Rounding up takes at least one round from every entry: 10 rounds at 0.25 give 2.5, so 3
        // go and 7 stay, and a single round goes whole.
        const auto t = static_cast<std::int32_t>(std::ceil(static_cast<float>(count) * f));
        taken += static_cast<float>(t) * AmmoTypeAt(row).fillerMass;
        if (t < count) {
            count -= t;
        } else {
            emptied.push_back(row);
        }
    }
    for (std::int32_t row : emptied) rounds_.erase(row);
    return taken;
}

void AmmoStock::CountByCategory(std::span<std::int32_t> counts) const {
    for (const auto& [row, count] : rounds_) {
        const std::int32_t category = AmmoTypeAt(row).supplyCategory;
        if (category >= 0 && static_cast<std::size_t>(category) < counts.size()) counts[category] += count;
    }
}

std::int32_t AmmoStock::HasCategorisedRounds() const {
    for (const auto& entry : rounds_) {
        if (AmmoTypeAt(entry.first).supplyCategory != 0) return 3;
    }
    return 0;
}

bool AmmoStock::HasSmokeOrIllumination() const {
    for (const auto& entry : rounds_) {
        if (IsSmokeOrIllumination(WarheadTypeAt(AmmoTypeAt(entry.first).warhead))) return true;
    }
    return false;
}

void AmmoStock::Write(Stream& stream) const {
    // The record holds at most a u16 of entries of a u16 of rounds each.
    const std::size_t n = std::min<std::size_t>(rounds_.size(), std::numeric_limits<std::uint16_t>::max());
    stream.WriteU16(static_cast<std::uint16_t>(n));
    std::size_t written = 0;
    for (const auto& [row, rounds] : rounds_) {
        // Stops after n entries, so the pairs written match the count already in the stream.
        if (written++ == n) break;
        // A row outside the table is written with id 0, which Read skips.
        stream.WriteU16(AmmoTypeId(row));
        stream.WriteU16(static_cast<std::uint16_t>(std::min(rounds, kMostRounds)));
    }
}

bool AmmoStock::Read(Stream& stream) {
    std::uint16_t n = 0;
    if (!stream.ReadU16(n)) return false;
    // Refuses a count the stream cannot hold before any pair is read: 3 pairs need 12 bytes.
    if (static_cast<std::uint32_t>(n) * kPairBytes > stream.Remaining()) return false;
    // Filled apart and moved in at the end, so a failed read leaves rounds_ as it was.
    std::map<std::int32_t, std::int32_t> read;
    for (std::uint16_t i = 0; i < n; ++i) {
        std::uint16_t id = 0, rounds = 0;
        if (!stream.ReadU16(id) || !stream.ReadU16(rounds)) return false;
        if (id == 0 || rounds == 0) continue;
        // Unknown ids share row 1, so of several in a record only the first adds its rounds, and
        // none if row 1 was already read.
        const std::int32_t row = AmmoTypeIndexFromId(id);
        read.emplace(row, rounds);  // a repeated row keeps the first pair
    }
    rounds_ = std::move(read);
    return true;
}
