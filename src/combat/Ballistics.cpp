/*
 * Works out the drag on a round from its speed and class, and flies rounds numerically in 1 ms
 * steps to record height, speed and time at regular ranges. Both public samplers run the same loop
 * and differ in how deep a sample may lie before the flight ends. The loop gives each round a step
 * in turn: it samples if one is due, moves the round, then applies drag, gravity and motor thrust
 * to the velocity. Nothing is kept between calls.
 */
#include "combat/Ballistics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMachPerSpeed = 0.0029411765f;  // 1 / 340 m/s
constexpr float kDragScale = 4.81e-10f;
constexpr float kFinAllowance = 100.0f;         // mm, class 11
// 9.8 m/s per second divided by 1000 twice: once for velocity in m per ms, once for the 1 ms step.
constexpr float kGravityPerStep = 9.8e-06f;     // m per ms per ms
constexpr float kStepsPerSecond = 0.001f;       // m/s to m per 1 ms step
constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kLowestFall = -9999.0f;
constexpr float kDeepestSample = -1300.0f;
constexpr float kStopMargin = 0.1f;

// Bullets (0) and the lighter ball rounds (1); class 1 is lower below Mach
// 0.9 and 5 % lower above it.
float BulletCd(float m, bool light) {
    if (m <= 0.6f) return light ? 0.08f : 0.15f;
    if (m <= 0.9f) return light ? 0.15f : 0.25f;
    float cd;
    if (m <= 1.1f) {
        cd = ((-65.33333f * m + 195.3428f) * m - 192.9724f) * m + 63.32548f;
    } else if (m < 3.0f) {
        cd = ((0.00492906f * m - 0.005042812f) * m - 0.1488256f) * m + 0.6301878f;
    } else {
        cd = 0.271f;
    }
    // At Mach 2 the cubic gives about 0.354, which becomes 0.336 for the lighter rounds.
    return light ? cd * 0.95f : cd;
}

// Highest near Mach 1.05, at about 0.46. The tests run upward, so each piece needs only its upper
// limit.
float ShellCd(float m) {
    if (m <= 0.89f) return 0.212f;
    if (m <= 0.94f) return (2.8571f * m - 4.8286f) * m + 2.2463f;
    if (m <= 1.075f) return (-17.79f * m + 37.46f) * m - 19.26f;
    if (m < 4.0f) return ((-0.006208f * m + 0.07404f) * m - 0.3036f) * m + 0.6985f;
    return 0.27f;
}

float RocketCd(float m) {
    if (m <= 0.8f) return 0.166f;
    if (m <= 0.95f) return 1.56f * m - 1.082f;
    if (m <= 1.1f) return 2.333f * m - 1.817f;
    if (m <= 4.0f) return -0.103f * m + 0.863f;
    return 0.45f;
}

float BombCd(float m) {
    if (m <= 0.82f) return 0.16f;
    if (m <= 0.92f) return m - 0.66f;
    if (m <= 1.03f) return 3.6f * m - 3.04f;
    if (m <= 1.33f) return -0.427f * m + 1.108f;
    if (m <= 2.5f) return -0.14f * m + 0.7f;
    return 0.35f;
}

float BluntCd(float m) {
    if (m < 0.65f) return 0.58f;
    if (m < 1.05f) return 0.525f * m + 0.239f;
    if (m < 2.5f) return -0.166f * m + 0.964f;
    if (m < 4.0f) return -0.133f * m + 0.883f;
    if (m < 5.7f) return -0.0471f * m + 0.538f;
    return 0.27f;
}

// Horizontal range in whole metres, as the sampler compares it.
std::int64_t WholeMetres(float x) { return static_cast<std::int64_t>(x); }

// One round in flight along one elevation, in steps of 1 ms (positions in
// m, velocities in m per step).
struct Flight {
    float x = 0.0f;
    float z = 0.0f;
    float vx = 0.0f;
    float vz = 0.0f;
    float v = 0.0f;  // m/s
    std::uint32_t step = 0;
    std::int64_t lastSampled = 0;
    Trajectory* out = nullptr;
};

// The integration constants of one call.
struct FlightRules {
    const BallisticRound& round;
    float sectional;
    float spacing;
    float stopRange;
    // A sample below this height ends the trajectory.
    float deepest;
    float thrust;
    bool motor;
};

