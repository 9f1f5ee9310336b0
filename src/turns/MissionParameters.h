#pragma once
// The mission parameters of a scenario: so far its objectives' map points,
// stored as a u32 count and an i32 x, y per objective. Victory conditions,
// times and the briefing join with the turns subsystem.
#include <cstdint>
#include <vector>

class Stream;

class MissionParameters {
public:
    struct Objective {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // False when the record was cut short or its count exceeds what the
    // stream holds (nothing is then kept).
    bool Read(Stream& stream, std::int32_t form);
    void Write(Stream& stream) const;
    // Moves every objective by (dx, dy), wrapping at the ends of the i32
    // range.
    void OffsetObjectives(std::int32_t dx, std::int32_t dy);

    std::vector<Objective> objectives;
};

// The mission parameters of the battle being loaded or played.
extern MissionParameters gMissionParameters;
