#pragma once
// The ground textures that paint the map's cells: 32 base rows (each terrain
// type names one) and 46 numbered variants of some of them ("ground dirt 1"
// .. "ground dirt 4", repeated every 10 m), which the higher graphics
// qualities mix in per 2 m square.
#include <cstdint>
#include <string>

struct GroundTextureRow {
    std::string name;
    float repeat;  // metres
    std::int32_t variantCount;
    std::int32_t firstVariant;  // row of the first variant
};

constexpr std::int32_t kGroundTextureCount = 78;
constexpr std::int32_t kBaseGroundTextureCount = 32;
// A linear feature without a ground texture of its own names this row.
constexpr std::int32_t kNoGroundTexture = 79;

const GroundTextureRow& GroundTexture(std::int32_t row);
constexpr bool IsGroundTexture(std::int32_t row) { return row >= 0 && row < kGroundTextureCount; }

// The size of the whole-map ground texture for a cell grid and the cells one
// texel stands for: each side raised to a power of two unless the display
// takes any size, then halved (doubling its step) while it exceeds the
// smaller of the quality's and the display's limit.
struct GroundTextureSize {
    std::int32_t width, height, stepX, stepY;
};
GroundTextureSize WholeMapTextureSize(std::int32_t cellsX, std::int32_t cellsY, bool anySize, std::int32_t qualityLimit,
                                      std::int32_t displayLimit);
