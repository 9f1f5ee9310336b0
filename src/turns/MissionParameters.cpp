/*
 * Loads and stores the mission record, answers weather and ground questions from fixed tables, and
 * runs the terrain objectives during a battle. Read fills a separate record and replaces the
 * current one only after its checks pass; Write emits the newest layout in the same field order.
 * The stored weather, temperature and ground numbers are row indices that the query methods look
 * up. CheckTerrainObjectives tests soldiers against the objectives' cell areas, while
 * PlaceObjectiveMarkers turns those areas into label points that DrawObjectiveLabels filters.
 * Reading an objective drops its markers and OffsetObjectives does not move them, so marker
 * placement has to follow both.
 */
#include "turns/MissionParameters.h"

#include <algorithm>
#include <utility>

#include "battle/Battle.h"
#include "gfx/Camera.h"
#include "gfx/Sphere.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "platform/Environment.h"
#include "platform/RandomHelpers.h"
#include "platform/Stream.h"
#include "turns/SignedFields.h"
#include "turns/EventPosting.h"

MissionParameters gMissionParameters;

const RegionRow kRegionRows[kRegionCount] = {
    {693, 1, 4, 2008, 31, 6, 2008, 33.5f},
};

// The start values are replaced by the first row compared; with the present table both answers are
// 2008.
void GetYearRange(std::int32_t& first, std::int32_t& last) {
    first = 99999;
    last = 0;
    for (const RegionRow& region : kRegionRows) {
        if (region.firstYear < first) first = region.firstYear;
        if (region.lastYear > last) last = region.lastYear;
    }
}

// Missions store a row's position, so inserting or reordering rows changes what existing records
// mean.
const WeatherRow kWeatherRows[kWeatherCount] = {
    {20000.0f, 1.0f, 0.0f, 0},  {3000.0f, 1.0f, 0.25f, 1}, {1200.0f, 1.0f, 0.5f, 2}, {20000.0f, 1.0f, 1.0f, 0},
    {6000.0f, 0.8f, 1.0f, 0},   {2000.0f, 0.55f, 1.0f, 0}, {900.0f, 0.3f, 1.0f, 0},  {2000.0f, 1.0f, 1.0f, 0},
    {2000.0f, 0.8f, 1.0f, 0},   {900.0f, 1.0f, 1.0f, 0},   {900.0f, 0.8f, 1.0f, 0},  {500.0f, 1.0f, 1.0f, 0},
    {200.0f, 1.0f, 1.0f, 0},    {15000.0f, 1.0f, 1.0f, 0}, {2500.0f, 0.9f, 1.0f, 0}, {1200.0f, 0.7f, 1.0f, 0},
    {400.0f, 0.5f, 1.0f, 0},
};

// The first field indexes GroundConditionRow::factors and must stay within 0 to 2.
const TemperatureRow kTemperatureRows[kTemperatureCount] = {
    {0, 110}, {0, 92}, {0, 73}, {0, 54}, {1, 35}, {1, 17}, {2, -5},
};

const GroundConditionRow kGroundConditionRows[kGroundConditionCount] = {
    {0, {0.5f, 0.7f, 1.0f}, 1.0f, 1.0f},  {0, {0.4f, 0.55f, 0.8f}, 1.0f, 1.0f},
    {1, {0.2f, 0.3f, 0.4f}, 1.0f, 1.0f},  {1, {0.1f, 0.2f, 0.3f}, 1.0f, 1.0f},
    {2, {0.0f, 0.07f, 0.15f}, 1.0f, 1.0f}, {1, {0.1f, 0.25f, 0.8f}, 0.2f, 1.0f},
    {2, {0.05f, 0.25f, 0.9f}, 0.1f, 0.7f}, {2, {0.0f, 0.25f, 1.0f}, 0.0f, 0.3f},
};

