/*
 * Draws the ground textures, their reduced copies and the paved road strips from seeded noise, and
 * writes them as BMP files under data/terrain. MakeGroundPictures drives it: GroundPictureRows
 * picks the rows, GroundPixels paints each one, and MiniPixels averages those same pixels, so a
 * mini picture matches its texture. For each pixel GroundPixels mixes the two colours of a look,
 * lets PatternAt measure the pattern's mark and ApplyMark tint with it, then applies grain and
 * shade. Its seed comes from the row alone, and the functions share only constant tables. Road
 * strips take a separate path and keep their alpha.
 */
#include "GroundPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "PictureTools.h"
#include "app/QualityLevel.h"
#include "map/GroundTextures.h"
#include "map/LinearFeatures.h"
#include "map/TerrainTypes.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

// How one kind of ground is drawn: two colours mixed by broad noise, a fine
// grain, and a pattern of its own.
enum class Pattern { kPlain, kBlades, kPebbles, kRipples, kCracks, kSlabs, kRows, kDots, kStrata };

struct Look {
    float a[3];       // the colour where the broad noise is low
    float b[3];       // and where it is high
    // The full swing of the brightness factor 1 + grain * (noise - 0.5): for noise from 0 to 1, a
    // grain of 0.30 gives factors from 0.85 to 1.15.
    float grain;      // strength of the fine noise
    Pattern pattern;
};

// Matched on the texture's name, first hit wins.
struct NamedLook {
    const char* word;
    Look look;
};
// Order matters because the words are matched as substrings: "grass yellow" must stand before
// "grass" and "dirt road" before "dirt", or the shorter word would take their names. Likewise a
// name holding both "marsh" and "grass" gets the marsh look.
constexpr NamedLook kLooks[] = {
    {"snow", {{0.86f, 0.88f, 0.92f}, {0.97f, 0.97f, 1.0f}, 0.05f, Pattern::kPlain}},
    {"water", {{0.16f, 0.26f, 0.30f}, {0.24f, 0.36f, 0.40f}, 0.04f, Pattern::kRipples}},
    {"pavement", {{0.36f, 0.36f, 0.35f}, {0.46f, 0.45f, 0.43f}, 0.10f, Pattern::kSlabs}},
    {"gravel", {{0.48f, 0.45f, 0.40f}, {0.60f, 0.57f, 0.52f}, 0.30f, Pattern::kPebbles}},
    {"rocky", {{0.42f, 0.39f, 0.34f}, {0.58f, 0.55f, 0.50f}, 0.18f, Pattern::kCracks}},
    {"cliff", {{0.40f, 0.37f, 0.33f}, {0.55f, 0.51f, 0.45f}, 0.14f, Pattern::kStrata}},
    {"sand", {{0.74f, 0.65f, 0.47f}, {0.84f, 0.76f, 0.58f}, 0.08f, Pattern::kRipples}},
    {"mud", {{0.26f, 0.20f, 0.14f}, {0.36f, 0.28f, 0.20f}, 0.10f, Pattern::kPlain}},
    {"marsh", {{0.26f, 0.30f, 0.18f}, {0.34f, 0.36f, 0.22f}, 0.12f, Pattern::kBlades}},
    {"grain", {{0.70f, 0.60f, 0.30f}, {0.80f, 0.70f, 0.38f}, 0.12f, Pattern::kRows}},
    {"poppies", {{0.30f, 0.42f, 0.18f}, {0.38f, 0.50f, 0.22f}, 0.12f, Pattern::kDots}},
    {"grass yellow", {{0.52f, 0.50f, 0.24f}, {0.64f, 0.60f, 0.30f}, 0.16f, Pattern::kBlades}},
    {"grass", {{0.26f, 0.40f, 0.16f}, {0.36f, 0.50f, 0.20f}, 0.16f, Pattern::kBlades}},
    {"brush", {{0.30f, 0.32f, 0.18f}, {0.45f, 0.38f, 0.24f}, 0.20f, Pattern::kBlades}},
    {"dirt road", {{0.50f, 0.42f, 0.32f}, {0.58f, 0.50f, 0.39f}, 0.14f, Pattern::kPebbles}},
    {"red", {{0.52f, 0.32f, 0.22f}, {0.62f, 0.40f, 0.28f}, 0.14f, Pattern::kPebbles}},
    {"hard", {{0.50f, 0.44f, 0.36f}, {0.60f, 0.54f, 0.44f}, 0.12f, Pattern::kCracks}},
    {"dirt", {{0.42f, 0.34f, 0.25f}, {0.52f, 0.43f, 0.32f}, 0.14f, Pattern::kPebbles}},
};
// The colours of "dirt" without its pebbles, for names that hold none of the words.
constexpr Look kDefaultLook = {{0.42f, 0.34f, 0.25f}, {0.52f, 0.43f, 0.32f}, 0.14f, Pattern::kPlain};

