// The ammunition stock: entries that never hold a count of nothing (nor
// more than the record's u16), taking down to an erased entry, joining
// another stock, reloading and switching a weapon, its shares and sums, and
// its record as the wire holds it, by the ammunition table's stored ids:
// counts checked against the bytes left with the stock left as it was when
// refused, ids no row carries read as row 1, repeated rows keeping the
// first pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/MemoryStream.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/Weapon.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Uses the position as the length, which holds because the stream is not rewound after writing.
Bytes Written(const AmmoStock& stock) {
    MemoryStream s;
    stock.Write(s);
    return Bytes(s.Data(), s.Data() + s.Position());
}

// Reads from an exact-size copy, so a read past the end shows.
bool ReadFrom(AmmoStock& stock, const Bytes& bytes) {
    MemoryStream s;
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Ends the stream at the last byte given and goes back to the start, so the reader's check of
    // its count against the bytes left sees the record's true length.
    s.CutAndRewind();
    return stock.Read(s);
}

// Holds no state; each test builds its own stock and weapon.
class AmmoStockTest : public ::testing::Test {};

// A weapon that fires rows 52 and 51 (in that order of its list) and row
// 300, which lies outside the ammunition table (it refuses to load it),
// five rounds a load.
constexpr std::int32_t kOutsideRow = 300;
struct TwoRowWeapon : Weapon {
    // Row 52 stands before 51 on purpose: the tests can then tell the lowest usable row from the
    // first one listed.
    WeaponAmmoEntry list[kWeaponAmmoEntries] = {{52, 100.0f}, {51, 100.0f}, {kOutsideRow, 100.0f}};
    const WeaponAmmoEntry* AmmoList() const override { return list; }
    std::int32_t MagazineSize() const override { return 5; }
};

TEST_F(AmmoStockTest, EntriesHoldPositiveCountsAndAreErasedWhenTakenDown) {
    AmmoStock stock;
    // Neither zero nor a negative count may create an entry, and neither is an error.
    stock.Add(18, 0);
    stock.Add(18, -5);
    EXPECT_TRUE(stock.Empty());

    stock.Add(18, 10);
    stock.Add(18, 5);
    EXPECT_EQ(stock.RoundsOf(18), 15);
    EXPECT_EQ(stock.Take(18, 5), 5);
    EXPECT_EQ(stock.RoundsOf(18), 10);
    // The answer is the number really taken, 10 of the 11 asked for, and callers have to use it
    // instead of their request.
    EXPECT_EQ(stock.Take(18, 11), 10) << "no more than there is";
    EXPECT_TRUE(stock.Empty());
    EXPECT_EQ(stock.Take(18, 1), 0) << "an absent row gives nothing";

    stock.Add(7, 10);
    EXPECT_EQ(stock.Take(7, 10), 10);
    // `Erase` tells whether there was an entry, so false proves that no entry of zero rounds
    // stayed behind.
    EXPECT_FALSE(stock.Erase(7)) << "taking it all erased the entry";
}

TEST_F(AmmoStockTest, TakingAllJoinsTheEntriesAndEmptiesTheOther) {
    AmmoStock mine, other;
    mine.Add(3, 2);
    other.Add(3, 4);
    other.Add(9, 1);
    mine.TakeAll(other);
    EXPECT_TRUE(other.Empty());
    EXPECT_EQ(mine.RoundsOf(3), 6);
    EXPECT_EQ(mine.RoundsOf(9), 1);
    EXPECT_EQ(mine.TotalRounds(), 7);
    // Joining a stock to itself must neither double the counts nor empty it, as plain adding
    // followed by clearing would.
    mine.TakeAll(mine);
    EXPECT_EQ(mine.TotalRounds(), 7) << "itself changes nothing";
}

TEST_F(AmmoStockTest, TheRecordGoesInRowOrderThroughTheStoredIds) {
    AmmoStock stock;
    // Added with the higher row first, so the bytes below show that the record follows row order
    // and not the order of adding.
    stock.Add(212, 3);
    stock.Add(73, 300);
    // The expected bytes are built from these two ids, so the test stops here if the table gives
    // others.
    ASSERT_EQ(AmmoTypeId(73), 373);
    ASSERT_EQ(AmmoTypeId(212), 512);
    const Bytes bytes = Written(stock);
    // All numbers are 16 bits, low byte first: 2 pairs, then id 373 (0x0175) with 300 rounds
    // (0x012c), then id 512 (0x0200) with 3.
    EXPECT_EQ(bytes, (Bytes{2, 0, 0x75, 0x01, 0x2c, 0x01, 0x00, 0x02, 3, 0}));
    AmmoStock read;
    ASSERT_TRUE(ReadFrom(read, bytes));
    EXPECT_EQ(read, stock);
}

