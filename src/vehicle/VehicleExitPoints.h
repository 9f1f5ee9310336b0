#pragma once
// Whether a soldier can step onto a point beside a vehicle: the walkability
// test of the exit points (Vehicle::SeatPoint).
#include "platform/Vector3.h"

struct MapLocation;

// The point's location (at) is the vehicle's own, or a neighbour its
// location links to that is no building storey; and the map cell under the
// point (the cell whose centre is nearest) exists, its cover class does not
// block standing, its terrain type is ground a soldier stands on and a man
// on foot's move cost there is below the prohibitive 9999. Reads the
// battle's map; false without one or without a location at the point.
bool IsExitPointReachable(const MapLocation* at, const MapLocation* vehicleLocation, const Vector3& point);
