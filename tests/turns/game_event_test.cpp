// The event record's time header: its three-byte form, the common time of a
// network batch (and the guard that restores it), and the i32 of old files.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/MemoryStream.h"
#include "support/TestEvents.h"
#include "turns/GameEvent.h"

namespace {

// Writes note events to a memory stream, compares the raw bytes and reads them back through an
// EventSource, whose version picks the header's form. The time travels as three bytes, as an i32
// in streams before version 9, or not at all while a CommonEventTimeScope is open. That common
// time is a global, so a scope must be open both when such a record is written and when it is
// read. A header cut short is reported through the source's ok flag.
std::vector<std::uint8_t> BytesOf(MemoryStream& stream) {
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.StoredBytes());
}

struct GameEventTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(RegisterTestEventKinds()); }
    void TearDown() override { ForgetTestEventKinds(); }
};

// 70000 is 0x11170: high byte 0x01, then the low word 0x1170 with its low byte first, giving 01 70
// 11. 0x1000005 loses its top byte and reads back as 5.
TEST_F(GameEventTest, TheTimeHeaderIsTheHighByteThenTheLowWord) {
    struct Case {
        std::uint32_t time;
        std::vector<std::uint8_t> header;
        std::uint32_t readBack;
    };
    const Case cases[] = {
        {70000, {0x01, 0x70, 0x11}, 70000},
        {0, {0x00, 0x00, 0x00}, 0},
        {0xFFFFFF, {0xFF, 0xFF, 0xFF}, 0xFFFFFF},
        // Only 24 bits travel.
        {0x1000005, {0x00, 0x05, 0x00}, 5},
    };
    for (const Case& c : cases) {
        MemoryStream stream;
        NoteEvent(c.time, 0xBEEF).Write(stream);
        std::vector<std::uint8_t> expected = {NoteEvent::kType};
        expected.insert(expected.end(), c.header.begin(), c.header.end());
        expected.insert(expected.end(), {0xEF, 0xBE});
        EXPECT_EQ(BytesOf(stream), expected) << c.time;

        // The event's constructor starts at the time header, so the type byte in front has to be
        // skipped first.
        stream.Seek(1, 0);
        EventSource source{stream, 52};
        NoteEvent read(source);
        EXPECT_TRUE(source.ok);
        EXPECT_EQ(read.time, c.readBack);
        EXPECT_EQ(read.value, 0xBEEF);
    }
}

TEST_F(GameEventTest, UnderACommonTimeNoHeaderIsWrittenAndEveryEventReadTakesIt) {
    MemoryStream stream;
    {
        CommonEventTimeScope batch(5000);
        NoteEvent(123456, 7).Write(stream);
        // Neither the event's own 123456 nor the common 5000 is in the bytes, so the reader can
        // take the time only from the open scope.
        EXPECT_EQ(BytesOf(stream), (std::vector<std::uint8_t>{NoteEvent::kType, 7, 0}));
        stream.Seek(1, 0);
        EventSource source{stream, 52};
        NoteEvent read(source);
        EXPECT_TRUE(source.ok);
        EXPECT_EQ(read.time, 5000u);
        EXPECT_EQ(read.value, 7);
    }
    // -1 stands for no common time set.
    EXPECT_EQ(gCommonEventTime, -1);
}

TEST_F(GameEventTest, TheCommonTimeGuardPutsBackWhatWasSetBefore) {
    {
        CommonEventTimeScope outer(10);
        {
            CommonEventTimeScope inner(20);
            EXPECT_EQ(gCommonEventTime, 20);
        }
        // The inner scope restores 10, not -1, so scopes can be nested.
        EXPECT_EQ(gCommonEventTime, 10);
    }
    EXPECT_EQ(gCommonEventTime, -1);
}

TEST_F(GameEventTest, StreamsBeforeVersionNineHoldTheTimeAsAnI32) {
    MemoryStream stream;
    // These records are written without a type byte, so reading starts at offset 0. Each takes 4 +
    // 2 bytes, and nothing may remain after two.
    stream.WriteI32(70000);
    stream.WriteU16(3);
    stream.WriteI32(0x1234567);  // an old file's time is not cut to 24 bits
    stream.WriteU16(4);
    stream.CutAndRewind();
    EventSource source{stream, 8};
    NoteEvent first(source);
    NoteEvent second(source);
    EXPECT_TRUE(source.ok);
    EXPECT_EQ(first.time, 70000u);
    EXPECT_EQ(first.value, 3);
    EXPECT_EQ(second.time, 0x1234567u);
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST_F(GameEventTest, AHeaderCutShortRefusesTheRecord) {
    // Two bytes are too few for either form: version 8 needs four and version 52 three.
    for (std::int32_t version : {8, 52}) {
        MemoryStream stream;
        stream.WriteU8(1);
        stream.WriteU8(2);
        stream.CutAndRewind();
        EventSource source{stream, version};
        NoteEvent read(source);
        EXPECT_FALSE(source.ok) << version;
    }
}

}  // namespace
