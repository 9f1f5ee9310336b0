/*
 * Computes the explosion frames, the two beams and the smoke puffs pixel by pixel and writes them
 * as 32-bit pictures into the effects folder. MakeSpritePictures drives the work: each maker
 * returns its packed pixels row by row and reports their size through width and height, and both
 * go on to WritePicture32. The explosion and the smoke take their round shape from CentreDistance
 * and their uneven look from Lumps, while the beams are plain formulas across and along the strip.
 */
#include "SpritePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "PictureTools.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

constexpr std::int32_t kPuffSide = 64;

// Distance from the picture's centre in half sides (1 at an edge's middle).
float CentreDistance(std::int32_t x, std::int32_t y, std::int32_t side) {
    // For a side of 64 the centre is 31.5, between two pixels, so x = 0 gives -1, x = 63 gives 1
    // and a corner lies about 1.41 away. A side of 1 would divide by zero.
    const float centre = (static_cast<float>(side) - 1.0f) * 0.5f;
    const float dx = (static_cast<float>(x) - centre) / centre;
    const float dy = (static_cast<float>(y) - centre) / centre;
    return std::sqrt(dx * dx + dy * dy);
}

// Two octaves of the wrapping noise.
float Lumps(std::int32_t x, std::int32_t y, std::int32_t side, std::uint32_t seed) {
    // The weights add up to 1, so the mix keeps to the range of the noise itself. The finer octave
    // takes seed + 1, so pictures that are to share no octave need seeds at least 2 apart.
    return WrappingNoise(x, y, side, 4, seed) * 0.65f + WrappingNoise(x, y, side, 8, seed + 1) * 0.35f;
}

}  // namespace

std::vector<std::uint32_t> ExplosionPixels(int frame, std::int32_t& width, std::int32_t& height) {
    width = kPuffSide;
    height = kPuffSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kPuffSide) * kPuffSide);
    // age 0 at the flash, 1 at the last frame.
    const float age = static_cast<float>(frame - 1) / static_cast<float>(kExplosionFrames - 1);
    // The square root lets the ball swell fast at first: 0.35 at frame 1, already 0.65 at frame 7
    // (age 0.25) and 0.95 at frame 25. A frame below 1 would make age negative and the root not a
    // number.
    const float radius = 0.35f + 0.6f * std::sqrt(age);
    for (std::int32_t y = 0; y < kPuffSide; ++y) {
        for (std::int32_t x = 0; x < kPuffSide; ++x) {
            // The seed is the same for every frame, so the lumps stay in place while the ball
            // grows over them.
            const float lumps = Lumps(x, y, kPuffSide, 3);
            const float r = CentreDistance(x, y, kPuffSide) / radius * (0.85f + 0.3f * lumps);
            // Heat: white in the core of young frames, gone by the end.
            const float heat = std::clamp((1.0f - r) * (1.4f - 1.3f * age) * 1.6f, 0.0f, 1.0f);
            // The rising powers of heat make blue fade first, then green, then red. Heat 1 clamps
            // all three to 1 (white), 0.5 gives 1, 0.475 and about 0.29 (orange), and 0 leaves the
            // dark smoke.
            const float red = std::clamp(0.25f + heat * 1.5f, 0.0f, 1.0f);
            const float green = std::clamp(0.2f + heat * heat * 1.1f, 0.0f, 1.0f);
            const float blue = std::clamp(0.18f + heat * heat * heat * 0.9f, 0.0f, 1.0f);
            // Full up to r = 0.65, then falling to clear at r = 1. The age factor below thins the
            // whole ball, down to a quarter at the last frame.
            const float edge = std::clamp((1.0f - r) / 0.35f, 0.0f, 1.0f);
            const float alpha = edge * (1.0f - 0.75f * age * age) * std::clamp(0.7f + 0.6f * lumps, 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(y) * kPuffSide + x] = PackPixel(red, green, blue, alpha);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> BeamPixels(bool tracer, std::int32_t& width, std::int32_t& height) {
    constexpr std::int32_t kAcross = 32;
    constexpr std::int32_t kAlong = 128;
    width = kAcross;
    height = kAlong;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kAcross) * kAlong);
    for (std::int32_t t = 0; t < kAlong; ++t) {
        const float along = (static_cast<float>(t) + 0.5f) / kAlong;
        for (std::int32_t s = 0; s < kAcross; ++s) {
            // Sampling at pixel middles keeps the strip symmetric: columns 15 and 16 both get
            // 0.03125.
            const float across = std::fabs((static_cast<float>(s) + 0.5f) / kAcross * 2.0f - 1.0f);
            // A soft line, clear at the strip's sides.
            const float inside = std::clamp((0.95f - across) / 0.95f, 0.0f, 1.0f);
            // Smoothstep, flat at both ends, so the line shows no crease. Columns 0 and 31 lie at
            // 0.96875, past the 0.95 limit, and are fully clear.
            const float line = inside * inside * (3.0f - 2.0f * inside);
            const float core = std::clamp(1.0f - across * 3.0f, 0.0f, 1.0f);
            float red = 1.0f;
            float green = 1.0f;
            float blue = 1.0f;
            float alpha = line;
            if (tracer) {
                // Yellow-white core in an orange glow, brightest at the head.
                green = 0.55f + 0.45f * core;
                blue = 0.15f + 0.8f * core;
                // Row 0 is the tail, almost clear; halfway along about 0.35 of the line's alpha is
                // left.
                alpha = line * std::pow(along, 1.5f);
            }
            pixels[static_cast<std::size_t>(t) * kAcross + s] = PackPixel(red, green, blue, alpha);
        }
    }
    return pixels;
}

