#pragma once
// The start-up check of the vehicle type rows: every buildable row must
// hold together before a vehicle is made of it. For each such row:
// - its definition lists keep the summary's counts (the hatches at least
//   as many: start-up may add some) and its first plate's part kind;
// - its equipment and mobility classes, engine kind, add-on protection
//   kind and target class lie inside their tables;
// - every mount names a part kind, an armour layout, a parent mount (the
//   hull none) from which the chain of parents reaches the hull, and an
//   operator position and sight mount the row has;
// - every position names a role of kSoldierRoles, a hull or turret, a position
//   kind, view devices inside kViewDevices, an exit hatch the row has (or
//   none) and a via position the row has, and no chain of via positions
//   comes back to where it began; no two positions share a reference;
// - every hatch names a hatch kind, a position and a component the row has;
// - every component names a code of kVehicleComponentKinds, a part, and
//   components and crew positions the row has; a gun or launcher code is
//   walked into its weapon row (vehicle/WeaponTableCheck.h), so a code
//   naming an empty weapon row fails;
// - every plate covers a mount of the row with a facing, zone, armour kind
//   and quality inside their tables;
// - the loads name ammunition rows inside kAmmoTypes, the carried charges
//   and cargo weapons rows of their tables (walked).
// The first fault is kept, naming kVehicleTypes and the row (or the weapon
// table and row a component reaches).
#include <span>

#include "soldier/SoldierRoles.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WeaponTableCheck.h"

// Walks every buildable row of the table; false once a fault was found
// (the walk keeps it).
bool CheckVehicleTypes(WeaponTableWalk& walk, std::span<const VehicleType> types,
                       std::span<const SoldierRole> roles);
