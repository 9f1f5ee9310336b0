#pragma once
// One model part of a vehicle that a flight line crosses: the model node
// hit, how far along the line, the hit point, surface normal and flight
// direction in the world, the hit point and flight direction in the part's
// own frame (its model node's coordinates), and whether the part was
// reached through an open hatch (the same line meets an outer part first
// when the hatches are closed).
#include "platform/Vector3.h"

class ModelNode;

struct VehiclePartHit {
    ModelNode* node = nullptr;
    float distance = 0.0f;
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 1.0f};
    Vector3 direction{1.0f, 0.0f, 0.0f};
    Vector3 localPoint{0.0f, 0.0f, 0.0f};
    Vector3 localDirection{1.0f, 0.0f, 0.0f};
    bool interior = false;
};
