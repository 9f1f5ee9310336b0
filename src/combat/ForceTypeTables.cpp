/*
 * Translates between stored type ids and table rows by handing each kind to the functions of its
 * own table, one switch for each direction. A kind added to one switch needs its counterpart in
 * the other, or ids would not survive a round trip.
 */
#include "combat/ForceTypeTables.h"

#include "combat/AircraftLoadouts.h"
#include "combat/BatteryTypes.h"
#include "combat/IedKinds.h"
#include "unit/ForceNode.h"
#include "vehicle/VehicleTypes.h"

std::int32_t ForceTypeTables::RowFromStoredId(std::int32_t kind, std::int32_t storedId) const {
    switch (kind) {
        case ForceNodeKind::kVehicle: return FindVehicleTypeRow(storedId);
        case ForceNodeKind::kIed: return IedKindFromId(storedId);
        case ForceNodeKind::kBattery: return FindBatteryTypeRow(storedId);
        case ForceNodeKind::kAircraft: return FindAircraftLoadoutRow(storedId);
        // Other kinds have no table here, so their id passes through unchanged.
        default: return storedId;
    }
}

std::int32_t ForceTypeTables::StoredIdOfRow(std::int32_t kind, std::int32_t row) const {
    switch (kind) {
        case ForceNodeKind::kVehicle: return VehicleTypeStoredId(row);
        case ForceNodeKind::kIed: return IedKindId(row);
        case ForceNodeKind::kBattery: return BatteryTypeId(row);
        case ForceNodeKind::kAircraft: return AircraftLoadoutId(row);
        default: return row;
    }
}

const ForceTypeLookup& ProgramForceTypes() {
    // Built on the first call and shared by all later ones.
    static const ForceTypeTables tables;
    return tables;
}
