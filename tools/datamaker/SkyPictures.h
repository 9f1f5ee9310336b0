#pragma once
// The sky's pictures (data/sky): the three dome textures "worldbox sky",
// "worldbox sky haze" and "worldbox sky thick haze" (64 x 128, opaque,
// from the horizon in the bottom row to the zenith in the top one, their
// red raised so that the sky colour's red factor brings the intended blue
// back), the high cloud layer "alpha clouds" (256 x 256, white with thin
// streaked cloud in the alpha, repeating), the overcast layer "overcast
// clouds" (256 x 256, opaque grey), the twelve horizon panels "mountains"
// (and "mountains haze", "mountains thick haze") followed by " north",
// " south", " east" and " west" (256 x 64, a ridge with clear sky in the
// alpha above it; the ridges of all four meet at the panels' edges) and the
// ground plane's "ground dirt" (256 x 256, opaque, repeating), and the
// moon's eight phases "worldbox moon00" (full) to "worldbox moon07" (a thin
// crescent; 64 x 64, the lit part opaque and the rest clear in the alpha,
// the sun towards the picture's top). The low
// cloud layer reads the terrain's "alpha clouds2".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datamaker {

// Haze level 0 clear, 1 haze, 2 thick haze.
std::vector<std::uint32_t> SkyDomePixels(std::int32_t hazeLevel, std::int32_t& width, std::int32_t& height);
std::vector<std::uint32_t> HighCloudPixels(std::int32_t& width, std::int32_t& height);
std::vector<std::uint32_t> OvercastPixels(std::int32_t& width, std::int32_t& height);
// side 0 north, 1 south, 2 east, 3 west.
std::vector<std::uint32_t> HorizonPixels(std::int32_t hazeLevel, std::int32_t side, std::int32_t& width,
                                         std::int32_t& height);
std::vector<std::uint32_t> GroundDirtPixels(std::int32_t& width, std::int32_t& height);
// Phase 0 full to 7 a thin crescent.
std::vector<std::uint32_t> MoonPixels(std::int32_t phase, std::int32_t& width, std::int32_t& height);

// The names of the twelve horizon panels, in haze level order, each north,
// south, east, west.
std::vector<std::string> HorizonPanelNames();

// Writes them under data/sky; false with a message on stderr.
bool MakeSkyPictures(const std::filesystem::path& data);

}  // namespace datamaker
