#pragma once
// The minefields' and IEDs' data (under data/mines): the "mines sign" model
// (a post with a board) and its three state textures "mines active", "mines
// marked" and "mines cleared"; the four device models "ied-small" to
// "ied-huge" (boxes growing with the charge) and the textures "ied-medium",
// "ied-large" and "ied-huge" (the small device wears the medium one); and
// their text lines: "minefield name" (kinds 1 to 4), "ied name" (kinds 1 to
// 12) and "ied text" (a dud, a device with its orders).
#include <filesystem>

class StringTableWriter;

namespace datamaker {

bool MakeMineModels(const std::filesystem::path& data);
bool MakeMineStrings(StringTableWriter& writer);

}  // namespace datamaker
