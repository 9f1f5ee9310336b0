// The event log and the event list format: events posted, written, read
// back, sorted, applied and released; lists of old files and of network
// batches; and damaged lists, each refused whole with the log unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/MemoryStream.h"
#include "support/TestEvents.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"

namespace {

std::vector<std::uint8_t> BytesOf(MemoryStream& stream) {
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.StoredBytes());
}

// The whole log as bytes, times and values included. Taken before and after an operation, it shows
// whether anything in the log changed.
std::vector<std::uint8_t> LogBytes() {
    MemoryStream stream;
    WriteEventLog(stream);
    return BytesOf(stream);
}

// The values of the logged test events, in log order.
std::vector<std::uint32_t> LoggedTimes() {
    std::vector<std::uint32_t> times;
    for (const GameEvent* event : gEventLog) times.push_back(event->time);
    return times;
}

// Applying leaves the events in the log and records each in gAppliedTestEvents, which is how the
// tests get at the values.
void ApplyLog() {
    for (GameEvent* event : gEventLog) event->Apply();
}

struct EventLogTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(RegisterTestEventKinds()); }
    // Some tests end with a payload event still in the log, so the count of zero holds only
    // because forgetting the kinds releases the logged events as well. A payload event leaked by a
    // test is caught here.
    void TearDown() override {
        ForgetTestEventKinds();
        EXPECT_EQ(PooledPayloadEvent::live, 0);
    }

    // One event of each test kind, in time order.
    void PostOneOfEach() {
        PostEvent(new NoteEvent(100, 11));
        PostEvent(NewPooledEvent<PooledNoteEvent>(150, 22u));
        PostEvent(new LevelEvent(200, 3));
        PostEvent(NewPooledEvent<PooledPayloadEvent>(250, std::vector<std::uint8_t>{9, 8, 7}));
    }
};

TEST_F(EventLogTest, APostedLogIsWrittenReadBackAndAppliedAsItWas) {
    PostOneOfEach();
    const std::vector<std::uint8_t> written = LogBytes();
    // A four-byte count, then for each event a type byte, three bytes of time and the record: 4 +
    // 6 + 8 + 5 + 8 = 31 bytes. The payload's record is a length byte followed by its three bytes.
    ASSERT_EQ(written.size(), 4u + (4 + 2) + (4 + 4) + (4 + 1) + (4 + 1 + 3));
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.begin() + 4),
              (std::vector<std::uint8_t>{4, 0, 0, 0}));

    MemoryStream stream;
    stream.Write(written.data(), static_cast<std::uint32_t>(written.size()));
    stream.CutAndRewind();
    PostEvent(new NoteEvent(5, 5));  // cleared by the read
    ASSERT_TRUE(ReadEventList(stream, true, 52));
    EXPECT_EQ(stream.Remaining(), 0u);
    EXPECT_EQ(LogBytes(), written);

    ApplyLog();
    // The payload event reports the number of its bytes as its value, hence 3 for {9, 8, 7}.
    const std::vector<AppliedTestEvent> expected = {
        {NoteEvent::kType, 100, 11}, {PooledNoteEvent::kType, 150, 22},
        {LevelEvent::kType, 200, 3}, {PooledPayloadEvent::kType, 250, 3}};
    EXPECT_EQ(gAppliedTestEvents, expected);
}

