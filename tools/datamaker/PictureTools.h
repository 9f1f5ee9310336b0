#pragma once
// What the data maker's drawn pictures share: lattice noise that wraps at a
// picture's edges, and writing a 32-bit picture into the data folder.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datamaker {

// Smoothed lattice noise in 0..1 at pixel (px, py) of a side x side picture
// with `cells` lattice cells across it, wrapping at the edges; octave picks
// an independent lattice. The same on every run.
float WrappingNoise(std::int32_t px, std::int32_t py, std::int32_t side, std::uint32_t cells, std::uint32_t octave);

// Writes width x height pixels (0xAABBGGRR, first row at the bottom) as a
// 32-bit BMP; false with a message on stderr.
bool WritePicture32(const std::filesystem::path& file, std::int32_t width, std::int32_t height,
                    const std::vector<std::uint32_t>& pixels);

// The same as a 24-bit BMP (the alpha dropped), for opaque pictures.
bool WritePicture24(const std::filesystem::path& file, std::int32_t width, std::int32_t height,
                    const std::vector<std::uint32_t>& pixels);

// A pixel from colour channels and alpha in 0..1 (held to it).
std::uint32_t PackPixel(float red, float green, float blue, float alpha);

}  // namespace datamaker
