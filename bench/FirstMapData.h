#pragma once
// The data maker's first map ("maps\first map.map", 2 x 2 km) read from the
// build's data folder, for the benchmarks that run on it.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "map/MapFile.h"
#include "platform/MemoryStream.h"

// False when the data folder has not been made (or the file does not read).
inline bool ReadFirstMap(MapData& out) {
    std::ifstream file(WARGAME_BINARY_DIR "/game/data/maps/first map.map", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    MemoryStream s;
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.Seek(0, 0);
    return !bytes.empty() && ReadMapFile(s, out) == MapSectionResult::kRead;
}
