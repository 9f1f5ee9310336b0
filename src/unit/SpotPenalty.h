#pragma once
// Keeps men apart when their spots are placed: every candidate spot within
// 3 m of a taken point loses up to 6 points, the more the nearer.
#include <cstdint>
#include <vector>

struct CandidateSpot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t score = 0;
};

void PenaliseNearbySpots(float x, float y, std::vector<CandidateSpot>& spots);
