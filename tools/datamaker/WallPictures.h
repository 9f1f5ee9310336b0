#pragma once
// The textures of the map's wall pieces, which are built from their shapes
// (no model file): "<side part> model" for the sides and "<side part> model
// top" for the top of every wall type a feature piece uses ("stone wall
// model", "bocage model" and their tops). Opaque, 128 x 128, tileable.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datamaker {

inline constexpr std::int32_t kWallPictureSide = 128;

// The names to draw, side then top for each wall type in use.
std::vector<std::string> WallPictureNames();
// A stone side (courses of irregular stones in mortar) or top (flat cap
// stones), or for the hedge dense leaves with dark gaps.
std::vector<std::uint32_t> WallPixels(const std::string& name);

// Writes them under data/models; false with a message on stderr.
bool MakeWallPictures(const std::filesystem::path& data);

}  // namespace datamaker
