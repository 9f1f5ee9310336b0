/*
 * Computes effect textures and panel images from formulas and writes them as bitmaps under the
 * data folder. A pixel builder starts from a clear buffer, paints its shape and returns it, often
 * with the size through two reference parameters. MakeBattlePictures runs the builders in turn,
 * hands each result to WritePicture32 and stops at the first write that fails. Its width and
 * height are reused from call to call, so they hold the size reported last. Row 0 is the bottom of
 * a picture: the flame's root and the vehicle's wheels lie there.
 */
#include "BattlePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "PictureTools.h"
#include "SpritePictures.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

constexpr float kPi = 3.14159265f;

// Zero means alpha 0, so pixels a builder leaves alone stay clear. The cast comes before the
// product so that it is computed as a size_t.
std::vector<std::uint32_t> Blank(std::int32_t width, std::int32_t height) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0u);
}

// A radial glow of a colour: alpha falls from the centre to the edge.
std::vector<std::uint32_t> GlowPixels(std::int32_t side, float red, float green, float blue, float sharpness,
                                      int rays) {
    std::vector<std::uint32_t> pixels = Blank(side, side);
    // For side 32 the centre is 15.5, between the two middle pixels, so r is about 1 at the middle
    // of an edge and 1.41 in a corner. The side must be greater than 1, or the divisions by centre
    // below are by zero.
    const float centre = (static_cast<float>(side) - 1.0f) * 0.5f;
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) - centre) / centre;
            const float dy = (static_cast<float>(y) - centre) / centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            float shape = 1.0f;
            if (rays > 0) {
                // Spikes: narrow where the angle lies between rays.
                const float angle = std::atan2(dy, dx);
                // The absolute cosine peaks once every 2 pi / rays, so 5 rays give spikes 72
                // degrees apart. The sixth power thins them, and the floor of 0.35 keeps a round
                // core and a divisor above zero: between spikes the glow ends at r = 0.35, along
                // one at r = 1.
                shape = 0.35f + 0.65f * std::pow(std::fabs(std::cos(angle * static_cast<float>(rays) * 0.5f)), 6.0f);
            }
            const float reach = std::clamp(1.0f - r / shape, 0.0f, 1.0f);
            // The cut at 0.98 keeps the picture's border fully clear even with a low sharpness,
            // which would still leave a faint rim there. A higher sharpness pulls the glow in
            // towards the centre.
            const float alpha = r >= 0.98f ? 0.0f : std::pow(reach, sharpness);
            // Only the strong part turns white: alpha 0.5 gives 0.3, and anything below about 0.29
            // keeps the plain colour.
            const float white = std::clamp(alpha * 1.4f - 0.4f, 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(y) * side + x] =
                PackPixel(red + (1.0f - red) * white, green + (1.0f - green) * white, blue + (1.0f - blue) * white,
                          alpha);
        }
    }
    return pixels;
}

// 16 x 8 brass case lying along x.
std::vector<std::uint32_t> CasingPixels(std::int32_t& width, std::int32_t& height) {
    width = 16;
    height = 8;
    std::vector<std::uint32_t> pixels = Blank(width, height);
    for (std::int32_t y = 1; y < 7; ++y) {
        for (std::int32_t x = 1; x < 15; ++x) {
            // The highlight runs along the middle: rows 3 and 4 get about 0.86, rows 1 and 6 about
            // 0.29. The outermost pixels on all sides stay clear.
            const float shine = 1.0f - std::fabs(static_cast<float>(y) - 3.5f) / 3.5f;
            // The two leftmost painted columns are darker and mark the base of the case.
            const float rim = x < 3 ? 0.8f : 1.0f;
            pixels[static_cast<std::size_t>(y) * width + x] =
                PackPixel((0.55f + 0.4f * shine) * rim, (0.4f + 0.3f * shine) * rim, 0.12f * rim, 1.0f);
        }
    }
    return pixels;
}

// A 16 x 16 round pip image of a colour.
std::vector<std::uint32_t> DotPixels(float red, float green, float blue, std::int32_t& width, std::int32_t& height) {
    width = 16;
    height = 16;
    std::vector<std::uint32_t> pixels = Blank(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 7.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the radius keep the clear value from Blank; those between 5 and 6.5
            // form a darker outline.
            if (r > 6.5f) continue;
            const float shade = r > 5.0f ? 0.6f : 1.0f;
            pixels[static_cast<std::size_t>(y) * width + x] = PackPixel(red * shade, green * shade, blue * shade, 1.0f);
        }
    }
    return pixels;
}

