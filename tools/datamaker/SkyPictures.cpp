/*
 * Paints the sky and ground pictures from layered wrapping noise and small colour tables, then
 * writes them as bitmaps. Each painter sets width and height, fills a row-by-row pixel vector
 * whose row 0 is the bottom of the picture, and returns it. MakeSkyPictures runs the painters in
 * turn and hands each result to a 24-bit writer if it is opaque or a 32-bit one if its alpha
 * matters. The noise is asked for with fixed octave numbers and nothing is random, so the painters
 * take only the haze level, side or phase as input.
 */
#include "SkyPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PictureTools.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

constexpr std::int32_t kDomeWidth = 64;
constexpr std::int32_t kDomeHeight = 128;
constexpr std::int32_t kCloudSide = 256;
constexpr std::int32_t kPanelWidth = 256;
constexpr std::int32_t kPanelHeight = 64;
constexpr std::int32_t kMoonSide = 64;
constexpr std::int32_t kMoonPhases = 8;

struct Rgb {
    float r, g, b;
};

// Does not clamp t, so callers keep it within 0 to 1.
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Noise of several octaves over a square picture, in 0..1.
float Fractal(std::int32_t x, std::int32_t y, std::int32_t side, std::uint32_t cells, std::uint32_t octaves,
              std::uint32_t firstOctave) {
    float n = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    // Each octave has twice the cells and half the weight of the one before. Three octaves weigh
    // 0.5, 0.25 and 0.125, and dividing by their total of 0.875 brings the sum back to the range
    // of a single octave.
    for (std::uint32_t octave = 0; octave < octaves; ++octave) {
        n += weight * WrappingNoise(x, y, side, cells, firstOctave + octave);
        total += weight;
        weight *= 0.5f;
        cells *= 2;
    }
    return n / total;
}

// The dome's intended colours at the horizon and the zenith, and the red
// factor of the haze level's sky colour that multiplies them when drawn.
struct DomeColours {
    Rgb horizon;
    Rgb zenith;
    float redFactor;
};
// Indexed by haze level, as are kPanelColours and kHazeSuffixes, so the three tables must keep the
// same order.
constexpr DomeColours kDomeColours[3] = {
    {{0.62f, 0.76f, 0.90f}, {0.20f, 0.38f, 0.78f}, 0.6f},
    {{0.76f, 0.72f, 0.64f}, {0.42f, 0.52f, 0.74f}, 0.9f},
    {{0.78f, 0.67f, 0.51f}, {0.64f, 0.62f, 0.58f}, 1.0f},
};

// The horizon panels' colours: the far ridge and the foot of the hills.
struct PanelColours {
    Rgb ridge;
    Rgb foot;
};
constexpr PanelColours kPanelColours[3] = {
    {{0.46f, 0.52f, 0.60f}, {0.30f, 0.37f, 0.30f}},
    {{0.62f, 0.61f, 0.58f}, {0.50f, 0.50f, 0.42f}},
    {{0.74f, 0.65f, 0.52f}, {0.68f, 0.60f, 0.48f}},
};

constexpr const char* kHazeSuffixes[3] = {"", " haze", " thick haze"};
constexpr const char* kSideSuffixes[4] = {" north", " south", " east", " west"};

}  // namespace

std::vector<std::uint32_t> SkyDomePixels(std::int32_t hazeLevel, std::int32_t& width, std::int32_t& height) {
    width = kDomeWidth;
    height = kDomeHeight;
    // A level outside 0 to 2 takes the nearest row of the table instead of reading past it.
    const DomeColours& colours = kDomeColours[std::clamp(hazeLevel, 0, 2)];
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::int32_t y = 0; y < height; ++y) {
        // Pale for the first rows over the horizon, deepening upwards.
        const float t = std::pow(static_cast<float>(y) / static_cast<float>(height - 1), 0.55f);
        // With an exponent below 1, t climbs fastest near the bottom: row 64 of 128 is already
        // about 0.69 of the way to the zenith colour. Dividing by height - 1 makes the top row
        // reach it exactly.
        const Rgb c = Mix(colours.horizon, colours.zenith, t);
        // The division cancels the red factor applied when drawing: the clear zenith's red of 0.20
        // is stored as 0.20 / 0.6 = 0.33, and 0.33 * 0.6 gives 0.20 again.
        const std::uint32_t pixel = PackPixel(c.r / colours.redFactor, c.g, c.b, 1.0f);
        for (std::int32_t x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = pixel;
    }
    return pixels;
}

