/*
 * Writes the tally as 22 consecutive bytes and reads them back in the same order, going through a
 * temporary so that a failed read leaves the object unchanged.
 */
#include "frontend/CampaignSideTally.h"

#include "platform/Stream.h"

void CampaignSideTally::Write(Stream& stream) const {
    for (const std::int32_t count : counts) stream.WriteI32(count);
    for (const std::int16_t count : shortCounts) stream.WriteI16(count);
    stream.WriteU32(value);
}

bool CampaignSideTally::Read(Stream& stream) {
    if (stream.Remaining() < kBytes) return false;
    CampaignSideTally read;
    bool ok = true;
    // The read stands left of &&, so it still runs after a failure and ok stays false.
    for (std::int32_t& count : read.counts) ok = stream.ReadI32(count) && ok;
    for (std::int16_t& count : read.shortCounts) ok = stream.ReadI16(count) && ok;
    ok = stream.ReadU32(read.value) && ok;
    if (!ok) return false;
    counts[0] = read.counts[0];
    counts[1] = read.counts[1];
    counts[2] = read.counts[2];
    shortCounts[0] = read.shortCounts[0];
    shortCounts[1] = read.shortCounts[1];
    shortCounts[2] = read.shortCounts[2];
    value = read.value;
    return true;
}
