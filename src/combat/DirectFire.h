#pragma once
// The direct-fire choice of target and ammunition: every pair of candidate
// target and usable ammunition type is scored by a small rule base over
// four inputs (how much fire the weapon can put out with that ammunition,
// how readily the shooter engages the target, how dangerous the target is
// to him and the expected effect of a burst, combat/ShotEffect.h); the
// pairs that clear the shot kind's threshold are weighed, and the best one
// the shooter actually sees wins.
//
// The pieces here work on what the caller read from the world: the
// thresholds, the input classes, the rules, the threat and turn curves, and
// the weighing and choosing of the pairs.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "battle/TargetRef.h"
#include "combat/Shot.h"

// What the fire threshold of a shot depends on.
struct FireThresholdInputs {
    // The shot kind (the fire target's kind 0 to 9, 10, or 11 to 13 on the
    // move).
    std::int32_t kind = TargetRef::kNone;
    // The shot's restraint flag, and whether the weapon is a launcher
    // (launchers are never held back by it).
    bool restraint = false;
    bool launcher = false;
    bool ridingVehicle = false;
    bool computerSide = false;
    // Fire at will and cover arcs (kinds 6 and 7) start from the unit's
    // posture factor on the computer side, else from the shooter's
    // experience (FireAtWillExperienceFactor).
    float fireAtWillBase = 1.0f;
};

// The least fire value at which a pair stays in the running; sets
// coverArc for cover-arc fire (kind 7).
float FireThreshold(const FireThresholdInputs& in, bool* coverArc = nullptr);

// The start of the fire-at-will threshold by experience 0 to 5 (held to
// the range): 1.0, 1.5, 1.9, 1.97, 1.97, 1.97.
float FireAtWillExperienceFactor(std::int32_t experience);

// The rule base's classes of the four inputs. The breakpoints are fixed when
// the program starts.
struct FireInputSets {
    // Falling and rising shoulders (a, b) and triangles (a, b, c).
    std::array<float, 2> sufficiency{0.0f, 1.0f};  // scarce falls, plenty rises
    std::array<float, 2> preferenceLow{0.15f, 1.0f};
    std::array<float, 2> preferenceHigh{0.0f, 1.0f};
    std::array<float, 2> effectNone{0.0f, 0.15f};
    std::array<float, 3> effectLow{0.0f, 0.15f, 2.0f};
    std::array<float, 3> effectMedium{0.15f, 2.0f, 10.0f};
    std::array<float, 2> effectHigh{2.0f, 6.0f};
};
const FireInputSets& FireSets();

void SufficiencyClasses(float sufficiency, std::span<float, 2> out);
void PreferenceClasses(float preference, std::span<float, 2> out);
void EffectClasses(float effect, std::span<float, 4> out);

// The 64 rules: an output class 0 to 7 by sufficiency (2), preference (2),
// threat (4) and effect (4), in that nesting.
extern const std::array<int, 64> kFireRules;

// The score 0..7 of one pair: the centroid of the rules' output classes.
float FireScore(std::span<const float, 2> sufficiency, std::span<const float, 2> preference,
                std::span<const float, 4> threat, std::span<const float, 4> effect);

// The sufficiency 0..1 of `rounds` rounds at the sustained rate (held to
// at least 4 by the caller) for a warhead class. The computer side counts
// three times its rounds; otherwise a primary target counts half as many
// again.
float ShotSufficiency(std::int32_t rounds, float sustainedRate, std::int32_t warheadClass, bool computerSide,
                      bool primaryTarget);

// The turn factor of curve 0 to 5 at `degrees` off the shooter's facing.
float TurnFactor(std::int32_t curve, float degrees);

// The membership of a distance (m) in the seven range bands.
void RangeBandMemberships(float distance, std::span<float, 7> out);

// The threat classes 0 to 3 of a target with the given rating 0..3 per
// range band at `distance`: each band's membership goes to the level of its
// rating, one higher (at most 3) when the target engages the shooter.
void ThreatClasses(std::span<const std::int32_t, 7> ratings, float distance, bool engaging,
                   std::span<float, 4> out);

// The cap that a weapon's open-ground use (1 to 3) puts on the preference
// for a soft target; above 1 when it puts none.
float OpenGroundCap(std::int32_t openGroundUse, bool buildingStorey, bool computerSide);

// The ammunition list of a shot: anti-armour types first in reverse stock
// order, then the others in stock order.
std::vector<std::int32_t> OrderShotAmmunition(std::span<const std::int32_t> rows,
                                              std::span<const bool> antiArmour);

// One ammunition type against one target, as read from the world.
struct ShotAmmoOption {
    std::int32_t ammunition = 0;
    bool antiArmour = false;
    // Between the type's minimum and maximum range.
    bool inRange = false;
    // The expected effect (combat/ShotEffect.h) and the sufficiency 0..1.
    float effect = 0.0f;
    float sufficiency = 0.0f;
};

