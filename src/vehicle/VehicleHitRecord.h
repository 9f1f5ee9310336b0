#pragma once
// The state of one round while it passes through one vehicle: the round, the
// share of its energy left, the penetration of its last armour test (mm,
// already times that share), the deflections it may still make and what
// has happened to it so far.
#include <cstdint>

class Projectile;

struct VehicleHitRecord {
    Projectile* projectile = nullptr;
    float energyFraction = 1.0f;
    float penetration = 0.0f;
    // 2 for a calibre of 17 mm or more, else 1.
    std::int32_t deflectionsLeft = 1;
    bool penetrated = false;
    bool bypassNextPlate = false;
    bool crewCompartment = false;
};
