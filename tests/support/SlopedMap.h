#pragma once
// A 32 x 32 m map whose ground rises 0.5 m per metre eastward, so a height
// read back from the ground shows the ground's share.
#include <cstdint>
#include <memory>

#include "map/BattleMap.h"

inline std::unique_ptr<BattleMap> MakeEastwardSlopeMap() {
    auto map = std::make_unique<BattleMap>(2, 2, nullptr);
    for (std::int32_t j = 0; j < map->samplesY; ++j) {
        for (std::int32_t i = 0; i < map->samplesX; ++i) map->grid.Set(i, j, 0.5f * static_cast<float>(i));
    }
    return map;
}
