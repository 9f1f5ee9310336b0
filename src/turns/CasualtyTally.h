#pragma once
// The casualties of one side at the end of a battle: seven counters in the
// order the end screen and the end-of-battle message keep them.
//
// Layout: killed, wounded and routed as i32, the lost vehicles of symbol
// classes 2, 3 and 4 as i16, then the soldiers not counted otherwise as i32
// (22 bytes, little-endian).
#include <cstdint>

class Stream;

struct CasualtyTally {
    static constexpr std::int32_t kCounters = 7;
    static constexpr std::uint32_t kBytes = 22;
    enum Counter : std::int32_t {
        kKilled = 0,
        kWounded = 1,
        kRouted = 2,
        kVehiclesClass2 = 3,
        kVehiclesClass3 = 4,
        kVehiclesClass4 = 5,
        kOtherSoldiers = 6,
    };

    void Write(Stream& stream) const;
    // False when the stream holds fewer than kBytes; nothing changes then.
    bool Read(Stream& stream);

    std::int32_t counts[kCounters] = {};
};
