/*
 * Builds a 64 by 64 picture for each distinct texture name among the ground cover kinds and writes
 * it under terrain in the data directory. GroundCoverPixels looks the name up in the style table,
 * and Draw then turns that row into lines and ellipses on a fresh Canvas, with one Strokes
 * generator supplying the variation. Later strokes overwrite earlier ones, and pixels that no
 * stroke touches stay zero. The generator is shared by all the strokes of a picture, so the order
 * and number of its draws are part of the result.
 */
#include "GroundCoverPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "PictureTools.h"
#include "map/GroundCover.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

// Sets both width and height. Positions and heights in Draw scale with it, but line thicknesses
// and offsets such as the 6 pixels above a flower stem are fixed.
constexpr std::int32_t kSide = 64;

struct Colour {
    float r, g, b;
};

// How a picture is drawn: its plant shape, the number of strokes, their
// height range (share of the picture), the stem and head colours.
enum class Shape { kBlades, kStalks, kFlowers, kStones, kBush, kReeds };

struct CoverStyle {
    const char* name;
    Shape shape;
    std::int32_t strokes;
    float lowest, highest;
    Colour stem, head;
};

// Names must equal the texture names in kGroundCoverKinds exactly: a kind without a row here makes
// MakeGroundCoverPictures fail. If a name came twice, the first row would win.
const CoverStyle kStyles[] = {
    {"doodad grass", Shape::kBlades, 40, 0.5f, 1.0f, {0.25f, 0.5f, 0.15f}, {0.4f, 0.62f, 0.22f}},
    {"doodad grass yellow", Shape::kBlades, 40, 0.5f, 1.0f, {0.5f, 0.52f, 0.2f}, {0.7f, 0.66f, 0.32f}},
    {"doodad tall grass", Shape::kBlades, 28, 0.7f, 1.0f, {0.22f, 0.45f, 0.14f}, {0.38f, 0.58f, 0.2f}},
    {"doodad tall grass2", Shape::kBlades, 22, 0.6f, 1.0f, {0.28f, 0.48f, 0.16f}, {0.45f, 0.6f, 0.26f}},
    {"doodad tall grass yellow", Shape::kBlades, 28, 0.7f, 1.0f, {0.52f, 0.5f, 0.22f}, {0.74f, 0.68f, 0.36f}},
    {"doodad tall grass yellow2", Shape::kBlades, 22, 0.6f, 1.0f, {0.56f, 0.52f, 0.24f}, {0.8f, 0.72f, 0.4f}},
    {"doodad flower 1", Shape::kFlowers, 1, 0.85f, 0.95f, {0.25f, 0.48f, 0.16f}, {0.95f, 0.95f, 0.92f}},
    {"doodad flower 2", Shape::kFlowers, 1, 0.85f, 0.95f, {0.25f, 0.48f, 0.16f}, {0.95f, 0.82f, 0.15f}},
    {"doodad flower 3", Shape::kFlowers, 1, 0.85f, 0.95f, {0.25f, 0.48f, 0.16f}, {0.58f, 0.3f, 0.75f}},
    {"doodad rock", Shape::kStones, 1, 0.6f, 0.9f, {0.45f, 0.44f, 0.42f}, {0.62f, 0.61f, 0.58f}},
    {"doodad brush", Shape::kBush, 1, 0.75f, 0.95f, {0.18f, 0.3f, 0.12f}, {0.3f, 0.45f, 0.18f}},
    {"doodad brush2", Shape::kBush, 1, 0.65f, 0.9f, {0.26f, 0.3f, 0.14f}, {0.42f, 0.44f, 0.22f}},
    {"doodad grain", Shape::kStalks, 30, 0.8f, 1.0f, {0.72f, 0.62f, 0.3f}, {0.86f, 0.74f, 0.38f}},
    {"doodad marsh grass", Shape::kBlades, 34, 0.6f, 1.0f, {0.3f, 0.42f, 0.2f}, {0.5f, 0.5f, 0.28f}},
    {"doodad marsh reeds", Shape::kReeds, 9, 0.75f, 1.0f, {0.36f, 0.48f, 0.22f}, {0.42f, 0.28f, 0.14f}},
    {"doodad rubble", Shape::kStones, 5, 0.3f, 0.7f, {0.5f, 0.46f, 0.42f}, {0.66f, 0.6f, 0.54f}},
    {"doodad poppies", Shape::kFlowers, 9, 0.7f, 1.0f, {0.25f, 0.46f, 0.16f}, {0.85f, 0.12f, 0.1f}},
};

