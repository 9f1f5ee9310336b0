/*
 * Stores one side's casualty counters as a fixed record and reads them back in the same order.
 */
#include "turns/CasualtyTally.h"

#include "platform/Stream.h"

void CasualtyTally::Write(Stream& stream) const {
    stream.WriteI32(counts[kKilled]);
    stream.WriteI32(counts[kWounded]);
    stream.WriteI32(counts[kRouted]);
    for (std::int32_t i = kVehiclesClass2; i <= kVehiclesClass4; ++i) stream.WriteI16(static_cast<std::int16_t>(counts[i]));
    stream.WriteI32(counts[kOtherSoldiers]);
}

bool CasualtyTally::Read(Stream& stream) {
    // Three i32, three i16 and one i32 make 12 + 6 + 4 = 22 bytes, so checking once here covers
    // all the reads below.
    if (stream.Remaining() < kBytes) return false;
    CasualtyTally read;
    read.counts[kKilled] = stream.ReadI32();
    read.counts[kWounded] = stream.ReadI32();
    read.counts[kRouted] = stream.ReadI32();
    for (std::int32_t i = kVehiclesClass2; i <= kVehiclesClass4; ++i) read.counts[i] = stream.ReadI16();
    read.counts[kOtherSoldiers] = stream.ReadI32();
    *this = read;
    return true;
}