TEST_F(AmmoStockTest, DamagedRecordsAreRefusedAndLeaveTheStockAsItWas) {
    // In the accepted cases a read replaces the stock: 4 rounds become 5, not 9. The id 0x10, 0x27
    // is 10000, which no row carries, so its one round goes to row 1 and the total is 6. Among the
    // refused ones, 3 pairs would need 12 bytes where only 4 follow the count.
    const struct {
        const char* name;
        Bytes bytes;
        bool accepted;
        std::int32_t row18;  // rounds of row 18 (stored id 9) after reading
        std::int32_t total;
    } cases[] = {
        {"two pairs of one row keep the first", {2, 0, 9, 0, 5, 0, 9, 0, 9, 0}, true, 5, 5},
        {"a pair of no rounds adds nothing", {1, 0, 9, 0, 0, 0}, true, 0, 0},
        {"id 0 carries no ammunition", {2, 0, 0, 0, 7, 0, 9, 0, 5, 0}, true, 5, 5},
        {"an id no row carries reads as row 1", {2, 0, 9, 0, 5, 0, 0x10, 0x27, 1, 0}, true, 5, 6},
        {"no count", {1}, false, 4, 4},
        {"more pairs than bytes", {3, 0, 9, 0, 5, 0}, false, 4, 4},
        {"a huge count", {0xff, 0xff, 9, 0, 5, 0}, false, 4, 4},
        {"a pair cut short", {1, 0, 9, 0, 5}, false, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AmmoStock stock;
        // The 4 rounds are what a refused record must leave untouched.
        stock.Add(18, 4);
        EXPECT_EQ(ReadFrom(stock, c.bytes), c.accepted);
        EXPECT_EQ(stock.RoundsOf(18), c.row18);
        EXPECT_EQ(stock.TotalRounds(), c.total);
    }
}

// The stock's edge cases, each from a stock and a weapon as set up, an
// operation, and the stock and the weapon's load after it.
TEST_F(AmmoStockTest, EdgeCasesOfAddingTakingReloadingAndSwitching) {
    using Entries = std::map<std::int32_t, std::int32_t>;
    // Each case is a whole scene: the stock and load before, one operation, and the stock and load
    // after. `op` also returns a number, for operations that answer something; the others return
    // 0.
    struct Case {
        const char* what;
        Entries before;
        std::int32_t loadedRow;  // the weapon's load before (0 none)
        std::int32_t loadedRounds;
        std::function<std::int32_t(AmmoStock&, Weapon&)> op;
        std::int32_t answer;
        Entries after;
        std::int32_t rowAfter;
        std::int32_t roundsAfter;
    };
    // Shares round up and take at least one round of each entry. A quarter of 10 is 2.5, so 3 go,
    // and a quarter of 4 is 1; only row 52 has filler, hence 195 g. A share of 7 is held to all
    // there is: 4 rounds of 195 g make 780. Adding 0.5 before the cast rounds to the nearest gram.
    const Case cases[] = {
        {"adding none", {}, 0, 0, [](AmmoStock& s, Weapon&) { s.Add(18, 0); return 0; }, 0, {}, 0, 0},
        {"adding fewer than none", {{18, 2}}, 0, 0, [](AmmoStock& s, Weapon&) { s.Add(18, -5); return 0; }, 0,
         {{18, 2}}, 0, 0},
        {"taking all erases the entry", {{18, 10}}, 0, 0, [](AmmoStock& s, Weapon&) { return s.Take(18, 10); }, 10,
         {}, 0, 0},
        {"taking more gives what there is", {{18, 10}}, 0, 0, [](AmmoStock& s, Weapon&) { return s.Take(18, 11); },
         10, {}, 0, 0},
        {"the first usable type is the lowest usable row", {{18, 4}, {51, 3}, {52, 9}}, 0, 0,
         [](AmmoStock& s, Weapon& w) {
             // `n` goes in as the rounds wanted and comes back as the rounds taken. Row and count
             // are packed into one answer: 51 * 100 + 2 is 5102, and 1 of the 3 rounds stays.
             std::int32_t n = 2;
             const std::int32_t row = s.FirstUsableType(w, n);
             return row * 100 + n;
         },
         5102, {{18, 4}, {51, 1}, {52, 9}}, 0, 0},
        {"no usable type gives row 0 and no rounds", {{18, 4}}, 0, 0,
         [](AmmoStock& s, Weapon& w) {
             // An answer of 0 requires both parts to be 0, so `n` must be reset from 2 when
             // nothing usable is found.
             std::int32_t n = 2;
             return s.FirstUsableType(w, n) * 100 + n;
         },
         0, {{18, 4}}, 0, 0},
        {"reloading from an empty stock leaves the weapon", {}, 52, 1,
         [](AmmoStock& s, Weapon& w) { s.ReloadWeapon(w, 0); return 0; }, 0, {}, 52, 1},
        {"reloading takes a load of the first usable type", {{52, 9}}, 0, 0,
         [](AmmoStock& s, Weapon& w) { s.ReloadWeapon(w, 0); return 0; }, 0, {{52, 4}}, 52, 5},
        {"loading a missing row loads none of it", {{52, 9}}, 0, 0,
         [](AmmoStock& s, Weapon& w) { s.LoadType(w, 51, 0); return 0; }, 0, {{52, 9}}, 0, 0},
        {"switching to the loaded type changes nothing", {{51, 9}}, 52, 3,
         [](AmmoStock& s, Weapon& w) { s.SwitchType(w, 52); return 0; }, 0, {{51, 9}}, 52, 3},
        {"switching unloads and takes as many as came out", {{51, 9}}, 52, 3,
         [](AmmoStock& s, Weapon& w) { s.SwitchType(w, 51); return 0; }, 0, {{51, 6}, {52, 3}}, 51, 3},
        {"switching an empty weapon takes a full load", {{51, 9}}, 0, 0,
         [](AmmoStock& s, Weapon& w) { s.SwitchType(w, 51); return 0; }, 0, {{51, 4}}, 51, 5},
        {"a row the weapon refuses stays in the stock on reloading", {{kOutsideRow, 9}}, 0, 0,
         [](AmmoStock& s, Weapon& w) { s.ReloadWeapon(w, 0); return 0; }, 0, {{kOutsideRow, 9}}, 0, 0},
        {"and on loading it", {{kOutsideRow, 9}}, 52, 2,
         [](AmmoStock& s, Weapon& w) { s.LoadType(w, kOutsideRow, 3); return 0; }, 0, {{kOutsideRow, 9}}, 52, 2},
        {"an entry stops at the record's 65535", {{18, 65000}}, 0, 0,
         [](AmmoStock& s, Weapon&) {
             s.Add(18, 1000);
             // The entry already stands at 65535 here, so adding this to it in 32 bits would
             // overflow; the limit has to be applied without forming that sum.
             s.Add(18, 0x7fffffff);
             return 0;
         },
         0, {{18, 65535}}, 0, 0},
        {"so a full entry reads back as it was written", {{18, 40000}}, 0, 0,
         [](AmmoStock& s, Weapon&) {
             // The sum of 80000 does not fit the record's 16-bit count. Because the entry stops at
             // 65535, the stock read back equals the one written.
             s.Add(18, 40000);
             AmmoStock read;
             return ReadFrom(read, Written(s)) && read == s ? 1 : 0;
         },
         1, {{18, 65535}}, 0, 0},
        // The share answers the filler taken in grams (row 52: 195 g a round).
        {"half of 3 rounds takes 2", {{52, 3}}, 0, 0,
         [](AmmoStock& s, Weapon&) { return static_cast<std::int32_t>(s.TakeShare(0.5f) * 1000.0f + 0.5f); }, 390,
         {{52, 1}}, 0, 0},
        {"half of 1 round takes the entry", {{52, 1}}, 0, 0,
         [](AmmoStock& s, Weapon&) { return static_cast<std::int32_t>(s.TakeShare(0.5f) * 1000.0f + 0.5f); }, 195,
         {}, 0, 0},
        {"a share is taken of every entry, rounded up", {{18, 10}, {52, 4}}, 0, 0,
         [](AmmoStock& s, Weapon&) { return static_cast<std::int32_t>(s.TakeShare(0.25f) * 1000.0f + 0.5f); }, 195,
         {{18, 7}, {52, 3}}, 0, 0},
        {"no share still takes a round", {{52, 3}}, 0, 0,
         [](AmmoStock& s, Weapon&) { return static_cast<std::int32_t>(s.TakeShare(0.0f) * 1000.0f + 0.5f); }, 195,
         {{52, 2}}, 0, 0},
        {"more than all takes all", {{18, 10}, {52, 4}}, 0, 0,
         [](AmmoStock& s, Weapon&) { return static_cast<std::int32_t>(s.TakeShare(7.0f) * 1000.0f + 0.5f); }, 780,
         {}, 0, 0},
        {"collecting the usable rounds, the loaded ones too, into an emptied stock", {{18, 4}, {51, 3}, {52, 9}}, 52,
         3,
         [](AmmoStock& s, Weapon& w) {
             // Put there to see it vanish: with the fourth argument false, the collection empties
             // the target first.
             AmmoStock out;
             out.Add(1, 2);
             s.CollectUsable(w, true, out, false, false);
             // The loop below compares only the case's own stock, so the collected result is
             // copied into it. Row 52 has 9 in stock plus 3 loaded, 12 in all, and the weapon
             // keeps its load.
             s = out;
             return 0;
         },
         0, {{51, 3}, {52, 12}}, 52, 3},
        {"collecting without the loaded ones, added to what is there", {{18, 4}, {52, 9}}, 52, 3,
         [](AmmoStock& s, Weapon& w) {
             AmmoStock out;
             out.Add(1, 2);
             // With the fourth argument true the 2 rounds of row 1 stay. The 3 loaded rounds are
             // not counted, so row 52 remains at 9.
             s.CollectUsable(w, false, out, true, false);
             s = out;
             return 0;
         },
         0, {{1, 2}, {52, 9}}, 52, 3},
        {"collecting into itself keeps the usable entries", {{18, 4}, {52, 9}}, 51, 1,
         [](AmmoStock& s, Weapon& w) {
             // Source and target are the same stock, so emptying the target before reading the
             // source would lose everything. Row 18 goes as unusable, and the loaded round of row
             // 51 joins as a new entry.
             s.CollectUsable(w, true, s, false, false);
             return 0;
         },
         0, {{51, 1}, {52, 9}}, 51, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmmoStock stock;
        for (const auto& [row, rounds] : c.before) stock.Add(row, rounds);
        TwoRowWeapon weapon;
        // Row 0 means an unloaded weapon, so nothing is loaded then. Otherwise the load has to
        // succeed, or the case would start from the wrong state.
        if (c.loadedRow != 0) {
            ASSERT_TRUE(weapon.LoadAmmo(c.loadedRow, c.loadedRounds));
        }
        EXPECT_EQ(c.op(stock, weapon), c.answer);
        // Compares the whole map, so an entry left behind with no rounds would fail too.
        EXPECT_EQ(stock.Entries(), c.after);
        EXPECT_EQ(weapon.LoadedRow(), c.rowAfter);
        // The round count matters only while a row is loaded; for an unloaded weapon it is taken
        // as 0.
        EXPECT_EQ(weapon.LoadedRow() != 0 ? weapon.rounds : 0, c.roundsAfter);
    }
}

TEST_F(AmmoStockTest, UsableRoundsAndMassCountOnlyWhatTheyShould) {
    AmmoStock stock;
    stock.Add(18, 4);
    stock.Add(51, 3);
    stock.Add(52, 9);
    TwoRowWeapon weapon;
    // Rows 51 and 52 give 3 + 9; row 18 is not on the weapon's list and is left out.
    EXPECT_EQ(stock.UsableRounds(weapon), 12);
    std::int32_t row = 0;
    ASSERT_TRUE(stock.HasUsableType(weapon, &row));
    EXPECT_EQ(row, 51);
    AmmoStock bullets;
    bullets.Add(18, 100);
    bullets.Add(1, 1000);
    // Each entry counts its rounds times the mass of one: 4.58 + 3.25, or 7.83.
    EXPECT_FLOAT_EQ(bullets.ProjectileMass(), 100 * 0.0458f + 1000 * 0.00325f);
    EXPECT_EQ(bullets.FillerMass(), 0.0f) << "solid rounds carry no filler";
    bullets.Add(19, 10);
    bullets.Add(52, 2);
    // The solid rounds are still in the stock but add nothing, so the filler is 0.0084 + 0.39, or
    // 0.3984.
    EXPECT_FLOAT_EQ(bullets.FillerMass(), 10 * 0.00084f + 2 * 0.195f);
}

TEST_F(AmmoStockTest, RoundsAreCountedByTheirSupplyCategoryAndSmokeIsFound) {
    AmmoStock stock;
    EXPECT_EQ(stock.HasCategorisedRounds(), 0);
    stock.Add(46, 3);  // 164 mm, no category
    EXPECT_EQ(stock.HasCategorisedRounds(), 0);
    stock.Add(1, 30);   // category 26
    stock.Add(3, 20);   // 26
    stock.Add(52, 4);   // 17
    stock.Add(263, 2);  // 22
    // The answer counts different categories, not rounds or rows: rows 1 and 3 share category 26,
    // and 17 and 22 make three.
    EXPECT_EQ(stock.HasCategorisedRounds(), 3);

    // One place for each category from 0 to 26. The 5 set beforehand must survive, so 5 + 30 + 20
    // gives 55.
    std::int32_t counts[27] = {};
    counts[26] = 5;
    stock.CountByCategory(counts);
    EXPECT_EQ(counts[26], 55) << "added to what was there";
    EXPECT_EQ(counts[17], 4);
    EXPECT_EQ(counts[22], 2);
    EXPECT_EQ(counts[0], 3) << "no category counts in the first";
    // With 20 places, categories 22 and 26 fall past the end and have to be skipped, not written
    // beyond the array.
    std::int32_t few[20] = {};
    stock.CountByCategory(few);
    EXPECT_EQ(few[17], 4) << "a category beyond the counts is left out";

    EXPECT_FALSE(stock.HasSmokeOrIllumination());
    stock.Add(71, 1);  // a 51 mm smoke bomb
    EXPECT_TRUE(stock.HasSmokeOrIllumination());
}

// Rounds that need a sight of their own (flag byte 8 of their effect row)
// are left out of a collection when asked. No round of the table carries
// the flag, so row 52 is given a round class whose effect row does while
// the test runs.
TEST_F(AmmoStockTest, CollectingCanLeaveOutRoundsThatNeedTheirOwnSight) {
    constexpr std::int32_t kFlaggedClass = 10;
    // The test depends on this class carrying the flag; without it nothing would be left out and
    // the checks below would mean nothing.
    ASSERT_TRUE(RoundClassEffectAt(RoundClassAt(kFlaggedClass).effectClass).Flag(8));
    // Keeps the old class when constructed, before the next line changes it, and puts it back on
    // leaving the test. Being a destructor, this also happens when an ASSERT returns early, so
    // other tests in the process do not see the altered row.
    struct Restore {
        std::int32_t was = AmmoTypesForPreparation()[52].roundClass;
        ~Restore() { AmmoTypesForPreparation()[52].roundClass = was; }
    } restore;
    AmmoTypesForPreparation()[52].roundClass = kFlaggedClass;

    AmmoStock stock;
    stock.Add(51, 3);
    stock.Add(52, 9);
    TwoRowWeapon weapon;
    // Loaded with the flagged row, so the first collection has to leave out the weapon's own
    // rounds as well as those in the stock.
    ASSERT_TRUE(weapon.LoadAmmo(52, 2));
    AmmoStock out;
    stock.CollectUsable(weapon, true, out, false, true);
    EXPECT_EQ(out.Entries(), (std::map<std::int32_t, std::int32_t>{{51, 3}})) << "the loaded ones too";
    stock.CollectUsable(weapon, true, out, false, false);
    // The same call without the filter brings row 52 back with 9 + 2 rounds. Row 51 stays at 3
    // instead of 6, because the target was emptied before collecting again.
    EXPECT_EQ(out.Entries(), (std::map<std::int32_t, std::int32_t>{{51, 3}, {52, 11}}));
}

}  // namespace