// A small generator of its own, seeded per picture, so the pictures are the
// same on every run whatever else the data maker draws.
class Strokes {
public:
    // The multiplier is odd, so different seeds give different starting states modulo 2^32.
    explicit Strokes(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and at most 16777215/16777216, never 1.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state_;
};

class Canvas {
public:
    Canvas() : pixels_(static_cast<std::size_t>(kSide) * kSide, 0u) {}
    // Clips here so that callers may run past the edges: a blade rooted at x = 60 can lean 11
    // pixels to the right.
    void Plot(std::int32_t x, std::int32_t y, const Colour& c, float shade) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
        pixels_[static_cast<std::size_t>(y) * kSide + x] = PackPixel(c.r * shade, c.g * shade, c.b * shade, 1.0f);
    }
    // A line from (x0, y0) to (x1, y1), `thick` pixels wide, its colour
    // running from `from` at the start to `to` at the end.
    void Line(float x0, float y0, float x1, float y1, float thick, const Colour& from, const Colour& to) {
        const float length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
        // The added 1 keeps the divisor above zero for a line of no length, and keeps samples less
        // than a pixel apart. From (10, 0) to (14, 40) the length is 40, giving 41 steps and 42
        // samples.
        const auto steps = static_cast<std::int32_t>(length) + 1;
        for (std::int32_t s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            const Colour c{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
            const float x = x0 + (x1 - x0) * t;
            const float y = y0 + (y1 - y0) * t;
            // Tapers to 30% of the thickness but never below half a pixel each side. A thickness
            // of 2.5 starts with a half width of 1.25 and ends at 0.5 rather than 0.375. The width
            // is laid out along x only, which suits upright strokes.
            const float half = std::max(thick * (1.0f - 0.7f * t) * 0.5f, 0.5f);
            for (auto px = static_cast<std::int32_t>(x - half); px <= static_cast<std::int32_t>(x + half); ++px) {
                Plot(px, static_cast<std::int32_t>(y), c, 1.0f);
            }
        }
    }
    // Fills an ellipse; both radii must be above zero, as they are divisors. It takes one random
    // draw for each pixel inside, even one that Plot clips, so resizing a disc also shifts the
    // strokes drawn after it.
    void Disc(float cx, float cy, float rx, float ry, const Colour& c, Strokes& random) {
        for (auto y = static_cast<std::int32_t>(cy - ry); y <= static_cast<std::int32_t>(cy + ry); ++y) {
            for (auto x = static_cast<std::int32_t>(cx - rx); x <= static_cast<std::int32_t>(cx + rx); ++x) {
                const float dx = (static_cast<float>(x) - cx) / rx;
                const float dy = (static_cast<float>(y) - cy) / ry;
                if (dx * dx + dy * dy > 1.0f) continue;
                // Lit from above.
                Plot(x, y, c, 0.75f + 0.25f * (dy + 1.0f) * 0.5f + 0.1f * (random.Next() - 0.5f));
            }
        }
    }
    // Row by row with y = 0 first, which is the ground line the plants grow from.
    std::vector<std::uint32_t> pixels_;
};

void Draw(const CoverStyle& style, Canvas& canvas) {
    // The seed uses the name's length, not its letters. The three flowers have 15 characters and
    // the same shape, so each gets 15 * 7919 + 2 = 118787 and they differ only in head colour.
    // Reordering Shape changes the seeds too.
    Strokes random(static_cast<std::uint32_t>(std::string(style.name).size()) * 7919u + static_cast<std::uint32_t>(style.shape));
    const float side = static_cast<float>(kSide);
    // Each call makes a new draw, so a height needed twice is kept in a variable. A range of 0.5
    // to 1.0 gives 32 up to just under 64 pixels.
    const auto height = [&] { return side * (style.lowest + (style.highest - style.lowest) * random.Next()); };
    switch (style.shape) {
        case Shape::kBlades:
            for (std::int32_t i = 0; i < style.strokes; ++i) {
                const float x = side * (0.05f + 0.9f * random.Next());
                const float lean = (random.Next() - 0.5f) * side * 0.35f;
                canvas.Line(x, 0.0f, x + lean, height() - 1.0f, 2.5f, style.stem, style.head);
            }
            break;
        case Shape::kStalks:
            for (std::int32_t i = 0; i < style.strokes; ++i) {
                const float x = side * (0.04f + 0.92f * random.Next());
                const float top = height() - 1.0f;
                const float lean = (random.Next() - 0.5f) * side * 0.08f;
                canvas.Line(x, 0.0f, x + lean, top, 1.5f, style.stem, style.stem);
                // The ear's centre lies 3 pixels below the tip and its half height is 4, so it
                // covers the tip by one pixel.
                canvas.Disc(x + lean, top - 3.0f, 1.6f, 4.0f, style.head, random);
            }
            break;
        case Shape::kFlowers:
            for (std::int32_t i = 0; i < style.strokes; ++i) {
                // A single flower stands in the middle with a larger head, and takes no draw for
                // its place.
                const float x = style.strokes == 1 ? side * 0.5f : side * (0.1f + 0.8f * random.Next());
                const float top = height() - 6.0f;
                const float lean = (random.Next() - 0.5f) * side * 0.1f;
                canvas.Line(x, 0.0f, x + lean, top, 2.0f, style.stem, style.stem);
                const float r = style.strokes == 1 ? side * 0.2f : side * 0.07f;
                canvas.Disc(x + lean, top, r, r * 0.8f, style.head, random);
            }
            break;
        case Shape::kStones:
            for (std::int32_t i = 0; i < style.strokes; ++i) {
                const float r = side * (style.strokes == 1 ? 0.45f : 0.1f + 0.12f * random.Next());
                const float x = style.strokes == 1 ? side * 0.5f : side * (0.15f + 0.7f * random.Next());
                // Centring the stone at its own half height rests it on the bottom row. The lone
                // rock has r = 28.8, and its height of 38.4 to 57.6 gives ry from 19.2 to 28.8.
                const float ry = std::min(height() * 0.5f, r);
                canvas.Disc(x, ry, r, ry, random.Next() < 0.5f ? style.stem : style.head, random);
            }
            break;
        case Shape::kBush:
            // The bush is always 24 overlapping discs, whatever the row's stroke count; the height
            // range only scales how high their centres lie.
            for (std::int32_t i = 0; i < 24; ++i) {
                const float x = side * (0.2f + 0.6f * random.Next());
                const float y = height() * (0.25f + 0.5f * random.Next());
                const float r = side * (0.1f + 0.1f * random.Next());
                canvas.Disc(x, y, r, r, random.Next() < 0.5f ? style.stem : style.head, random);
            }
            break;
        case Shape::kReeds:
            for (std::int32_t i = 0; i < style.strokes; ++i) {
                const float x = side * (0.08f + 0.84f * random.Next());
                const float top = height() - 1.0f;
                canvas.Line(x, 0.0f, x, top, 2.0f, style.stem, style.stem);
                // About six reeds in ten get a head. Its centre is 7.68 pixels below the tip and
                // its half height 5.12, so some 2.5 pixels of stem show above it.
                if (random.Next() < 0.6f) canvas.Disc(x, top - side * 0.12f, 2.2f, side * 0.08f, style.head, random);
            }
            break;
    }
}

}  // namespace

