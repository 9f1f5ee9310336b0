#pragma once
// The drag law and the point-mass integrator behind the firing curves.
//
// A round loses speed by a drag coefficient that depends on its drag class
// (column 10 of the ammunition table, 0 to 12) and its Mach number, scaled by
// its sectional drag factor (diameter squared over weight). The projectile's
// flight step applies the law once per simulation tick; SampleTrajectories
// applies it at 1 ms steps ahead of the battle to record whole trajectories,
// which the firing curves (combat/FiringCurve.h) interpolate.
//
// Everything here is single-precision arithmetic on its arguments: no state,
// no random draws, so the same round gives the same curve on every machine.
#include <cstdint>
#include <span>
#include <vector>

// Drag classes: 1 small-arms bullets, 2 shells, 6 and 7 rockets and mortar
// bombs, 11 and 12 missiles; class 12 flies without drag.
inline constexpr std::int32_t kDragClassCount = 13;
inline constexpr std::int32_t kDragFreeClass = 12;

// The drag coefficient at Mach number mach (speed / 340 m/s) for a drag
// class. Each class is piecewise in Mach; the small steps where two pieces
// meet are the law's own and are kept. Class 12 has none (0); a class
// outside 0..12 takes the plain 0.4 of class 4.
float DragCoefficient(float mach, std::int32_t dragClass);

// The deceleration term of a round at speed v (m/s): Cd(v / 340) x 4.81e-10
// x v^2 x (1 + modifier); 0 for class 12. Multiplied by the sectional drag
// factor and divided by v it is the share of its velocity a round loses in
// one millisecond.
float DragTerm(float speed, std::int32_t dragClass, float dragModifier);

// Diameter squared (mm^2) over weight (kg); missiles of class 11 count 100 mm
// more diameter for their fins. 0 for a round of no weight, which then flies
// without drag instead of dividing by zero.
float SectionalDragFactor(float dragDiameter, float weight, std::int32_t dragClass);

// One recorded point of a trajectory: sample k lies at k x spacing metres of
// horizontal range.
struct TrajectorySample {
    float height = 0.0f;       // m, relative to the muzzle
    float speed = 0.0f;        // m/s
    std::uint32_t time = 0;    // ms of flight (1 ms steps)
};

using Trajectory = std::vector<TrajectorySample>;

// The round and its motor, as the integrator reads them.
struct BallisticRound {
    float muzzleSpeed = 0.0f;   // m/s
    float dragDiameter = 0.0f;  // mm
    float weight = 0.0f;        // kg
    std::int32_t dragClass = 0;
    float dragModifier = 0.0f;
    // Thrust while the motor burns, from the step after motorStart to
    // motorEnd (inclusive); no motor when motorStart is 0.
    float motorThrust = 0.0f;
    std::int32_t motorStart = 0;
    std::int32_t motorEnd = 0;
};

// Integrates one trajectory per elevation (degrees) at 1 ms steps and
// appends its samples to the trajectory of the same position (the shorter of
// the two spans is filled). A trajectory gets a sample at range 0 and then
// one at the first step past each further multiple of the spacing; it stops
// once a sample lies past rangeWanted + spacing or more than 1300 m below
// the muzzle, or when the round has fallen 9999 m. A muzzle speed of 0 or
// less samples nothing.
void SampleTrajectories(const BallisticRound& round, float rangeWanted, float spacing,
                        std::span<const float> elevationsDegrees, std::span<Trajectory> trajectories);

// One trajectory sampled as SampleTrajectories does, but ended at its first
// sample below the muzzle: what a search for the range a round reaches
// needs.
void SampleToDescent(const BallisticRound& round, float rangeWanted, float spacing, float elevationDegrees,
                     Trajectory& trajectory);
