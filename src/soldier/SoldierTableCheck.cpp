/*
 * Walks the static tables outward from the soldier kinds and reports the first row that is missing
 * or empty. One WeaponTableWalk goes through the whole soldier, weapon and vehicle pass and keeps
 * the fault, so the helpers only return false and CheckStaticTables hands back walk.Fault(). The
 * units come last and give a result of their own.
 */
#include "soldier/SoldierTableCheck.h"

#include "vehicle/VehicleTableCheck.h"

namespace {

// Must pass before a row is used as an index, since a span does not check its subscript.
template <typename T>
bool InTable(std::span<const T> table, std::int32_t row) {
    return row >= 0 && static_cast<std::size_t>(row) < table.size();
}

// A kind's kit, loadout and model rows and what they name. Kit and loadout
// row 0 issue nothing; a kit with no body kit is empty, as is a model
// without a name and a body kit without a stored code.
bool WalkKindIssue(const SoldierTables& tables, const SoldierKindInfo& kind, WeaponTableWalk& walk) {
    // The last argument of Refuse is true for a row outside its table and false for one that is
    // there but empty.
    if (!InTable(tables.kits, kind.kit)) return walk.Refuse("kSoldierKits", kind.kit, true);
    if (kind.kit != 0) {
        const SoldierKitInfo& kit = tables.kits[kind.kit];
        if (kit.bodyKit == 0) return walk.Refuse("kSoldierKits", kind.kit, false);
        if (!InTable(tables.bodyKits, kit.bodyKit)) return walk.Refuse("kBodyKits", kit.bodyKit, true);
        if (tables.bodyKits[kit.bodyKit].storedCode == 0) return walk.Refuse("kBodyKits", kit.bodyKit, false);
        if (kit.primaryGun != 0 && !walk.Gun(kit.primaryGun)) return false;
        for (int i = 0; i < 2; ++i) {
            // A grenade type or ammunition row is looked up only when its count is above 0, so an
            // unused slot may hold any number.
            if (kit.grenadeCounts[i] > 0 && !walk.Explosive(kit.grenadeTypes[i])) return false;
            if (kit.extraAmmo[i].rounds > 0 && !walk.Ammo(kit.extraAmmo[i].row)) return false;
        }
        if (kit.mortar != 0 && !walk.Mortar(kit.mortar)) return false;
    }
    if (!InTable(tables.loadouts, kind.loadout)) return walk.Refuse("kSoldierLoadouts", kind.loadout, true);
    const SoldierLoadoutInfo& loadout = tables.loadouts[kind.loadout];
    for (const KitAmmo& entry : loadout.ammo) {
        // The first entry without rounds ends the list; entries after it are not checked.
        if (entry.rounds < 1) break;
        if (!walk.Ammo(entry.row)) return false;
    }
    if (loadout.launcher != 0 && !walk.Launcher(loadout.launcher)) return false;
    if (loadout.specialGun != 0 && !walk.Gun(loadout.specialGun)) return false;
    if (!InTable(tables.models, kind.model)) return walk.Refuse("kSoldierModels", kind.model, true);
    if (tables.models[kind.model].name[0] == '\0') return walk.Refuse("kSoldierModels", kind.model, false);
    return true;
}

}  // namespace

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
        if (!WalkKindIssue(tables, kind, walk)) return walk.Fault();
    }
    // The short circuit keeps the order: vehicle rows are looked at only once all weapons have
    // passed, so the fault returned is the first one met.
    if (!walk.AllWeapons() || !CheckVehicleTypes(walk, tables.vehicles, tables.roles)) return walk.Fault();
    return CheckUnitTables(tables.units);
}
