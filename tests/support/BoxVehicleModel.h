#pragma once
// A vehicle model for tests that need one without the data maker's: two
// levels of detail of one box part about the vehicle's position (the root
// node, which carries the hull's mount), so that rays and segments meet a
// crew compartment. The meshes live until the program ends.
#include "platform/Vector3.h"

class Vehicle;

// Replaces the vehicle's models by the box of the half sizes (its hull's
// half sizes when none are given) and maps their nodes to its mounts.
void GiveBoxModel(Vehicle& vehicle, const Vector3* halfSize = nullptr);