// The reference points into the constant tables, not into the name, so it stays valid after a
// temporary name is gone.
const Look& LookOf(const std::string& name) {
    for (const NamedLook& l : kLooks) {
        if (name.find(l.word) != std::string::npos) return l.look;
    }
    return kDefaultLook;
}

float Noise(std::int32_t x, std::int32_t y, std::uint32_t cells, std::uint32_t octave) {
    return WrappingNoise(x, y, kGroundSide, cells, octave);
}

// The variant number (1 ..) of a variant row, 0 for a base row.
std::int32_t VariantNumber(std::int32_t row, std::int32_t& base) {
    base = row;
    for (std::int32_t b = 0; b < kBaseGroundTextureCount; ++b) {
        const GroundTextureRow& r = GroundTexture(b);
        if (r.variantCount > 0 && row >= r.firstVariant && row < r.firstVariant + r.variantCount) {
            base = b;
            return row - r.firstVariant + 1;
        }
    }
    return 0;
}

// 0..1: how much of the pattern's own mark lies on the pixel.
float PatternAt(Pattern p, std::int32_t x, std::int32_t y, std::uint32_t seed) {
    switch (p) {
    case Pattern::kPlain:
        return 0.0f;
    case Pattern::kBlades: {
        // Short strokes: fine noise stretched along y.
        const float n = WrappingNoise(x, y / 4, kGroundSide, 128, seed + 11);
        // Noise above the threshold is stretched back to start at 0, so strokes fade in instead of
        // having a hard edge: 0.62 gives 0 and 0.81 gives 0.5.
        return n > 0.62f ? (n - 0.62f) / 0.38f : 0.0f;
    }
    case Pattern::kPebbles: {
        const float n = Noise(x, y, 64, seed + 12);
        return n > 0.7f ? (n - 0.7f) / 0.3f : 0.0f;
    }
    case Pattern::kRipples: {
        // Sixteen whole waves over the 256 rows, one every 16 pixels, so the sine ends where it
        // began and the picture can repeat. The noise shifts the phase, which bends the lines.
        const float wave = std::sin(static_cast<float>(y) * 6.2831853f * 16.0f / kGroundSide +
                                    4.0f * Noise(x, y, 4, seed + 13));
        return 0.5f + 0.5f * wave;
    }
    case Pattern::kCracks: {
        const float n = Noise(x, y, 16, seed + 14);
        // Noise passes through 0.5 along winding curves, so keeping a narrow band around that
        // value leaves thin lines rather than patches.
        return std::fabs(n - 0.5f) < 0.02f ? 1.0f : 0.0f;
    }
    case Pattern::kSlabs: {
        // Joints every 64 pixels with a crack here and there.
        const bool joint = x % 64 == 0 || y % 64 == 0;
        const float n = Noise(x, y, 32, seed + 15);
        return joint || std::fabs(n - 0.5f) < 0.01f ? 1.0f : 0.0f;
    }
    case Pattern::kRows:
        // Three columns of every 16 are marked. The side is a multiple of 16, so the rows keep
        // their spacing across the tile edge.
        return (x % 16) < 3 ? 1.0f : 0.0f;
    case Pattern::kDots: {
        const float n = Noise(x, y, 64, seed + 16);
        return n > 0.86f ? 1.0f : 0.0f;
    }
    case Pattern::kStrata: {
        const float n = Noise(x, y, 8, seed + 17);
        // Eight whole waves, so bands are 32 pixels high, twice the ripples' spacing, and the
        // larger noise factor bends them more.
        return 0.5f + 0.5f * std::sin(static_cast<float>(y) * 6.2831853f * 8.0f / kGroundSide + 6.0f * n);
    }
    }
    return 0.0f;
}

