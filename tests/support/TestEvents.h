#pragma once
// Event kinds for the tests of the event machinery (and the event list fuzz
// target), registered under type bytes that the real kinds take once their
// subsystems join: a plain note, a kind that refuses out-of-range records,
// a pooled note of the 16-byte record size, and a pooled kind that owns a
// counted payload (so that a record not destroyed in place leaks).
//
// Each kind writes its type byte, the base's time header, then its fields,
// and its reading constructor reads the header and the fields and clears ok
// when the record is cut short or out of range.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Stream.h"
#include "turns/EventKinds.h"
#include "turns/EventPool.h"
#include "turns/GameEvent.h"

// What applying the test kinds did: (type, time, value) in order.
struct AppliedTestEvent {
    int type;
    std::uint32_t time;
    std::uint32_t value;
    bool operator==(const AppliedTestEvent&) const = default;
};
inline std::vector<AppliedTestEvent> gAppliedTestEvents;

// A note of one value (u16 or u32), pooled or not: Apply logs the value.
template <int Type, class Value, bool Pooled>
class ValueNoteEvent final : public GameEvent {
public:
    static constexpr int kType = Type;
    ValueNoteEvent(std::uint32_t time, Value value) : GameEvent(time), value(value) {}
    explicit ValueNoteEvent(EventSource& source) : GameEvent(source) { ReadEventField(source, value); }
    void Write(Stream& stream) override {
        stream.WriteU8(kType);
        GameEvent::Write(stream);
        if constexpr (sizeof(Value) == 2) {
            stream.WriteU16(value);
        } else {
            stream.WriteU32(value);
        }
    }
    bool Release() override {
        if constexpr (Pooled) {
            return ReleasePooledEvent(this);
        } else {
            return GameEvent::Release();
        }
    }
    void Apply() override { gAppliedTestEvents.push_back({kType, time, value}); }

    Value value = 0;
};

// Type 1: a u16 value.
using NoteEvent = ValueNoteEvent<1, std::uint16_t, false>;

// Type 52 (pooled): a u32 value; the record is the base and the value, 16
// bytes on this platform.
using PooledNoteEvent = ValueNoteEvent<52, std::uint32_t, true>;

// Type 2: a level byte from 0 to 3; a stored level above 3 is refused.
class LevelEvent final : public GameEvent {
public:
    static constexpr int kType = 2;
    static constexpr std::uint8_t kMaxLevel = 3;
    LevelEvent(std::uint32_t time, std::uint8_t level) : GameEvent(time), level(level) {}
    explicit LevelEvent(EventSource& source) : GameEvent(source) {
        ReadEventField(source, level);
        if (level > kMaxLevel) source.ok = false;
    }
    void Write(Stream& stream) override {
        stream.WriteU8(kType);
        GameEvent::Write(stream);
        stream.WriteU8(level);
    }
    void Apply() override { gAppliedTestEvents.push_back({kType, time, level}); }

    std::uint8_t level = 0;
};

// Type 16 (pooled): a u8 count and that many bytes, held in a vector that
// only the destructor frees.
class PooledPayloadEvent final : public GameEvent {
public:
    static constexpr int kType = 16;
    static inline int live = 0;
    PooledPayloadEvent(std::uint32_t time, std::vector<std::uint8_t> bytes)
        : GameEvent(time), bytes(std::move(bytes)) {
        ++live;
    }
    explicit PooledPayloadEvent(EventSource& source) : GameEvent(source) {
        ++live;
        std::uint8_t count = 0;
        if (!source.ok || !source.stream.ReadU8(count) || count > source.stream.Remaining()) {
            source.ok = false;
            return;
        }
        bytes.resize(count);
        if (count > 0 && !source.stream.ReadExact(bytes.data(), count)) source.ok = false;
    }
    ~PooledPayloadEvent() override { --live; }
    void Write(Stream& stream) override {
        stream.WriteU8(kType);
        GameEvent::Write(stream);
        stream.WriteU8(static_cast<std::uint8_t>(bytes.size()));
        if (!bytes.empty()) stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    bool Release() override { return ReleasePooledEvent(this); }
    void Apply() override {
        gAppliedTestEvents.push_back({kType, time, static_cast<std::uint32_t>(bytes.size())});
    }

    std::vector<std::uint8_t> bytes;
};

// An event list as streams of format version 8 hold it, each time a whole
// i32: a note of noteValue at 70000 ms, then a pooled note of pooledValue at
// 80000 ms.
inline void WriteVersion8NoteList(Stream& stream, std::uint16_t noteValue, std::uint32_t pooledValue) {
    stream.WriteU32(2);
    stream.WriteU8(NoteEvent::kType);
    stream.WriteI32(70000);
    stream.WriteU16(noteValue);
    stream.WriteU8(PooledNoteEvent::kType);
    stream.WriteI32(80000);
    stream.WriteU32(pooledValue);
}

// Registers the four kinds and builds their pools; false when a type was
// taken already.
inline bool RegisterTestEventKinds() {
    // Each is tried, whatever the others answer.
    const bool note = RegisterEventKind<NoteEvent>();
    const bool level = RegisterEventKind<LevelEvent>();
    const bool pooledNote = RegisterPooledEventKind<PooledNoteEvent>();
    const bool payload = RegisterPooledEventKind<PooledPayloadEvent>();
    InitEventPools();
    return note && level && pooledNote && payload;
}

// Back to no kinds, no pools, an empty log and no common time.
inline void ForgetTestEventKinds() {
    ResetEventPools();
    ForgetEventReaders();
    gCommonEventTime = -1;
    gAppliedTestEvents.clear();
}