namespace {

// The mission layout with its date group.
constexpr std::int32_t kDateGroupVersion = 46;
// From this version on the reached byte is left out for an empty area.
constexpr std::int32_t kReachedOnlyWithAreaVersion = 41;
constexpr std::uint32_t kReservedBytes = 50;
constexpr std::int32_t kDirections = 8;
// Also the highest intel side that Read accepts, hence the + 1 in its range check.
constexpr std::int32_t kNoIntelSide = 2;

bool InRange(std::int32_t value, std::int32_t count) { return value >= 0 && value < count; }

// Adding 1 to 2147483647 gives -2147483648 here, where plain signed addition would be undefined.
std::int32_t Wrapped(std::int32_t value, std::int32_t by) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(by));
}

// z raised to the height of a building standing on the ground at (x, y).
void RaiseToBuilding(float x, float y, float& z) {
    // Without a battle z stays as it was; without a map the building is looked up at height 0.
    if (gBattle == nullptr) return;
    const float ground = gBattleMap != nullptr ? gBattleMap->HeightAt(x, y) : 0.0f;
    Building* building = gBattle->BuildingAt(Vector3{x, y, ground}, false);
    // Taking the maximum lets a caller probe several points with the same z and end with the
    // tallest.
    if (building != nullptr) z = std::max(z, building->Height(true, true));
}

}  // namespace

// ---- objectives ----

void UnitObjective::Write(Stream& stream) const {
    // Kind and value must fit a signed byte and points a signed 16-bit number to survive a round
    // trip: a kind of 200 would read back as -56.
    stream.WriteI8(static_cast<std::int8_t>(kind));
    stream.WriteI8(static_cast<std::int8_t>(value));
    stream.WriteI16(static_cast<std::int16_t>(points));
    stream.WriteString(name);
}

bool UnitObjective::Read(Stream& stream, std::int32_t /*version*/) {
    return ReadByteField(stream, kind) && ReadByteField(stream, value) && ReadShortField(stream, points) &&
           stream.ReadString(name);
}

void TerrainObjective::Write(Stream& stream) const {
    UnitObjective::Write(stream);
    stream.WriteI32(kindValue);
    WriteIntPairSet(stream, area);
    // This condition must agree with the one in Read for current versions, or every later field is
    // read one byte off.
    if (kind == kReachKind && !area.empty()) stream.WriteU8(reached);
}

bool TerrainObjective::Read(Stream& stream, std::int32_t version) {
    if (!UnitObjective::Read(stream, version) || !stream.ReadI32(kindValue) || !ReadAnyIntPairSet(stream, area)) {
        return false;
    }
    // Cleared because the object may carry an earlier state, and a record without the byte has to
    // read as not reached.
    reached = 0;
    markers.clear();
    // With an empty area, a reach objective of version 40 still has the byte to consume, while
    // version 41 has none.
    const bool stored = kind == kReachKind && (!area.empty() || version < kReachedOnlyWithAreaVersion);
    return !stored || stream.ReadU8(reached);
}

// ---- record ----

