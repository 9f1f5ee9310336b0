#pragma once
// What a shooter hands shot resolution when he weighs firing a direct-fire
// weapon (Shot: who fires what from where, with which rounds at hand, at
// which candidates) and what it answers (ShotChoice: the target, the
// ammunition and the fire value of the best pair). The soldiers' fire
// decision and the vehicles' fire control fill a Shot and call ResolveShot.
#include <cstdint>
#include <vector>

#include "battle/TargetRef.h"
#include "platform/Vector3.h"
#include "vehicle/AmmoStock.h"

class Soldier;
class Weapon;

// The targets a shot may go to (soldiers, vehicles and crew-served weapons),
// in the order the shooter found them.
using ShotCandidates = std::vector<TargetRef>;

struct Shot {
    // The firer (for a vehicle weapon, the crew member who serves it).
    Soldier* shooter = nullptr;
    // The shot kind: the kind of the fire target in force (the target
    // reference kinds 0 to 9), 10, or 11 to 13 for fire on the move.
    std::int32_t kind = TargetRef::kNone;
    // Hold fire for good opportunities only: a soldier's light weapon while
    // his other slot holds a heavy one, or what the caller asks.
    bool restraint = false;
    // The unit's fire order names a target (types 3 to 6) and the weapon is
    // not small-calibre.
    bool orderedFire = false;
    // The shooter's sight sees heat: the final sight test's mode.
    bool sightFlag = false;
    Weapon* weapon = nullptr;
    Vector3 firingPoint{0.0f, 0.0f, 0.0f};
    // A soldier's weapon: 1 when set up on its mount, else 0 (vehicle
    // weapons 2 to 4 from their mount).
    std::int32_t stanceClass = 0;
    // The rounds at hand the weapon may use for this shot.
    AmmoStock ammunition;
    // The ordered target, or null for any candidate.
    const TargetRef* primaryTarget = nullptr;
    const ShotCandidates* candidates = nullptr;
};

struct ShotChoice {
    TargetRef target;
    // A row of the ammunition table.
    std::int32_t ammunition = 0;
    // The fire value, 0 to 1; larger is better.
    float score = 0.0f;
};

// The result of ResolveShot.
inline constexpr std::int32_t kShotNone = 0;
inline constexpr std::int32_t kShotOutOfLine = 1;
inline constexpr std::int32_t kShotInLine = 2;

// 2: the choice holds the best pair in line of sight; 1: there are
// acceptable pairs but none in line of sight, and the choice holds the best
// of them; 0: none, the choice untouched (combat/ShotResolution.cpp).
std::int32_t ResolveShot(const Shot& shot, ShotChoice& choice);
// Tests put a resolution of their own in its place; null restores the
// program's.
using ShotResolver = std::int32_t (*)(const Shot& shot, ShotChoice& choice);
void SetShotResolver(ShotResolver resolver);
