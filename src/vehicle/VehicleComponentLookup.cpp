// The vehicle's search for a working component of a class: the jammers,
// shot-reaction and protection systems ask it whether the vehicle carries
// one it can use now.
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

bool Vehicle::FindComponentOfClass(std::int32_t componentClass, std::int32_t* out) {
    if (status == 2 || status == 3 || type == nullptr) return false;
    for (std::int32_t c = 0; c < kMaxVehicleComponents; ++c) {
        const std::int32_t code = type->components[c].ref.code;
        if (code == 0) break;
        if (ComponentKindRow(code).componentClass != componentClass) continue;
        if (!IsComponentReady(c, 0, false, true, 0)) continue;
        if (out != nullptr) *out = c;
        return true;
    }
    return false;
}
