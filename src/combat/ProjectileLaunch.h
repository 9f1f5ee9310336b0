#pragma once
// The shot a weapon hands to the battle when it fires: who fires, from where,
// at what point, and with which weapon, ammunition and round model.
#include <cstdint>

#include "platform/Vector3.h"
#include "unit/TargetRef.h"

class ModelNode;
class Soldier;
class Weapon;
struct MapLocation;

struct ProjectileLaunch {
    // The soldier who fires (the gunner for vehicle weapons).
    Soldier* owner = nullptr;
    // The muzzle point.
    Vector3 origin{0.0f, 0.0f, 0.0f};
    // The point that sets range, height difference and muzzle speed.
    Vector3 aimPoint{0.0f, 0.0f, 0.0f};
    // What is fired at (none: kind 9).
    TargetRef target;
    // The point the round is sent to when no direction is given.
    Vector3 targetPoint{0.0f, 0.0f, 0.0f};
    // Extra angular jitter (radians); 0 for none.
    float jitter = 0.0f;
    // An explicit launch direction (its length does not matter), or null.
    const Vector3* direction = nullptr;
    // Where the shot is fired from.
    MapLocation* shooterLocation = nullptr;
    Weapon* weapon = nullptr;
    // The row of the ammunition table.
    std::int32_t ammunition = 0;
    // The round's model (rockets and missiles), or null for a tracer; the
    // projectile takes it over.
    ModelNode* model = nullptr;
};

// The shape of every random spread angle of a launch, for a uniform u in
// [0, 1): ((2.699 u - 3.551) u + 1.852) u, 0 at 0 and 1 at 1, so the angle it
// scales is the largest one.
float SpreadShape(float u);
