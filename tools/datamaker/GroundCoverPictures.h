#pragma once
// The ground cover's billboard pictures: one 64 x 64 picture for every
// texture the ground-cover kinds name (grass, tall grass, flowers, rocks,
// brush, grain, marsh grass and reeds, rubble, poppies), drawn growing from
// the bottom row on a clear background, with full alpha where the plant is
// (the cover is alpha-tested, so there is no half-clear edge).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datamaker {

// The pixels of the named cover picture (0xAABBGGRR, bottom row first); empty
// for a name no kind uses.
std::vector<std::uint32_t> GroundCoverPixels(const std::string& name, std::int32_t& width, std::int32_t& height);

// Writes data/terrain/<texture>.bmp for every texture of the cover kinds;
// false with a message on stderr.
bool MakeGroundCoverPictures(const std::filesystem::path& data);

}  // namespace datamaker
