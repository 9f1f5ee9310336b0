/*
 * Finds the elevation, flight time and speeds needed to hit a point at a given range and height,
 * with heights measured from the muzzle. BuildDirectFireCurve and BuildMortarCurve sample one
 * trajectory per elevation at evenly spaced ranges, and must run before the matching Solve, which
 * only interpolates between the samples. Both sampled kinds share SolveFromTrajectories, the
 * mortar calling it for one charge after another; the flat curve works its answer out directly.
 * The mortar's muzzle speeds come from a search for the full charge that carries just past the
 * maximum range.
 */
#include "combat/FiringCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kFlatFireLift = 0.03490658f;  // 2 degrees above the line
constexpr float kSameHeight = 1e-05f;
// Ranges past this many samples lie beyond any trajectory (and keep the
// sample index inside the integers).
constexpr float kFarthestSample = 1e9f;

// The mortar search: 5 m past the maximum range at 45 degrees, to 0.25 m in
// at most 20 rounds, each trajectory sampled 300 m past the target.
constexpr float kMortarReachMargin = 5.0f;
constexpr float kMortarSearchOvershoot = 300.0f;
constexpr float kMortarSearchTolerance = 0.25f;
constexpr int kMortarSearchRounds = 20;
constexpr float kMortarFirstGuess = 0.075f;  // m/s per metre of range
constexpr float kGravity = 9.8f;             // m/s^2: v^2 / g is the reach at 45 degrees
constexpr float kWeakestCharge = 0.318f;
constexpr float kChargeSpan = 0.682f;

struct PointOnTrajectory {
    float height;
    float speed;
    float time;
};

// Interpolating at k also needs sample k + 1, so a trajectory of 10 samples serves k up to 8. At
// relies on this having been checked.
bool Reaches(const Trajectory& trajectory, std::size_t k) { return trajectory.size() > k + 1; }

PointOnTrajectory At(const Trajectory& trajectory, std::size_t k, float f) {
    const TrajectorySample& a = trajectory[k];
    const TrajectorySample& b = trajectory[k + 1];
    const float ta = static_cast<float>(a.time);
    const float tb = static_cast<float>(b.time);
    return {a.height + (b.height - a.height) * f, a.speed + (b.speed - a.speed) * f, ta + (tb - ta) * f};
}

std::uint32_t WholeMilliseconds(float ms) {
    // Written as a negation so that a value that is not a number also gives 0.
    if (!(ms > 0.0f)) return 0;
    // This is the largest float below 2^32. From here up the result is pinned to the maximum,
    // because converting a float that does not fit the integer is undefined.
    if (ms >= 4294967040.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(ms);
}

// Where the trajectory first comes down to (or below, when atOrBelow)
// the muzzle's height after sample 0, interpolated between the samples
// around the crossing; fallback when it never does.
float CrossingRange(const Trajectory& trajectory, float spacing, bool atOrBelow, float fallback) {
    // The search starts at 1 because the muzzle itself lies at height 0 and would count as a
    // crossing. With samples 10 m apart, height 4 at sample 3 and -6 at sample 4, the share is 4 /
    // 10 and the range 34 m.
    for (std::size_t i = 1; i < trajectory.size(); ++i) {
        const float h = trajectory[i].height;
        if (atOrBelow ? h <= 0.0f : h < 0.0f) {
            const float before = trajectory[i - 1].height;
            const float drop = before - h;
            // Two neighbouring samples at the same height would divide 0 by 0; the earlier one is
            // taken then.
            const float share = drop > 0.0f ? before / drop : 0.0f;
            return (static_cast<float>(i - 1) + share) * spacing;
        }
    }
    return fallback;
}

// A secant search: the line through the last two pairs of speed and range predicts the speed that
// lands on the target. It starts from speed 0 with range 0 and a guess in proportion to the range,
// so 1000 m gives a target of 1005 m and a first try at 75 m/s. If the rounds run out, the latest
// prediction is returned untried.
float MortarFullChargeSpeed(const BallisticRound& round, float maximumRange) {
    const float target = maximumRange + kMortarReachMargin;
    float v0 = 0.0f;
    float r0 = 0.0f;
    float v1 = maximumRange * kMortarFirstGuess;
    for (int i = 0; i < kMortarSearchRounds; ++i) {
        BallisticRound trial = round;
        trial.muzzleSpeed = v1;
        // Sampled past the round's drag-free reach, so that the landing of a
        // guess that overshoots is found: two overshooting guesses answering
        // the same capped range would end the search far from the target.
        const float reach = std::max(target, v1 * v1 / kGravity) + kMortarSearchOvershoot;
        Trajectory trajectory;
        SampleToDescent(trial, reach, kMortarSpacing, kMortarLowestElevation, trajectory);
        const float r1 = CrossingRange(trajectory, kMortarSpacing, false, target + kMortarSearchOvershoot);
        // Equal ranges leave no slope to follow and would divide by zero, so the current speed
        // stands.
        if (r1 == r0) break;
        float t = (target - r0) / (r1 - r0);
        // In the first round r0 is 0 and the step is free, since a first guess may be far too
        // slow. Later steps may go at most as far beyond v1 as v1 lies from v0, which stops a
        // nearly flat slope from throwing the speed far off.
        if (r0 > 0.0f) t = std::clamp(t, 0.0f, 2.0f);
        const float next = v0 + (v1 - v0) * t;
        // Close enough: the prediction made from this try is still taken, being the better
        // estimate.
        if (std::fabs(r1 - target) < kMortarSearchTolerance) {
            v1 = next;
            break;
        }
        v0 = v1;
        r0 = r1;
        v1 = next;
    }
    return v1;
}

}  // namespace

