#pragma once
// The sprites' pictures, drawn here (32-bit with alpha): the 25 frames of the
// explosion "explosiona001" .. "explosiona025", the line and tracer beams
// "beam" and "beam_tracer", and the smoke puffs "smoke gray", "smoke white"
// and "smoke dust".
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datamaker {

inline constexpr int kExplosionFrames = 25;

// Frame 1 .. 25 of the explosion, 64 x 64: a white-hot ball that swells,
// cools through orange to dark smoke and thins out.
std::vector<std::uint32_t> ExplosionPixels(int frame, std::int32_t& width, std::int32_t& height);
// 32 x 128 beams: across the strip (s) a soft line, along it (t) even for
// "beam" and for the tracer bright at the head (t = 1) fading to the tail.
std::vector<std::uint32_t> BeamPixels(bool tracer, std::int32_t& width, std::int32_t& height);
// 64 x 64 puffs of a colour: a round, lumpy cloud clear at the picture's edge.
std::vector<std::uint32_t> SmokePixels(float red, float green, float blue, std::uint32_t seed, std::int32_t& width,
                                       std::int32_t& height);

// Writes them under data/effects; false with a message on stderr.
bool MakeSpritePictures(const std::filesystem::path& data);

}  // namespace datamaker
