#pragma once
// A row-major grid of float samples (index x + y * width) with the value read
// for any index outside it. The terrain's heights, and height grids of their
// own in the map builder and the editor.
#include <cstdint>
#include <vector>

class Stream;

class HeightGrid {
public:
    std::vector<float> samples;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float outside = 0.0f;

    // No samples, outside 0.
    void Init();
    // width x height samples (the old ones are dropped), zero-filled when
    // asked; false (grid left empty) for a size that is not positive.
    bool Allocate(std::int32_t newWidth, std::int32_t newHeight, bool zero);
    void Free();
    // The other grid's size and samples; the outside value is not copied.
    void CopyFrom(const HeightGrid& other);
    // i16 width, i16 height, f32 outside value, then the samples row-major.
    void Write(Stream& stream) const;
    // The grid as Write stores it; false (the grid left as it was) for a
    // negative size, more than mostSamples samples, or fewer bytes left than
    // the samples need (checked before anything is allocated).
    bool Read(Stream& stream, std::uint64_t mostSamples);

    bool Inside(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    // The sample, or the outside value for an index outside the grid.
    float At(std::int32_t x, std::int32_t y) const {
        return Inside(x, y) ? samples[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width]
                            : outside;
    }
    // Writes a sample; an index outside the grid is ignored.
    void Set(std::int32_t x, std::int32_t y, float value) {
        if (Inside(x, y)) samples[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width] = value;
    }
};
