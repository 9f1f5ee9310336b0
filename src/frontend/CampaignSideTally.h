#pragma once
// One side's tally in a campaign: the end-of-battle side record (three
// 32-bit counts and three 16-bit counts) and one further 32-bit value.
//
// Layout (little-endian, 22 bytes): i32, i32, i32, i16, i16, i16, u32.
#include <cstdint>

class Stream;

class CampaignSideTally {
public:
    static constexpr std::uint32_t kBytes = 22;

    virtual ~CampaignSideTally() = default;
    virtual void Write(Stream& stream) const;
    // False, with nothing changed, when fewer than kBytes remain.
    virtual bool Read(Stream& stream);

    std::int32_t counts[3] = {};
    std::int16_t shortCounts[3] = {};
    std::uint32_t value = 0;

    bool operator==(const CampaignSideTally&) const = default;
};
