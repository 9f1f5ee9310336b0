#pragma once
// The pools of the eleven event kinds posted so often (soldier moves,
// headings, motion, actions and postures; projectile launches, flights and
// ends; muzzle stars and blasts; sound cues) that a heap allocation per
// record would dominate the computation of a minute. Each pool is a
// free-list pool of one kind's records in pages of 512 records rounded up to
// whole 4 KB blocks; a released record goes back to the head of its pool's
// free list, so it is the next one taken.
//
// The pools are built once at program start by InitEventPools, after the
// kinds have registered (the slot is the registered record's size), and
// live, never shrinking, until ResetEventPools (program exit, tests).
// Records read from files and network batches come from the pools too, so
// every pooled record lies in its pool's pages.
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "battle/ObjectPool.h"
#include "turns/EventKinds.h"

class EventPool : public ObjectPool {
public:
    static constexpr std::uint32_t kRecordsPerPage = 512;

    // One page allocated and threaded.
    EventPool(std::uint32_t recordSize, Destroy destroy) : ObjectPool(recordSize, kRecordsPerPage, 1, destroy) {}

    // A record of the kind constructed in a free slot (a new page when none
    // is left).
    template <class Kind, class... Args>
    Kind* Take(Args&&... args) {
        return new (TakeSlot()) Kind(std::forward<Args>(args)...);
    }
};

constexpr int kEventPoolCount = 11;
// The pooled kinds' type bytes, in the order their pools are built.
extern const std::array<std::uint8_t, kEventPoolCount> kPooledEventTypes;

// The pools in that order; a pool whose kind has not registered is null.
extern std::array<std::unique_ptr<EventPool>, kEventPoolCount> gEventPools;

// Builds, in table order, the pool of every registered pooled kind that has
// none yet.
void InitEventPools();
// Empties the event log (its pooled records go back first) and frees every
// pool; InitEventPools builds them afresh.
void ResetEventPools();
// The pool of a pooled type, or null.
EventPool* EventPoolOf(int type);

// The pooled kinds' Release: destroys the event in place and puts its record
// at the head of its kind's free list; true. False (the owner deletes it)
// when the kind has no pool.
bool ReleaseToEventPool(GameEvent* event, int type);

template <class Kind>
GameEvent* ReadPooledEventOfKind(EventSource& source);

// The pool of the kind's type byte holds this kind's records: the kind is
// the one registered under it (another class of the same type byte, as a
// test's stand-in kind, has slots of another size).
template <class Kind>
bool EventPoolHoldsKind() {
    return EventPoolOf(Kind::kType) != nullptr && FindEventReader(Kind::kType) == &ReadPooledEventOfKind<Kind>;
}

// A new record of a pooled kind for posting; from the heap while the pool
// of its type byte is not its own (its Release then answers false and it is
// deleted).
template <class Kind, class... Args>
Kind* NewPooledEvent(Args&&... args) {
    EventPool* pool = EventPoolOf(Kind::kType);
    if (pool != nullptr && EventPoolHoldsKind<Kind>()) return pool->Take<Kind>(std::forward<Args>(args)...);
    return new Kind(std::forward<Args>(args)...);
}

// A pooled kind's Release: back to its pool when the pool is its own.
template <class Kind>
bool ReleasePooledEvent(Kind* event) {
    return EventPoolHoldsKind<Kind>() && ReleaseToEventPool(event, Kind::kType);
}

template <class Kind>
GameEvent* ReadPooledEventOfKind(EventSource& source) {
    EventPool* pool = EventPoolOf(Kind::kType);
    if (pool == nullptr) return nullptr;
    Kind* event = pool->Take<Kind>(source);
    if (source.ok) return event;
    DisposeEvent(event);
    return nullptr;
}
