#pragma once
// The battle's own pictures, drawn here: the effect textures the battle
// loads when it is made that the sprites' pictures do not already give
// (the 39 flame frames "flame001" .. "flame039", "smoke black", "rocket
// flame", "casing", "muzzle flash star", "muzzle flash blast" and the five
// frames "muzzle fire001" .. "muzzle fire005", under data/effects), the 16
// rating images of the panels ("def poor" .. "def excellent", "rating 0" ..
// "rating 5", "dot 0" .. "dot 4", under data/interface) and a silhouette
// for the data's vehicle ("silhouette stryker").
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datamaker {

inline constexpr int kFlameFrames = 39;
inline constexpr int kMuzzleFireFrames = 5;

// Frame 1 .. 39 of the flame, 32 x 64: a flickering tongue, bright at its
// root, whose tip wanders from frame to frame.
std::vector<std::uint32_t> FlamePixels(int frame, std::int32_t& width, std::int32_t& height);
// A 48 x 8 rating image of a level (0 .. 5): five pips, level of them lit.
std::vector<std::uint32_t> RatingPixels(int level, std::int32_t& width, std::int32_t& height);

bool MakeBattlePictures(const std::filesystem::path& data);

}  // namespace datamaker
