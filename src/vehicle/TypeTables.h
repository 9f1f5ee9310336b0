#pragma once
// Start-up preparation of the vehicle and ammunition type tables: the derived
// values that the type rows do not store. Called once by the application's
// construction, ammunition first.

void PrepareAmmoTypes();
void PrepareVehicleTypes();

// Whether each preparation ran (cleared by ResetTypeTablePreparation, tests).
bool AmmoTypesPrepared();
bool VehicleTypesPrepared();
void ResetTypeTablePreparation();
