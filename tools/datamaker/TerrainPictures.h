#pragma once
// The pictures the terrain reads: the cloud shadow's alpha picture and the
// crater decal.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datamaker {

// 256 x 256 pixels of white whose alpha is tileable cloud noise (several
// octaves of smoothed lattice noise that wraps at the picture's edges, so the
// shadow repeats over the ground without a seam).
std::vector<std::uint32_t> CloudShadowPixels(std::int32_t& width, std::int32_t& height);

// 128 x 128 pixels of a shell crater seen from above: a dark scorched pit,
// a lighter rim of thrown-up earth, broken by lattice noise, and an alpha that
// fades to clear before the picture's edge (so the square decal shows round).
std::vector<std::uint32_t> CraterPixels(std::int32_t& width, std::int32_t& height);

// Writes data/terrain/alpha clouds2.bmp and data/terrain/crater.bmp (32-bit);
// false with a message on stderr.
bool MakeTerrainPictures(const std::filesystem::path& data);

}  // namespace datamaker
