#pragma once
// The aircraft types of the air support: rows 1 to 12 (row 0 empty), each
// with its names, purpose texts, response time, helicopter flag, the skill
// directing it takes and its silhouette. The loadouts name their type by row.
#include <array>
#include <cstdint>

constexpr int kAircraftTypeCount = 13;

struct AircraftTypeInfo {
    std::int32_t index = 0;
    // Lines of the "name" string-table key.
    std::int32_t name = 0;
    std::int32_t variantName = 0;
    std::int32_t shortName = 0;
    // Lines 2 x purpose and 2 x purpose + 1 of "aircraft purpose".
    std::int32_t purpose = 0;
    std::int32_t responseSeconds = 0;
    // Read by nothing yet: a second time, a speed, a class and a further
    // value of the type.
    std::int32_t secondSeconds = 0;
    float speed = 0.0f;
    std::uint8_t helicopter = 0;
    std::int32_t classValue = 0;
    std::int32_t furtherValue = 0;
    std::int32_t directionDifficulty = 0;
    const char* silhouette = "";
};

extern const std::array<AircraftTypeInfo, kAircraftTypeCount> kAircraftTypes;
