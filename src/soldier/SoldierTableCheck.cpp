#include "soldier/SoldierTableCheck.h"

#include "vehicle/VehicleTableCheck.h"

std::optional<TableFault> CheckStaticTables(const SoldierTables& tables) {
    WeaponTableWalk walk(tables.weapons);
    for (const SoldierKindInfo& kind : tables.kinds) {
        if (kind.role == 0) continue;  // names no soldier kind
        if (kind.role < 0 || static_cast<std::size_t>(kind.role) >= tables.roles.size()) {
            walk.Refuse("kSoldierRoles", kind.role, true);
            return walk.Fault();
        }
        if (tables.roles[kind.role].name[0] == '\0') {
            walk.Refuse("kSoldierRoles", kind.role, false);
            return walk.Fault();
        }
    }
    if (!walk.AllWeapons() || !CheckVehicleTypes(walk, tables.vehicles, tables.roles)) return walk.Fault();
    return CheckUnitTables(tables.units);
}
