#pragma once
// The mission of a scenario: region and date, start time, game length and
// extra time, weather, wind, temperature, ground, civilians, intel, and per
// side the terrain, unit and parameter objectives with their points. It is
// stored at the end of a stored scenario and again in the battle section of
// saved battles; gMissionParameters is the mission of the battle being
// loaded or played.
//
// Layout (little-endian, every byte and i16 read sign-extended):
//   from version 46: i8 month, i16 year, i8 region; before it an i16 month
//   offset (month = offset + 4, year 2008, region 0);
//   i8 day, i16 start time, i16 game length, i16 extra time, i8 weather,
//   wind strength, wind direction, temperature, ground, civilian density,
//   intel side, intel value, the side the computer plays (from version 1), 50 reserved
//   bytes, per side seven i16 thresholds, per side seven i16 points, side 0's
//   then side 1's eight terrain objectives, seven unit objectives each, and
//   the two i8 side directions.
//   Unit objective: i8 kind, i8 value, i16 points, string name. Terrain
//   objective: the same, i32 kind value, the cell set (u32 count, i32 x, y),
//   and the reached byte for kind 3 when the area is not empty (in files of
//   version 40 and older for every kind 3).
//
// Missions come from other people's files. A weather, temperature, ground or
// region row, an intel side (0 to 2) or a side direction (0 to 7) outside its
// table refuses the record, as does a cell count the bytes left cannot hold;
// nothing changes then. Wind, civilians and the objectives' kinds and
// knowledge only choose string lines or "not counted" and are kept as read.
// Game length plus extra time is held to 279 minutes, since event times carry
// 24 bits of milliseconds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vector3.h"
#include "map/IntPairSet.h"

class Camera;
class Stream;

class UnitObjective {
public:
    virtual ~UnitObjective() = default;
    virtual void Write(Stream& stream) const;
    // False when cut short.
    virtual bool Read(Stream& stream, std::int32_t version);

    // Unit objective kinds (how each is measured is the tallies'); for a
    // terrain objective, 0 hold, 1 spare, 2 destroy, 3 reach.
    std::int32_t kind = 0;
    // A terrain objective's knowledge: who sees its label (0 its own side,
    // 1 the other side, 2 both, 3 nobody).
    std::int32_t value = 0;
    std::int32_t points = 0;
    // Empty: the end screen shows a numbered default.
    std::string name;
};

class TerrainObjective : public UnitObjective {
public:
    static constexpr std::int32_t kReachKind = 3;

    void Write(Stream& stream) const override;
    // False when cut short or when the area's count passes what the bytes
    // left can hold.
    bool Read(Stream& stream, std::int32_t version) override;

    // Stored with the objective for the end-of-battle scoring.
    std::int32_t kindValue = 0;
    // 8 m cells (x, y).
    IntPairSet area;
    // A reach objective was reached (saved).
    std::uint8_t reached = 0;
    // Label positions, worked out at set-up (not saved).
    std::vector<Vector3> markers;
};

// One objective label the local player may see, for the scene pass to draw.
struct ObjectiveLabel {
    Vector3 position;
    const std::string* name = nullptr;
    std::int32_t side = 0;
    std::int32_t objective = 0;
};

// What the objective check needs of a soldier: the soldier code fills these
// (Soldier::CommandingUnit, Unit::CanMove) for the soldiers it hands over.
struct ObjectiveSeeker {
    std::int32_t side = 0;
    bool casualty = false;
    Vector3 position;
    // His commanding unit can move (Unit::CanMove(true)).
    bool unitCanMove = false;
    std::int32_t soldierId = 0;
};

class MissionParameters {
public:
    static constexpr std::int32_t kTerrainObjectives = 8;
    static constexpr std::int32_t kUnitObjectives = 7;
    static constexpr std::int32_t kParameterObjectives = 7;
    // Minutes of game length plus extra time that 24-bit event times hold.
    static constexpr std::int32_t kMostMinutes = 279;