bool SolveFromTrajectories(std::span<const Trajectory> trajectories, std::span<const float> elevationsDegrees,
                           float spacing, float range, float height, float* elevation, std::uint32_t* flightTime,
                           float* arrivalSpeed) {
    const std::size_t n = std::min(trajectories.size(), elevationsDegrees.size());
    if (n == 0 || !(spacing > 0.0f)) return false;
    const float q = range / spacing;
    // The negated test turns away a negative range and one that is not a number, and the limit an
    // infinite one, before the cast to an index.
    if (!(q >= 0.0f) || q > kFarthestSample) return false;
    // With samples 25 m apart, a range of 260 m gives q = 10.4: sample 10 and 0.4 of the way to
    // sample 11.
    const auto k = static_cast<std::size_t>(q);
    const float f = std::clamp(q - static_cast<float>(k), 0.0f, 1.0f);

    std::size_t alone = n - 1;
    // For the first trajectory this is that trajectory itself, not a lower neighbour. If it
    // already passes above the target, both points are the same, and the test at the return below
    // tells whether the target is hit exactly or lies too low.
    std::size_t previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (Reaches(trajectories[i], k)) {
            const PointOnTrajectory here = At(trajectories[i], k, f);
            // The first trajectory at or above the target ends the search, so the trajectories
            // must be ordered with their height at a given range rising, as the mortar's are by
            // running from the top elevation down.
            if (here.height >= height) {
                // The neighbour comes down short of this range, so there is nothing to interpolate
                // with and this trajectory answers alone.
                if (!Reaches(trajectories[previous], k)) {
                    alone = i;
                    break;
                }
                const PointOnTrajectory before = At(trajectories[previous], k, f);
                const float rise = here.height - before.height;
                // If the lower trajectory passes at 2 m with 1 degree and this one at 6 m with 2
                // degrees, a target at 3 m gives t = 0.25 and 1.25 degrees, or 0.0218 radians.
                // Nearly equal heights take the middle instead of dividing by almost nothing.
                const float t = std::fabs(rise) <= kSameHeight ? 0.5f : (height - before.height) / rise;
                const float ep = elevationsDegrees[previous];
                const float ei = elevationsDegrees[i];
                if (elevation != nullptr) *elevation = (ep + (ei - ep) * t) * kRadiansPerDegree;
                if (flightTime != nullptr) *flightTime = WholeMilliseconds(before.time + (here.time - before.time) * t);
                if (arrivalSpeed != nullptr) *arrivalSpeed = before.speed + (here.speed - before.speed) * t;
                // The outputs are filled even when this is false, so a caller must go by the
                // result and not by whether they changed.
                return before.height <= height;
            }
        }
        previous = i;
    }

    const Trajectory& last = trajectories[alone];
    // Reached with the last trajectory when none passes at or above the target. If that one falls
    // short of the range the outputs stay untouched; otherwise they get its values and the result
    // is false.
    if (!Reaches(last, k)) return false;
    const PointOnTrajectory point = At(last, k, f);
    if (elevation != nullptr) *elevation = elevationsDegrees[alone] * kRadiansPerDegree;
    if (flightTime != nullptr) *flightTime = WholeMilliseconds(point.time);
    if (arrivalSpeed != nullptr) *arrivalSpeed = point.speed;
    return height <= point.height;
}

