#pragma once
// One round as a soldier's fire routine hands it to his weapon
// (Weapon::FireRound): who fires, from where, at what and along which line.
// The objects it names are not owned.
#include "battle/TargetRef.h"
#include "platform/Vector3.h"

class Soldier;
struct MapLocation;

struct WeaponRound {
    Soldier* shooter = nullptr;
    // The muzzle the round leaves.
    Vector3 muzzle{0.0f, 0.0f, 0.0f};
    // The point on the target the shooter aimed at.
    Vector3 aimPoint{0.0f, 0.0f, 0.0f};
    TargetRef target;
    // A point on the round's launch line (the direction from the muzzle to
    // it is the launch direction).
    Vector3 launchVector{0.0f, 0.0f, 0.0f};
    // The extra spread of a shot from a moving vehicle (radians).
    float vehicleAimPenalty = 0.0f;
    // The point a guided round is steered to, or null.
    const Vector3* guidancePoint = nullptr;
    // The target's map location, or null.
    MapLocation* targetLocation = nullptr;
};
