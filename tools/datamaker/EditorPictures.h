#pragma once
// The scenario editor's pictures and texts: the five plates of its panel
// column ("editor panel 1" to "editor panel 5", the last strip "3r"), the
// image sets of its master buttons, selector options and their page
// buttons and of the generic option button, each with its " down",
// " rollover" and " dim" pictures; and the keys its frame and panel base
// read.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class StringTableWriter;

namespace datamaker {

// width x height pixels, rows from the bottom up, R | G << 8 | B << 16 |
// A << 24 (written as 32-bit BMPs).
struct EditorPicture {
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

std::vector<EditorPicture> EditorPictures();

// Writes them as data/editor/<name>.bmp; false with a message on stderr.
bool MakeEditorPictures(const std::filesystem::path& data);

// The editor's keys of the "strings" table.
bool MakeEditorStrings(StringTableWriter& writer);

}  // namespace datamaker