bool MissionParameters::Read(Stream& stream, std::int32_t version, bool scenario) {
    // Starts from the defaults, so a field an old version lacks keeps its default, such as
    // computer side 0. On failure this object is unchanged, but the stream has already advanced.
    MissionParameters m;
    if (version >= kDateGroupVersion) {
        if (!ReadByteField(stream, m.month) || !ReadShortField(stream, m.year) ||
            !ReadByteField(stream, m.region)) {
            return false;
        }
    } else {
        std::int32_t offset = 0;
        if (!ReadShortField(stream, offset)) return false;
        // An offset of 3 gives month 7.
        m.month = offset + 4;
        m.year = 2008;
        m.region = 0;
    }
    if (!ReadByteField(stream, m.day) || !ReadShortField(stream, m.startTime) ||
        !ReadShortField(stream, m.gameLength) || !ReadShortField(stream, m.extraTime)) {
        return false;
    }
    // The array order is the byte order in the file; Write repeats it in its own list.
    std::int32_t* const bytes[] = {&m.weather,         &m.windStrength,    &m.windDirection, &m.temperature,
                                   &m.groundCondition, &m.civilianDensity, &m.intelSide,     &m.intelValue};
    for (std::int32_t* field : bytes) {
        if (!ReadByteField(stream, *field)) return false;
    }
    if (version >= 1 && !ReadByteField(stream, m.computerSide)) return false;
    // The length is checked before the skip, since the skipped bytes are not read and their
    // contents are ignored.
    if (stream.Remaining() < kReservedBytes) return false;
    stream.Seek(static_cast<std::int32_t>(kReservedBytes), 1);
    // Both sides' thresholds come before either side's points.
    for (auto* table : {&m.parameterThresholds, &m.parameterPoints}) {
        for (auto& side : *table) {
            for (std::int32_t& v : side) {
                if (!ReadShortField(stream, v)) return false;
            }
        }
    }
    for (auto& side : m.terrainObjectives) {
        for (TerrainObjective& objective : side) {
            if (!objective.Read(stream, version)) return false;
        }
    }
    for (auto& side : m.unitObjectives) {
        for (UnitObjective& objective : side) {
            if (!objective.Read(stream, version)) return false;
        }
    }
    if (!ReadByteField(stream, m.sideDirection[0]) || !ReadByteField(stream, m.sideDirection[1])) return false;

    // Rows that index tables, and sides that name a side.
    if (!InRange(m.weather, kWeatherCount) || !InRange(m.temperature, kTemperatureCount) ||
        !InRange(m.groundCondition, kGroundConditionCount) || !InRange(m.region, kRegionCount) ||
        !InRange(m.intelSide, kNoIntelSide + 1) || !InRange(m.sideDirection[0], kDirections) ||
        !InRange(m.sideDirection[1], kDirections)) {
        return false;
    }
    // 279 minutes are 16740000 ms, below the 24-bit limit of 16777216; 280 would be 16800000. The
    // length is held first and extra time gets what is left, so 270 and 30 become 270 and 9.
    m.gameLength = std::clamp(m.gameLength, 0, kMostMinutes);
    m.extraTime = std::clamp(m.extraTime, 0, kMostMinutes - m.gameLength);
    // Drawn after the clamp so the result stays within the limit; a stored 5 yields 0 to 5. With
    // scenario false the clamped value is kept, so a value already drawn is not drawn again.
    if (scenario && m.extraTime >= 1) m.extraTime = RandomIndexBelow(m.extraTime + 1);
    *this = std::move(m);
    return true;
}

void MissionParameters::Write(Stream& stream) const {
    stream.WriteI8(static_cast<std::int8_t>(month));
    stream.WriteI16(static_cast<std::int16_t>(year));
    stream.WriteI8(static_cast<std::int8_t>(region));
    stream.WriteI8(static_cast<std::int8_t>(day));
    stream.WriteI16(static_cast<std::int16_t>(startTime));
    stream.WriteI16(static_cast<std::int16_t>(gameLength));
    stream.WriteI16(static_cast<std::int16_t>(extraTime));
    // The computer side is written unconditionally because this is the newest layout; Read expects
    // it from version 1 on.
    for (const std::int32_t v : {weather, windStrength, windDirection, temperature, groundCondition, civilianDensity,
                                 intelSide, intelValue, computerSide}) {
        stream.WriteI8(static_cast<std::int8_t>(v));
    }
    stream.WriteZeros(kReservedBytes);
    for (const auto* table : {&parameterThresholds, &parameterPoints}) {
        for (const auto& side : *table) {
            for (const std::int32_t v : side) stream.WriteI16(static_cast<std::int16_t>(v));
        }
    }
    for (const auto& side : terrainObjectives) {
        for (const TerrainObjective& objective : side) objective.Write(stream);
    }
    for (const auto& side : unitObjectives) {
        for (const UnitObjective& objective : side) objective.Write(stream);
    }
    stream.WriteI8(static_cast<std::int8_t>(sideDirection[0]));
    stream.WriteI8(static_cast<std::int8_t>(sideDirection[1]));
}

void MissionParameters::OffsetObjectives(std::int32_t dx, std::int32_t dy) {
    // Cells come from game files: one near the end of the i32 range wraps
    // (in unsigned arithmetic) instead of overflowing.
    for (auto& side : terrainObjectives) {
        for (TerrainObjective& objective : side) {
            IntPairSet shifted;
            // A new set is built so that shifted cells do not mix with ones still to be shifted.
            // Wrapping maps distinct cells to distinct cells, so none merge.
            for (const auto& [x, y] : objective.area) shifted.emplace(Wrapped(x, dx), Wrapped(y, dy));
            objective.area = std::move(shifted);
        }
    }
}

