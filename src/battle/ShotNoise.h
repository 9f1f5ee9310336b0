#pragma once
// The noise of one shot as the battle keeps it: how heavy the round was and
// how fast it left, where it was fired, by whom and when.
#include <cstdint>
#include <deque>

#include "battle/UnitIdentity.h"
#include "platform/Vector3.h"

struct ShotNoise {
    // The round's projectile mass (kg) and muzzle speed (m/s).
    float mass = 0.0f;
    float speed = 0.0f;
    Vector3 point{0.0f, 0.0f, 0.0f};
    UnitIdentity shooter;
    // Game time of the shot (ms).
    std::uint32_t time = 0;
};

// The battle's shots of the last kShotNoiseMs of game time, oldest first.
inline constexpr std::uint32_t kShotNoiseMs = 10000;
using ShotNoiseList = std::deque<ShotNoise>;
