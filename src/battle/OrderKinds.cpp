/*
 * Holds the fixed table of order kinds and searches it by movement. Rows are found by position, so
 * each id must equal its place, and paired kinds must name each other.
 */
#include "battle/OrderKinds.h"

// clang-format off
const OrderKindRow kOrderKinds[kOrderKindCount] = {
    // id mode wp  place  breach vehOrder toVeh paired colour
    {0,  0, false, false, false, false, false, 0, 0},
    {1,  6, true,  false, false, false, false, 2, 1},
    {2,  6, true,  false, false, true,  true,  1, 1},
    {3,  5, true,  false, false, false, false, 4, 2},
    {4,  5, true,  false, false, true,  true,  3, 2},
    {5,  4, true,  false, false, false, false, 6, 3},
    {6,  4, true,  false, false, true,  true,  5, 3},
    {7,  2, true,  false, false, false, false, 8, 4},
    {8,  2, true,  false, false, true,  true,  7, 4},
    {9,  3, true,  false, false, false, false, 0, 5},
    {10, 7, true,  false, false, false, false, 0, 6},
    {11, 8, true,  false, false, false, false, 0, 7},
    {12, 6, true,  false, false, false, false, 0, 8},
    {13, 2, true,  false, true,  false, false, 0, 9},
    {14, 1, true,  false, false, true,  false, 0, 3},
    {15, 1, true,  false, false, false, false, 0, 3},
    {16, 0, false, false, false, false, false, 0, 3},
    {17, 0, false, false, false, false, false, 0, 3},
    {18, 0, false, false, false, false, false, 0, 3},
    {19, 0, false, true,  false, false, false, 0, 3},
    {20, 0, false, true,  false, false, false, 0, 3},
    {21, 1, false, false, false, false, false, 0, 3},
    {22, 0, false, false, false, false, false, 0, 3},
    {23, 0, false, true,  false, false, false, 0, 3},
};
// clang-format on

bool IsOrderKind(std::int32_t kind) { return kind >= 0 && kind < kOrderKindCount; }

// Check a kind from outside with IsOrderKind first.
const OrderKindRow& GetOrderKindRow(std::int32_t kind) { return kOrderKinds[kind]; }

// Row order decides between kinds that share a mode: mode 6 toward a map location gives 1, not 12,
// and mode 2 gives 7, not 13. Mode 0 without a vehicle gives row 0.
std::int32_t FindOrderKind(std::int32_t movementMode, bool toVehicle) {
    for (const OrderKindRow& row : kOrderKinds) {
        if (row.movementMode == movementMode && row.toVehicle == toVehicle) return row.id;
    }
    // Reached for a mode with no vehicle form, for example mode 3 with toVehicle set. The result
    // then leads to a map location, whatever was asked.
    return 5;
}
