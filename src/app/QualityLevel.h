#pragma once
// The seven graphics-quality rows. The filtering factor is what the
// controller answers as its quality factor, the reductions what it answers as
// texture reduction in texture modes 1 and 2; the size limits the map's
// whole-map ground texture and the count is read by the battle map.
#include <cstdint>

struct QualityLevel {
    std::int32_t index;
    float filteringFactor;
    std::int32_t textureReduction1;
    std::int32_t textureReduction2;
    std::int32_t count;
    std::int32_t textureSizeLimit;  // 1024 to 8192
};

constexpr std::int32_t kQualityLevelCount = 7;
extern const QualityLevel kQualityLevels[kQualityLevelCount];
