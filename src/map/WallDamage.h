#pragma once
// What wall damage needs of the later subsystems: the values of a projectile
// crossing a piece (the combat code's projectile answers them), the
// overpressure of a blast, and the dust a falling piece raises. The combat
// code installs the effects (SetWallEffects); without them no blast counts
// and no dust rises. Tests install doubles.
#include <cstdint>

#include "gfx/Vector3.h"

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

// One dust cloud of a fallen piece, in the order the smoke effect takes its
// values.
struct WallDust {
    Vector3 position;
    std::int32_t textureKind = 9;  // 9 dust, 7 grey smoke
    std::uint32_t lifeMs = 30000;
    float size = 0.0f;
    std::int32_t drift = 1;
    Vector3 velocity;
    float growth = 0.0f;
};

class WallEffects {
public:
    // The overpressure of a charge (kilograms) at a range (metres), ranges
    // below the minimum counting as the minimum.
    virtual float BlastOverpressure(float chargeWeight, float range, float minimumRange) = 0;
    virtual void RaiseDust(const WallDust& dust) = 0;

protected:
    ~WallEffects() = default;
};

WallEffects* GetWallEffects();
// Answers the effects installed before (null for none).
WallEffects* SetWallEffects(WallEffects* effects);