// One candidate target with its ammunition list in the shot's order.
struct ShotTargetOption {
    TargetRef target;
    bool primary = false;
    bool armoured = false;
    float preference = 0.0f;
    std::array<float, 4> threat{};
    std::vector<ShotAmmoOption> ammunition;
};

struct ShotWeighing {
    float threshold = 0.75f;
    // Restrained with a weapon that is not a launcher.
    bool restrained = false;
    bool heavyWeapon = false;
    bool coverArc = false;
    bool orderedFire = false;
};

// Whether a pair of fire value v (score x random factor) stays in the
// running: at or above the threshold, or any value above 0.01 for the
// primary target unless the shot is restrained.
bool KeepsShotPair(float v, float threshold, bool primaryTarget, bool restrained);

// The weight 0..1 of a kept pair: v / 7, a third less for a round that is
// not anti-armour when the armoured target is in reach of one, raised
// towards 1 (the primary target) or lifted off 0, and lowered under an
// ordered fire.
float WeighShotPair(float v, const ShotWeighing& weighing, bool primaryTarget, bool antiArmourAvailable,
                    bool antiArmourRound);

// A kept pair and its weight.
struct WeighedShotPair {
    TargetRef target;
    std::int32_t ammunition = 0;
    float value = 0.0f;
};

// Takes the pairs by weight (the earlier of equals first), testing each for
// sight until one passes: 2 with it in `choice`; 1 when none passes (`choice`
// holds the best); 0 for no pairs (`choice` untouched). Null sight passes.
std::int32_t ChooseVisiblePair(std::vector<WeighedShotPair> pairs,
                               const std::function<bool(const TargetRef&)>& inSight, ShotChoice& choice);

// Scores the pairs in target, then ammunition order (one RandomFactor(0.1)
// per pair in range), keeps and weighs them and chooses among them
// (ChooseVisiblePair).
std::int32_t ChooseShot(const ShotWeighing& weighing, std::span<const ShotTargetOption> targets,
                        const std::function<bool(const TargetRef&)>& inSight, ShotChoice& choice);

// The turn curve of a shot: 4 on the move, 5 against a reference bearing
// (a vehicle's gun or the unit's order facing); else by stance class: 0 and
// 2 curve 0, 1 curve 0 when the mount covers the aim point else 1, 3 curve
// 2, others 3.
std::int32_t TurnCurveFor(bool onMove, bool hasBearing, std::int32_t stanceClass, bool mountCovers);

// The turn in degrees (0..180) from `facing` (rad) to the direction from
// (x0, y0) to (x1, y1) (facing 0 when the two points coincide).
float TurnDegrees(float x0, float y0, float x1, float y1, float facing);

// What the preference for one target depends on, read from the world.
struct PreferenceFacts {
    bool hasPrimary = false;
    bool isPrimary = false;
    bool orderedFire = false;
    // The spread multiplier of the commanding unit's morale state.
    float moraleSpread = 1.0f;
    // The shooter already aims at another soldier, vehicle or mount.
    bool aimsElsewhere = false;
    std::int32_t turnCurve = 0;
    float turnDegrees = 0.0f;
    bool onMove = false;
    bool computerSide = false;
    // Stance class 0 and the commanding unit knows the target aims at the
    // shooter.
    bool targetsShooter = false;
    // A vehicle target's status (-1 for others) and armour.
    std::int32_t vehicleStatus = -1;
    bool armoured = false;
    // The weapon's open-ground use, and whether the target is in a building
    // storey.
    std::int32_t openGroundUse = 0;
    bool buildingStorey = false;
};

// How readily the shooter engages the target: at most 1 (slightly below 0
// when turned far round). The primary target gives 1 (0 under an ordered
// fire).
float TargetPreference(const PreferenceFacts& facts);

struct AmmoType;

// How the direct-fire choice reads an ammunition type. Anti-armour: its
// penetrator's size value (the penetrator kind's second further column) is
// 2, or 1 with a shaped-charge or blast warhead class (3 or 4).
bool IsAntiArmourAmmo(const AmmoType& ammo);
// Smoke and illumination (warhead class 7 or 8) are never considered.
bool SkippedByDirectFire(const AmmoType& ammo);
// Wasted on a single soldier: an effect-class round, or a penetrator kind
// with its first flag set.
bool UnsuitedToSoldiers(const AmmoType& ammo);

// A target busy with another soldier or vehicle is rated by the larger of
// its ratings against the shooter and against that other target, band by
// band (into `ratings`).
void MergeThreatRatings(std::span<std::int32_t, 7> ratings, std::span<const std::int32_t, 7> other);
