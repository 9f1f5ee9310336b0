/*
 * Reads and writes the time header and single fields of event records, and tracks whether an event
 * is being applied. Read failures gather in the source's ok flag, so a reading constructor can
 * list its fields and test once at the end. Writer and reader must agree on whether a common time
 * is set, since that decides if a header is in the stream.
 */
#include "turns/GameEvent.h"

#include "platform/Stream.h"

std::int32_t gCommonEventTime = -1;

GameEvent::GameEvent(EventSource& source) : time(0) {
    if (!ReadEventTime(source.stream, source.version, time)) source.ok = false;
}

void GameEvent::Write(Stream& stream) { WriteEventTime(stream, time); }

bool GameEvent::Release() { return false; }

void GameEvent::Apply() {}

void ReadEventField(EventSource& source, std::uint8_t& value) {
    if (source.ok && !source.stream.ReadU8(value)) source.ok = false;
}

void ReadEventField(EventSource& source, std::uint16_t& value) {
    if (source.ok && !source.stream.ReadU16(value)) source.ok = false;
}

void ReadEventField(EventSource& source, std::uint32_t& value) {
    if (source.ok && !source.stream.ReadU32(value)) source.ok = false;
}

void ReadEventField(EventSource& source, std::int16_t& value) {
    if (source.ok && !source.stream.ReadI16(value)) source.ok = false;
}

void ReadEventField(EventSource& source, std::int32_t& value) {
    if (source.ok && !source.stream.ReadI32(value)) source.ok = false;
}

void ReadEventField(EventSource& source, float& value) {
    if (source.ok && !source.stream.ReadFloat(value)) source.ok = false;
}

void WriteEventTime(Stream& stream, std::uint32_t time) {
    if (gCommonEventTime != -1) return;
    // A time of 70000 is written as the byte 1 and the u16 4464, since 65536 + 4464 = 70000.
    stream.WriteU8(static_cast<std::uint8_t>(time >> 16));
    stream.WriteU16(static_cast<std::uint16_t>(time & 0xFFFF));
}

bool ReadEventTime(Stream& stream, std::int32_t version, std::uint32_t& time) {
    if (gCommonEventTime != -1) {
        time = static_cast<std::uint32_t>(gCommonEventTime);
        return true;
    }
    if (version < kFirstShortEventTimeVersion) {
        std::int32_t whole = 0;
        if (!stream.ReadI32(whole)) return false;
        time = static_cast<std::uint32_t>(whole);
        return true;
    }
    std::uint8_t high = 0;
    std::uint16_t low = 0;
    if (!stream.ReadU8(high) || !stream.ReadU16(low)) return false;
    time = static_cast<std::uint32_t>(high) << 16 | low;
    return true;
}

std::uint32_t SmallestEventRecord(std::int32_t version) {
    if (gCommonEventTime != -1) return 1;
    // One type byte plus the four bytes of an i32, or plus the three of the short header.
    return version < kFirstShortEventTimeVersion ? 5 : 4;
}

void DisposeEvent(GameEvent* event) {
    // After Release answers true the event must not be touched again.
    if (event != nullptr && !event->Release()) delete event;
}

namespace {
// A count rather than a flag, so closing an inner scope leaves the outer one in force.
int gApplyingEvents = 0;
}  // namespace

ApplyingEventScope::ApplyingEventScope() { ++gApplyingEvents; }
ApplyingEventScope::~ApplyingEventScope() { --gApplyingEvents; }
bool ApplyingEvent() { return gApplyingEvents > 0; }
