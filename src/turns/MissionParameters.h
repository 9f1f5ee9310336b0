#pragma once
// The mission parameters of a scenario: so far its objectives' map points,
// stored as a u32 count and an i32 x, y per objective, and the weather row.
// Victory conditions, times and the briefing join with the turns subsystem.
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

    // The weather row's cloud cover (0 to 1), and its sky variant (0 none,
    // 1 haze, 2 thick haze) when asked; a weather outside the table reads
    // as row 0.
    float CloudCover(std::int32_t* skyVariant = nullptr) const;

    std::vector<Objective> objectives;
    // Row of the weather table (kept in memory only until the record's
    // weather field is read with the rest of the mission).
    std::int32_t weather = 0;
};

// The columns of the 17 weather rows that the program reads.
struct WeatherRow {
    float visualRange;  // metres
    float lightFactor;
    float cloudCover;
    std::int32_t skyVariant;
};
constexpr std::int32_t kWeatherCount = 17;
extern const WeatherRow kWeatherRows[kWeatherCount];

// The mission parameters of the battle being loaded or played.
extern MissionParameters gMissionParameters;
