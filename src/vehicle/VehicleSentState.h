#pragma once
// What a vehicle's update last posted of its motion and when: each value is
// posted again once it changed and its interval has passed since (a time of
// 0: never posted).
#include <cstdint>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

struct VehicleSentState {
    Vector3 position{0.0f, 0.0f, 0.0f};
    std::uint32_t positionTime = 0;
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    std::uint32_t velocityTime = 0;
    Quaternion orientation = Quaternion::Identity();
    std::uint32_t orientationTime = 0;
    // The sway spring's offset (its first four values).
    Quaternion sway = Quaternion::Identity();
    std::uint32_t swayTime = 0;
    // The throttle (event 35).
    float driveLevel = 0.0f;
    std::uint32_t driveLevelTime = 0;
    float pitch = 0.0f;
    std::uint32_t pitchTime = 0;
    float roll = 0.0f;
    std::uint32_t rollTime = 0;
    // The steering value (event 31).
    float steering = 0.0f;
    std::uint32_t steeringTime = 0;
};

// The fewest game ms between two posts of one quantity: in local play, in
// network play, and when hidden from the opponent (network play on its own
// side while the opponent does not know of it); steering in network play
// only on the local side. Pitch and roll are not posted in network play.
struct VehicleSendIntervals {
    std::uint32_t position;
    std::uint32_t velocity;
    std::uint32_t steering;
    std::uint32_t driveLevel;
    std::uint32_t pitchRoll;
    std::uint32_t sway;
    std::uint32_t orientation;
};
// network: play mode 4; localSide: the vehicle is of the local side;
// hidden: network, local side and unknown to the opponent.
VehicleSendIntervals VehicleSendIntervalsFor(bool network, bool localSide, bool hidden);