// ---- tables ----

float MissionParameters::CloudCover(std::int32_t* skyVariant) const {
    const WeatherRow& row = kWeatherRows[InRange(weather, kWeatherCount) ? weather : 0];
    if (skyVariant != nullptr) *skyVariant = row.skyVariant;
    return row.cloudCover;
}

float MissionParameters::SmokeLifeFactor() const {
    // Only weathers 4 to 6 shorten smoke. This does not follow the light factor: row 8 has light
    // 0.8, yet smoke keeps its full life.
    static constexpr float kFactors[8] = {1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.55f, 0.3f, 1.0f};
    return weather >= 0 && weather < 8 ? kFactors[weather] : 1.0f;
}

float MissionParameters::LightFactor() const {
    return kWeatherRows[InRange(weather, kWeatherCount) ? weather : 0].lightFactor;
}

float MissionParameters::VisibilityRange() const {
    return kWeatherRows[InRange(weather, kWeatherCount) ? weather : 0].visualRange;
}

float MissionParameters::GroundFactor(bool capA, bool capB) const {
    const TemperatureRow& t = kTemperatureRows[InRange(temperature, kTemperatureCount) ? temperature : 0];
    const GroundConditionRow& g =
        kGroundConditionRows[InRange(groundCondition, kGroundConditionCount) ? groundCondition : 0];
    // Temperature 6 picks column 2, so ground row 6 starts at 0.9; cap A brings it to 0.1, cap B
    // alone to 0.7, and both together to 0.1.
    float factor = g.factors[t.groundColumn];
    if (capA && factor > g.capA) factor = g.capA;
    if (capB && factor > g.capB) factor = g.capB;
    return factor;
}

std::int32_t MissionParameters::ShiftGroundType(std::int32_t groundType) const {
    const GroundConditionRow& g =
        kGroundConditionRows[InRange(groundCondition, kGroundConditionCount) ? groundCondition : 0];
    // A shift of 2 turns type 5 into 3 and type 1 into 0.
    return std::max(0, groundType - g.shift);
}

// ---- objectives in the battle ----

std::vector<std::int32_t> MissionParameters::CheckTerrainObjectives(const std::vector<ObjectiveSeeker>& soldiers,
                                                                    std::vector<std::int32_t>* reachers) {
    std::vector<std::int32_t> reachedNow;
    for (std::int32_t side = 0; side < 2; ++side) {
        for (std::int32_t i = 0; i < kTerrainObjectives; ++i) {
            TerrainObjective& objective = terrainObjectives[side][i];
            // The saved reached flag keeps an objective from being reported again on later calls
            // or after loading.
            if (objective.kind != TerrainObjective::kReachKind || objective.reached != 0) continue;
            for (const ObjectiveSeeker& soldier : soldiers) {
                if (soldier.side != side || soldier.casualty) continue;
                // Positions are in metres and cells are 8 m wide: x 20 and y 7.9 give cell (2, 0).
                const MapCellKey cell{static_cast<std::int32_t>(soldier.position.x / 8.0f),
                                      static_cast<std::int32_t>(soldier.position.y / 8.0f)};
                if (objective.area.count(cell) == 0 || !soldier.unitCanMove) continue;
                objective.reached = 1;
                // The owning side now knows where it is.
                if (objective.value == 1) objective.value = 2;
                else if (objective.value == 3) objective.value = 0;
                if (gBattle != nullptr) gBattle->viewDirty = true;
                if (Battle::RecordsEvents()) {
                    // The event carries only the index within the side; the soldier is of the same
                    // side as the objective. Without an environment the time is 0.
                    const std::uint32_t now = gEnvironment != nullptr ? gEnvironment->GameTime() : 0;
                    PostObjectiveReached(soldier.soldierId, i, now);
                }
                // Side 1, index 3 is reported as 11.
                reachedNow.push_back(side * kTerrainObjectives + i);
                if (reachers != nullptr) reachers->push_back(soldier.soldierId);
                // Only the first match counts, so the order of the soldiers decides who is
                // credited and reachers stays parallel to the result.
                break;
            }
        }
    }
    return reachedNow;
}

