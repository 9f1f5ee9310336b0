/*
 * Keeps timed fire values in a queue and sums them. Add appends at the back and Expire drops from
 * the front, so times must come in ascending order. Sum does not expire anything itself: old
 * entries count until Expire is called.
 */
#include "unit/SuppressionWindow.h"

#include "platform/Stream.h"

void SuppressionWindow::Add(float value, std::int32_t now) {
    entries.push_back(SuppressionEntry{value, now});
    lastTime = now;
}

void SuppressionWindow::Expire(std::int32_t now) {
    // An entry counts for less than the full length: with 15000 ms, one added at 1000 is dropped
    // at exactly 16000.
    while (!entries.empty() &&
           static_cast<std::int64_t>(now) >= static_cast<std::int64_t>(entries.front().time) + lengthMs) {
        entries.pop_front();
    }
    if (!entries.empty() && now < entries.front().time) entries.clear();
}

float SuppressionWindow::Sum(std::int32_t now) const {
    float sum = 0.0f;
    for (const SuppressionEntry& entry : entries) sum += entry.value;
    constexpr std::int32_t kFloorMs = 180000;
    // The floor outlasts the entries: an emptied window still gives 1 until 180000 ms after
    // lastTime.
    if (lastTime != 0 && static_cast<std::int64_t>(now) < static_cast<std::int64_t>(lastTime) + kFloorMs && sum < 1.0f) {
        return 1.0f;
    }
    return sum;
}

void SuppressionWindow::Reset(float value, std::int32_t now) {
    entries.clear();
    Add(value, now);
}

void SuppressionWindow::Write(Stream& stream) const {
    stream.WriteI32(lengthMs);
    stream.WriteI32(lastTime);
    stream.WriteU16(static_cast<std::uint16_t>(entries.size()));
    for (const SuppressionEntry& entry : entries) {
        stream.WriteFloat(entry.value);
        stream.WriteI32(entry.time);
    }
}

bool SuppressionWindow::Read(Stream& stream) {
    // Filling a separate window keeps this one unchanged when the stream ends midway.
    SuppressionWindow read;
    std::uint16_t count = 0;
    if (!stream.ReadI32(read.lengthMs) || !stream.ReadI32(read.lastTime) || !stream.ReadU16(count) ||
        count > stream.Remaining() / kEntryBytes) {
        return false;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        SuppressionEntry entry;
        if (!stream.ReadFloat(entry.value) || !stream.ReadI32(entry.time)) return false;
        read.entries.push_back(entry);
    }
    *this = std::move(read);
    return true;
}
