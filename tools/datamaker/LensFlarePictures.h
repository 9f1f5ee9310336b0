#pragma once
// The lens flare's four radial pictures, drawn here (64 x 64, 32-bit): grey
// levels with the same value in the alpha, so the flare can add them by colour
// or blend them by alpha. "lensflare ring" a thin bright ring, "lensflare
// pinpoint" a sharp point with a glow, "lensflare medium" a soft disc and
// "lensflare even" a flat disc with a soft rim.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datamaker {

enum class FlareShape { kRing, kPinpoint, kMedium, kEven };

std::vector<std::uint32_t> LensFlarePixels(FlareShape shape, std::int32_t& width, std::int32_t& height);

// Writes them under data/effects; false with a message on stderr.
bool MakeLensFlarePictures(const std::filesystem::path& data);

}  // namespace datamaker
