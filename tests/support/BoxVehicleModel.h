#pragma once
// A vehicle model for tests that need one without the data maker's: two
// levels of detail of one box part about the vehicle's position (the root
// node, which carries the hull's mount), so that rays and segments meet a
// crew compartment. The meshes live until the program ends.
#include <string>
#include <vector>

#include "platform/Vector3.h"

class ModelNode;
class Vehicle;

// Replaces the vehicle's models by the box of the half sizes (its hull's
// half sizes when none are given) and maps their nodes to its mounts.
void GiveBoxModel(Vehicle& vehicle, const Vector3* halfSize = nullptr);

// Adds a box part of the name, its half sizes about centre (in the hull's
// frame), under the root of every level of the vehicle's models; its node
// in each level, level order. The part belongs to the hull's mount unless
// the caller maps it.
std::vector<ModelNode*> AddBoxPart(Vehicle& vehicle, const std::string& name, const Vector3& centre,
                                   const Vector3& halfSize);