std::vector<std::uint32_t> SmokePixels(float red, float green, float blue, std::uint32_t seed, std::int32_t& width,
                                       std::int32_t& height) {
    width = kPuffSide;
    height = kPuffSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kPuffSide) * kPuffSide);
    for (std::int32_t y = 0; y < kPuffSide; ++y) {
        for (std::int32_t x = 0; x < kPuffSide; ++x) {
            const float lumps = Lumps(x, y, kPuffSide, seed);
            const float distance = CentreDistance(x, y, kPuffSide);
            const float r = distance * (0.8f + 0.4f * lumps);
            // Clear from 0.95 of the half side on whatever the lumps do.
            const float edge = std::clamp((0.95f - distance) / 0.2f, 0.0f, 1.0f);
            const float alpha = std::clamp(1.0f - r, 0.0f, 1.0f) * edge * (0.6f + 0.4f * lumps);
            const float shade = 0.85f + 0.3f * lumps;
            // The root lifts the thin parts of the cloud, for example from 0.25 to 0.5, and leaves
            // 0 and 1 as they are.
            pixels[static_cast<std::size_t>(y) * kPuffSide + x] =
                PackPixel(red * shade, green * shade, blue * shade, std::sqrt(alpha));
        }
    }
    return pixels;
}

bool MakeSpritePictures(const fs::path& data) {
    const fs::path folder = data / "effects";
    std::int32_t width = 0;
    std::int32_t height = 0;
    for (int frame = 1; frame <= kExplosionFrames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "explosiona%03d.bmp", frame);
        // Each picture is made before its size is used.
        const std::vector<std::uint32_t> frames = ExplosionPixels(frame, width, height);
        // The first failure ends the run; pictures written before it stay on disk.
        if (!WritePicture32(folder / name, width, height, frames)) return false;
    }
    std::vector<std::uint32_t> pixels = BeamPixels(false, width, height);
    if (!WritePicture32(folder / "beam.bmp", width, height, pixels)) return false;
    pixels = BeamPixels(true, width, height);
    if (!WritePicture32(folder / "beam_tracer.bmp", width, height, pixels)) return false;
    struct Smoke {
        const char* file;
        float red, green, blue;
        std::uint32_t seed;
    };
    // The seeds are 10 apart, so no two puffs share an octave in Lumps, nor does one share with
    // the explosion's 3 and 4.
    const Smoke smokes[] = {{"smoke gray.bmp", 0.45f, 0.45f, 0.47f, 11},
                            {"smoke white.bmp", 0.9f, 0.9f, 0.9f, 21},
                            {"smoke dust.bmp", 0.72f, 0.62f, 0.47f, 31}};
    for (const Smoke& s : smokes) {
        pixels = SmokePixels(s.red, s.green, s.blue, s.seed, width, height);
        if (!WritePicture32(folder / s.file, width, height, pixels)) return false;
    }
    return true;
}

}  // namespace datamaker
