#pragma once
// One game event's record as bytes, one record read back through the
// registered reader of its type byte, and records read as an event list,
// for the tests of the event kinds.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/MemoryStream.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/GameEvent.h"

namespace event_records {

using Bytes = std::vector<std::uint8_t>;

struct EventDisposer {
    void operator()(GameEvent* event) const { DisposeEvent(event); }
};
using EventPtr = std::unique_ptr<GameEvent, EventDisposer>;

inline Bytes RecordOf(GameEvent& event) {
    MemoryStream stream;
    event.Write(stream);
    return Bytes(stream.Data(), stream.Data() + stream.StoredBytes());
}

// The time header of 70,000 ms: bits 16 to 23, then bits 0 to 15.
inline constexpr std::uint32_t kTime = 70000;
inline const Bytes kTimeHeader = {0x01, 0x70, 0x11};

// The type byte, the header of kTime and the fields.
inline Bytes Record(std::uint8_t type, const Bytes& fields) {
    Bytes out = {type};
    out.insert(out.end(), kTimeHeader.begin(), kTimeHeader.end());
    out.insert(out.end(), fields.begin(), fields.end());
    return out;
}

// A record whose fields after the header are a bit group written with the
// stream's own bit writer.
template <class Fill>
Bytes PackedRecord(std::uint8_t type, Fill fill) {
    MemoryStream s;
    fill(s);
    s.FlushBits();
    return Record(type, Bytes(s.Data(), s.Data() + s.StoredBytes()));
}

// Reads the record from a stream exactly as large as the bytes (so that a
// read past the end shows); null when its reader refused it. *left takes
// the bytes the reader did not consume.
inline EventPtr ReadRecord(const Bytes& bytes, std::int32_t version = 52, std::uint32_t* left = nullptr) {
    auto stream = std::make_unique<MemoryStream>(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream->CutAndRewind();
    std::uint8_t type = 0;
    if (!stream->ReadU8(type)) return nullptr;
    const EventReader reader = FindEventReader(type);
    if (reader == nullptr) return nullptr;
    EventSource source{*stream, version};
    EventPtr event(reader(source));
    if (left != nullptr) *left = stream->Remaining();
    return event;
}

// The records as one event list (the count, then each record), read into
// the log at a format version, which the list replaces; false when the list
// was refused (the log is then as it was).
inline bool ReadAsEventList(const std::vector<Bytes>& records, std::int32_t version = 52) {
    MemoryStream stream;
    stream.WriteU32(static_cast<std::uint32_t>(records.size()));
    for (const Bytes& r : records) {
        if (!r.empty()) stream.Write(r.data(), static_cast<std::uint32_t>(r.size()));
    }
    stream.CutAndRewind();
    return ReadEventList(stream, true, version);
}

// Little-endian pieces of a hand-made record.
inline Bytes U16(std::uint32_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
inline Bytes U32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}
inline Bytes F32(float f) {
    std::uint32_t v = 0;
    static_assert(sizeof v == sizeof f);
    __builtin_memcpy(&v, &f, sizeof v);
    return U32(v);
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace event_records
