#pragma once
// A row of the communications levels a spotter works at: how much his level
// delays a support request, and the two kinds of equipment the level rests
// on (2 the radio that lets a target vehicle hear the spotter at work).
#include <cstdint>

struct CommunicationLevel {
    std::int32_t level = 0;
    float delayFactor = 1.0f;
    std::int32_t equipment[2] = {0, 0};
};

// The level's spotter talks over the radio: either equipment column is 2.
inline bool SpotterCommsCheck(const CommunicationLevel& row) { return row.equipment[0] == 2 || row.equipment[1] == 2; }
