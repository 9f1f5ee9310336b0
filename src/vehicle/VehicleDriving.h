#pragma once
// What the driving step asks of the ground where a standing hull might go.
#include <cstdint>

#include "platform/Vector3.h"

// 0 where a building stands at the point, else the standing value of the
// map cell under it (0 off the map). A score above bestScore becomes the
// best, with the point. Answers the score.
std::int32_t ScoreStandingSpot(const Vector3& point, std::int32_t& bestScore, Vector3& bestPoint);
