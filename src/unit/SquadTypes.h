#pragma once
// The squad types: rows 1 to 66 (row 0 is zero), indexed by the row a squad
// keeps. Files and force trees name a type by its code (1 to 74), found by
// the same search as the team types' codes.
//
// The table holds the project's own squad types (rows 1, 3 and 4 blue, row
// 66 red; unit/SquadTypes.cpp says what each is); every other row carries
// only its row number, so a code none of them has reads as row 1.
#include <array>
#include <cstdint>

#include "unit/UnitNames.h"

constexpr int kSquadTypeCount = 67;
// Teams a squad type can name (the first 0 ends the list).
constexpr int kSquadTypeTeams = 3;

struct SquadType {
    std::int32_t id = 0;           // the row number
    std::int32_t code = 0;         // stored in files
    std::int32_t symbol = 0;       // map symbol index
    // Short name (the type's name line), long name (its designation) and
    // the suffix numbers (0 in every row) of the unit-name builder.
    UnitNameRecord name;
    std::int32_t teamTypes[kSquadTypeTeams] = {};  // rows of kTeamTypes
};

extern const std::array<SquadType, kSquadTypeCount> kSquadTypes;

// The row whose code is `code`, scanning rows 0 to 66; row 1 when none has it.
std::int32_t FindSquadTypeByCode(std::int32_t code);
// The code of a row; 0 for a row outside the table.
std::int32_t SquadTypeCode(std::int32_t row);
// The teams of the type: the team types before the first 0.
std::int32_t SquadTypeTeamCount(std::int32_t row);
