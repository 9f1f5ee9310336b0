#pragma once
// One detonation. Making an explosion does its work at once: it settles
// whether the blast is on the ground, in the air or inside a building,
// works out the fragments, the crater and the effect radius, hands the blast
// to every object of the battle (Battle::ApplyExplosion, which digs the
// crater), posts itself as event 75 while the battle records events and
// shows its fireball, dust, debris and sound (Battle::ShowExplosion) unless
// the phase is silent. The world changes first, then the presentation.
// The record lives for the call that makes it; the blast handlers of the
// battle's objects read its fields.
//
// Kind 7 only digs its crater (the map's placed craters use it). Kind 0
// (charges, mines, IEDs, breaching charges) becomes 2 at a building, 6 for a
// burst above the ground and 1 on it. Without a battle the crater is all.
#include <array>
#include <cstdint>

#include "platform/Vector3.h"

class Building;

// The ranges (m) at which a charge makes 0.004, 0.4, 3, 3 (the second entry
// the handlers name apart), 20, 10, 25, 35 and 50 psi, in this order.
struct BlastRadii {
    enum Level : std::int32_t { k0004, k04, k3, k3b, k20, k10, k25, k35, k50, kCount };
    static constexpr float kPressures[kCount] = {0.004f, 0.4f, 3.0f, 3.0f, 20.0f, 10.0f, 25.0f, 35.0f, 50.0f};
    std::array<float, kCount> range{};
    float operator[](Level level) const { return range[level]; }

    // The radii of a charge's class: (int)(ln(charge) x 25.4967 + 1000)
    // worked in double, about 4 % of charge wide, -999999 for a charge that
    // is not positive. Every charge of a class gets the radii of the first
    // one asked (kept for the program's life), so a round of one ammunition
    // costs one look-up.
    static std::int32_t ClassOf(float charge);
    static BlastRadii ForCharge(float charge);
    // Forgets every class (tests, so that which charge came first in a
    // class does not carry from one test to the next).
    static void ClearCache();
};

class Explosion {
public:
    static constexpr float kLeastCharge = 0.00001f;  // kg
    static constexpr float kGroundBurstHeight = 0.4f;
    static constexpr std::int32_t kCraterOnly = 7;
    static constexpr std::int32_t kGroundBurst = 1;
    static constexpr std::int32_t kBuildingBurst = 2;
    static constexpr std::int32_t kAirBurst = 6;
    // The overpressure (psi) whose range is the effect radius.
    static constexpr float kEffectOverpressure = 3.0f;

    // At point, of a munition weighing totalWeight kg with charge kg of
    // filler; groundContact for a charge on or in the ground, enclosedCharge
    // for a filler that works harder in a closed room; kind, the side the
    // blast spares (2 none), the breach flag and the creator's source value
    // go to the handlers.
    Explosion(const Vector3& point, float totalWeight, float charge, bool groundContact, bool enclosedCharge,
              std::int32_t kind, std::int32_t sparedSide, std::int32_t breach, std::uint32_t source);

    Vector3 point;       // a ground burst stands 0.4 m above the ground
    float charge = 0.0f;  // kg, after the building factor
    float crater = 0.0f;  // crater size in metres, 0 for none
    // The range (m) at which the overpressure falls to 3 psi: the size of
    // the fireball, the dust and the debris.
    float effectRadius = 0.0f;
    Building* building = nullptr;
    std::uint32_t source = 0;
    bool airBurst = false;
    BlastRadii radii;
    float fragmentReach = 0.0f;  // metres, 0 without a casing
    float fragmentCount = 0.0f;
    // As given; kind 0 is replaced by the burst's own kind.
    std::int32_t kind = 0;
    std::int32_t sparedSide = 2;
    std::int32_t breach = 0;

    // The share of a munition's fragments that fly usefully, by the log of
    // its charge (k(L) of the fragment rule).
    static float FragmentFactor(float logCharge);
};
