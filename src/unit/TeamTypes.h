#pragma once
// The team types: rows 1 to 456 (row 0 is all zero), indexed by the row a
// team keeps. Files and force trees name a type by its code, a stable number
// unrelated to the row; the look-ups below turn one into the other.
//
// The table holds the rows the program fields: rows 1, 3 and 456, fixed by
// files already written, and the project's own types (rows 18, 19, 22 to 26
// and 409 to 413: rifle, fire, command, machine gun, mortar, antitank and
// crew teams, named in TeamTypes.cpp); every other row carries only its row
// number, so a code none of them has reads as row 1.
#include <array>
#include <cstdint>

#include "unit/UnitNames.h"

constexpr int kTeamTypeCount = 457;
// Soldiers a team type can name (the first 0 ends the list).
constexpr int kTeamTypeSlots = 9;
// The "name" lines of the project's own type names.
constexpr std::int32_t kMachineGunNameLine = 792;
constexpr std::int32_t kAntitankNameLine = 793;
constexpr std::int32_t kMortarNameLine = 794;
// The map symbols and long names a type may carry.
inline constexpr std::int32_t kTeamTypeSymbols[] = {0, 1, 2, 4, 10, 11, 12};
inline constexpr std::int32_t kTeamTypeDesignations[] = {179, 186, 224, 538, 628, 672, 724, 740};
// The largest code a type may have.
constexpr std::int32_t kMostTeamTypeCode = 473;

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
// How many of the type's soldiers carry a crew-served weapon (his kind's
// kit resolved for the unit system; a weapon set's choice takes its draws).
std::int32_t TeamTypeCrewWeaponCount(std::int32_t row, std::int32_t unitSystem);
