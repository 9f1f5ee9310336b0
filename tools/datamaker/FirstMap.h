#pragma once
// The project's first map, "maps\first map.map" (a map file, map/MapFile.h):
// a 2 x 2 km section of 250 x 250 tiles with two hills, a stream with marsh
// along its banks, a paved road from west to east through a village of ten
// houses with garden walls and a dirt lane to the north, hedged fields, a
// grain field, woods and scattered trees, two labels, and set-up zones for
// both sides at the western and eastern edges.
#include <filesystem>

class MapSectionBuilder;

namespace datamaker {

// The map as the builder holds it (the tests compare against it).
void BuildFirstMap(MapSectionBuilder& builder);
bool MakeFirstMap(const std::filesystem::path& data);

}  // namespace datamaker
