#pragma once
// The formation types (rows 1 to 320; row 0 is unused): what start-up reads
// of them to reconcile the service-branch availability of the nationalities,
// and what the formation names and the force catalogue read.
#include <cstdint>

#include "unit/DatedValue.h"
#include "unit/UnitNames.h"

constexpr int kFormationTypeCount = 321;

struct FormationType {
    std::int32_t nationality;   // 0 to 4
    std::int32_t branches[3];   // service branches 1 to 15 (0 none)
    std::uint8_t availableFirst;   // first availability flag
    std::uint8_t availableSecond;  // second availability flag
    // How high the formation stands: up to 4 a company or below, 5 a
    // battalion, 6 and above larger (the spacing of deployment).
    std::int32_t echelonClass;
    // The id files store for the type (rows are found by it).
    std::int32_t storedId;
    // Its short and long name (the unit-name builder's kind is the echelon
    // class).
    UnitNameRecord name = {};
    // How common the formation is from a date on: a line of the
    // "availability" string-table key (0 not available).
    DatedValue availability = {};
};

// The rows the program knows so far are filled at start; the others are
// zero until the units' data joins.
extern FormationType kFormationTypes[kFormationTypeCount];

// The first row whose stored id is `storedId`, scanning rows 0 to 320; row 1
// when no row has it.
std::int32_t FindFormationTypeRow(std::int32_t storedId);
// The stored id of a row; 0 for a row outside the table.
std::int32_t FormationTypeId(std::int32_t row);

// Puts the table back as the program starts with it (tests).
void ResetFormationTypes();

// For each nationality and each service branch whose availability is not 0:
// 2 when a formation type of that nationality naming the branch has its first
// flag set, else 1 when one has only its second flag set, else 0; 0 and 1
// become the new availability, 2 keeps it.
void ReconcileBranchAvailability();
