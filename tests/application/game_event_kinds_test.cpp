// The program's event kinds as the start-up registers them: every type byte
// 1 to 99 has a reader, pooled exactly where the kinds' table says, and the
// eleven pools are built.
#include <gtest/gtest.h>

#include <string>

#include "application/GameEventKinds.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"

namespace {

TEST(GameEventKindsTest, EveryTypeHasAReaderStoredAsTheTableSays) {
    PrepareGameEvents();
    std::string missing;
    for (int type = kFirstEventType; type <= kLastEventType; ++type) {
        SCOPED_TRACE(type);
        if (FindEventReader(type) == nullptr) {
            missing += " " + std::to_string(type);
            continue;
        }
        const bool pooled = EventKindOf(type)->storage == EventStorage::kPool;
        EXPECT_EQ(PooledEventRecordSize(type) != 0, pooled);
        EXPECT_EQ(EventPoolOf(type) != nullptr, pooled);
    }
    EXPECT_EQ(missing, "") << "types without a reader";
    ResetEventPools();
    ForgetEventReaders();
}

}  // namespace