void MissionParameters::PlaceObjectiveMarkers() {
    static constexpr float kAround[8][2] = {{8, 0}, {8, 8}, {0, 8}, {-8, 8}, {-8, 0}, {-8, -8}, {0, -8}, {8, -8}};
    for (auto& side : terrainObjectives) {
        for (TerrainObjective& objective : side) {
            // Lets the placement be repeated without doubling labels.
            objective.markers.clear();
            IntPairSet left = objective.area;
            while (!left.empty()) {
                std::vector<MapCellKey> cluster{*left.begin()};
                left.erase(left.begin());
                bool moved = true;
                // Passes repeat until nothing joins, because a cell skipped early may be near one
                // added later. Cells (0, 0), (3, 0) and (6, 0) form one patch: the last is 6 from
                // the first but 3 from the second.
                while (moved) {
                    moved = false;
                    for (auto it = left.begin(); it != left.end();) {
                        const bool near = std::any_of(cluster.begin(), cluster.end(), [&](const MapCellKey& c) {
                            // Widened to 64 bits because the difference of two extreme cell
                            // numbers does not fit in 32.
                            const std::int64_t ddx = static_cast<std::int64_t>(it->first) - c.first;
                            const std::int64_t ddy = static_cast<std::int64_t>(it->second) - c.second;
                            return ddx >= -3 && ddx <= 3 && ddy >= -3 && ddy <= 3;
                        });
                        if (near) {
                            cluster.push_back(*it);
                            // Erasing yields the next element, so the iterator is advanced only in
                            // the other branch.
                            it = left.erase(it);
                            moved = true;
                        } else {
                            ++it;
                        }
                    }
                }
                // The sum is multiplied by 8 before dividing, which keeps fractions of a cell: x
                // cells 0 and 1 give 8 * 1 / 2 + 4 = 8, the edge between them.
                std::int64_t sumX = 0, sumY = 0;
                for (const MapCellKey& c : cluster) {
                    sumX += c.first;
                    sumY += c.second;
                }
                const auto n = static_cast<std::int64_t>(cluster.size());
                // Integer divisions, as the labels have always stood.
                const auto x = static_cast<float>(8 * sumX / n + 4);
                const auto y = static_cast<float>(8 * sumY / n + 4);
                float z = gBattleMap != nullptr ? gBattleMap->HeightAt(x, y) : 0.0f;
                RaiseToBuilding(x, y, z);
                // z carries over from the centre probe, so the label clears the tallest building
                // found at the nine points.
                for (const auto& d : kAround) RaiseToBuilding(x + d[0], y + d[1], z);
                objective.markers.push_back(Vector3{x, y, z + 4.0f});
            }
        }
    }
}

// Nothing is drawn here. Each label points at the objective's name inside this record, so labels
// must not outlive it or be kept across a Read.
std::vector<ObjectiveLabel> MissionParameters::DrawObjectiveLabels(std::int32_t localSide,
                                                                    const Camera* camera) const {
    std::vector<ObjectiveLabel> labels;
    for (std::int32_t side = 0; side < 2; ++side) {
        for (std::int32_t i = 0; i < kTerrainObjectives; ++i) {
            const TerrainObjective& objective = terrainObjectives[side][i];
            // Value 3 matches none of these cases, so its label stays hidden from both sides.
            const bool shown = objective.value == 2 || (objective.value == 0 && side == localSide) ||
                               (objective.value == 1 && side != localSide);
            if (!shown) continue;
            for (const Vector3& marker : objective.markers) {
                // A radius of 0 tests the marker point itself, not the extent of its text.
                if (camera != nullptr && camera->ClassifySphere(Sphere(marker, 0.0f)) == 0) continue;
                labels.push_back(ObjectiveLabel{marker, &objective.name, side, i});
            }
        }
    }
    return labels;
}
