#pragma once
// The formation types: 321 rows indexed by row, row 0 empty. A row is a
// real formation (a platoon, a company, a battalion and so on: echelon
// class 3 to 6) or a placeholder that carries only its index and stored
// id; rows the program has no use for stay empty (stored id 0).
//
// What reads them: the formation nodes (their names and the stress they
// spread, by echelon class), the force trees built
// from a row's composition (the editor, the quick-battle set-up, a battle's
// start), the deployment's spacing around a headquarters, and start-up's
// reconciliation of the nations' service branches with the types that name
// them.
#include <cstdint>

#include "unit/DatedValue.h"
#include "unit/UnitNames.h"

constexpr int kFormationTypeCount = 321;
constexpr int kFormationElements = 15;
// The lines of the "availability" string-table key: a dated availability
// value v (0 not available to 10 the most common) names line v.
constexpr int kAvailabilityLines = 11;

// Echelon classes: 3 and 4 the small formations (a platoon is 4), 5 a
// company (lettered by the branches that letter companies), 6 a battalion
// and above. 0 marks a placeholder.
inline constexpr std::int32_t kFirstEchelonClass = 3;
inline constexpr std::int32_t kLastEchelonClass = 6;

// One entry of a formation's composition: count elements of a force-node
// kind (1 a formation group, whose type the date picks, 2 formation, 3 pool
// choice, 4 vehicle, 5 squad, 6 team, 7
// minefield, 8 IED, 9 battery, 10 aircraft), type a row of that kind's
// table (a kPoolChoices row for kind 3), extra the crew team type of a
// vehicle or pool choice. An empty entry is all zero.
struct FormationElement {
    std::int32_t count = 0;
    std::int32_t kind = 0;
    std::int32_t type = 0;
    std::int32_t extra = 0;
};

struct FormationType {
    // Equals the row.
    std::int32_t index = 0;
    // The id files store for the type (rows are found by it).
    std::int32_t storedId = 0;
    // The quick battle's force class (0 to 3; the foot formations 0).
    std::int32_t forceClass = 0;
    // The group of dated variants of one formation (PickDatedFormationType);
    // 0 in every row so far.
    std::int32_t category = 0;
    // 3 to 6 for real formations, 0 for placeholders: the stress a lost man
    // spreads, the name style and the deployment spacing.
    std::int32_t echelonClass = 0;
    // Its short and long name (the unit-name builder's kind is the echelon
    // class).
    UnitNameRecord name = {};
    // Row of kNations (0 to 4).
    std::int32_t nationality = 0;
    // Its own service branch, then two further branches it may take (0
    // none); a child formation keeps its parent's branch when that is one
    // of the three.
    std::int32_t branches[3] = {0, 0, 0};
    // What a force tree built from the type holds, in order.
    FormationElement composition[kFormationElements] = {};
    // The four flag bytes: child formations of the next lower echelon class
    // take running numbers 1, 2, ... when a tree is built from the
    // composition; the first and second availability flags (a build without
    // and with random draws: the quick-battle set-up, and start-up's branch
    // reconciliation); one unused.
    std::uint8_t numbered = 0;
    std::uint8_t availableFirst = 0;
    std::uint8_t availableSecond = 0;
    std::uint8_t spareFlag = 0;
    // Read by the quick-battle set-up: its group and its value (0 to 800).
    std::int32_t quickBattleGroup = 0;
    std::int32_t quickBattleValue = 0;
    // How common the formation is from a date on: a line of the
    // "availability" string-table key (0 not available).
    DatedValue availability = {};
};

// The program's rows, filled at start.
extern FormationType kFormationTypes[kFormationTypeCount];

// The first row whose stored id is `storedId`, scanning rows 0 to 320; row 1
// when no row has it.
std::int32_t FindFormationTypeRow(std::int32_t storedId);
// The stored id of a row; 0 for a row outside the table.
std::int32_t FormationTypeId(std::int32_t row);
// The echelon class of a row; 0 for a row outside the table.
std::int32_t FormationEchelonClass(std::int32_t row);

// The formation type of the group most available at the date: scanning
// rows 0 to 320, the first row of the group whose availability at the date
// (DatedValueAt with the region as key) is the highest. -1 when no row of
// the group is available then: a group that cannot be fielded at the date
// gives no type.
std::int32_t PickDatedFormationType(std::int32_t group, std::int32_t month, std::int32_t year, std::int32_t region);

// Puts the table back as the program starts with it (tests).
void ResetFormationTypes();

// For each nationality and each service branch whose availability is not 0:
// 2 when a formation type of that nationality naming the branch has its first
// flag set, else 1 when one has only its second flag set, else 0; 0 and 1
// become the new availability, 2 keeps it.
void ReconcileBranchAvailability();
