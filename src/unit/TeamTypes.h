#pragma once
// The team types: rows 1 to 456 (row 0 is all zero), indexed by the row a
// team keeps. Files and force trees name a type by its code, a stable number
// unrelated to the row; the look-ups below turn one into the other.
//
// The table holds the rows whose contents are known to the program so far
// (rows 1, 3 and 456); every other row carries only its row number, so a
// code none of the known rows has reads as row 1.
#include <array>
#include <cstdint>

#include "unit/UnitNames.h"

constexpr int kTeamTypeCount = 457;
// Soldiers a team type can name (the first 0 ends the list).
constexpr int kTeamTypeSlots = 9;

struct TeamType {
    std::int32_t id = 0;           // the row number
    std::int32_t code = 0;         // stored in files (1 to 473, unique)
    std::int32_t symbol = 0;       // map symbol index
    // Short name (the type's name line), long name (its designation) and
    // the suffix numbers (0 in every row) of the unit-name builder.
    UnitNameRecord name;
    std::int32_t soldierKinds[kTeamTypeSlots] = {};
};

extern const std::array<TeamType, kTeamTypeCount> kTeamTypes;

// The row whose code is `code`, scanning rows 0 to 456 (row 0's code is 0);
// row 1 when no row has it.
std::int32_t FindTeamTypeByCode(std::int32_t code);
// The code of a row; 0 for a row outside the table.
std::int32_t TeamTypeCode(std::int32_t row);
// The soldiers of the type: the kinds before the first 0; 0 for a row
// outside the table.
std::int32_t TeamTypeHeadcount(std::int32_t row);
