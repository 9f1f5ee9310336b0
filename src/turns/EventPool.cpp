#include "turns/EventPool.h"

#include "turns/EventLog.h"

// gEventPools is defined with the log (turns/EventLog.cpp), which must go
// before the pools at exit.

const std::array<std::uint8_t, kEventPoolCount> kPooledEventTypes = {14, 15, 16, 22, 23, 51, 52, 54, 64, 65, 80};

namespace {

int PoolIndexOf(int type) {
    for (int i = 0; i < kEventPoolCount; ++i) {
        if (kPooledEventTypes[i] == type) return i;
    }
    return -1;
}

}  // namespace

void InitEventPools() {
    for (int i = 0; i < kEventPoolCount; ++i) {
        const int type = kPooledEventTypes[i];
        if (gEventPools[i] != nullptr || PooledEventRecordSize(type) == 0) continue;
        gEventPools[i] = std::make_unique<EventPool>(PooledEventRecordSize(type), PooledEventDestroy(type));
    }
}

void ResetEventPools() {
    ClearEventLog();
    for (std::unique_ptr<EventPool>& pool : gEventPools) pool.reset();
}

EventPool* EventPoolOf(int type) {
    const int index = PoolIndexOf(type);
    return index >= 0 ? gEventPools[index].get() : nullptr;
}

bool ReleaseToEventPool(GameEvent* event, int type) {
    EventPool* pool = EventPoolOf(type);
    if (pool == nullptr) return false;
    // The slot is where the whole record starts.
    void* slot = dynamic_cast<void*>(event);
    event->~GameEvent();
    pool->ReturnSlot(slot);
    return true;
}
