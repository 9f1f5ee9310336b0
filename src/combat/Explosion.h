#pragma once
// One detonation. Making an explosion does its work at once: it settles
// whether the blast is on the ground, in the air or inside a building,
// works out the fragments and the crater, and digs the crater into the
// battle's map. The record lives for the call that makes it; the blast
// handlers of the battle's objects read its fields.
//
// So far an explosion digs its crater and nothing more: the blast ranges,
// the handlers, the replicated event and the visual join with the rest of
// the combat effects. Kind 7 stays a crater and nothing else (the map's
// placed craters use it).
#include <cstdint>

#include "gfx/Vector3.h"

class Building;

class Explosion {
public:
    static constexpr float kLeastCharge = 0.00001f;  // kg
    static constexpr float kGroundBurstHeight = 0.4f;
    static constexpr std::int32_t kCraterOnly = 7;

    // At point, of a munition weighing totalWeight kg with charge kg of
    // filler; groundContact for a charge on or in the ground, enclosedCharge
    // for a filler that works harder in a closed room; kind, the side the
    // blast spares (2 none), the breach flag and the creator's source value
    // go to the handlers. Digs the crater into gBattleMap.
    Explosion(const Vector3& point, float totalWeight, float charge, bool groundContact, bool enclosedCharge,
              std::int32_t kind, std::int32_t sparedSide, std::int32_t breach, std::uint32_t source);

    Vector3 point;       // a ground burst stands 0.4 m above the ground
    float charge = 0.0f;  // kg, after the building factor
    float crater = 0.0f;  // crater size in metres, 0 for none
    Building* building = nullptr;
    std::uint32_t source = 0;
    bool airBurst = false;
    float fragmentReach = 0.0f;  // metres, 0 without a casing
    float fragmentCount = 0.0f;
    std::int32_t kind = 0;
    std::int32_t sparedSide = 2;
    std::int32_t breach = 0;

    // The share of a munition's fragments that fly usefully, by the log of
    // its charge (k(L) of the fragment rule).
    static float FragmentFactor(float logCharge);
};
