#pragma once
// What wall damage needs of a projectile crossing a piece: the combat code's
// projectile answers it (tests supply doubles). The overpressure of blasts
// and the dust of a fallen piece come through the same hooks as a
// building's (map/BuildingDamageHooks.h).
#include <cstdint>

#include "platform/Vector3.h"

// A projectile crossing a wall piece.
class WallProjectile {
public:
    virtual Vector3 Velocity() const = 0;  // metres per second
    virtual float Mass() const = 0;        // kilograms
    virtual float FillerMass() const = 0;  // kilograms of explosive filler
    // The group of its warhead kind (0 and 1 are the explosive groups).
    virtual std::int32_t WarheadGroup() const = 0;
    // What it penetrates (millimetres) of a plate of that thickness and
    // armour kind struck at that obliquity (radians).
    virtual float Penetration(float obliquity, float thicknessMm, std::int32_t armourKind) const = 0;

protected:
    ~WallProjectile() = default;
};
