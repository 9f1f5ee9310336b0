// The table of event kinds and the factory from type byte to reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "support/TestEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventPool.h"

namespace {

// Row i describes type i + 1, so the table can be indexed by type byte. EventKindOf must return
// the row's own address, not a copy, and null on both sides of the range, at 0 and 100.
TEST(EventKindsTest, TheTableHoldsTheNinetyNineKindsByTypeByte) {
    std::set<std::string> names;
    std::set<int> pooled;
    std::set<int> streams;
    for (int i = 0; i < kLastEventType; ++i) {
        const EventKindRow& row = kEventKinds[i];
        EXPECT_EQ(row.type, i + 1);
        EXPECT_EQ(EventKindOf(i + 1), &row);
        const std::string name = row.name;
        EXPECT_TRUE(name.ends_with("Event")) << name;
        names.insert(name);
        if (row.storage == EventStorage::kPool) pooled.insert(row.type);
        if (row.storage == EventStorage::kStream) streams.insert(row.type);
    }
    // The names are gathered in a set, so a name used twice would leave fewer than 99.
    EXPECT_EQ(names.size(), 99u);
    EXPECT_EQ(pooled, std::set<int>(kPooledEventTypes.begin(), kPooledEventTypes.end()));
    EXPECT_EQ(streams, (std::set<int>{8, 13, 28, 47, 81, 82, 83}));
    EXPECT_STREQ(EventKindOf(14)->name, "SoldierMoveEvent");
    EXPECT_STREQ(EventKindOf(99)->name, "CasingEvent");
    EXPECT_EQ(EventKindOf(0), nullptr);
    EXPECT_EQ(EventKindOf(100), nullptr);
}

// Registered for its address alone: the test compares the pointer with what FindEventReader
// returns.
GameEvent* NoReader(EventSource&) { return nullptr; }
void NoDestroy(void*) {}

TEST(EventKindsTest, RegistrationsThatDoNotFitTheTableAreRefused) {
    // A type byte that already has a reader refuses a second one, so anything left registered
    // would make the two assertions below fail.
    ForgetEventReaders();
    ASSERT_TRUE(RegisterEventReader(1, &NoReader));
    ASSERT_TRUE(RegisterPooledEventReader(14, &NoReader, 16, &NoDestroy));
    struct Case {
        const char* what;
        bool registered;
    };
    // The registrations run here, in the order listed, while the array is being built; the loop
    // below only looks at the results. The last two cases rely on types 1 and 14 having been taken
    // above, and they offer a different reader or record size so that a replacement would be seen.
    const Case cases[] = {
        {"type 0", RegisterEventReader(0, &NoReader)},
        {"type 100", RegisterEventReader(100, &NoReader)},
        {"a pooled type as single", RegisterEventReader(15, &NoReader)},
        {"a single type as pooled", RegisterPooledEventReader(2, &NoReader, 16, &NoDestroy)},
        {"a stream type as pooled", RegisterPooledEventReader(8, &NoReader, 16, &NoDestroy)},
        {"no reader", RegisterEventReader(3, nullptr)},
        {"no record size", RegisterPooledEventReader(16, &NoReader, 0, &NoDestroy)},
        {"no destructor", RegisterPooledEventReader(16, &NoReader, 16, nullptr)},
        {"a second single reader", RegisterEventReader(1, &ReadEventOfKind<NoteEvent>)},
        {"a second pooled reader", RegisterPooledEventReader(14, &NoReader, 32, &NoDestroy)},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.registered) << c.what;
    // A refused registration leaves the table as it was: type 1 keeps its first reader, type 14
    // its size of 16 and not 32, and types 3 and 16 stay free.
    EXPECT_EQ(FindEventReader(1), &NoReader);
    EXPECT_EQ(PooledEventRecordSize(14), 16u);
    EXPECT_EQ(FindEventReader(3), nullptr);
    EXPECT_EQ(FindEventReader(16), nullptr);
    // Type 8 was refused as pooled above. That it is accepted now shows both that the refusal left
    // the byte free and that stream kinds take the single form.
    EXPECT_TRUE(RegisterEventReader(8, &NoReader)) << "stream kinds are read singly";
    ForgetEventReaders();
    EXPECT_EQ(FindEventReader(1), nullptr);
    EXPECT_EQ(PooledEventRecordSize(14), 0u);
}

// Kinds of their own under the test kinds' type bytes, one single, one
// pooled, as a test's stand-in kind would be.
using OtherNoteEvent = ValueNoteEvent<NoteEvent::kType, std::uint32_t, false>;
using OtherPooledNoteEvent = ValueNoteEvent<PooledNoteEvent::kType, std::uint16_t, true>;

// A kind counts as registered when the reader stored for its type byte is its own. A check that
// the byte merely has some reader would wrongly accept NoteEvent while OtherNoteEvent holds the
// byte they share.
TEST(EventKindsTest, AKindIsRegisteredOnlyWhileItsOwnReaderHoldsItsTypeByte) {
    ForgetEventReaders();
    EXPECT_FALSE(IsEventKindRegistered<NoteEvent>());
    ASSERT_TRUE(RegisterEventKind<OtherNoteEvent>());
    ASSERT_TRUE(RegisterPooledEventKind<OtherPooledNoteEvent>());
    EXPECT_TRUE(IsEventKindRegistered<OtherNoteEvent>());
    EXPECT_TRUE(IsEventKindRegistered<OtherPooledNoteEvent>());
    EXPECT_FALSE(IsEventKindRegistered<NoteEvent>()) << "another kind holds its byte";
    EXPECT_FALSE(IsEventKindRegistered<PooledNoteEvent>()) << "another kind holds its byte";
    // Needed before the test kinds can register, because their type bytes are still held by the
    // other two kinds and would be refused.
    ForgetEventReaders();
    ASSERT_TRUE(RegisterTestEventKinds());
    EXPECT_TRUE(IsEventKindRegistered<NoteEvent>());
    EXPECT_TRUE(IsEventKindRegistered<PooledNoteEvent>());
    EXPECT_FALSE(IsEventKindRegistered<OtherNoteEvent>());
    ForgetTestEventKinds();
    EXPECT_FALSE(IsEventKindRegistered<NoteEvent>()) << "forgotten";
    EXPECT_FALSE(IsEventKindRegistered<PooledNoteEvent>()) << "forgotten";
}

}  // namespace
