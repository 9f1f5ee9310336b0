// A rider's cover from his vehicle: the vehicle's hull shields those inside
// it when it is armoured; its crew, who look out of hatches and fire from
// their positions, only in part.
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"

std::int32_t Soldier::VehicleCoverFrom(const Vector3& /*point*/) const {
    if (vehicle == nullptr || !vehicle->IsArmoured()) return 0;
    return crewsVehicle ? 1 : 2;
}
