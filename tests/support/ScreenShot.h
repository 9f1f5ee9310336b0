#pragma once
// The program as the smoke tests run it, and the screenshots of it under
// their virtual X server
// (1024 x 768), taken with ImageMagick's `import ... rgb:<file>`, and the
// comparisons the smoke tests make on them.
#include <cstdint>
#include <filesystem>
#include <string>

class Image;
class TempBaseFolder;

// Copies the built program, its data folder and the game folders the build
// filled into folder and makes the "run" folder the program's lock file
// goes into.
void CopyProgramAndData(const TempBaseFolder& folder);

constexpr int kShotWidth = 1024;
constexpr int kShotHeight = 768;

// The whole content of a file ("" when missing).
std::string ReadFileBytes(const std::filesystem::path& path);

// A screenshot as raw RGB rows from the top.
struct Shot {
    std::string rgb;
    bool Valid() const { return rgb.size() == static_cast<std::size_t>(kShotWidth) * kShotHeight * 3; }
    // R | G << 8 | B << 16 at x from the left, y from the bottom, as the
    // program places widgets.
    std::uint32_t At(int x, int y) const;
};

// The sum of the three channels' differences.
int ColourDistance(std::uint32_t a, std::uint32_t b);

// The share of the rectangle's pixels (x, y from the bottom left) that
// differ clearly from the picture's.
double DifferingShare(const Shot& shot, const Image& picture, int x0, int y0, int w, int h);