// A side view of a wheeled armoured vehicle, 96 x 40, dark on clear.
std::vector<std::uint32_t> VehicleSilhouettePixels(std::int32_t& width, std::int32_t& height) {
    width = 96;
    height = 40;
    std::vector<std::uint32_t> pixels = Blank(width, height);
    // Ranges are half open, so parts that share a bound, such as hull and deck at row 26, touch
    // without overlapping. Clamping to the picture keeps a range that sticks out from writing past
    // the buffer.
    auto fill = [&](std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
        for (std::int32_t y = std::max(y0, 0); y < std::min(y1, height); ++y) {
            for (std::int32_t x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                pixels[static_cast<std::size_t>(y) * width + x] = PackPixel(0.15f, 0.17f, 0.15f, 1.0f);
            }
        }
    };
    fill(6, 90, 10, 26);   // hull
    fill(12, 84, 26, 30);  // deck
    fill(34, 58, 30, 36);  // turret
    fill(58, 88, 32, 34);  // gun
    // The wheels come after the hull because they overlap its rows 10 to 13 and must cover it.
    // This loop does not clamp, so a centre has to stay at least 7 columns from either side; the
    // present ones reach from column 11 to 85.
    for (const std::int32_t cx : {18, 36, 60, 78}) {
        for (std::int32_t y = 0; y < 14; ++y) {
            for (std::int32_t x = cx - 7; x <= cx + 7; ++x) {
                const float dx = static_cast<float>(x - cx);
                const float dy = static_cast<float>(y) - 7.0f;
                if (dx * dx + dy * dy <= 49.0f) pixels[static_cast<std::size_t>(y) * width + x] =
                    PackPixel(0.08f, 0.08f, 0.08f, 1.0f);
            }
        }
    }
    return pixels;
}

// The number is padded to three digits: base "flame" and frame 7 give "flame007.bmp". A longer
// name than the buffer holds would be cut short, not overrun it.
std::string FrameFile(const char* base, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%03d.bmp", base, frame);
    return name;
}

}  // namespace

