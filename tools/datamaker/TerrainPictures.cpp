/*
 * Computes the cloud shadow and the crater decal and writes both into the terrain folder as 32-bit
 * pictures. Both draw on the same wrapping lattice of 256 pixels through Octave, the clouds by
 * summing five octaves into alpha alone, the crater by using two octaves to roughen a round
 * profile. MakeTerrainPictures runs the makers in turn and passes on the size each one reports.
 */
#include "TerrainPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PictureTools.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

constexpr std::int32_t kSide = 256;

// Lattice noise with `cells` cells across the picture, wrapping at its edges.
float Octave(std::int32_t px, std::int32_t py, std::uint32_t cells, std::uint32_t octave) {
    return WrappingNoise(px, py, kSide, cells, octave);
}

}  // namespace

std::vector<std::uint32_t> CloudShadowPixels(std::int32_t& width, std::int32_t& height) {
    width = kSide;
    height = kSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            float n = 0.0f;
            // Each octave halves the weight and doubles the cells, from 4 cells of 64 pixels to 64
            // cells of 4 pixels. The weights add up to 0.96875, and the octave number doubles as
            // the noise seed.
            float weight = 0.5f;
            std::uint32_t cells = 4;
            for (std::uint32_t octave = 0; octave < 5; ++octave) {
                n += weight * Octave(x, y, cells, octave);
                weight *= 0.5f;
                cells *= 2;
            }
            // Clear sky below 0.45, thick cloud from 0.62.
            const float cover = std::clamp((n - 0.45f) / 0.17f, 0.0f, 1.0f);
            // Adding 0.5 rounds to the nearest step: n = 0.5 gives a cover of about 0.29 and an
            // alpha of 75.
            const auto alpha = static_cast<std::uint32_t>(cover * 255.0f + 0.5f);
            pixels[static_cast<std::size_t>(y) * kSide + x] = 0x00FFFFFFu | (alpha << 24);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> CraterPixels(std::int32_t& width, std::int32_t& height) {
    constexpr std::int32_t kCraterSide = 128;
    width = kCraterSide;
    height = kCraterSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kCraterSide) * kCraterSide);
    const float centre = (kCraterSide - 1) * 0.5f;
    for (std::int32_t y = 0; y < kCraterSide; ++y) {
        for (std::int32_t x = 0; x < kCraterSide; ++x) {
            const float dx = (static_cast<float>(x) - centre) / centre;
            const float dy = (static_cast<float>(y) - centre) / centre;
            // The noise (in the cloud picture's wrapping lattice) roughens
            // the rim and the earth.
            const float grain = Octave(x * 2, y * 2, 16, 7) * 0.6f + Octave(x * 2, y * 2, 32, 8) * 0.4f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float r = distance * (0.9f + 0.2f * grain);
            // Pit below 0.45, rim to 0.75, then thrown earth fading out by 1.
            float shade;
            if (r < 0.45f) {
                shade = 0.18f + 0.25f * (r / 0.45f);
            } else if (r < 0.75f) {
                const float t = (r - 0.45f) / 0.3f;
                // Half a sine wave: the rim starts at the pit's 0.43, peaks at 0.70 where r = 0.6
                // and returns to 0.43 at 0.75.
                shade = 0.43f + 0.27f * std::sin(t * 3.14159265f);
            } else {
                shade = 0.45f;
            }
            shade *= 0.85f + 0.3f * grain;
            // Clear from 0.95 of the half side on, whatever the noise.
            const float cover = std::clamp((0.95f - distance) / 0.15f, 0.0f, 1.0f);
            const auto alpha = static_cast<std::uint32_t>(cover * 255.0f + 0.5f);
            // Reads shade by reference, so it may be called only once shade is final. A shade of
            // 0.5 gives red 128, green 105 and blue 79.
            const auto level = [&](float weight) {
                return static_cast<std::uint32_t>(std::clamp(shade * weight, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            // Brown earth: red over green over blue (red in the low bits).
            const std::uint32_t red = level(1.0f);
            const std::uint32_t green = level(0.82f);
            const std::uint32_t blue = level(0.62f);
            pixels[static_cast<std::size_t>(y) * kCraterSide + x] = (alpha << 24) | (blue << 16) | (green << 8) | red;
        }
    }
    return pixels;
}


bool MakeTerrainPictures(const fs::path& data) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The maker fills in width and height, so it runs in a statement of its own; as an argument of
    // the write call it might be evaluated after the old size was read.
    const std::vector<std::uint32_t> clouds = CloudShadowPixels(width, height);
    if (!WritePicture32(data / "terrain" / "alpha clouds2.bmp", width, height, clouds)) return false;
    const std::vector<std::uint32_t> crater = CraterPixels(width, height);
    return WritePicture32(data / "terrain" / "crater.bmp", width, height, crater);
}

}  // namespace datamaker
