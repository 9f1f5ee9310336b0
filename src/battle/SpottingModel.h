#pragma once
// The chance that one spotter picks out one object in a team's spotting
// pass, as plain functions of the spotter's record and what the pass knows
// of the object, so the curve can be checked apart from the draws and the
// sight test (Battle::UpdateTeamSpotting uses them).
//
// The chance p(k) for a visible fraction k of the object: its range R is
// its signature at k times the spotter's factor, capped at the weather's
// visibility range (and 5% longer for an object seen in the previous
// pass); within R the base value F falls from 1 at the spotter to 0 at R
// along a curve with a knee D, which the spotter's stance, the object's
// movement, the spotter's acuity and the light (night devices) set; F is
// then spread over about four passes by the per-pass exponent.
#include <cstdint>

#include "battle/SpottingTables.h"

struct SpotterRecord;

// What the pass knows of the object it tests.
struct SpottingTarget {
    float distance = 0.0f;  // metres from the team's reference spotter
    float daylight = 1.0f;  // the daylight level at the object
    bool seenBefore = false;  // in the team's sight in its previous pass
    bool remembered = false;  // seen before, or in its contacts
    bool moving = false;
};

// The light factor t: the daylight level, raised by a night device within
// its ranges, and at least 0.05.
float SpottingLightFactor(const VisionDevice& device, float distance, float daylight);
// The angle factor for an object theta radians (0 .. pi) off the body.
float SpottingAngleFactor(bool spotterMoving, float theta);
// The knee D before the object's movement, the acuity and the light: in a
// vehicle 0.5 less 0.015 per m/s of its speed while under way (not below
// 0.2); on foot by action flags and movement mode.
float SpotterKnee(const SpotterRecord& spotter, float vehicleSpeed);
// p(k) for the object with the signature (metres at fraction k), the
// spotter's factor and acuity, and the visibility range; 0 .. 1.
float SpottingChance(const SpotterRecord& spotter, const SpottingTarget& target, float signature, float factor,
                     float acuity, float visibility, float vehicleSpeed, float k);
