// The event pools: page geometry from the record size, a second page once
// the first is used up, last-in-first-out reuse, records destroyed in place
// when they go back, and the pools' build and reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/TestEvents.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"

namespace {

// Checks where pooled events get their memory and how they give it back. One test measures bare
// pools by slot and page counts. The others register the test kinds, which also brings up their
// pools, create events with NewPooledEvent and watch the free head, the record addresses and the
// payload kind's live counter. Pools, log and counter are shared global state, so SetUp registers
// the kinds and TearDown forgets them, then expects a live count of 0, which catches a payload
// event leaked by a test body.
struct EventPoolTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(RegisterTestEventKinds()); }
    void TearDown() override {
        ForgetTestEventKinds();
        EXPECT_EQ(PooledPayloadEvent::live, 0);
    }
};

// The 24-byte row pins the block size: 512 x 24 is 12,288 bytes, exactly three blocks of 4 KB, so
// nothing is rounded up and the count stays 512. With 8 KB blocks it would come out as 682.
TEST(EventPoolGeometryTest, APageHolds512RecordsRoundedUpToWholeBlocks) {
    struct Case {
        std::uint32_t recordSize;
        std::uint32_t slotsPerPage;
    };
    // 16-byte records fill 8 KB exactly; 28-byte ones 16 KB (585); 12-byte
    // ones 8 KB (682).
    const Case cases[] = {{16, 512}, {28, 585}, {12, 682}, {24, 512}};
    for (const Case& c : cases) {
        EventPool pool(c.recordSize, [](void*) {});
        EXPECT_EQ(pool.SlotsPerPage(), c.slotsPerPage) << c.recordSize;
        EXPECT_EQ(pool.PageCount(), 1u);
    }
}

TEST_F(EventPoolTest, TheSlotIsTheKindsRecord) {
    EventPool* pool = EventPoolOf(PooledNoteEvent::kType);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->SlotSize(), sizeof(PooledNoteEvent));
    EXPECT_EQ(EventPoolOf(PooledPayloadEvent::kType)->SlotSize(), sizeof(PooledPayloadEvent));
}

TEST_F(EventPoolTest, The513thRecordOpensTheSecondPage) {
    static_assert(sizeof(PooledNoteEvent) == 16, "the 16-byte record of this platform");
    EventPool* pool = EventPoolOf(PooledNoteEvent::kType);
    for (std::uint32_t i = 0; i < 512; ++i) PostEvent(NewPooledEvent<PooledNoteEvent>(i, i));
    EXPECT_EQ(pool->PageCount(), 1u);
    // 512 x 16 bytes use up the 8 KB page, so the free list is empty while the count is still 1: a
    // page is added when a record is needed, not when the last slot goes.
    EXPECT_EQ(pool->FreeHead(), nullptr);
    // A fresh page hands out its records in address order.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(gEventLog[1]) - reinterpret_cast<std::uint8_t*>(gEventLog[0]), 16);
    PostEvent(NewPooledEvent<PooledNoteEvent>(512, 512u));
    EXPECT_EQ(pool->PageCount(), 2u);
    ClearEventLog();
    EXPECT_EQ(pool->PageCount(), 2u) << "pools never shrink";
}

// A larger kind of the pooled note's type byte, not the one registered.
class LargerStandIn final : public GameEvent {
public:
    // Sharing the type byte makes a lookup by type find the note's pool, whose 16-byte slots
    // cannot hold this 64-byte payload.
    static constexpr int kType = PooledNoteEvent::kType;
    explicit LargerStandIn(std::uint32_t time) : GameEvent(time) {}
    explicit LargerStandIn(EventSource& source) : GameEvent(source) {}
    bool Release() override { return ReleasePooledEvent(this); }
    std::uint8_t payload[64] = {};
};

TEST_F(EventPoolTest, AnotherKindOfTheSameTypeByteTakesNoSlotOfTheRegisteredKindsPool) {
    EventPool* pool = EventPoolOf(PooledNoteEvent::kType);
    void* head = pool->FreeHead();
    LargerStandIn* standIn = NewPooledEvent<LargerStandIn>(5u);
    // A slot taken from the pool would move the free head on, so an unchanged head proves the heap
    // was used.
    EXPECT_EQ(pool->FreeHead(), head) << "from the heap";
    PostEvent(standIn);
    ClearEventLog();
    EXPECT_EQ(pool->FreeHead(), head) << "deleted, not put on the pool's free list";
}