    // Reads the layout of the given file version into a fresh record and
    // takes it only whole. With scenario set, an extra time of at least 1
    // becomes a random whole number of minutes from 0 to the stored value.
    bool Read(Stream& stream, std::int32_t version, bool scenario);
    // The current layout.
    void Write(Stream& stream) const;
    // Shifts every terrain objective's cells by (dx, dy), wrapping at the
    // ends of the i32 range.
    void OffsetObjectives(std::int32_t dx, std::int32_t dy);

    // The weather row's cloud cover (0 to 1), and its sky variant (0 none,
    // 1 haze, 2 thick haze) when asked; a weather outside the table reads
    // as row 0 (members set by hand; Read refuses such a row).
    float CloudCover(std::int32_t* skyVariant = nullptr) const;
    float LightFactor() const;
    // How long smoke lasts in the weather (a factor of its life): 1 for the
    // first four weathers, 0.8, 0.55 and 0.3 for the next three, 1 for the
    // eighth and for every weather beyond the eight.
    float SmokeLifeFactor() const;
    // Metres.
    float VisibilityRange() const;
    // The ground row's factor in the column the temperature row names,
    // with capA no more than the row's cap A and with capB no more than its
    // cap B: how hard the ground is (craters, fragments).
    float GroundFactor(bool capA, bool capB) const;
    // A ground type index less the ground row's shift, never below 0.
    std::int32_t ShiftGroundType(std::int32_t groundType) const;

    // For side 0 then 1, each reach objective not yet reached: the first
    // seeker of the side, not a casualty, whose 8 m cell lies in its area
    // and whose unit can move reaches it. Its knowledge turns from 1 to 2
    // and from 3 to 0, the battle's view is marked dirty, and when the battle
    // records events event 27 is posted. Answers each objective reached, as
    // side x 8 + index, so the caller can show the local side's message
    // unless quiet; reachers (when given) gets the id of the soldier who
    // reached each, in the same order.
    std::vector<std::int32_t> CheckTerrainObjectives(const std::vector<ObjectiveSeeker>& soldiers,
                                                     std::vector<std::int32_t>* reachers = nullptr);
    // The label points of every terrain objective: one per patch of cells
    // no more than 3 cells apart, at the patch's mean cell centre on the
    // ground, lifted over buildings there and 8 m around, then 4 m up.
    void PlaceObjectiveMarkers();
    // The labels the local side may see (knowledge 2; 0 on its own side's
    // objectives; 1 on the other side's) whose point lies in the camera's
    // view (all of them without a camera).
    std::vector<ObjectiveLabel> DrawObjectiveLabels(std::int32_t localSide, const Camera* camera) const;

    std::int32_t region = 0;
    std::int32_t year = 2008;
    std::int32_t month = 4;
    std::int32_t day = 1;
    std::int32_t startTime = 540;
    std::int32_t gameLength = 30;
    std::int32_t extraTime = 0;
    std::int32_t weather = 0;
    std::int32_t windStrength = 2;
    std::int32_t windDirection = 4;
    std::int32_t temperature = 2;
    std::int32_t groundCondition = 0;
    std::int32_t civilianDensity = 1;
    std::int32_t intelSide = 2;
    std::int32_t intelValue = 0;
    // The side the computer plays (the editor's choice).
    std::int32_t computerSide = 0;
    std::int32_t sideDirection[2] = {0, 4};
    std::int32_t parameterThresholds[2][kParameterObjectives] = {};
    std::int32_t parameterPoints[2][kParameterObjectives] = {};
    TerrainObjective terrainObjectives[2][kTerrainObjectives];
    UnitObjective unitObjectives[2][kUnitObjectives];
};

// The one region row.
struct RegionRow {
    // The region's line of "name".
    std::int32_t nameLine;
    std::int32_t firstDay, firstMonth, firstYear;
    std::int32_t lastDay, lastMonth, lastYear;
    float latitude;  // degrees
};
constexpr std::int32_t kRegionCount = 1;
extern const RegionRow kRegionRows[kRegionCount];
// The years the content covers: first the earliest first year of the
// regions (at most 99999), last the latest last year (at least 0).
void GetYearRange(std::int32_t& first, std::int32_t& last);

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
