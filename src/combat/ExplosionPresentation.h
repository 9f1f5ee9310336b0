#pragma once
// The tables of an explosion's presentation (Battle::ShowExplosion): the
// sounds by charge weight, the ground dust classes (which weapons' shots
// read too), and the query that gives the dust class of the ground under a
// ground burst.
#include <cstdint>

#include "platform/Vector3.h"

// A sound cue and the charge weights (kg, both included) it is a candidate
// for.
struct ExplosionSound {
    std::int32_t cue;
    float lightest;
    float heaviest;
};
constexpr std::int32_t kExplosionSoundCount = 15;
extern const ExplosionSound kExplosionSounds[kExplosionSoundCount];

// How much dust a ground class throws up (classes 0 to 3; 0 none): an
// explosion's dust, and a weapon's shot over it (the ground kind a weapon
// keeps from its last shot): the dust of a shot per kg m^2/s^2 of its
// round's mass times its muzzle speed squared, and how far the ground lets
// the shot be noticed by day (the signature factor).
struct GroundDustClass {
    float dustMultiplier;
    float dustOpacity;
    float firingDust;
    float signatureFactor;
    // How much more a vehicle moving over the ground is seen in full
    // daylight (its signature times 1 + daylight x this).
    float movingSignature;
};
constexpr std::int32_t kGroundDustClassCount = 4;
extern const GroundDustClass kGroundDust[kGroundDustClassCount];
// The row of a ground kind; a kind outside the table counts as class 0.
const GroundDustClass& GroundDustOfKind(std::int32_t kind);

// The dust class of the ground at a point, for a ground burst's dust: the
// blast surface class of the battle's ground there (Battle::GroundTypeAt
// in mode 2), held to the table; class 2 without a battle.
std::int32_t GroundDustClassAt(const Vector3& point);

// The candidates' cues for a charge weight, in table order.
void ExplosionSoundCandidates(float chargeWeight, std::int32_t* cues, std::int32_t& count);

// How an air burst's ground dust scales with its height (m) over the
// ground: (h + 1.3542)^-0.2939 x 1.0932, a height below 0 counting as 0
// (1 on the ground).
float AirBurstDustFactor(float height);

// 1 plus up to spread (one draw), inverted when a second draw is even: the
// spread of a cloud's life and of a blast's push on a tree.
float RandomSpreadFactor(float spread);

// The fireball's life (ms) for an explosion of the size: the size held to
// 195, b (b x -0.07055 + 28.32) + 309.8, truncated.
std::int32_t ExplosionFlashLife(float size);
