#pragma once
// Rolling hills for the benchmarks' made maps, from the program's random
// generator (seed it first): round bumps of 60 to 320 m radius and 2 to 24 m
// height added to a height grid of 1 m samples over side x side metres.
#include <algorithm>
#include <cstdint>

#include "map/HeightGrid.h"
#include "platform/Random.h"

// A uniform value in [0, 1) from two draws.
inline float BenchUniform() {
    const float hi = static_cast<float>(RandomDraw());
    const float lo = static_cast<float>(RandomDraw());
    return (hi * 32768.0f + lo) / 1073741952.0f;
}

inline void RaiseBenchHills(HeightGrid& grid, std::int32_t samples, float side, int hills) {
    for (int hill = 0; hill < hills; ++hill) {
        const float cx = BenchUniform() * side;
        const float cy = BenchUniform() * side;
        const float radius = 60.0f + BenchUniform() * 260.0f;
        const float rise = 2.0f + BenchUniform() * 22.0f;
        const std::int32_t x0 = std::max(0, static_cast<std::int32_t>(cx - radius));
        const std::int32_t x1 = std::min(samples - 1, static_cast<std::int32_t>(cx + radius));
        const std::int32_t y0 = std::max(0, static_cast<std::int32_t>(cy - radius));
        const std::int32_t y1 = std::min(samples - 1, static_cast<std::int32_t>(cy + radius));
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) {
                const float dx = (static_cast<float>(x) - cx) / radius;
                const float dy = (static_cast<float>(y) - cy) / radius;
                const float d2 = dx * dx + dy * dy;
                if (d2 >= 1.0f) continue;
                grid.Set(x, y, grid.At(x, y) + (1.0f - d2) * (1.0f - d2) * rise);
            }
        }
    }
}
