#pragma once
// The soldier models (kSoldierModels, rows 0 to 17; row 0 is empty): the
// base name of the body a soldier kind wears. A row may hand its name to
// another row, and may name a substitute row for the winter months; no row
// of ours substitutes.
#include <array>
#include <cstdint>

constexpr int kSoldierModelCount = 18;

struct SoldierModelInfo {
    std::int32_t nameRow = 0;  // the row whose name is used
    std::uint8_t unread = 0;   // read by no operation
    char name[23] = {};
    std::int32_t substitute = 0;  // 1: the substitute row in winter months
    std::int32_t substituteRow = 0;
};

extern const std::array<SoldierModelInfo, kSoldierModelCount> kSoldierModels;

// The row whose name a soldier of the model row wears in the month (1 to
// 12): the substitute in winter (months below 2 or above 9) when the row
// says so, resolved again, else the row's name row. Row 0 for a row outside
// the table, and a chain of substitutes that loops ends at its first repeat.
std::int32_t ResolveModelRow(std::int32_t row, std::int32_t month);