// How the pattern's mark changes the colour: darker joints and cracks,
// lighter pebbles and blades, red poppies.
void ApplyMark(Pattern p, float mark, float rgb[3]) {
    float tone = 1.0f;
    switch (p) {
    case Pattern::kBlades: tone = 1.0f + 0.25f * mark; break;
    case Pattern::kPebbles: tone = 1.0f + 0.3f * mark; break;
    // Ripples and strata swing around 1, from 0.92 to 1.08 here, because their mark covers the
    // whole picture; a one-sided factor would shift its overall brightness.
    case Pattern::kRipples: tone = 0.92f + 0.16f * mark; break;
    case Pattern::kCracks: tone = 1.0f - 0.35f * mark; break;
    case Pattern::kSlabs: tone = 1.0f - 0.3f * mark; break;
    case Pattern::kRows: tone = 1.0f - 0.2f * mark; break;
    case Pattern::kStrata: tone = 0.88f + 0.24f * mark; break;
    // A dot replaces the ground colour instead of scaling it, hence the return before the
    // multiplication below. Grain and shade are applied later by GroundPixels, so they still vary
    // the red.
    case Pattern::kDots:
        if (mark > 0.0f) {
            rgb[0] = 0.75f;
            rgb[1] = 0.12f;
            rgb[2] = 0.10f;
        }
        return;
    case Pattern::kPlain: break;
    }
    for (int c = 0; c < 3; ++c) rgb[c] *= tone;
}

}  // namespace

// The set merges rows named by several terrain types or features and yields them in ascending
// order, so each picture is drawn once.
std::vector<std::int32_t> GroundPictureRows() {
    std::int32_t variants = 0;
    // The highest count of any quality level, so that one run covers them all.
    for (const QualityLevel& q : kQualityLevels) variants = std::max(variants, q.count);
    std::set<std::int32_t> rows;
    const auto add = [&](std::int32_t row) {
        if (!IsGroundTexture(row)) return;
        rows.insert(row);
        const GroundTextureRow& r = GroundTexture(row);
        // Limited by both sides: with a highest count of 3, a row with 5 variants adds its first 3
        // and a row with 2 adds both.
        for (std::int32_t v = 0; v < std::min(variants, r.variantCount); ++v) rows.insert(r.firstVariant + v);
    };
    for (const TerrainTypeRow& t : kTerrainTypes) add(t.groundTextureRow);
    for (const LinearFeatureRow& f : kLinearFeatures) add(f.groundTextureRow);
    return {rows.begin(), rows.end()};
}

std::vector<std::uint32_t> GroundPixels(std::int32_t row) {
    std::int32_t base = row;
    const std::int32_t variant = VariantNumber(row, base);
    // The look comes from the base row's name, so a variant keeps its kind of ground whatever its
    // own name says.
    const Look& look = LookOf(GroundTexture(base).name);
    // A variant draws on other lattices, a shade lighter or darker.
    const std::uint32_t seed = static_cast<std::uint32_t>(base) * 40u + static_cast<std::uint32_t>(variant) * 7u;
    // Odd variants are 5 % lighter, even ones 5 % darker, and the base is unchanged.
    const float shade = variant == 0 ? 1.0f : (variant % 2 == 1 ? 1.05f : 0.95f);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kGroundSide) * kGroundSide);
    for (std::int32_t y = 0; y < kGroundSide; ++y) {
        for (std::int32_t x = 0; x < kGroundSide; ++x) {
            // The weights add up to 1, so the mix stays within the noise's own range and the
            // colour between a and b.
            const float broad = 0.6f * Noise(x, y, 4, seed) + 0.4f * Noise(x, y, 8, seed + 1);
            const float fine = Noise(x, y, 64, seed + 2) - 0.5f;
            float rgb[3];
            for (int c = 0; c < 3; ++c) rgb[c] = look.a[c] + (look.b[c] - look.a[c]) * broad;
            ApplyMark(look.pattern, PatternAt(look.pattern, x, y, seed), rgb);
            const float grain = 1.0f + look.grain * fine;
            pixels[static_cast<std::size_t>(y) * kGroundSide + x] =
                PackPixel(rgb[0] * grain * shade, rgb[1] * grain * shade, rgb[2] * grain * shade, 1.0f);
        }
    }
    return pixels;
}

