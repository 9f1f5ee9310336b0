#pragma once
// The base of every game event: a small time-stamped record of one change of
// the battle world that another viewer must see (the replay of a turn, the
// network peer, a saved battle loaded later). Posting an event records the
// change; applying it calls the same operation again.
//
// A record starts with its kind's type byte (1 to 99), then the time header,
// then the kind's fields. The time header is the time's bits 16 to 23 as one
// byte and its bits 0 to 15 as a u16 (so times of 2^24 ms or more lose their
// upper bits); streams of format version 8 and older hold one i32 instead. While
// gCommonEventTime is set (a network batch, whose events share the batch's
// time) no header is written or read and every event read takes that time.
//
// Lifetime: an event is disposed of by Release, then, when Release answers
// false, by delete (DisposeEvent). A pooled kind destroys itself in place and
// puts its record back on its pool (ReleaseToEventPool) and answers true.
#include <cstdint>

class Stream;

// The state of one record being read: the stream, the format version of the
// file or message it came from, and whether everything read so far was
// there and acceptable. A reading constructor that finds its record cut
// short or out of range clears ok; the reader then disposes of the event and
// refuses the list.
struct EventSource {
    Stream& stream;
    std::int32_t version;
    bool ok = true;
};

class GameEvent {
public:
    // A posted event, stamped with the given game time.
    explicit GameEvent(std::uint32_t time) : time(time) {}
    // The reading constructor's part: the time header (or the common time).
    explicit GameEvent(EventSource& source);
    virtual ~GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Writes the record. Each kind writes its type byte, then calls this,
    // which writes the time header, then writes its fields.
    virtual void Write(Stream& stream);
    // True when the event disposed of its own storage (a pooled kind), false
    // when its owner must delete it.
    virtual bool Release();
    // Makes the event's change in the world.
    virtual void Apply();

    std::uint32_t time;
};

// The common time of the events of a network batch; -1 otherwise.
extern std::int32_t gCommonEventTime;

// Sets gCommonEventTime for its lifetime and puts the earlier value back,
// so that a batch refused half way never leaves it set.
class CommonEventTimeScope {
public:
    explicit CommonEventTimeScope(std::int32_t time) : saved_(gCommonEventTime) { gCommonEventTime = time; }
    ~CommonEventTimeScope() { gCommonEventTime = saved_; }
    CommonEventTimeScope(const CommonEventTimeScope&) = delete;
    CommonEventTimeScope& operator=(const CommonEventTimeScope&) = delete;

private:
    std::int32_t saved_;
};

// Streams of format versions below this hold the time as an i32.
constexpr std::int32_t kFirstShortEventTimeVersion = 9;

// The time header as GameEvent::Write writes it (nothing under a common time).
void WriteEventTime(Stream& stream, std::uint32_t time);
// The time of a record being read (the common time when one is set); false
// when the stream ran out.
bool ReadEventTime(Stream& stream, std::int32_t version, std::uint32_t& time);
// Reads one field of a record being read; clears source.ok when the stream
// ran out, and reads nothing once ok is clear.
void ReadEventField(EventSource& source, std::uint8_t& value);
void ReadEventField(EventSource& source, std::uint16_t& value);
void ReadEventField(EventSource& source, std::uint32_t& value);
void ReadEventField(EventSource& source, std::int16_t& value);
void ReadEventField(EventSource& source, std::int32_t& value);
void ReadEventField(EventSource& source, float& value);

// The fewest bytes a record's type byte and time header take at a version.
std::uint32_t SmallestEventRecord(std::int32_t version);

// While an event is applied, the operations its Apply calls post no event
// of their own: the change is the applied event's (a replay in a row that
// records, as a network host's, would otherwise log it again while playing
// the log). A kind whose Apply calls a posting operation holds the scope.
class ApplyingEventScope {
public:
    ApplyingEventScope();
    ~ApplyingEventScope();
    ApplyingEventScope(const ApplyingEventScope&) = delete;
    ApplyingEventScope& operator=(const ApplyingEventScope&) = delete;
};
// Whether such a scope is open.
bool ApplyingEvent();

// Release, then delete when the event did not dispose of itself. Null does
// nothing.
void DisposeEvent(GameEvent* event);