// With clear false the events read go behind those already logged, in the order of the list.
TEST_F(EventLogTest, ReadingWithoutClearAppendsBehindWhatIsLogged) {
    PostEvent(new NoteEvent(1, 1));
    MemoryStream batch;
    EventList list;
    list.Append(new NoteEvent(2, 2));
    list.Append(new LevelEvent(3, 0));
    WriteEventList(batch, list);
    batch.CutAndRewind();
    ASSERT_TRUE(ReadEventList(batch, false, 52));
    EXPECT_EQ(LoggedTimes(), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(EventLogTest, ABatchUnderACommonTimeCarriesNoHeadersAndEveryEventTakesTheTime) {
    EventList list;
    list.Append(new NoteEvent(10, 1));
    list.Append(NewPooledEvent<PooledNoteEvent>(20, 2u));
    MemoryStream batch;
    {
        CommonEventTimeScope time(7000);
        WriteEventList(batch, list);
    }
    // The count is followed by bare type bytes and values, with no times: type 1 with a two-byte
    // 1, then type 52 with a four-byte 2. That 52 is the pooled note's type byte and has nothing
    // to do with the 52 passed to ReadEventList.
    EXPECT_EQ(BytesOf(batch), (std::vector<std::uint8_t>{2, 0, 0, 0, 1, 1, 0, 52, 2, 0, 0, 0}));
    batch.CutAndRewind();
    {
        // The bytes do not say that the times were left out, so the reader must be under a common
        // time as well. The original times 10 and 20 are gone, and both events take 7000.
        CommonEventTimeScope time(7000);
        ASSERT_TRUE(ReadEventList(batch, false, 52));
    }
    EXPECT_EQ(LoggedTimes(), (std::vector<std::uint32_t>{7000, 7000}));
}

TEST_F(EventLogTest, AListOfVersionEightTakesFourBytesPerTime) {
    MemoryStream stream;
    WriteVersion8NoteList(stream, 1, 2);
    stream.CutAndRewind();
    // The version passed in decides the width of the time. Read with three bytes per time, this
    // list would slip out of step after the first event, which the check for no remaining bytes
    // helps to show.
    ASSERT_TRUE(ReadEventList(stream, true, 8));
    EXPECT_EQ(stream.Remaining(), 0u);
    EXPECT_EQ(LoggedTimes(), (std::vector<std::uint32_t>{70000, 80000}));
}

TEST_F(EventLogTest, SortingKeepsTheOrderOfEqualTimes) {
    // a, b, c, d at 10, 5, 10, 5 give b, d, a, c.
    PostEvent(new NoteEvent(10, 'a'));
    PostEvent(NewPooledEvent<PooledNoteEvent>(5, std::uint32_t{'b'}));
    PostEvent(new NoteEvent(10, 'c'));
    PostEvent(NewPooledEvent<PooledNoteEvent>(5, std::uint32_t{'d'}));
    SortEventLog();
    // Equal times cannot tell a from c or b from d, so the order is read from the values, which
    // hold the letters. Single and pooled events are mixed to show that the sort treats them
    // alike.
    ApplyLog();
    std::string order;
    for (const AppliedTestEvent& applied : gAppliedTestEvents) order += static_cast<char>(applied.value);
    EXPECT_EQ(order, "bdac");
}

// The time comes from the back of the log and is not the highest one: after 300 and then 200 it is
// 200. It equals the latest time only when the log is sorted.
TEST_F(EventLogTest, TheLastEventTimeIsThatOfTheBackOrZero) {
    EXPECT_EQ(LastEventTime(), 0u);
    PostEvent(new NoteEvent(300, 0));
    PostEvent(new NoteEvent(200, 0));
    EXPECT_EQ(LastEventTime(), 200u);
    ClearEventLog();
    EXPECT_EQ(LastEventTime(), 0u);
}

TEST_F(EventLogTest, RemovingAppliedEventsReleasesTheFrontOnly) {
    PostOneOfEach();
    // Takes off the events at 100 and 150. The payload event at 250 stays, so its live count is
    // still 1.
    RemoveAppliedEvents(2);
    EXPECT_EQ(LoggedTimes(), (std::vector<std::uint32_t>{200, 250}));
    EXPECT_EQ(PooledPayloadEvent::live, 1);
    RemoveAppliedEvents(0);
    EXPECT_EQ(gEventLog.Size(), 2u);
    // More than the two events left: the count is limited to what the log holds and empties it.
    RemoveAppliedEvents(10);
    EXPECT_TRUE(gEventLog.Empty());
    EXPECT_EQ(PooledPayloadEvent::live, 0);
}

TEST_F(EventLogTest, APooledEventReadAndClearedLandsOnItsFreeList) {
    EventList list;
    list.Append(new NoteEvent(1, 1));  // a plain kind, for contrast
    list.Append(NewPooledEvent<PooledNoteEvent>(2, 2u));
    MemoryStream stream;
    WriteEventList(stream, list);
    stream.CutAndRewind();
    ASSERT_TRUE(ReadEventList(stream, true, 52));
    // Kept only to compare addresses. Once the log is cleared the event is gone and must not be
    // used through this pointer.
    GameEvent* read = gEventLog[1];
    ClearEventLog();
    EventPool* pool = EventPoolOf(PooledNoteEvent::kType);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->FreeHead(), static_cast<void*>(read));
    // The pool hands out the head of its free list, so the record released last is the first to be
    // used again, at the same address.
    PooledNoteEvent* next = NewPooledEvent<PooledNoteEvent>(3, 3u);
    EXPECT_EQ(static_cast<GameEvent*>(next), read);
    // This event never entered the log, so clearing the log would not release it. DisposeEvent
    // gives the record back to its pool.
    DisposeEvent(next);
}

// A damaged list: its bytes, and why it is refused.
struct DamagedList {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

// Joins a count, whole events and broken ends into one list, so that each case below shows just
// where its damage lies.
std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const std::vector<std::uint8_t>& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST_F(EventLogTest, DamagedListsAreRefusedWholeAndLeaveTheLogAsItWas) {
    // Three intact events, each with a four-byte header: a note of value 5, a payload that
    // announces and holds two bytes, and a pooled note of value 4.
    const std::vector<std::uint8_t> note = {NoteEvent::kType, 0, 0, 9, 5, 0};
    const std::vector<std::uint8_t> payload = {PooledPayloadEvent::kType, 0, 0, 9, 2, 0xAA, 0xBB};
    const std::vector<std::uint8_t> pooled = {PooledNoteEvent::kType, 0, 1, 0, 4, 0, 0, 0};
    // Most cases put sound events ahead of the damage, so the reader has already built some when
    // it must give up and has to release them again. The very large count must be refused by
    // comparing it with the bytes left, not by making room for it. The last case announces 200
    // payload bytes and has one.
    const std::vector<DamagedList> cases = {
        {"count cut short", {2, 0}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0}},
        {"count 2^31 - 1 over ten bytes", Concat({{0xFF, 0xFF, 0xFF, 0x7F}, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0}})},
        {"more events than the bytes hold", Concat({{3, 0, 0, 0}, note, note})},
        {"cut in a header", Concat({{2, 0, 0, 0}, note, {NoteEvent::kType, 0}})},
        {"cut in a record", Concat({{2, 0, 0, 0}, payload, {NoteEvent::kType, 0, 0, 9, 5}})},
        {"cut in a pooled record", Concat({{3, 0, 0, 0}, payload, pooled, {PooledNoteEvent::kType, 0, 1, 0, 4}})},
        {"type 0", Concat({{2, 0, 0, 0}, payload, {0, 0, 0, 1, 0, 0}})},
        {"type 100", Concat({{2, 0, 0, 0}, payload, {100, 0, 0, 1, 0, 0}})},
        {"type 255", Concat({{2, 0, 0, 0}, pooled, {255, 0, 0, 1, 0, 0}})},
        {"a type without a reader", Concat({{2, 0, 0, 0}, note, {3, 0, 0, 1, 0, 0}})},
        {"a record its kind refuses", Concat({{3, 0, 0, 0}, payload, note, {LevelEvent::kType, 0, 0, 1, 9}})},
        {"a count inside a record past the end", Concat({{2, 0, 0, 0}, note, {PooledPayloadEvent::kType, 0, 0, 1, 200, 1}})},
    };
    // With clear set, the old events may go only after the whole list has been read. A reader that
    // cleared first would lose the log on a damaged list.
    for (bool clear : {false, true}) {
        ClearEventLog();
        PostOneOfEach();
        const std::vector<std::uint8_t> before = LogBytes();
        const int liveBefore = PooledPayloadEvent::live;
        for (const DamagedList& c : cases) {
            // An exact-size copy, so that a read past the end shows.
            MemoryStream stream(static_cast<std::uint32_t>(c.bytes.size()));
            stream.Write(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
            stream.CutAndRewind();
            EXPECT_FALSE(ReadEventList(stream, clear, 52)) << c.what << (clear ? " (clear)" : "");
            EXPECT_EQ(LogBytes(), before) << c.what << (clear ? " (clear)" : "");
            // Cases with a payload event ahead of the damage would raise this count if the
            // half-read events were not released.
            EXPECT_EQ(PooledPayloadEvent::live, liveBefore) << c.what;
        }
    }
}

// A count of zero is a valid list and not a failure. What happens to the log then depends on the
// flag alone: kept without clear, emptied with it.
TEST_F(EventLogTest, AnEmptyListReadsAndClearsWhenAsked) {
    PostEvent(new NoteEvent(1, 1));
    MemoryStream stream;
    stream.WriteU32(0);
    stream.CutAndRewind();
    ASSERT_TRUE(ReadEventList(stream, false, 52));
    EXPECT_EQ(gEventLog.Size(), 1u);
    stream.Seek(0, 0);
    ASSERT_TRUE(ReadEventList(stream, true, 52));
    EXPECT_TRUE(gEventLog.Empty());
}

}  // namespace