// Expects kGroundSide * kGroundSide pixels, row by row, as GroundPixels returns them; the size is
// not checked.
std::vector<std::uint32_t> MiniPixels(const std::vector<std::uint32_t>& ground) {
    constexpr std::int32_t kBlock = kGroundSide / kMiniSide;
    std::vector<std::uint32_t> mini(static_cast<std::size_t>(kMiniSide) * kMiniSide);
    for (std::int32_t my = 0; my < kMiniSide; ++my) {
        for (std::int32_t mx = 0; mx < kMiniSide; ++mx) {
            std::uint32_t sum[3] = {0, 0, 0};
            for (std::int32_t y = my * kBlock; y < (my + 1) * kBlock; ++y) {
                for (std::int32_t x = mx * kBlock; x < (mx + 1) * kBlock; ++x) {
                    const std::uint32_t p = ground[static_cast<std::size_t>(y) * kGroundSide + x];
                    for (int c = 0; c < 3; ++c) sum[c] += (p >> (8 * c)) & 0xFFu;
                }
            }
            const std::uint32_t n = kBlock * kBlock;
            std::uint32_t p = 0xFF000000u;
            // Adding half of n rounds to the nearest value: with n = 256, a sum of 383 gives 1 and
            // 384 gives 2. The mean cannot exceed 255, so no channel spills into the next.
            for (int c = 0; c < 3; ++c) p |= ((sum[c] + n / 2) / n) << (8 * c);
            mini[static_cast<std::size_t>(my) * kMiniSide + mx] = p;
        }
    }
    return mini;
}

std::vector<std::uint32_t> RoadMarkPixels(std::int32_t& width, std::int32_t& height) {
    constexpr std::int32_t kSide = 128;
    width = kSide;
    height = kSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            // Across the road: u from 0 to 1; the paving covers 0.25 .. 0.75
            // and fades over the last 0.03 each side.
            const float u = (static_cast<float>(x) + 0.5f) / kSide;
            // Distance to the nearer edge of the paving, negative outside it, which the clamp
            // turns into alpha 0. Column 32 (u about 0.254) gets about 0.13, and column 36 is the
            // first at full alpha.
            const float edge = std::min(u - 0.25f, 0.75f - u);
            const float alpha = std::clamp(edge / 0.03f, 0.0f, 1.0f);
            const float wear = WrappingNoise(x, y, kSide, 16, 91) * 0.6f + WrappingNoise(x, y, kSide, 64, 92) * 0.4f;
            float grey = 0.24f + 0.08f * wear;
            // A worn white centre line, dashed along the road.
            if (std::fabs(u - 0.5f) < 0.008f && (y % 32) < 20) grey = 0.62f + 0.1f * wear;
            pixels[static_cast<std::size_t>(y) * kSide + x] = PackPixel(grey, grey, grey * 0.97f, alpha);
        }
    }
    return pixels;
}

std::vector<std::string> RoadMarkNames() {
    std::set<std::string> names;
    for (const LinearFeatureRow& f : kLinearFeatures) {
        // Skips features without a name, those drawn with a ground texture (GroundPictureRows
        // handles these), and those with a wall type.
        if (f.name[0] == '\0' || f.groundTextureRow != kNoFeatureTexture || f.wallType != 0) continue;
        // Joined with no separator, so any space in the file name must come from one of the two
        // parts.
        names.insert(std::string(f.name) + f.pieceName);
    }
    return {names.begin(), names.end()};
}

// Stops at the first failed write; pictures already written stay on disk.
bool MakeGroundPictures(const fs::path& data) {
    const fs::path folder = data / "terrain";
    for (const std::int32_t row : GroundPictureRows()) {
        const std::string& name = GroundTexture(row).name;
        const std::vector<std::uint32_t> ground = GroundPixels(row);
        if (!WritePicture24(folder / (name + ".bmp"), kGroundSide, kGroundSide, ground)) return false;
        if (!WritePicture24(folder / ("mini " + name + ".bmp"), kMiniSide, kMiniSide, MiniPixels(ground))) return false;
    }
    for (const std::string& name : RoadMarkNames()) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        const std::vector<std::uint32_t> road = RoadMarkPixels(width, height);
        // Needs the 32-bit writer, since the strip's faded edges live in the alpha channel; the
        // ground textures are opaque and do without it.
        if (!WritePicture32(folder / (name + ".bmp"), width, height, road)) return false;
    }
    return true;
}

}  // namespace datamaker
