#pragma once
// What a vehicle hands a soldier who holds one of its positions, each step:
// the pose his figure takes there (pose types 1 to 25; another value plays
// the plain seated clip), whether the pose begins in this step, the point
// and heading an entry or exit move ends at, and which postures the pose's
// clips take (0, 2 or another value).
#include <cstdint>

#include "platform/Vector3.h"

struct SeatPoseRecord {
    std::int32_t poseType = 0;
    bool started = false;
    Vector3 point{0.0f, 0.0f, 0.0f};
    // Radians.
    float heading = 0.0f;
    std::int32_t postureSelector = 0;
};
