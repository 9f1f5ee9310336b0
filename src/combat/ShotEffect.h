#pragma once
// The expected effect of one sustained burst before anything is fired: what
// the shooter may hope for against soldiers and crew-served weapons (an
// expected number of casualties, weighted by how well the target is seen
// and how many enemies stand near it), against vehicles (the chance to hit,
// penetrate and damage) and, for mortar rounds, the blast and fragment
// effect on a vehicle. The target and ammunition choice reads it as the
// expected-effect input of its rule base, whose classes run from none
// (0 to 0.15) to high (2 to 6 and more). Nothing here changes the world.
//
// The world is read by the caller into the facts below; these functions
// are the arithmetic on them.
#include <cstdint>
#include <functional>

class FiringCurve;

// The chance (0..1) that a penetration of `penetration` mm defeats `armour`
// mm of armour, for a round of `calibre` mm (held to 20..100). No armour
// (0 or less) is always defeated.
float PenetrationChance(float armour, float penetration, float calibre);

// The radius (m) around the aim point in which aimed fire counts the
// enemies it may reach: 3 m from 80 m on, shrinking to 0.5 m at the muzzle.
float AimedContactRadius(float distance);

// The area lethality of a round of `filler` kg falling `missDistance` m off
// its target. No filler gives 0 (also at miss distance 0).
float AreaLethality(float missDistance, float filler);

// An emplacement covers a soldier inside it from a firing point whose
// bearing (rad, from the emplacement) lies within 60 degrees of its heading.
bool EmplacementCoversFrom(float bearingToFiringPoint, float heading);

// The end of every branch: the burst's effect is the branch's times the
// sustained rate; an effect-class round against an armoured vehicle is worth
// at least 2.0 (it always counts as high effect).
float SustainedBurstEffect(float branchEffect, float sustainedRate, bool effectClassRound, bool armouredVehicle);

// A soldier's or a crew-served weapon's situation against one ammunition
// type, as the caller read it from the world.
struct SoldierShotFacts {
    // How much of the target the shooter sees (0..1) and whether the final
    // sight test passed.
    float sight = 0.0f;
    bool visible = false;
    // Aimed fire (a gun or launcher, no effect class, no air burst at the aim
    // point) and direct area fire (visible, and the warhead fires on impact or
    // carries filler).
    bool aimed = false;
    bool direct = false;
    // A crew-served weapon rather than a soldier.
    bool crewServed = false;
    float distance = 0.0f;
    // The target rides a vehicle; an emplacement (and whether it covers him
    // from the firing point) or another vehicle.
    bool inVehicle = false;
    bool inEmplacement = false;
    bool emplacementCovers = true;
    // The concealment (0..1) of his map location, and whether that is a
    // building storey.
    float concealment = 0.0f;
    bool inBuildingStorey = false;
    // The warhead kind of the ammunition (3 and 4 blast, 6 fragments, 12 air
    // burst).
    std::int32_t warheadKind = 0;
    // The calibre is 10 mm or more and the penetrator kind is not 0.
    bool heavyRound = false;
    // Aimed: the dispersion hit probability for the target's size.
    float aimedHitChance = 0.0f;
    // Area: the miss distance (m) before the posture's factor, the posture
    // (0 standing, 1 kneeling, 2 prone), the filler (kg, before any building
    // factor) and whether the round bursts above the aim point.
    float missDistance = 0.0f;
    std::int32_t posture = 0;
    float filler = 0.0f;
    bool burstsAbove = false;
    // Counts the shooter's team's contacts within the radius of the aim
    // point; sets the flag when one of them is seen only by the other side
    // (asked only when the flag pointer is not null). Null counts 1.
    std::function<std::int32_t(float radius, bool* strayContact)> countContacts;
};

// The branch's effect against a soldier or crew-served weapon, before the
// sustained rate.
float SoldierTargetEffect(const SoldierShotFacts& facts);

// The mean hit chance on a vehicle `width` by `height` m at `distance` m of
// the five aim errors e0, e0/2, e0/4, e0/8 and 0.001 e0, for angular
// dispersion `slope` (rad) and the ammunition's firing curve.
float VehicleHitChance(float distance, float aimError, float width, float height, float slope,
                       const FiringCurve& curve);

// What is left of a vehicle hit once it is penetrated: the secondary effect
// of filler and penetration (at most 0.2; 0.3 of that on a vehicle out of
// action or knocked out).
float VehicleSecondaryEffect(float filler, float penetration, std::int32_t mobilityStatus);

// The penetration ratio (penetration over armour; 100 with no armour).
float PenetrationRatio(float penetration, float armour);

// The branch's effect against a vehicle from a gun or launcher: the hit
// chance times the secondary effect plus the penetration chance's share of
// the damage above it.
float VehicleHitEffect(float hitChance, float penetrationChance, float damage, float secondary);

// The mortar's effect on a vehicle `missDistance` m off, of `weight` (held
// to 4..300) under `blast` (the overpressure x 10): for a soft vehicle (or
// one whose armour cannot be read) the near-miss share 1 / M, and for a soft
// one also the area lethality of `filler`; then the blast's.
float MortarVehicleEffect(float missDistance, float filler, float blast, float weight, bool armoured,
                          bool armourKnown);

// A vehicle's armour, penetration or chance seen a quarter of the way from
// its thickest side towards its thinnest.
float LeanToThinSide(float thick, float thin);

// The share of a penetration's energy left for damage behind the armour at
// a penetration ratio: (ratio - 1) / ratio, at least 0.2.
float DamageEnergyShare(float ratio);

// The extra miss distance (m) of a weapon held less steadily than on its
// mount (mounted factor below 1), for the shooter's sight factor at d m.
float UnsteadyMissDistance(float mountedFactor, float sightFactor, float distance);

// The posture factor on the miss distance of area fire at a soldier
// (0 standing 1, 1 kneeling 1.333, 2 prone 2.0).
float PostureMissFactor(std::int32_t posture);