// One turn of the integration loop: the sample when the round has passed
// the next multiple of the spacing, then one step. False once the
// trajectory ends.
inline bool Advance(Flight& f, const FlightRules& rules) {
    // Written so that a NaN height ends the flight too. A round that gains no more range never
    // comes to another sample, so this limit is what stops it.
    if (!(f.z >= kLowestFall)) return false;
    if (static_cast<float>(WholeMetres(f.x) - f.lastSampled) >= rules.spacing) {
        // Advances by the spacing and not to the round's own range, so overshoot does not add up:
        // a 100 m sample taken at 100.6 m is still followed by one at 200 m.
        f.lastSampled = WholeMetres(static_cast<float>(f.lastSampled) + rules.spacing);
        f.out->push_back({f.z, f.v, f.step});
        // Tested after storing, so the sample past the limit is kept. With 500 m wanted and 100 m
        // spacing the limit is 600.1 m; a sample taken at 600.05 m would let the flight go on to
        // 700 m.
        if (f.x >= rules.stopRange || f.z < rules.deepest) return false;
    }
    ++f.step;
    f.x += f.vx;
    f.z += f.vz;
    const BallisticRound& round = rules.round;
    // The share of its velocity the round keeps over this step. At 340 m/s a class 4 round of 100
    // mm and 10 kg, with no modifier, loses 1000 x 2.22e-5, about 0.022 m/s.
    const float k =
        f.v > 0.0f ? 1.0f - rules.sectional * DragTerm(f.v, round.dragClass, round.dragModifier) / f.v : 1.0f;
    f.vx *= k;
    f.vz = f.vz * k - kGravityPerStep;
    const std::int64_t j = f.step;
    // The step was already counted above, so a motor from 100 to 300 burns in steps 101 to 300.
    if (rules.motor && round.motorStart < j && j <= round.motorEnd) {
        const float along = std::sqrt(f.vx * f.vx + f.vz * f.vz);
        if (along > 0.0f) {
            // Scaling both components pushes the round along its path; a thrust equal to the
            // weight adds one g.
            const float boost = 1.0f + (rules.thrust / round.weight) / along;
            f.vx *= boost;
            f.vz *= boost;
        }
    }
    f.v = std::sqrt(f.vx * f.vx + f.vz * f.vz) * 1000.0f;
    return true;
}

void Sample(const BallisticRound& round, float rangeWanted, float spacing, float deepest,
            std::span<const float> elevationsDegrees, std::span<Trajectory> trajectories) {
    if (!(round.muzzleSpeed > 0.0f) || !(spacing > 0.0f)) return;
    const FlightRules rules{round,
                            SectionalDragFactor(round.dragDiameter, round.weight, round.dragClass),
                            spacing,
                            rangeWanted + spacing + kStopMargin,
                            deepest,
                            round.motorThrust * kGravityPerStep,
                            round.motorStart != 0 && round.weight > 0.0f};
    const std::size_t count = std::min(elevationsDegrees.size(), trajectories.size());
    std::vector<Flight> flights(count);
    for (std::size_t i = 0; i < count; ++i) {
        Flight& f = flights[i];
        const float e = elevationsDegrees[i] * kRadiansPerDegree;
        f.vx = round.muzzleSpeed * kStepsPerSecond * std::cos(e);
        f.vz = round.muzzleSpeed * kStepsPerSecond * std::sin(e);
        f.v = round.muzzleSpeed;
        // One spacing behind the muzzle, so that the first turn samples at range 0. Ranges are
        // compared in whole metres, so the spacing should be a whole number too.
        f.lastSampled = WholeMetres(-spacing);
        // Samples go behind whatever is there, so a trajectory must come in empty for sample k to
        // lie at k x spacing.
        f.out = &trajectories[i];
    }
    // The rounds fly side by side, one step each in turn: each trajectory's
    // arithmetic is its own, and the independent steps overlap in the
    // processor.
    std::size_t flying = count;
    while (flying > 0) {
        for (std::size_t i = 0; i < flying;) {
            if (Advance(flights[i], rules)) {
                ++i;
            } else {
                // The last round still flying takes the freed slot, and i stays so that it gets
                // its step in this pass. The order may change because each round carries its own
                // output pointer.
                flights[i] = flights[--flying];
            }
        }
    }
}

}  // namespace

float DragCoefficient(float mach, std::int32_t dragClass) {
    switch (dragClass) {
        case 0: return BulletCd(mach, false);
        case 1: return BulletCd(mach, true);
        case 2: return ShellCd(mach) * 1.227f;
        case 3: return ShellCd(mach) * 1.227f * 2.0f;
        case 5: return RocketCd(mach) * 3.0f;
        case 6: return RocketCd(mach);
        case 7: return BombCd(mach);
        case 8: return BluntCd(mach) * 2.2f;
        case 9: return BluntCd(mach) * 2.0f;
        case 10: return BluntCd(mach) * 1.25f;
        case 11: return 0.342f;
        case kDragFreeClass: return 0.0f;
        default: return 0.4f;
    }
}

float DragTerm(float speed, std::int32_t dragClass, float dragModifier) {
    if (dragClass == kDragFreeClass) return 0.0f;
    return DragCoefficient(speed * kMachPerSpeed, dragClass) * kDragScale * speed * speed * (1.0f + dragModifier);
}

float SectionalDragFactor(float dragDiameter, float weight, std::int32_t dragClass) {
    if (!(weight > 0.0f)) return 0.0f;
    // A 100 mm missile counts as 200 mm, which gives it four times the drag factor.
    const float d = dragClass == 11 ? dragDiameter + kFinAllowance : dragDiameter;
    return d * d / weight;
}

void SampleTrajectories(const BallisticRound& round, float rangeWanted, float spacing,
                        std::span<const float> elevationsDegrees, std::span<Trajectory> trajectories) {
    Sample(round, rangeWanted, spacing, kDeepestSample, elevationsDegrees, trajectories);
}

void SampleToDescent(const BallisticRound& round, float rangeWanted, float spacing, float elevationDegrees,
                     Trajectory& trajectory) {
    const float elevation[1] = {elevationDegrees};
    // Depth 0 lets the muzzle sample pass, since its height of 0 is not below 0.
    Sample(round, rangeWanted, spacing, 0.0f, elevation, std::span<Trajectory>(&trajectory, 1));
}
