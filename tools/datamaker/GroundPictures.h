#pragma once
// The ground's pictures, drawn here: a tileable 256 x 256 texture for every
// ground texture row that some cell terrain type or feature piece names, with
// the numbered variants the graphics qualities reach; the 16 x 16 "mini "
// picture of each, which the whole-map ground picture tiles at one pixel per
// cell; and the ground marks of the road pieces that have no ground texture
// of their own ("paved road 1a").
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datamaker {

inline constexpr std::int32_t kGroundSide = 256;
inline constexpr std::int32_t kMiniSide = 16;

// The ground texture rows to draw, ascending.
std::vector<std::int32_t> GroundPictureRows();
// The opaque texture of the row: noise in the look of its kind of ground,
// wrapping at the edges; a variant row looks like its base with other noise.
std::vector<std::uint32_t> GroundPixels(std::int32_t row);
// Each mini pixel the mean of a 16 x 16 block of the texture (so it tiles
// as the texture does).
std::vector<std::uint32_t> MiniPixels(const std::vector<std::uint32_t>& ground);
// 128 x 128: a paved strip along the picture's height over its middle half,
// its edges fading to clear, with a worn centre line.
std::vector<std::uint32_t> RoadMarkPixels(std::int32_t& width, std::int32_t& height);
// The names of the road marks to draw (family name and piece name).
std::vector<std::string> RoadMarkNames();

// Writes them under data/terrain; false with a message on stderr.
bool MakeGroundPictures(const std::filesystem::path& data);

}  // namespace datamaker
