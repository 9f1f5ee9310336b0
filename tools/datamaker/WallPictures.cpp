/*
 * Draws the wall textures in code and writes each one as a bitmap. MakeWallPictures takes its list
 * from WallPictureNames, and WallPixels reads the kind of picture back out of the name alone: a
 * "bocage" prefix selects the hedge, a " top" suffix the top view, and other names give stone. A
 * change to how names are built must therefore keep both tests matching.
 */
#include "WallPictures.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "PictureTools.h"
#include "map/LinearFeatures.h"
#include "map/WallTypes.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

constexpr std::int32_t kSide = kWallPictureSide;

float Noise(std::int32_t x, std::int32_t y, std::uint32_t cells, std::uint32_t octave) {
    return WrappingNoise(x, y, kSide, cells, octave);
}

// Courses of stones: rows of 16 pixels, stones 20 to 36 wide, joints dark.
std::uint32_t StonePixel(std::int32_t x, std::int32_t y, bool top) {
    // Course heights and stone lengths must divide the 128-pixel side, or the joints would not
    // line up where the picture repeats.
    const std::int32_t course = top ? 32 : 16;
    const std::int32_t row = y / course;
    // Each row shifts its joints by a fixed, row-dependent offset.
    const std::int32_t shift = (row * 23) % 32;
    const std::int32_t length = top ? 64 : 32;
    // In row 1 of a side the shift is 23, so x = 9 gives (9 + 23) % 32 = 0 and the upright joint
    // covers x = 9 and 10.
    const std::int32_t along = (x + shift) % length;
    const bool joint = y % course < 2 || along < 2;
    const float n = Noise(x, y, 16, 31 + row);
    const float grain = Noise(x, y, 64, 33) - 0.5f;
    if (joint) {
        const float m = 0.25f + 0.05f * grain;
        return PackPixel(m, m * 0.97f, m * 0.9f, 1.0f);
    }
    // Each stone its own shade.
    const float stone = Noise((x + shift) / length * 8, row * 8, 8, 35);
    const float g = (top ? 0.58f : 0.5f) + 0.12f * stone + 0.06f * (n - 0.5f) + 0.08f * grain;
    return PackPixel(g, g * 0.97f, g * 0.9f, 1.0f);
}

std::uint32_t HedgePixel(std::int32_t x, std::int32_t y, bool top) {
    const float leaves = 0.6f * Noise(x, y, 32, 41) + 0.4f * Noise(x, y, 64, 42);
    const float clumps = Noise(x, y, 8, top ? 44 : 43);
    const float gap = leaves < 0.32f ? 0.45f : 1.0f;  // shadowed holes between leaves
    const float light = (0.55f + 0.6f * clumps) * gap;
    return PackPixel(0.16f * light, 0.34f * light, 0.10f * light, 1.0f);
}

}  // namespace

std::vector<std::string> WallPictureNames() {
    // The set drops repeated types and fixes the output order by type number.
    std::set<std::int32_t> types;
    for (const LinearFeatureRow& f : kLinearFeatures) {
        if (IsWallType(f.wallType)) types.insert(f.wallType);
    }
    std::vector<std::string> names;
    for (const std::int32_t t : types) {
        const std::string side = std::string(kWallTypes[t].partNames[0]) + " model";
        // Different types can share a side part; the first one supplies both side and top, and
        // later ones are skipped whole.
        if (std::find(names.begin(), names.end(), side) != names.end()) continue;
        names.push_back(side);
        if (kWallTypes[t].partNames[1][0] != '\0') names.push_back(side + " " + kWallTypes[t].partNames[1]);
    }
    return names;
}

std::vector<std::uint32_t> WallPixels(const std::string& name) {
    // The size test comes first because size() - 4 would wrap around on a shorter name and make
    // compare throw.
    const bool top = name.size() > 4 && name.compare(name.size() - 4, 4, " top") == 0;
    const bool hedge = name.rfind("bocage", 0) == 0;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            pixels[static_cast<std::size_t>(y) * kSide + x] = hedge ? HedgePixel(x, y, top) : StonePixel(x, y, top);
        }
    }
    return pixels;
}

bool MakeWallPictures(const fs::path& data) {
    for (const std::string& name : WallPictureNames()) {
        // The first failed write ends the run, leaving the pictures already written in place.
        if (!WritePicture24(data / "models" / (name + ".bmp"), kSide, kSide, WallPixels(name))) return false;
    }
    return true;
}

}  // namespace datamaker
