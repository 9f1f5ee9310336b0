#pragma once
// The rows of the player's speed-versus-quality setting (0 fastest to 6
// finest): the frame rate the adaptive detail aims at, its base factor and
// the view range of distant drawing.
#include <cstdint>

struct SpeedQualityLevel {
    std::int32_t index;
    float targetFrameRate;
    float baseFactor;
    float viewRange;
};

inline constexpr std::int32_t kSpeedQualityLevelCount = 7;
inline constexpr SpeedQualityLevel kSpeedQualityLevels[kSpeedQualityLevelCount] = {
    {0, 60.0f, 0.45f, 5.0f},  {1, 50.0f, 0.6f, 7.0f},   {2, 45.0f, 0.8f, 9.0f},  {3, 40.0f, 1.0f, 10.0f},
    {4, 35.0f, 1.25f, 15.0f}, {5, 30.0f, 1.75f, 20.0f}, {6, 30.0f, 2.5f, 30.0f},
};

// The base factor for a map of cellsX x cellsY height-grid cells: from
// 0.75 million cells on it falls off, down to 0.65 of itself.
float MapSizedBaseFactor(float base, std::int32_t cellsX, std::int32_t cellsY);