std::vector<std::uint32_t> HighCloudPixels(std::int32_t& width, std::int32_t& height) {
    width = kCloudSide;
    height = kCloudSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // Streaks: the noise stretched along x, broken by a finer one.
            const float streak = Fractal(x, (y * 4) % kCloudSide, kCloudSide, 2, 4, 40);
            const float grain = Fractal(x, y, kCloudSide, 8, 3, 50);
            const float n = streak * 0.75f + grain * 0.25f;
            // Noise up to 0.48 leaves clear sky, and from 0.68 the cloud has its full alpha of
            // 0.8; n = 0.58 gives 0.5 * 0.8 = 0.4.
            const float cover = std::clamp((n - 0.48f) / 0.2f, 0.0f, 1.0f) * 0.8f;
            pixels[static_cast<std::size_t>(y) * width + x] = PackPixel(1.0f, 1.0f, 1.0f, cover);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> OvercastPixels(std::int32_t& width, std::int32_t& height) {
    width = kCloudSide;
    height = kCloudSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const float n = Fractal(x, y, kCloudSide, 4, 5, 60);
            // Grey runs from 0.55 to 0.77, so the slightly raised blue peaks near 0.79 and stays
            // below full.
            const float grey = 0.55f + 0.22f * n;
            pixels[static_cast<std::size_t>(y) * width + x] = PackPixel(grey, grey, grey * 1.03f, 1.0f);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> HorizonPixels(std::int32_t hazeLevel, std::int32_t side, std::int32_t& width,
                                         std::int32_t& height) {
    width = kPanelWidth;
    height = kPanelHeight;
    const PanelColours& colours = kPanelColours[std::clamp(hazeLevel, 0, 2)];
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // Every side gets four octave numbers of its own, as many as the call for its hills uses:
    // north 70 to 73, south 74 to 77, and so on. More octaves there would need a wider step.
    const auto sideOctave = static_cast<std::uint32_t>(70 + 4 * std::clamp(side, 0, 3));
    for (std::int32_t x = 0; x < width; ++x) {
        // A ridge shared by every panel, with each side's own hills that
        // vanish at the panel's edges, where the panels meet.
        const float shared = Fractal(x, 0, kPanelWidth, 4, 3, 64);
        const float own = Fractal(x, 0, kPanelWidth, 3, 4, sideOctave);
        // A raised cosine: 0 at x = 0, 1 at x = 128 and almost 0 again at x = 255. Only the shared
        // ridge is left at the borders, so any panel can stand beside any other.
        const float edge = 0.5f - 0.5f * std::cos(6.2831853f * static_cast<float>(x) / static_cast<float>(width));
        // With noise in 0 to 1 the ridge lies between 0.22 and 0.72 of the height, about 14 to 46
        // of the 64 rows.
        const float ridge = (0.22f + 0.2f * shared + 0.3f * own * edge) * static_cast<float>(height);
        for (std::int32_t y = 0; y < height; ++y) {
            const float fy = static_cast<float>(y);
            // Fades the crest over one row: for a ridge at 20.3, row 19 is opaque, row 20 has
            // alpha 0.8 and row 21 is clear.
            const float alpha = std::clamp(ridge - fy + 0.5f, 0.0f, 1.0f);
            const float up = std::clamp(fy / std::max(ridge, 1.0f), 0.0f, 1.0f);
            // y * 4 reaches 252 at most, inside the 256 noise rows, so no remainder is needed
            // here.
            const float shade = 0.9f + 0.1f * Fractal(x, y * 4, kPanelWidth, 16, 2, 90);
            const Rgb c = Mix(colours.foot, colours.ridge, up);
            pixels[static_cast<std::size_t>(y) * width + x] = PackPixel(c.r * shade, c.g * shade, c.b * shade, alpha);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> GroundDirtPixels(std::int32_t& width, std::int32_t& height) {
    width = kCloudSide;
    height = kCloudSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const Rgb dry{0.34f, 0.32f, 0.22f};
    const Rgb green{0.24f, 0.30f, 0.16f};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const float patches = Fractal(x, y, kCloudSide, 4, 3, 100);
            const float grain = Fractal(x, y, kCloudSide, 32, 2, 110);
            // Patches up to 0.35 are fully green and those from 0.65 fully dry, with a blend
            // between.
            const Rgb c = Mix(green, dry, std::clamp((patches - 0.35f) / 0.3f, 0.0f, 1.0f));
            const float shade = 0.85f + 0.3f * grain;
            pixels[static_cast<std::size_t>(y) * width + x] = PackPixel(c.r * shade, c.g * shade, c.b * shade, 1.0f);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> MoonPixels(std::int32_t phase, std::int32_t& width, std::int32_t& height) {
    width = kMoonSide;
    height = kMoonSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // The phase's middle fraction (0 full to 1 new) and the elongation it
    // stands for; the sun is towards the top of the picture.
    // (The last picture stands for the phases from 7/9 to new.)
    const std::int32_t n = std::clamp(phase, 0, kMoonPhases - 1);
    const float fraction = n < kMoonPhases - 1 ? (static_cast<float>(n) + 0.5f) / 9.0f : 8.0f / 9.0f;
    // k places the terminator: about -0.98 for picture 0, which lights nearly the whole disc, 0
    // for picture 4, a half moon, and 0.94 for picture 7, which leaves a sliver at the top.
    const float k = std::cos(3.14159265f * (1.0f - fraction));
    const float half = static_cast<float>(kMoonSide) * 0.5f;
    // The margin of 1.5 pixels lets the soft edge run out inside the picture, so the outermost
    // rows and columns are clear.
    const float radius = half - 1.5f;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - half) / radius;
            const float v = (static_cast<float>(y) + 0.5f - half) / radius;
            const float r = std::sqrt(u * u + v * v);
            // The disc's soft edge.
            const float disc = std::clamp((1.0f - r) * radius + 0.5f, 0.0f, 1.0f);
            // Lit above the terminator's ellipse, with a soft edge.
            const float limb = std::sqrt(std::max(0.0f, 1.0f - u * u));
            // The factor 0.5 spreads this edge over about two pixels, twice the width of the
            // disc's rim.
            const float lit = std::clamp((v - k * limb) * radius * 0.5f + 0.5f, 0.0f, 1.0f);
            // Darker seas over the bright highlands.
            const float seas = Fractal(x, y, kMoonSide, 3, 3, 120);
            const float grey = 0.72f + 0.28f * std::clamp((seas - 0.35f) * 2.5f, 0.0f, 1.0f);
            const float alpha = disc * lit;
            pixels[static_cast<std::size_t>(y) * width + x] = PackPixel(grey, grey, grey * 0.96f, alpha);
        }
    }
    return pixels;
}

// Panel p is haze level p / 4 and side p % 4, so name 5 is "mountains haze south". The names carry
// no ".bmp"; MakeSkyPictures builds its file names separately, and the two must stay in step.
std::vector<std::string> HorizonPanelNames() {
    std::vector<std::string> names;
    for (const char* haze : kHazeSuffixes) {
        for (const char* side : kSideSuffixes) names.push_back(std::string("mountains") + haze + side);
    }
    return names;
}

// Stops at the first picture that cannot be written; those written before it stay on disk.
bool MakeSkyPictures(const fs::path& data) {
    const fs::path folder = data / "sky";
    std::int32_t width = 0;
    std::int32_t height = 0;
    for (std::int32_t level = 0; level < 3; ++level) {
        const std::vector<std::uint32_t> dome = SkyDomePixels(level, width, height);
        const std::string name = std::string("worldbox sky") + kHazeSuffixes[level] + ".bmp";
        if (!WritePicture24(folder / name, width, height, dome)) return false;
        for (std::int32_t side = 0; side < 4; ++side) {
            const std::vector<std::uint32_t> panel = HorizonPixels(level, side, width, height);
            const std::string panelName = std::string("mountains") + kHazeSuffixes[level] + kSideSuffixes[side] + ".bmp";
            if (!WritePicture32(folder / panelName, width, height, panel)) return false;
        }
    }
    const std::vector<std::uint32_t> high = HighCloudPixels(width, height);
    if (!WritePicture32(folder / "alpha clouds.bmp", width, height, high)) return false;
    const std::vector<std::uint32_t> overcast = OvercastPixels(width, height);
    if (!WritePicture24(folder / "overcast clouds.bmp", width, height, overcast)) return false;
    for (std::int32_t phase = 0; phase < kMoonPhases; ++phase) {
        const std::vector<std::uint32_t> moon = MoonPixels(phase, width, height);
        char name[32];
        std::snprintf(name, sizeof name, "worldbox moon%02d.bmp", static_cast<int>(phase));
        if (!WritePicture32(folder / name, width, height, moon)) return false;
    }
    const std::vector<std::uint32_t> dirt = GroundDirtPixels(width, height);
    return WritePicture24(folder / "ground dirt.bmp", width, height, dirt);
}

}  // namespace datamaker
