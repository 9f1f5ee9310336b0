// The posting functions' contract with the event readers' registry and the
// probe: the probe hears every call, and the kind logs its event only while
// its own class is registered under its type byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "combat/RubbleEvents.h"
#include "support/TestEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"

namespace {

struct Call {
    std::int32_t type;
    std::int32_t id;
    std::uint32_t time;
    bool operator==(const Call&) const = default;
};

struct RecordingProbe final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t id, std::uint32_t time) override { calls.push_back({type, id, time}); }
    std::vector<Call> calls;
};

// A test's own kind under the removed pile's type byte.
using RubbleStandInEvent = ValueNoteEvent<RubbleRemoveEvent::kType, std::uint16_t, false>;

struct EventPostingTest : ::testing::Test {
    void SetUp() override {
        ForgetEventReaders();
        ClearEventLog();
        SetEventPostingProbe(&probe);
    }
    void TearDown() override {
        SetEventPostingProbe(nullptr);
        ClearEventLog();
        ForgetEventReaders();
    }
    RecordingProbe probe;
};

TEST_F(EventPostingTest, AKindLogsOnlyWhileItsOwnClassIsRegisteredAndTheProbeHearsEveryCall) {
    struct Case {
        const char* what;
        void (*prepare)();
        bool logged;
    };
    const Case cases[] = {
        {"nothing registered", [] {}, false},
        {"a stand-in kind holds its type byte", [] { RegisterEventKind<RubbleStandInEvent>(); }, false},
        {"its own class", [] { RegisterRubbleEventKinds(); }, true},
        {"its own class, forgotten again",
         [] {
             RegisterRubbleEventKinds();
             ForgetEventReaders();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetEventReaders();
        ClearEventLog();
        probe.calls.clear();
        c.prepare();
        PostRubbleRemoved(7, 61000);
        EXPECT_EQ(probe.calls, (std::vector<Call>{{kRubbleRemovedEvent, 7, 61000}}));
        ASSERT_EQ(gEventLog.Size(), c.logged ? 1u : 0u);
        if (!c.logged) continue;
        const auto* removed = dynamic_cast<const RubbleRemoveEvent*>(gEventLog[0]);
        ASSERT_NE(removed, nullptr);
        EXPECT_EQ(removed->id, 7);
        EXPECT_EQ(removed->time, 61000u);
    }
}

}  // namespace
