// The ammunition stock: entries that never hold a count of nothing, taking
// down to an erased entry, joining another stock, and its record as the
// wire holds it, by the ammunition table's stored ids: counts checked
// against the bytes left with the stock left as it was when refused, ids no
// row carries read as row 1, repeated rows keeping the first pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/MemoryStream.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/AmmoTypes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const AmmoStock& stock) {
    MemoryStream s;
    stock.Write(s);
    return Bytes(s.Data(), s.Data() + s.Position());
}

// Reads from an exact-size copy, so a read past the end shows.
bool ReadFrom(AmmoStock& stock, const Bytes& bytes) {
    MemoryStream s;
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.CutAndRewind();
    return stock.Read(s);
}

class AmmoStockTest : public ::testing::Test {};

TEST_F(AmmoStockTest, EntriesHoldPositiveCountsAndAreErasedWhenTakenDown) {
    AmmoStock stock;
    stock.Add(18, 0);
    stock.Add(18, -5);
    EXPECT_TRUE(stock.Empty());

    stock.Add(18, 10);
    stock.Add(18, 5);
    EXPECT_EQ(stock.RoundsOf(18), 15);
    EXPECT_EQ(stock.Take(18, 5), 5);
    EXPECT_EQ(stock.RoundsOf(18), 10);
    EXPECT_EQ(stock.Take(18, 11), 10) << "no more than there is";
    EXPECT_TRUE(stock.Empty());
    EXPECT_EQ(stock.Take(18, 1), 0) << "an absent row gives nothing";

    stock.Add(7, 10);
    EXPECT_EQ(stock.Take(7, 10), 10);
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
    mine.TakeAll(mine);
    EXPECT_EQ(mine.TotalRounds(), 7) << "itself changes nothing";
}

TEST_F(AmmoStockTest, TheRecordGoesInRowOrderThroughTheStoredIds) {
    AmmoStock stock;
    stock.Add(212, 3);
    stock.Add(73, 300);
    ASSERT_EQ(AmmoTypeId(73), 373);
    ASSERT_EQ(AmmoTypeId(212), 512);
    const Bytes bytes = Written(stock);
    EXPECT_EQ(bytes, (Bytes{2, 0, 0x75, 0x01, 0x2c, 0x01, 0x00, 0x02, 3, 0}));
    AmmoStock read;
    ASSERT_TRUE(ReadFrom(read, bytes));
    EXPECT_EQ(read, stock);
}

TEST_F(AmmoStockTest, DamagedRecordsAreRefusedAndLeaveTheStockAsItWas) {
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
        stock.Add(18, 4);
        EXPECT_EQ(ReadFrom(stock, c.bytes), c.accepted);
        EXPECT_EQ(stock.RoundsOf(18), c.row18);
        EXPECT_EQ(stock.TotalRounds(), c.total);
    }
}

}  // namespace
