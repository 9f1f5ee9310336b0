#pragma once
// One value per 4 m square of the map, stored x-major: the farthest draw
// distance of the ground-cover kinds found in the square, or -1 for a square
// not computed yet. Changing a cell's ground sets its square back to -1.
#include <cstdint>
#include <vector>

class CoarseGrid {
public:
    static constexpr std::int32_t kCellsPerSquare = 4;
    static constexpr float kNotComputed = -1.0f;

    // trunc(width / 4 + 1) columns by trunc(height / 4 + 1) rows for a map
    // of width x height metres, every square not computed.
    CoarseGrid(float widthMetres, float heightMetres);

    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<float> values;  // index (x div 4) x rows + (y div 4)

    // The square holding cell (x, y); kNotComputed for a cell off the map.
    float At(std::int32_t x, std::int32_t y) const;
    // Ignored for a cell off the map.
    void Set(std::int32_t x, std::int32_t y, float value);
    void Invalidate(std::int32_t x, std::int32_t y) { Set(x, y, kNotComputed); }

private:
    // -1 for a cell off the map.
    std::int64_t IndexOf(std::int32_t x, std::int32_t y) const;
};
