// The event log under the load of a computed minute: 24,000 events posted
// and the log cleared, with the records taken from an event pool beside the
// same records allocated one by one; and a list of that size written and
// read back. Reports events per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "../tests/support/TestEvents.h"
#include "platform/MemoryStream.h"
#include "turns/EventLog.h"

namespace {

constexpr std::uint32_t kEventsPerMinute = 24000;

// The pooled test record's twin, allocated singly.
class HeapNoteEvent final : public GameEvent {
public:
    HeapNoteEvent(std::uint32_t time, std::uint32_t value) : GameEvent(time), value(value) {}
    std::uint32_t value;
};

struct Kinds {
    Kinds() { RegisterTestEventKinds(); }
    ~Kinds() { ForgetTestEventKinds(); }
};

void BM_PostAndClearPooled(benchmark::State& state) {
    Kinds kinds;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < kEventsPerMinute; ++i) PostEvent(NewPooledEvent<PooledNoteEvent>(i, i));
        ClearEventLog();
    }
    state.SetItemsProcessed(state.iterations() * kEventsPerMinute);
    state.counters["pages"] = static_cast<double>(EventPoolOf(PooledNoteEvent::kType)->PageCount());
}
BENCHMARK(BM_PostAndClearPooled);

void BM_PostAndClearHeap(benchmark::State& state) {
    Kinds kinds;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < kEventsPerMinute; ++i) PostEvent(new HeapNoteEvent(i, i));
        ClearEventLog();
    }
    state.SetItemsProcessed(state.iterations() * kEventsPerMinute);
}
BENCHMARK(BM_PostAndClearHeap);

void BM_WriteAndReadList(benchmark::State& state) {
    Kinds kinds;
    for (std::uint32_t i = 0; i < kEventsPerMinute; ++i) {
        if (i % 2 == 0) {
            PostEvent(NewPooledEvent<PooledNoteEvent>(i, i));
        } else {
            PostEvent(new NoteEvent(i, static_cast<std::uint16_t>(i)));
        }
    }
    MemoryStream stream;
    for (auto _ : state) {
        stream.Seek(0, 0);
        WriteEventLog(stream);
        stream.CutAndRewind();
        if (!ReadEventList(stream, true, 52)) state.SkipWithError("list refused");
    }
    state.SetItemsProcessed(state.iterations() * kEventsPerMinute);
    state.counters["bytes"] = static_cast<double>(stream.Size());
}
BENCHMARK(BM_WriteAndReadList);

}  // namespace

BENCHMARK_MAIN();
