/*
 * Lowers the scores in place, so calls for several taken points add up.
 */
#include "unit/SpotPenalty.h"

#include <cmath>

void PenaliseNearbySpots(float x, float y, std::vector<CandidateSpot>& spots) {
    constexpr float kReachSquared = 9.0f;
    constexpr float kReach = 3.0f;
    constexpr float kMostPenalty = 6.0f;
    for (CandidateSpot& spot : spots) {
        const float dx = static_cast<float>(spot.x) - x;
        const float dy = static_cast<float>(spot.y) - y;
        const float d2 = dx * dx + dy * dy;
        if (!(d2 < kReachSquared)) continue;
        // At 1.5 m the loss is 3, so a score of 10 becomes 7; the cast below cuts fractions toward
        // zero.
        const float score = static_cast<float>(spot.score) - (1.0f - std::sqrt(d2) / kReach) * kMostPenalty;
        spot.score = static_cast<std::int32_t>(score);
    }
}
