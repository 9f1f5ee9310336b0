#include "turns/EventLog.h"

#include <algorithm>

#include "platform/Stream.h"
#include "turns/EventKinds.h"
#include "turns/EventPool.h"

// The pools are defined before the log, so that they are destroyed after it:
// a log still holding pooled events at exit gives them back first.
std::array<std::unique_ptr<EventPool>, kEventPoolCount> gEventPools;
EventList gEventLog;
std::uint32_t gPlaybackTargetTime = 0;

EventList::~EventList() { Clear(); }

void EventList::TakeAll(EventList& other) {
    for (GameEvent* event : other.events_) events_.push_back(event);
    other.events_.clear();
}

void EventList::Insert(std::size_t index, GameEvent* event) {
    events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(std::min(index, events_.size())), event);
}

void EventList::Clear() { RemoveFront(events_.size()); }

void EventList::RemoveFront(std::size_t end) {
    end = std::min(end, events_.size());
    for (std::size_t i = 0; i < end; ++i) DisposeEvent(events_[i]);
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(end));
}

void EventList::RemoveAt(std::size_t index) {
    if (index >= events_.size()) return;
    DisposeEvent(events_[index]);
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(index));
}

void EventList::SortByTime() {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const GameEvent* a, const GameEvent* b) { return a->time < b->time; });
}

void PostEvent(GameEvent* event) { gEventLog.Append(event); }

namespace {
// Where the next restore record of the turn goes: a place in the log, which
// moves with the events removed before it.
std::size_t gTurnStartRecordsAt = 0;
}  // namespace

void MarkTurnStartInLog() { gTurnStartRecordsAt = gEventLog.Size(); }

void PostTurnStartRecord(GameEvent* event) {
    gTurnStartRecordsAt = std::min(gTurnStartRecordsAt, gEventLog.Size());
    gEventLog.Insert(gTurnStartRecordsAt++, event);
}

bool ReadEventList(Stream& stream, bool clear, std::int32_t version) {
    std::int32_t count = 0;
    if (!stream.ReadI32(count) || count < 0) return false;
    if (static_cast<std::uint32_t>(count) > stream.Remaining() / SmallestEventRecord(version)) return false;
    // Read apart from the log: a refused list disposes of what it read here.
    EventList read;
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t type = 0;
        if (!stream.ReadU8(type)) return false;
        const EventReader reader = FindEventReader(type);
        if (reader == nullptr) return false;
        EventSource source{stream, version};
        GameEvent* event = reader(source);
        if (event == nullptr) return false;
        read.Append(event);
    }
    if (clear) ClearEventLog();
    gEventLog.TakeAll(read);
    return true;
}

void WriteEventList(Stream& stream, const EventList& list) {
    stream.WriteU32(static_cast<std::uint32_t>(list.Size()));
    for (GameEvent* event : list) event->Write(stream);
}

void WriteEventLog(Stream& stream) { WriteEventList(stream, gEventLog); }

void ClearEventLog() {
    gEventLog.Clear();
    gTurnStartRecordsAt = 0;
}

std::uint32_t LastEventTime() { return gEventLog.Empty() ? 0 : gEventLog.Back()->time; }

void SortEventLog() { gEventLog.SortByTime(); }

void RemoveAppliedEvents(std::size_t end) {
    gTurnStartRecordsAt -= std::min(gTurnStartRecordsAt, end);
    gEventLog.RemoveFront(end);
}