// Returns an empty vector for an unknown name, though width and height are set even then; callers
// test the pixels.
std::vector<std::uint32_t> GroundCoverPixels(const std::string& name, std::int32_t& width, std::int32_t& height) {
    width = kSide;
    height = kSide;
    for (const CoverStyle& style : kStyles) {
        if (name != style.name) continue;
        Canvas canvas;
        Draw(style, canvas);
        return canvas.pixels_;
    }
    return {};
}

bool MakeGroundCoverPictures(const fs::path& data) {
    std::set<std::string> names;
    // Kind 0 is skipped. The set drops repeats, so a texture shared by several kinds is drawn and
    // written once.
    for (std::int32_t k = 1; k < kGroundCoverKindCount; ++k) names.insert(kGroundCoverKinds[k].texture);
    for (const std::string& name : names) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        const std::vector<std::uint32_t> pixels = GroundCoverPixels(name, width, height);
        if (pixels.empty()) {
            std::fprintf(stderr, "datamaker: no picture is drawn for the ground cover \"%s\"\n", name.c_str());
            return false;
        }
        // Stops at the first failure; pictures written before it stay on disk.
        if (!WritePicture32(data / "terrain" / (name + ".bmp"), width, height, pixels)) return false;
    }
    return true;
}

}  // namespace datamaker
