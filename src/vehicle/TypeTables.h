#pragma once
// Start-up preparation of the vehicle and ammunition type tables: the derived
// values that the type rows do not store. Called once by the application's
// construction, ammunition first; a second call does nothing.
#include <cstdint>
#include <span>

struct VehicleType;

// Fills the ballistic coefficient of ammunition rows 1 on: the sectional
// drag factor of the row's projectile diameter, mass and drag class.
void PrecomputeAmmoBallistics();
// Prepares the program's vehicle rows once (PrepareVehicleTypeRows).
void PrepareVehicleTypes();

// The preparation of rows 1 on of a table (row 0 stays empty), in order:
// - a hull height of 0 becomes 0.9 x the overall height, then an aim height
//   of 0 the hull height;
// - each position without exit hatch (255) and without via position gains
//   a hatch of kind 2 for itself in the first free hatch slot, which
//   becomes its exit hatch; then a position whose own-hatch flag is set
//   gains one the same way as its own hatch, and one whose flag is clear
//   gets 255 (none). With every slot taken nothing is added and the hatch
//   stays 255 (a set flag keeps its value);
// - each plate of thickness above 0 without a hardness gets one: 250 when
//   its material is soft, else DefaultPlateHardness; for equipment classes
//   3 to 5 a plate of kind 7 between 30 and 50 mm becomes kind 8.
// Running it twice adds hatches twice: the program runs it once.
void PrepareVehicleTypeRows(std::span<VehicleType> rows);

// The hardness of a steel plate by the type's equipment class (above 8
// counts as 0), its thickness rounded to whole millimetres and, for class
// 0, its quality class (not 0: nine tenths).
std::int32_t DefaultPlateHardness(std::int32_t equipmentClass, float thickness, std::int32_t quality);

// Whether each preparation ran (cleared by ResetTypeTablePreparation, which
// also puts the vehicle rows back as compiled: tests).
bool AmmoTypesPrepared();
bool VehicleTypesPrepared();
void ResetTypeTablePreparation();
