#pragma once
// The start-up check of the units' tables (part of CheckStaticTables,
// soldier/SoldierTableCheck.h): every row that a used row names must be a
// row of its table. Used rows are the nations, the team and squad types
// with a code and the formation types with a stored id. A team type's own
// columns (its row number, a unique code of 1 to 473, a known map symbol
// and long name, at least one man) and its soldier kinds (rows that name a
// role), a squad type's own columns (its row number, a unique code of 1 to
// 74, a known map symbol and designation, two or three teams) and its team
// types, a formation type's own columns (its
// row number, a unique stored id, its echelon class, a name for a real
// formation, its composition's kinds and its availability lines), its
// nation, service branches and the formations, squad and team types its
// composition names (rows of their tables), and a
// nation's weight profiles are walked; the first row past its table's end
// is named. A formation that holds itself (through its own entries, or
// through a group one of whose rows holds it) is refused too.
//
// The tables are handed in as views so that a test can walk fixture tables;
// the defaults are the program's own.
#include <cstddef>
#include <optional>
#include <span>

#include "battle/UnitIdentity.h"
#include "soldier/SoldierKinds.h"
#include "unit/AttributeRolls.h"
#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"
#include "unit/SquadTypes.h"
#include "unit/TeamTypes.h"
#include "vehicle/WeaponTableCheck.h"

struct UnitTables {
    std::span<const NationRow> nations{kNations};
    std::span<const TeamType> teamTypes{kTeamTypes};
    std::span<const SquadType> squadTypes{kSquadTypes};
    std::span<const FormationType> formationTypes{kFormationTypes};
    std::span<const SoldierKindInfo> soldierKinds{kSoldierKinds};
};

// The first missing row, or none when the tables hold together.
std::optional<TableFault> CheckUnitTables(const UnitTables& tables = {});
