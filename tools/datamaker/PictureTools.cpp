#include "PictureTools.h"

#include <algorithm>
#include <cstdio>

#include "DataFiles.h"
#include "gfx/BmpWriter.h"
#include "platform/MemoryStream.h"

namespace datamaker {
namespace {

// A value in 0..1 for a lattice point.
float LatticeValue(std::uint32_t x, std::uint32_t y, std::uint32_t octave) {
    std::uint32_t h = x * 374761393u + y * 668265263u + octave * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

std::uint32_t Channel(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

float WrappingNoise(std::int32_t px, std::int32_t py, std::int32_t side, std::uint32_t cells, std::uint32_t octave) {
    const float fx = static_cast<float>(px) * static_cast<float>(cells) / static_cast<float>(side);
    const float fy = static_cast<float>(py) * static_cast<float>(cells) / static_cast<float>(side);
    const auto x0 = static_cast<std::uint32_t>(fx) % cells;
    const auto y0 = static_cast<std::uint32_t>(fy) % cells;
    const float tx = Smooth(fx - static_cast<float>(static_cast<std::uint32_t>(fx)));
    const float ty = Smooth(fy - static_cast<float>(static_cast<std::uint32_t>(fy)));
    const std::uint32_t x1 = (x0 + 1) % cells;
    const std::uint32_t y1 = (y0 + 1) % cells;
    const float a = LatticeValue(x0, y0, octave) + (LatticeValue(x1, y0, octave) - LatticeValue(x0, y0, octave)) * tx;
    const float b = LatticeValue(x0, y1, octave) + (LatticeValue(x1, y1, octave) - LatticeValue(x0, y1, octave)) * tx;
    return a + (b - a) * ty;
}

namespace {

bool WritePicture(const std::filesystem::path& file, std::int32_t width, std::int32_t height,
                  const std::vector<std::uint32_t>& pixels, bool withAlpha) {
    MemoryStream bmp(static_cast<std::size_t>(width) * height * 4 + 64);
    const bool written = withAlpha ? WriteBmp32(bmp, width, height, pixels.data())
                                   : WriteBmp24(bmp, width, height, pixels.data());
    if (!written || !WriteDataFile(file, bmp.Data(), bmp.Size())) {
        std::fprintf(stderr, "datamaker: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WritePicture32(const std::filesystem::path& file, std::int32_t width, std::int32_t height,
                    const std::vector<std::uint32_t>& pixels) {
    return WritePicture(file, width, height, pixels, true);
}

bool WritePicture24(const std::filesystem::path& file, std::int32_t width, std::int32_t height,
                    const std::vector<std::uint32_t>& pixels) {
    return WritePicture(file, width, height, pixels, false);
}

std::uint32_t PackPixel(float red, float green, float blue, float alpha) {
    return Channel(alpha) << 24 | Channel(blue) << 16 | Channel(green) << 8 | Channel(red);
}

}  // namespace datamaker
