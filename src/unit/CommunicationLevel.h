#pragma once
// A row of the communications levels a spotter works at: how much his level
// delays a support request, and the two kinds of equipment the level rests
// on (1 a field telephone, 2 the radio that lets a target vehicle hear the
// spotter at work, 3 a vehicle's command net).
#include <array>
#include <cstdint>

struct CommunicationLevel {
    std::int32_t level = 0;
    float delayFactor = 1.0f;
    std::int32_t equipment[2] = {0, 0};
};

// The level's spotter talks over the radio: either equipment column is 2.
inline bool SpotterCommsCheck(const CommunicationLevel& row) { return row.equipment[0] == 2 || row.equipment[1] == 2; }

// Levels 0 (none) to 4: a man with a telephone works at 1, one with a radio
// at 2, the radio stations of vehicles up to 4.
constexpr std::int32_t kCommunicationLevelCount = 5;
extern const std::array<CommunicationLevel, kCommunicationLevelCount> kCommunicationLevels;

// The row of a level; a level below 0 reads as 0, one above the last as the
// last.
const CommunicationLevel& CommunicationLevelRow(std::int32_t level);
