/*
 * Keeps the battery types in one table and translates between a type's row and its stored id.
 */
#include "combat/BatteryTypes.h"

constinit const std::array<BatteryTypeInfo, kBatteryTypeCount> kBatteryTypes = {{
    {0, 0, 0, 0},    {1, 19, 1, 2},   {2, 3, 2, 2},    {3, 13, 2, 3},   {4, 4, 3, 2},
    {5, 2, 4, 2},    {6, 15, 5, 2},   {7, 1, 6, 2},    {8, 5, 7, 2},    {9, 14, 8, 3},
    {10, 16, 9, 3},  {11, 17, 10, 2}, {12, 18, 10, 3}, {13, 6, 11, 2},  {14, 7, 12, 2},
    {15, 9, 13, 2},  {16, 10, 14, 2}, {17, 11, 15, 2}, {18, 12, 16, 2}, {19, 8, 17, 2},
}};

std::int32_t FindBatteryTypeRow(std::int32_t id) {
    // Starts at the all-zero row 0, so id 0 gives row 0, while an id found nowhere gives row 1.
    for (int row = 0; row < kBatteryTypeCount; ++row) {
        if (kBatteryTypes[row].storedId == id) return row;
    }
    return 1;
}

std::int32_t BatteryTypeId(std::int32_t row) {
    if (row < 0 || row >= kBatteryTypeCount) return 0;
    return kBatteryTypes[row].storedId;
}