TEST_F(EventPoolTest, ReleasedRecordsAreTakenAgainLastInFirstOut) {
    PooledNoteEvent* a = NewPooledEvent<PooledNoteEvent>(1, 1u);
    PooledNoteEvent* b = NewPooledEvent<PooledNoteEvent>(2, 2u);
    PooledNoteEvent* c = NewPooledEvent<PooledNoteEvent>(3, 3u);
    // Only the addresses are kept for comparing; the records themselves are gone after
    // DisposeEvent.
    const std::vector<void*> released = {a, b, c};
    DisposeEvent(a);
    DisposeEvent(b);
    DisposeEvent(c);
    std::vector<GameEvent*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(NewPooledEvent<PooledNoteEvent>(0, 0u));
    EXPECT_EQ(static_cast<void*>(taken[0]), released[2]);
    EXPECT_EQ(static_cast<void*>(taken[1]), released[1]);
    EXPECT_EQ(static_cast<void*>(taken[2]), released[0]);
    for (GameEvent* event : taken) DisposeEvent(event);
}

TEST_F(EventPoolTest, AReleasedRecordIsDestroyedInPlace) {
    PooledPayloadEvent* event = NewPooledEvent<PooledPayloadEvent>(1, std::vector<std::uint8_t>(100, 1));
    EXPECT_EQ(PooledPayloadEvent::live, 1);
    EXPECT_TRUE(event->Release());
    EXPECT_EQ(PooledPayloadEvent::live, 0);
    // The destructor has run but the slot still belongs to the pool, so the pointer may be
    // compared here, not followed.
    EXPECT_EQ(EventPoolOf(PooledPayloadEvent::kType)->FreeHead(), static_cast<void*>(event));
}

TEST_F(EventPoolTest, PoolsAreBuiltInTableOrderForTheRegisteredKindsOnly) {
    EXPECT_EQ(kPooledEventTypes, (std::array<std::uint8_t, kEventPoolCount>{14, 15, 16, 22, 23, 51, 52, 54, 64, 65, 80}));
    for (int i = 0; i < kEventPoolCount; ++i) {
        const int type = kPooledEventTypes[i];
        const bool registered = type == PooledNoteEvent::kType || type == PooledPayloadEvent::kType;
        EXPECT_EQ(gEventPools[i] != nullptr, registered) << type;
        // gEventPools runs parallel to kPooledEventTypes: slot i holds the pool of type i of the
        // table, or null.
        EXPECT_EQ(EventPoolOf(type), gEventPools[i].get());
    }
    EXPECT_EQ(EventPoolOf(1), nullptr);
    // A second build keeps the pools it has.
    EventPool* pool = EventPoolOf(PooledNoteEvent::kType);
    InitEventPools();
    EXPECT_EQ(EventPoolOf(PooledNoteEvent::kType), pool);
}

TEST_F(EventPoolTest, ResettingEmptiesTheLogBeforeThePoolsGo) {
    PostEvent(NewPooledEvent<PooledPayloadEvent>(1, std::vector<std::uint8_t>(10, 1)));
    PostEvent(new NoteEvent(2, 2));
    // The pooled event lies in a page of its pool, so it has to be destroyed while that page
    // exists. The heap event beside it checks that a mixed log is emptied too.
    ResetEventPools();
    EXPECT_TRUE(gEventLog.Empty());
    EXPECT_EQ(PooledPayloadEvent::live, 0);
    EXPECT_EQ(EventPoolOf(PooledPayloadEvent::kType), nullptr);
}

TEST_F(EventPoolTest, WithoutItsPoolAPooledKindLivesOnTheHeap) {
    ResetEventPools();
    PooledPayloadEvent* event = NewPooledEvent<PooledPayloadEvent>(1, std::vector<std::uint8_t>(10, 1));
    // False means no pool took the event back: it is still alive and the caller has to delete it.
    EXPECT_FALSE(event->Release());
    delete event;
    EXPECT_EQ(PooledPayloadEvent::live, 0);
}

}  // namespace
