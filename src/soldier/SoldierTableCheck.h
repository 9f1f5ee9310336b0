#pragma once
// The start-up data check: it walks from every soldier kind that names a
// role through each row the kind names, and through every weapon row and
// battery load the soldiers and batteries can be issued
// (vehicle/WeaponTableCheck.h), then through every buildable vehicle row
// (vehicle/VehicleTableCheck.h), and stops at the first empty or missing
// row or the first vehicle row that does not hold together. Start-up ends
// with that row's table and number then: a table that names an empty row is
// a fault of the program's own data, found before any battle.
//
// From each kind the walk goes through its kit (and the kit's body kit,
// gun, grenades and mortar), its loadout (rounds, launcher and special gun)
// and its model. The units' tables are walked last (unit/UnitTableCheck.h).
#include <optional>
#include <span>

#include "soldier/BodyKits.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierKits.h"
#include "soldier/SoldierModels.h"
#include "soldier/SoldierRoles.h"
#include "unit/UnitTableCheck.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WeaponTableCheck.h"

struct SoldierTables {
    std::span<const SoldierKindInfo> kinds{kSoldierKinds};
    std::span<const SoldierRole> roles{kSoldierRoles};
    std::span<const SoldierKitInfo> kits{kSoldierKits};
    std::span<const SoldierLoadoutInfo> loadouts{kSoldierLoadouts};
    std::span<const SoldierModelInfo> models{kSoldierModels};
    std::span<const BodyKitInfo> bodyKits{kBodyKits};
    WeaponTables weapons;
    std::span<const VehicleType> vehicles{kVehicleTypes};
    UnitTables units;
};

// The first empty or missing row, or none when the tables hold together.
std::optional<TableFault> CheckStaticTables(const SoldierTables& tables = {});
