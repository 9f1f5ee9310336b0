// The host's step events on the joined machine: the batch's time widened
// past the wire's 24 bits, every event stamped with it, the compressed and
// the plain form alike, and a damaged batch refused without a change.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/MemoryStream.h"
#include "support/BattleTest.h"
#include "support/TestEvents.h"
#include "turns/EventLog.h"

namespace {

constexpr std::int32_t kSpan = 1 << 24;

// A batch as the host writes it: the 24-bit time, then the list of notes
// without their own times.
void WriteBatch(MemoryStream& out, std::uint32_t time, const std::vector<std::uint16_t>& values) {
    out.WriteU8(static_cast<std::uint8_t>(time >> 16));
    out.WriteU16(static_cast<std::uint16_t>(time & 0xFFFF));
    EventList list;
    {
        CommonEventTimeScope common(static_cast<std::int32_t>(time));
        for (const std::uint16_t v : values) list.Append(new NoteEvent(time, v));
        WriteEventList(out, list);
    }
    list.Clear();
    out.CutAndRewind();
}

struct EventBatchTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(RegisterTestEventKinds());
        ClearEventLog();
    }
    void TearDown() override {
        ClearEventLog();
        ForgetTestEventKinds();
        BattleTest::TearDown();
    }
    // The log as (time, value) pairs, by applying every event.
    std::vector<AppliedTestEvent> Log() {
        gAppliedTestEvents.clear();
        for (GameEvent* event : gEventLog) event->Apply();
        return gAppliedTestEvents;
    }
};

TEST(HostTimeWidening, KeepsCountingPastTheWire) {
    struct Case {
        std::uint32_t wire;
        std::int32_t last;
        std::int32_t expected;
    };
    const Case cases[] = {
        {1000, 0, 1000},
        {50, kSpan - 100, kSpan + 50},              // the wire wrapped
        {kSpan - 20, kSpan + 10, kSpan - 20},       // a late batch from before the wrap
        {300, 3 * kSpan + 200, 3 * kSpan + 300},    // hours into the battle
        {0xFFFFFF, 0, 0xFFFFFF},                    // never below 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Battle::WidenHostTime(c.wire, c.last), c.expected) << c.wire << " after " << c.last;
    }
}

TEST_F(EventBatchTest, EveryEventBearsTheBatchTimeInBothForms) {
    MemoryStream plain(256);
    WriteBatch(plain, 123456, {7, 8, 9});
    ASSERT_TRUE(battle->OnEventBatch(plain, false));
    EXPECT_EQ(battle->hostTime, 123456);
    const std::vector<AppliedTestEvent> fromPlain = Log();
    ASSERT_EQ(fromPlain.size(), 3u);
    for (const AppliedTestEvent& e : fromPlain) EXPECT_EQ(e.time, 123456u);

    ClearEventLog();
    MemoryStream batch(256);
    WriteBatch(batch, 123456, {7, 8, 9});
    MemoryStream packed(256);
    ASSERT_TRUE(packed.WriteCompressed(batch));
    packed.Seek(0, 0);
    ASSERT_TRUE(battle->OnEventBatch(packed, true));
    EXPECT_EQ(Log(), fromPlain);
}

TEST_F(EventBatchTest, ABatchJoinsTheLogWithoutClearingIt) {
    MemoryStream first(256);
    WriteBatch(first, 1000, {1});
    MemoryStream second(256);
    WriteBatch(second, 1050, {2});
    ASSERT_TRUE(battle->OnEventBatch(first, false));
    ASSERT_TRUE(battle->OnEventBatch(second, false));
    EXPECT_EQ(Log(), (std::vector<AppliedTestEvent>{{NoteEvent::kType, 1000, 1}, {NoteEvent::kType, 1050, 2}}));
}

TEST_F(EventBatchTest, DamagedBatchesChangeNothing) {
    MemoryStream good(256);
    WriteBatch(good, 5000, {1, 2});
    ASSERT_TRUE(battle->OnEventBatch(good, false));
    MemoryStream whole(256);
    WriteBatch(whole, 6000, {3, 4});
    std::vector<std::uint8_t> bytes(whole.Data(), whole.Data() + whole.Size());
    for (std::size_t cut = 0; cut + 1 < bytes.size(); ++cut) {
        MemoryStream damaged(256);
        if (cut != 0) damaged.Write(bytes.data(), static_cast<std::uint32_t>(cut));
        damaged.CutAndRewind();
        EXPECT_FALSE(battle->OnEventBatch(damaged, false)) << cut;
        EXPECT_EQ(battle->hostTime, 5000) << cut;
        EXPECT_EQ(gEventLog.Size(), 2u) << cut;
    }
    MemoryStream garbage(16);
    for (int i = 0; i < 8; ++i) garbage.WriteU8(0xEE);
    garbage.CutAndRewind();
    EXPECT_FALSE(battle->OnEventBatch(garbage, true));
    EXPECT_EQ(gEventLog.Size(), 2u);
}

}  // namespace
