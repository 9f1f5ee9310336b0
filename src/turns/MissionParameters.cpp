#include "turns/MissionParameters.h"

#include "platform/Stream.h"

MissionParameters gMissionParameters;

const WeatherRow kWeatherRows[kWeatherCount] = {
    {20000.0f, 1.0f, 0.0f, 0},  {3000.0f, 1.0f, 0.25f, 1}, {1200.0f, 1.0f, 0.5f, 2}, {20000.0f, 1.0f, 1.0f, 0},
    {6000.0f, 0.8f, 1.0f, 0},   {2000.0f, 0.55f, 1.0f, 0}, {900.0f, 0.3f, 1.0f, 0},  {2000.0f, 1.0f, 1.0f, 0},
    {2000.0f, 0.8f, 1.0f, 0},   {900.0f, 1.0f, 1.0f, 0},   {900.0f, 0.8f, 1.0f, 0},  {500.0f, 1.0f, 1.0f, 0},
    {200.0f, 1.0f, 1.0f, 0},    {15000.0f, 1.0f, 1.0f, 0}, {2500.0f, 0.9f, 1.0f, 0}, {1200.0f, 0.7f, 1.0f, 0},
    {400.0f, 0.5f, 1.0f, 0},
};

float MissionParameters::CloudCover(std::int32_t* skyVariant) const {
    const WeatherRow& row = kWeatherRows[weather >= 0 && weather < kWeatherCount ? weather : 0];
    if (skyVariant != nullptr) *skyVariant = row.skyVariant;
    return row.cloudCover;
}

bool MissionParameters::Read(Stream& stream, std::int32_t /*form*/) {
    objectives.clear();
    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return false;
    if (count > stream.Remaining() / 8) return false;
    std::vector<Objective> read(count);
    for (Objective& objective : read) {
        if (!stream.ReadI32(objective.x) || !stream.ReadI32(objective.y)) return false;
    }
    objectives = std::move(read);
    return true;
}

void MissionParameters::Write(Stream& stream) const {
    stream.WriteU32(static_cast<std::uint32_t>(objectives.size()));
    for (const Objective& objective : objectives) {
        stream.WriteI32(objective.x);
        stream.WriteI32(objective.y);
    }
}

void MissionParameters::OffsetObjectives(std::int32_t dx, std::int32_t dy) {
    // Objectives come from game files: a point near the end of the i32
    // range wraps (in unsigned arithmetic) instead of overflowing.
    auto shifted = [](std::int32_t value, std::int32_t by) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(by));
    };
    for (Objective& objective : objectives) {
        objective.x = shifted(objective.x, dx);
        objective.y = shifted(objective.y, dy);
    }
}

const TemperatureRow kTemperatureRows[kTemperatureCount] = {
    {0, 110}, {0, 92}, {0, 73}, {0, 54}, {1, 35}, {1, 17}, {2, -5},
};

const GroundConditionRow kGroundConditionRows[kGroundConditionCount] = {
    {0, {0.5f, 0.7f, 1.0f}, 1.0f, 1.0f},  {0, {0.4f, 0.55f, 0.8f}, 1.0f, 1.0f},
    {1, {0.2f, 0.3f, 0.4f}, 1.0f, 1.0f},  {1, {0.1f, 0.2f, 0.3f}, 1.0f, 1.0f},
    {2, {0.0f, 0.07f, 0.15f}, 1.0f, 1.0f}, {1, {0.1f, 0.25f, 0.8f}, 0.2f, 1.0f},
    {2, {0.05f, 0.25f, 0.9f}, 0.1f, 0.7f}, {2, {0.0f, 0.25f, 1.0f}, 0.0f, 0.3f},
};

float MissionParameters::GroundFactor(bool capA, bool capB) const {
    const TemperatureRow& t = kTemperatureRows[temperature >= 0 && temperature < kTemperatureCount ? temperature : 0];
    const GroundConditionRow& g =
        kGroundConditionRows[groundCondition >= 0 && groundCondition < kGroundConditionCount ? groundCondition : 0];
    float factor = g.factors[t.groundColumn];
    if (capA && factor > g.capA) factor = g.capA;
    if (capB && factor > g.capB) factor = g.capB;
    return factor;
}
