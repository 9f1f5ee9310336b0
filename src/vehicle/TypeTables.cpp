#include "vehicle/TypeTables.h"

namespace {
bool gAmmoPrepared = false;
bool gVehiclesPrepared = false;
}  // namespace

// The type rows arrive with the vehicles and weapons; their derived columns
// are filled here then.
void PrepareAmmoTypes() { gAmmoPrepared = true; }
void PrepareVehicleTypes() { gVehiclesPrepared = true; }

bool AmmoTypesPrepared() { return gAmmoPrepared; }
bool VehicleTypesPrepared() { return gVehiclesPrepared; }

void ResetTypeTablePreparation() {
    gAmmoPrepared = false;
    gVehiclesPrepared = false;
}