std::vector<std::uint32_t> FlamePixels(int frame, std::int32_t& width, std::int32_t& height) {
    width = 32;
    height = 64;
    std::vector<std::uint32_t> pixels = Blank(width, height);
    // Frames count from 1, so frame 1 has phase 0. The sines below multiply the phase by whole
    // numbers (3 and 5), so sway and width after the last frame lead back to those of the first.
    const float phase = static_cast<float>(frame - 1) / static_cast<float>(kFlameFrames) * 2.0f * kPi;
    for (std::int32_t y = 0; y < height; ++y) {
        const float up = static_cast<float>(y) / static_cast<float>(height - 1);
        // The tongue narrows upward and sways more at the tip.
        const float sway = std::sin(phase * 3.0f + up * 4.0f) * 0.18f * up;
        // Falls from between 0.525 and 0.75 at the root to exactly 0 in the top row, which is why
        // the division below is guarded.
        const float halfWidth = 0.75f * (1.0f - up) * (0.85f + 0.15f * std::sin(phase * 5.0f + up * 9.0f));
        for (std::int32_t x = 0; x < width; ++x) {
            const float across = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f - sway;
            const float inside = halfWidth > 0.0f ? std::clamp(1.0f - std::fabs(across) / halfWidth, 0.0f, 1.0f) : 0.0f;
            // The noise is read three rows further on with each frame, so the lumps move; the
            // remainder keeps the row within 0 to 63.
            const float lumps = WrappingNoise(x, (y + frame * 3) % height, height, 8, 41);
            const float alpha = std::clamp(inside * (0.7f + 0.5f * lumps), 0.0f, 1.0f);
            // Heat is greatest in the core at the root, where it is capped at 1 and gives a pale
            // yellow; at the tip it is at most 0.2, which leaves orange.
            const float heat = std::clamp(inside * (1.2f - up), 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(y) * width + x] =
                PackPixel(1.0f, 0.35f + 0.6f * heat, 0.1f + 0.5f * heat * heat, alpha);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> RatingPixels(int level, std::int32_t& width, std::int32_t& height) {
    width = 48;
    height = 8;
    std::vector<std::uint32_t> pixels = Blank(width, height);
    for (int pip = 0; pip < 5; ++pip) {
        const bool lit = pip < level;
        for (std::int32_t y = 1; y < 7; ++y) {
            // Pips are 7 columns wide and start every 9, leaving gaps of 2: the first covers
            // columns 2 to 8, the last 38 to 44 of 48. Level 0 lights none, and a level above 5
            // would look like 5.
            for (std::int32_t x = pip * 9 + 2; x < pip * 9 + 9; ++x) {
                pixels[static_cast<std::size_t>(y) * width + x] =
                    lit ? PackPixel(0.95f, 0.8f, 0.2f, 1.0f) : PackPixel(0.25f, 0.25f, 0.25f, 1.0f);
            }
        }
    }
    return pixels;
}

// Returns false at the first failed write and leaves the files already written in place.
bool MakeBattlePictures(const fs::path& data) {
    const fs::path effects = data / "effects";
    const fs::path interface = data / "interface";
    std::int32_t width = 0;
    std::int32_t height = 0;
    for (int frame = 1; frame <= kFlameFrames; ++frame) {
        const std::vector<std::uint32_t> pixels = FlamePixels(frame, width, height);
        if (!WritePicture32(effects / FrameFile("flame", frame), width, height, pixels)) return false;
    }
    for (int frame = 1; frame <= kMuzzleFireFrames; ++frame) {
        // Each frame a little smaller and redder than the one before.
        const float age = static_cast<float>(frame - 1) / static_cast<float>(kMuzzleFireFrames - 1);
        // From frame 1 to frame 5 green falls from 0.75 to 0.35, blue from 0.3 to 0.1, and
        // sharpness rises from 1.5 to 3.5, which shrinks the glow.
        const std::vector<std::uint32_t> pixels = GlowPixels(32, 1.0f, 0.75f - 0.35f * age, 0.3f - 0.2f * age,
                                                             1.5f + age * 2.0f, 0);
        if (!WritePicture32(effects / FrameFile("muzzle fire", frame), 32, 32, pixels)) return false;
    }
    // Built in a statement of its own because the call sets width and height. Nested in the
    // write's argument list, they might be read before they are set. The glows take a fixed side
    // and can be nested.
    std::vector<std::uint32_t> pixels = SmokePixels(0.12f, 0.11f, 0.1f, 51, width, height);
    if (!WritePicture32(effects / "smoke black.bmp", width, height, pixels)) return false;
    if (!WritePicture32(effects / "rocket flame.bmp", 32, 32, GlowPixels(32, 1.0f, 0.6f, 0.2f, 2.0f, 0))) return false;
    if (!WritePicture32(effects / "muzzle flash star.bmp", 64, 64, GlowPixels(64, 1.0f, 0.85f, 0.45f, 1.2f, 5))) {
        return false;
    }
    if (!WritePicture32(effects / "muzzle flash blast.bmp", 64, 64, GlowPixels(64, 1.0f, 0.7f, 0.3f, 0.8f, 0))) {
        return false;
    }
    pixels = CasingPixels(width, height);
    if (!WritePicture32(effects / "casing.bmp", width, height, pixels)) return false;

    // The name is the file's stem, so changing it changes the file that is written.
    struct Dot {
        const char* name;
        float red, green, blue;
    };
    // Link and damage grades from poor to excellent, then the dots of the
    // panels' crew and occupant counts.
    const Dot dots[] = {{"def poor", 0.8f, 0.1f, 0.1f},      {"def bad", 0.9f, 0.45f, 0.1f},
                        {"def average", 0.9f, 0.85f, 0.15f}, {"def good", 0.5f, 0.85f, 0.2f},
                        {"def excellent", 0.1f, 0.8f, 0.3f}, {"dot 0", 0.35f, 0.35f, 0.35f},
                        {"dot 1", 0.2f, 0.8f, 0.25f},        {"dot 2", 0.3f, 0.5f, 0.95f},
                        {"dot 3", 0.75f, 0.1f, 0.1f},        {"dot 4", 0.95f, 0.75f, 0.1f}};
    for (const Dot& dot : dots) {
        pixels = DotPixels(dot.red, dot.green, dot.blue, width, height);
        if (!WritePicture32(interface / (std::string(dot.name) + ".bmp"), width, height, pixels)) return false;
    }
    for (int level = 0; level <= 5; ++level) {
        pixels = RatingPixels(level, width, height);
        if (!WritePicture32(interface / ("rating " + std::to_string(level) + ".bmp"), width, height, pixels)) {
            return false;
        }
    }
    pixels = VehicleSilhouettePixels(width, height);
    return WritePicture32(interface / "silhouette stryker.bmp", width, height, pixels);
}

}  // namespace datamaker
