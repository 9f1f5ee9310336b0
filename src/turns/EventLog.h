#pragma once
// The event log of the current turn (gEventLog) and the event list format in
// which events travel: in the battle section of saved battles and turn
// files, in the network event batches and in memory as the replay log.
//
// Event list (little-endian): an i32 count (written as u32), then each
// record: its type byte (1 to 99), the time header unless a common time is
// set (turns/GameEvent.h), the kind's fields.
//
// Event lists come from files and machines of other players, so reading
// holds to these rules:
// - The list is read into a list of its own and joins the log only once all
//   of it was read; a list refused for any reason leaves the log exactly as
//   it was (not even cleared) and keeps nothing it read.
// - A count below 0, or above what the bytes left could hold at the
//   smallest record size, is refused before anything is read.
// - A type byte outside 1..99 or without a registered reader ends the list
//   as damaged: nothing tells the length of such a record.
// - A record cut short, or refused by its kind's reader, refuses the list.
//
// The log owns its events and keeps them in time order: posting follows the
// game clock, and SortEventLog restores the order after the final state
// events of a turn. Appending never moves the events already logged.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "turns/GameEvent.h"

class Stream;

// An owning list of events, in order.
class EventList {
public:
    EventList() = default;
    // Disposes of the events still held.
    ~EventList();
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    void Append(GameEvent* event) { events_.push_back(event); }
    // Puts the event at position index (the back when index is past it).
    void Insert(std::size_t index, GameEvent* event);
    // Moves every event of other to the back of this list.
    void TakeAll(EventList& other);
    // Disposes of every event, front to back, and empties the list.
    void Clear();
    // Disposes of the events before position end (all of them when end is
    // past the last) and removes them.
    void RemoveFront(std::size_t end);
    // Disposes of the event at position index and removes it (nothing past
    // the last).
    void RemoveAt(std::size_t index);
    // A stable sort by time: events with equal times keep their order.
    void SortByTime();

    std::size_t Size() const { return events_.size(); }
    bool Empty() const { return events_.empty(); }
    GameEvent* operator[](std::size_t index) const { return events_[index]; }
    GameEvent* Back() const { return events_.back(); }
    std::deque<GameEvent*>::const_iterator begin() const { return events_.begin(); }
    std::deque<GameEvent*>::const_iterator end() const { return events_.end(); }

private:
    std::deque<GameEvent*> events_;
};

extern EventList gEventLog;

// The game time up to which a replay is applying the log now (set at the
// start of every playback). A presentation event whose window is over by
// then (the target at or past its time plus its kind's window) shows
// nothing, so that a fast seek does not play effects already gone.
extern std::uint32_t gPlaybackTargetTime;

// Posts an event: appends it to the back of the log, which owns it from
// then on. The poster asks Battle::RecordsEvents first.
void PostEvent(GameEvent* event);

// Reads an event list of a stream of the given format version and, when all
// of it was read, appends it to the log (clearing the log first when clear
// is set). False, with the log unchanged and nothing read kept, when the
// list is damaged (see the rules above).
bool ReadEventList(Stream& stream, bool clear, std::int32_t version);
// The count, then each event front to back.
void WriteEventList(Stream& stream, const EventList& list);
void WriteEventLog(Stream& stream);
// Releases every event in log order and empties the log.
void ClearEventLog();
// The time of the last event in the log; 0 when it is empty.
std::uint32_t LastEventTime();
// Restores the log's time order, stably.
void SortEventLog();
// The turn's restore records (the state a change of the turn cannot undo,
// stamped with the turn start) go before every event the turn logs, since a
// change in the turn's first step has the same time as they have and the
// time order alone would apply it first and the restore after it.
// MarkTurnStartInLog, when a turn begins, puts the place at the log's back;
// each restore record then joins there, after those posted before it.
void MarkTurnStartInLog();
void PostTurnStartRecord(GameEvent* event);
// Releases the events from the front of the log up to, not including,
// position end and removes them (the events a live replay has applied).
void RemoveAppliedEvents(std::size_t end);