bool DirectFireCurve::Solve(float range, float height, float* elevation, std::uint32_t* flightTime,
                            float* muzzleSpeedOut, float* arrivalSpeed) const {
    if (muzzleSpeedOut != nullptr) *muzzleSpeedOut = muzzleSpeed;
    return SolveFromTrajectories(trajectories, kDirectFireElevations, kDirectFireSpacing, range, height, elevation,
                                 flightTime, arrivalSpeed);
}

bool FlatFireCurve::Solve(float range, float height, float* elevation, std::uint32_t* flightTime,
                          float* muzzleSpeedOut, float* arrivalSpeed) const {
    // The line of sight plus the lift: a target 5 m up at 100 m gives 0.050 + 0.035, about 0.085
    // radians. A level curve ignores the height altogether.
    if (elevation != nullptr) *elevation = level != 0 ? 0.0f : std::atan2(height, range) + kFlatFireLift;
    if (flightTime != nullptr) {
        *flightTime = flightSpeed > 0.0f ? WholeMilliseconds(range * 1000.0f / flightSpeed) : 0;
    }
    if (muzzleSpeedOut != nullptr) *muzzleSpeedOut = muzzleSpeed;
    if (arrivalSpeed != nullptr) *arrivalSpeed = flightSpeed;
    return true;
}

bool MortarCurve::Solve(float range, float height, float* elevation, std::uint32_t* flightTime,
                        float* muzzleSpeedOut, float* arrivalSpeed) const {
    // Anything nearer than the weakest charge can drop a round is refused before the outputs are
    // touched.
    if (!(range >= MinimumRange())) return false;
    // BuildMortarCurve orders the charges from weakest to strongest, so the first that solves is
    // the weakest that will do. A charge that fails may still have written the outputs, and after
    // a failure the muzzle speed is that of the last one tried.
    for (const Charge& charge : charges) {
        if (muzzleSpeedOut != nullptr) *muzzleSpeedOut = charge.muzzleSpeed;
        if (SolveFromTrajectories(charge.trajectories, elevations, kMortarSpacing, range, height, elevation,
                                  flightTime, arrivalSpeed)) {
            return true;
        }
    }
    return false;
}

float MortarCurve::MinimumRange() const {
    // The first charge is the weakest and its first trajectory has the top elevation. If that
    // never comes back down to the muzzle's height, one sample spacing stands in.
    return CrossingRange(charges[0].trajectories[0], kMortarSpacing, true, kMortarSpacing);
}

void BuildDirectFireCurve(float muzzleSpeed, float dragDiameter, float weight, std::int32_t dragClass,
                          float dragModifier, float motorThrust, std::int32_t motorStart, std::int32_t motorEnd,
                          float rangeWanted, DirectFireCurve& curve) {
    curve.muzzleSpeed = muzzleSpeed;
    for (Trajectory& trajectory : curve.trajectories) trajectory.clear();
    const BallisticRound round{muzzleSpeed, dragDiameter, weight, dragClass, dragModifier,
                               motorThrust, motorStart,  motorEnd};
    SampleTrajectories(round, rangeWanted, kDirectFireSpacing, kDirectFireElevations, curve.trajectories);
}

void BuildMortarCurve(float dragDiameter, float weight, std::int32_t dragClass, float dragModifier,
                      float maximumRange, float topElevation, MortarCurve& curve) {
    // Dividing by one less than the count puts both ends on the grid: the first elevation is the
    // top one and the last the lowest.
    const float step = (topElevation - kMortarLowestElevation) / static_cast<float>(kMortarElevationCount - 1);
    for (std::int32_t k = 0; k < kMortarElevationCount; ++k) {
        curve.elevations[k] = topElevation - static_cast<float>(k) * step;
    }
    // The speed of 0 is filled in later, by the search in its own copy and by the loop below for
    // each charge.
    BallisticRound round{0.0f, dragDiameter, weight, dragClass, dragModifier, 0.0f, 0, 0};
    const float full = MortarFullChargeSpeed(round, maximumRange);
    for (std::int32_t i = 0; i < kMortarChargeCount; ++i) {
        MortarCurve::Charge& charge = curve.charges[i];
        // At a full speed of 200 m/s, charge 0 gets 63.6, charge 2 gets 131.8 and charge 4 the
        // whole 200. Drag-free reach goes with the square of the speed, so the weakest carries
        // roughly a tenth as far.
        charge.muzzleSpeed = (kWeakestCharge + kChargeSpan * static_cast<float>(i) / 4.0f) * full;
        for (Trajectory& trajectory : charge.trajectories) trajectory.clear();
        round.muzzleSpeed = charge.muzzleSpeed;
        SampleTrajectories(round, maximumRange, kMortarSpacing, curve.elevations, charge.trajectories);
    }
}
