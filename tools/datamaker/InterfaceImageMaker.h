#pragma once
// The interface pictures of the data set that the widget toolkit draws:
// the nine-slice popup frame, the highlight bar of popup items, the arrows
// of drop-down lists and the image sets of the front end's buttons (each
// with its " down", " rollover" and " dim" variants). All are drawn here
// from gradients and bevels.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datamaker {

// A picture: width x height pixels, rows from the bottom up, each
// R | G << 8 | B << 16 | A << 24; with alpha the outside of rounded shapes
// is transparent (alpha 0) and the picture is written as a 32-bit BMP.
struct InterfacePicture {
    std::string name;  // resource name without ".bmp"
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool hasAlpha = false;
    std::vector<std::uint32_t> pixels;
};

// Every interface picture, in a fixed order.
std::vector<InterfacePicture> InterfacePictures();

// Writes them as data/interface/<name>.bmp. False with a message on stderr
// when a file cannot be written.
bool MakeInterfaceImages(const std::filesystem::path& data);

}  // namespace datamaker
