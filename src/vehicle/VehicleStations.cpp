// What a vehicle's radio and command stations give the units that ride it:
// a communications level and the kit flags of their command links. The
// vehicle type rows do not describe their positions' stations yet, so a
// vehicle answers as one without any.
#include "vehicle/Vehicle.h"

std::int32_t Vehicle::CommsLevel() const { return 0; }

void Vehicle::GearFlags(std::array<std::uint8_t, 4>& out) const { out = {}; }
