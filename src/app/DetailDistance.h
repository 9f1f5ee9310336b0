#pragma once
// The six detail-distance rows: the terrain's detail factor that applying the
// preferences sets, and the distance and scale of the battle's
// level-of-detail choice.
#include <cstdint>

struct DetailDistance {
    float terrainDetailFactor;
    std::int32_t row;
    float distance;
    float scale;
};

constexpr std::int32_t kDetailDistanceCount = 6;
extern const DetailDistance kDetailDistances[kDetailDistanceCount];
