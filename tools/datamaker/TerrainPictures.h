#pragma once
// The pictures the terrain reads: the cloud shadow's alpha picture.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datamaker {

// 256 x 256 pixels of white whose alpha is tileable cloud noise (several
// octaves of smoothed lattice noise that wraps at the picture's edges, so the
// shadow repeats over the ground without a seam).
std::vector<std::uint32_t> CloudShadowPixels(std::int32_t& width, std::int32_t& height);

// Writes data/terrain/alpha clouds2.bmp (32-bit); false with a message on
// stderr.
bool MakeTerrainPictures(const std::filesystem::path& data);

}  // namespace datamaker
