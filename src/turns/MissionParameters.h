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

    // The ground row's factor in the column the temperature row names,
    // with capA no more than the row's cap A and with capB no more than its
    // cap B: how hard the ground is (craters, fragments). A temperature or
    // ground outside its table reads as row 0.
    float GroundFactor(bool capA, bool capB) const;

    std::vector<Objective> objectives;
    // Row of the weather table (kept in memory only until the record's
    // weather field is read with the rest of the mission).
    std::int32_t weather = 0;
    // Rows of the temperature and ground tables (memory only, like the
    // weather, until the record's fields are read).
    std::int32_t temperature = 2;
    std::int32_t groundCondition = 0;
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

// The temperature rows: the ground table's factor column and degrees
// Fahrenheit.
struct TemperatureRow {
    std::int32_t groundColumn;
    std::int32_t fahrenheit;
};
constexpr std::int32_t kTemperatureCount = 7;
extern const TemperatureRow kTemperatureRows[kTemperatureCount];

// The ground rows: the ground type shift, three factors by the
// temperature's column, cap A and cap B.
struct GroundConditionRow {
    std::int32_t shift;
    float factors[3];
    float capA;
    float capB;
};
constexpr std::int32_t kGroundConditionCount = 8;
extern const GroundConditionRow kGroundConditionRows[kGroundConditionCount];
