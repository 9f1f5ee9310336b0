#pragma once
// The artillery battery types: rows 1 to 19 (row 0 empty), each a weapon of
// the artillery weapons and its tubes. A force tree's battery names its type
// by its stored id, unrelated to the row.
#include <array>
#include <cstdint>

constexpr int kBatteryTypeCount = 20;

struct BatteryTypeInfo {
    std::int32_t index = 0;
    std::int32_t storedId = 0;
    std::int32_t weapon = 0;  // row of the artillery weapons
    std::int32_t tubes = 0;
};

extern const std::array<BatteryTypeInfo, kBatteryTypeCount> kBatteryTypes;

// The first row whose stored id is `id`; row 1 when no row holds it.
std::int32_t FindBatteryTypeRow(std::int32_t id);
// The stored id of a row; 0 for a row outside the table.
std::int32_t BatteryTypeId(std::int32_t row);
