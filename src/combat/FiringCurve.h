#pragma once
// Firing curves: the precomputed firing solutions of one weapon and
// ammunition pair. Asked for a range and a height relative to the muzzle, a
// curve answers the elevation to fire at (radians), the time of flight (ms),
// the speed the round leaves with and its speed on arrival.
//
// A direct-fire curve (guns, launchers, rockets) holds 25 trajectories, one
// per elevation of kDirectFireElevations, sampled every 50 m; a mortar curve
// five charges of nine trajectories each, from the mortar's top elevation
// down to 45 degrees, sampled every 25 m; a flat-fire curve (rounds that fly
// straight) holds no trajectory at all. The curves are built once, before a
// battle, and only read afterwards; the trajectories are integrated by
// combat/Ballistics.h. Tables are in degrees, every answer in radians.
#include <array>
#include <cstdint>
#include <span>

#include "combat/Ballistics.h"

class FiringCurve {
public:
    virtual ~FiringCurve() = default;

    // The solution for a range (m) and a height above the muzzle (m); true
    // when the curve's round reaches that point. Every output may be null;
    // on false some outputs may still be written (see each curve).
    virtual bool Solve(float range, float height, float* elevation, std::uint32_t* flightTime, float* muzzleSpeed,
                       float* arrivalSpeed) const = 0;
    // The shortest range the curve can solve (m).
    virtual float MinimumRange() const = 0;
};

// Degrees, ascending.
inline constexpr std::int32_t kDirectFireElevationCount = 25;
inline constexpr std::array<float, kDirectFireElevationCount> kDirectFireElevations = {
    -85.0f, -65.0f, -48.0f, -41.0f, -38.0f, -34.0f, -25.0f, -15.0f, -10.0f, -8.0f, -6.0f, -4.0f, -2.0f,
    0.0f,   2.0f,   4.0f,   6.0f,   8.0f,   10.0f,  15.0f,  25.0f,  35.0f,  45.0f, 65.0f, 85.0f};
inline constexpr float kDirectFireSpacing = 50.0f;

inline constexpr std::int32_t kMortarElevationCount = 9;
inline constexpr std::int32_t kMortarChargeCount = 5;
inline constexpr float kMortarSpacing = 25.0f;
// The lowest elevation of every mortar curve (degrees).
inline constexpr float kMortarLowestElevation = 45.0f;

// Ballistic guns, launchers and rockets.
class DirectFireCurve : public FiringCurve {
public:
    // The muzzle speed output is always the stored speed; the rest comes
    // from the trajectories.
    bool Solve(float range, float height, float* elevation, std::uint32_t* flightTime, float* muzzleSpeed,
               float* arrivalSpeed) const override;
    float MinimumRange() const override { return 0.0f; }

    float muzzleSpeed = 0.0f;
    // One per elevation of kDirectFireElevations, in its order.
    std::array<Trajectory, kDirectFireElevationCount> trajectories;
};

// Rounds that fly straight at their flight speed: the elevation is the line
// to the point plus 2 degrees, or 0 for a level round; always solvable.
class FlatFireCurve : public FiringCurve {
public:
    FlatFireCurve() = default;
    FlatFireCurve(float muzzle, float flight, bool levelFlight)
        : muzzleSpeed(muzzle), flightSpeed(flight), level(levelFlight ? 1 : 0) {}

    // The time is 0 for a round of no flight speed.
    bool Solve(float range, float height, float* elevation, std::uint32_t* flightTime, float* muzzleSpeed,
               float* arrivalSpeed) const override;
    float MinimumRange() const override { return 0.0f; }

    float muzzleSpeed = 0.0f;
    float flightSpeed = 0.0f;  // m/s
    std::uint8_t level = 0;
};

class MortarCurve : public FiringCurve {
public:
    // Below the minimum range nothing is written. Otherwise the charges are
    // tried from the weakest, each writing its muzzle speed, and the first
    // that reaches the point answers.
    bool Solve(float range, float height, float* elevation, std::uint32_t* flightTime, float* muzzleSpeed,
               float* arrivalSpeed) const override;
    // Where the weakest charge's highest trajectory comes back down to the
    // muzzle's height, interpolated between samples; 25 m when it never
    // does.
    float MinimumRange() const override;

    struct Charge {
        float muzzleSpeed = 0.0f;
        // One per elevation, in the curve's order.
        std::array<Trajectory, kMortarElevationCount> trajectories;
    };
    // Degrees, descending from the top elevation to 45.
    std::array<float, kMortarElevationCount> elevations = {};
    std::array<Charge, kMortarChargeCount> charges;
};

// The interpolation the direct and mortar curves share. Trajectories are
// walked in order (their heights at a range rise along it); the first that
// reaches the range at or above the height is blended with the one before
// it, and the answer is true when the one before lies at or below the
// height. When none qualifies the last one answers alone (false unless it
// lies exactly at the height). A negative range, or one past every sample,
// solves nothing and writes nothing.
bool SolveFromTrajectories(std::span<const Trajectory> trajectories, std::span<const float> elevationsDegrees,
                           float spacing, float range, float height, float* elevation, std::uint32_t* flightTime,
                           float* arrivalSpeed);

// Stores the muzzle speed and samples the 25 elevations up to the range
// wanted.
void BuildDirectFireCurve(float muzzleSpeed, float dragDiameter, float weight, std::int32_t dragClass,
                          float dragModifier, float motorThrust, std::int32_t motorStart, std::int32_t motorEnd,
                          float rangeWanted, DirectFireCurve& curve);

// Finds the muzzle speed that carries the round 5 m past its maximum range
// at 45 degrees (a secant search), gives the five charges 31.8 % to 100 % of
// it and samples each charge's nine elevations up to the maximum range.
void BuildMortarCurve(float dragDiameter, float weight, std::int32_t dragClass, float dragModifier,
                      float maximumRange, float topElevation, MortarCurve& curve);

