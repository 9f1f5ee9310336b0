#pragma once
// The 99 kinds of game events and the factory that turns a type byte into a
// kind's reading constructor. The kinds belong to the subsystems whose
// objects they change; each registers its kinds here at program start (in
// the application's start-up, before the event pools are built) and the
// event list reader finds them by type byte. A type byte without a
// registered reader cannot be read, since nothing else tells the size of its
// record.
//
// A kind is a class derived from GameEvent with
//   static constexpr int kType = <its type byte>;
//   explicit Kind(EventSource& source);   // reads the header, then its fields
// and, for the eleven pooled kinds,
//   bool Release() override { return ReleasePooledEvent(this); }
// registered with RegisterEventKind<Kind>() or RegisterPooledEventKind<Kind>().
#include <cstdint>

#include "battle/ObjectPool.h"
#include "turns/GameEvent.h"

// How a kind's records are stored: allocated one by one, taken from the
// kind's event pool, or one by one owning a memory stream.
enum class EventStorage : std::uint8_t { kSingle, kPool, kStream };

struct EventKindRow {
    std::uint8_t type;
    const char* name;
    EventStorage storage;
};

constexpr int kFirstEventType = 1;
constexpr int kLastEventType = 99;
// Row type - 1 describes the type.
extern const EventKindRow kEventKinds[kLastEventType];

// The row of a type byte; null outside 1..99.
const EventKindRow* EventKindOf(int type);

// A kind's reader: the record after its type byte, or null (with nothing
// left allocated) when it is cut short or refused.
using EventReader = GameEvent* (*)(EventSource& source);

// Registers the reader of a kind stored singly or with a stream. False, with
// nothing changed, for a type outside 1..99, a pooled type, a null reader or
// a type that already has one.
bool RegisterEventReader(int type, EventReader reader);
// Registers a pooled kind: its reader and what its pool's slots hold (the
// record's size and how to destroy one in place). False as above for a type
// that is not pooled.
bool RegisterPooledEventReader(int type, EventReader reader, std::uint32_t recordSize, ObjectPool::Destroy destroy);
// The registered reader, or null.
EventReader FindEventReader(int type);
// The record size and destructor a pooled kind registered (size 0 when none).
std::uint32_t PooledEventRecordSize(int type);
ObjectPool::Destroy PooledEventDestroy(int type);
// Forgets every registration (tests).
void ForgetEventReaders();

// The reading constructor of a kind as a reader.
template <class Kind>
GameEvent* ReadEventOfKind(EventSource& source) {
    Kind* event = new Kind(source);
    if (source.ok) return event;
    DisposeEvent(event);
    return nullptr;
}

template <class Kind>
bool RegisterEventKind() {
    return RegisterEventReader(Kind::kType, &ReadEventOfKind<Kind>);
}

// Defined with the pools (turns/EventPool.h).
template <class Kind>
GameEvent* ReadPooledEventOfKind(EventSource& source);

template <class Kind>
bool RegisterPooledEventKind() {
    static_assert(alignof(Kind) <= 8, "pool slots are 8-byte aligned");
    return RegisterPooledEventReader(Kind::kType, &ReadPooledEventOfKind<Kind>, sizeof(Kind),
                                     [](void* slot) { static_cast<Kind*>(slot)->~Kind(); });
}

// Whether the kind itself is registered under its type byte, singly or
// pooled: a test's stand-in kind of the same byte is another reader. (With
// turns/EventPool.h included, as for RegisterPooledEventKind.)
template <class Kind>
bool IsEventKindRegistered() {
    const EventReader reader = FindEventReader(Kind::kType);
    return reader != nullptr && (reader == &ReadEventOfKind<Kind> || reader == &ReadPooledEventOfKind<Kind>);
}
