// Terrain blend planes: seams, smoothing with its sum fix-up, the layers a
// block lists, the weights turned into per-pass factors for four texture
// units and for fewer, and which entries become alpha or luminance textures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "map/BlendPlanes.h"
#include "map/CloudShadowTexture.h"

namespace {

// planeCount planes over a map of blocksX x blocksY blocks, zero-filled.
struct Planes {
    std::vector<std::uint8_t> bytes;
    BlendPlanes view;
    Planes(std::int32_t planeCount, std::int32_t blocksX, std::int32_t blocksY) {
        const std::int32_t sx = 16 * blocksX + 1;
        const std::int32_t sy = 16 * blocksY + 1;
        bytes.assign(static_cast<std::size_t>(planeCount) * sx * sy, 0);
        view = {bytes.data(), planeCount, sx, sy};
    }
    std::uint8_t& operator()(std::int32_t p, std::int32_t x, std::int32_t y) { return view.At(p, x, y); }
    void Fill(std::int32_t p, std::uint8_t value) {
        for (std::int32_t y = 0; y < view.samplesY; ++y)
            for (std::int32_t x = 0; x < view.samplesX; ++x) view.At(p, x, y) = value;
    }
};

TEST(BlendPlanes, WeightsBecomePerPassFactors) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> layers;  // the block's list
        std::int32_t units;
        std::vector<std::uint8_t> weights;  // planes 0, 1, 2 at the sample
        std::vector<std::uint8_t> factors;
    };
    const Case cases[] = {
        {"two layers", {0, 1}, 4, {100}, {100}},
        {"two layers, full", {0, 1}, 4, {255}, {255}},
        {"two layers, none", {0, 1}, 2, {0}, {0}},
        {"three layers on four units", {0, 1, 2}, 4, {50, 100}, {82, 100}},
        {"three layers on two units", {0, 1, 2}, 2, {50, 100}, {82, 100}},
        // Four units pair layers 2 and 3: 100 x 255 / 160 mixes 3 into 2, the
        // pair's alpha is 160 x 255 / 255.
        {"four layers on four units", {0, 1, 2, 3}, 4, {40, 60, 100}, {107, 159, 160}},
        {"four layers on two units", {0, 1, 2, 3}, 2, {40, 60, 100}, {107, 98, 100}},
        {"four layers on one unit", {0, 1, 2, 3}, 1, {40, 60, 100}, {107, 98, 100}},
        // More than 255 in all: the base counts 0.
        {"overweight", {0, 1, 2}, 4, {200, 100}, {255, 85}},
        // Layer 2 absent from the list: its plane is left alone.
        {"skipped layer", {0, 1, 3}, 4, {50, 7, 100}, {82, 7, 100}},
        {"list of one", {0}, 4, {50, 7, 100}, {50, 7, 100}},
        {"entry naming no plane", {0, 1, 9}, 4, {50, 7, 100}, {50, 7, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Planes planes(static_cast<std::int32_t>(c.weights.size()), 2, 1);
        for (std::size_t p = 0; p < c.weights.size(); ++p) {
            planes(static_cast<std::int32_t>(p), 20, 5) = c.weights[p];
            planes(static_cast<std::int32_t>(p), 16, 5) = c.weights[p];
        }
        ConvertBlockWeights(planes.view, c.layers, 16, 0, c.units);
        for (std::size_t p = 0; p < c.factors.size(); ++p) {
            EXPECT_EQ(planes(static_cast<std::int32_t>(p), 20, 5), c.factors[p]) << "plane " << p;
            EXPECT_EQ(planes(static_cast<std::int32_t>(p), 16, 5), c.factors[p]) << "plane " << p;
        }
    }
}

TEST(BlendPlanes, FactorsTurnBackIntoTheirWeights) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> layers;
        std::int32_t units;
        std::vector<std::uint8_t> weights;  // planes 0 .. n - 1 at the sample
    };
    const Case cases[] = {
        {"base and one layer", {0, 1}, 4, {100}},
        {"base and three layers on four units", {0, 1, 2, 3}, 4, {40, 60, 100}},
        {"base and three layers on two units", {0, 1, 2, 3}, 2, {40, 60, 100}},
        {"base and four layers on four units", {0, 1, 2, 3, 4}, 4, {10, 30, 3, 200}},
        {"base and five layers on four units", {0, 1, 2, 3, 4, 5}, 4, {1, 2, 50, 100, 90}},
        {"a layer gives way to nothing", {0, 1, 2}, 4, {0, 0}},
        {"one full layer", {0, 1, 2}, 4, {0, 255}},
        // No base: the first entry's plane holds its own weight and is left.
        {"no base", {1, 2, 3}, 4, {55, 100, 100}},
        {"no base on one unit", {1, 2, 3}, 1, {55, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Planes planes(static_cast<std::int32_t>(c.weights.size()), 1, 1);
        for (std::size_t p = 0; p < c.weights.size(); ++p) planes(static_cast<std::int32_t>(p), 7, 9) = c.weights[p];
        ConvertBlockWeights(planes.view, c.layers, 0, 0, c.units);
        RestoreBlockWeights(planes.view, c.layers, 0, 0, c.units);
        for (std::size_t p = 0; p < c.weights.size(); ++p) {
            EXPECT_NEAR(planes(static_cast<std::int32_t>(p), 7, 9), c.weights[p], 2) << "plane " << p;
        }
        // Zero weights stay zero.
        for (std::size_t p = 0; p < c.weights.size(); ++p) EXPECT_EQ(planes(static_cast<std::int32_t>(p), 3, 3), 0);
    }
    // A list naming no plane changes nothing.
    Planes planes(2, 1, 1);
    planes(0, 2, 2) = 9;
    RestoreBlockWeights(planes.view, {0, 1, 7}, 0, 0, 4);
    EXPECT_EQ(planes(0, 2, 2), 9);
}

TEST(BlendPlanes, ABlockConvertsOnlyItsOwnSixteenRowsAndColumns) {
    Planes planes(2, 2, 2);
    planes.Fill(0, 50);
    planes.Fill(1, 100);
    ConvertBlockWeights(planes.view, {0, 1, 2}, 0, 0, 4);
    EXPECT_EQ(planes(0, 0, 0), 82);
    EXPECT_EQ(planes(0, 15, 15), 82);
    EXPECT_EQ(planes(0, 16, 15), 50);  // the next block's first column
    EXPECT_EQ(planes(0, 15, 16), 50);  // the next block's first row
    // The map's last block ends on its 16th row and column too.
    ConvertBlockWeights(planes.view, {0, 1, 2}, 16, 16, 4);
    EXPECT_EQ(planes(0, 31, 31), 82);
    EXPECT_EQ(planes(0, 32, 32), 50);
}

TEST(BlendPlanes, SmoothingAveragesFiveSamplesAndFillsNearlyFullSums) {
    {
        SCOPED_TRACE("an isolated full sample");
        Planes planes(1, 1, 1);
        planes(0, 8, 8) = 255;
        SmoothBlendPlanes(planes.view, 1);
        EXPECT_EQ(planes(0, 8, 8), 51);
        EXPECT_EQ(planes(0, 7, 8), 51);
        EXPECT_EQ(planes(0, 8, 9), 51);
        EXPECT_EQ(planes(0, 7, 7), 0);
    }
    {
        SCOPED_TRACE("outer rows and columns keep their values");
        Planes planes(1, 1, 1);
        planes(0, 0, 8) = 200;
        planes(0, 8, 16) = 200;
        SmoothBlendPlanes(planes.view, 6);
        EXPECT_EQ(planes(0, 0, 8), 200);
        EXPECT_EQ(planes(0, 8, 16), 200);
        EXPECT_GT(planes(0, 1, 8), 0);  // the interior next to it did take some
    }
    struct Case {
        std::uint8_t first;
        std::uint8_t second;
        std::uint8_t firstAfter;
        std::uint8_t secondAfter;
    };
    const Case cases[] = {
        {150, 100, 155, 100},  // sum 250: the first layer with weight takes 5
        {0, 250, 0, 255},      // the first plane has none: the second takes it
        {144, 100, 155, 100},  // 244, the lowest sum filled
        {143, 100, 143, 100},  // 243: the base may show
        {155, 100, 155, 100},  // 255 already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.first) + c.second);
        Planes planes(2, 1, 1);
        planes.Fill(0, c.first);
        planes.Fill(1, c.second);
        SmoothBlendPlanes(planes.view, 1);
        EXPECT_EQ(planes(0, 8, 8), c.firstAfter);
        EXPECT_EQ(planes(1, 8, 8), c.secondAfter);
        EXPECT_EQ(planes(0, 0, 8), c.first);  // the edge is not smoothed
    }
}

TEST(BlendPlanes, SmoothingOnEightThreadsIsTheSingleThreadedSmoothingByteForByte) {
    // 3 planes of 305 x 289 samples, above the size smoothed on several
    // threads; weights that often sum to just under 255, so the fix-up runs.
    Planes alone(3, 19, 18);
    for (std::int32_t p = 0; p < 3; ++p) {
        for (std::int32_t y = 0; y < alone.view.samplesY; ++y) {
            for (std::int32_t x = 0; x < alone.view.samplesX; ++x) {
                const std::uint32_t h = static_cast<std::uint32_t>((x * 7919 + y * 104729 + p * 31) * 2654435761u);
                alone(p, x, y) = static_cast<std::uint8_t>(p == 0 ? 170 + (h >> 28) : (h >> 26) % 43);
            }
        }
    }
    Planes shared(3, 19, 18);
    shared.bytes = alone.bytes;
    shared.view.bytes = shared.bytes.data();
    const std::vector<std::uint8_t> before = alone.bytes;
    SmoothBlendPlanes(alone.view, 3, 1);
    SmoothBlendPlanes(shared.view, 3, 8);
    EXPECT_NE(alone.bytes, before);
    EXPECT_EQ(shared.bytes, alone.bytes);
}

TEST(BlendPlanes, SeamsCopyRowsFromBelowThenColumnsFromTheLeft) {
    Planes planes(2, 3, 2);
    auto original = [](std::int32_t p, std::int32_t x, std::int32_t y) {
        return static_cast<std::uint8_t>((x * 7 + y * 13 + p * 5) % 251);
    };
    for (std::int32_t p = 0; p < 2; ++p)
        for (std::int32_t y = 0; y < planes.view.samplesY; ++y)
            for (std::int32_t x = 0; x < planes.view.samplesX; ++x) planes(p, x, y) = original(p, x, y);
    EqualiseBlockSeams(planes.view);
    for (std::int32_t p = 0; p < 2; ++p) {
        EXPECT_EQ(planes(p, 5, 16), original(p, 5, 15));
        EXPECT_EQ(planes(p, 5, 32), original(p, 5, 31));  // the last row is a multiple of 16 too
        EXPECT_EQ(planes(p, 16, 5), original(p, 15, 5));
        EXPECT_EQ(planes(p, 48, 5), original(p, 47, 5));
        // The crossing takes the row step first: (16, 16) ends as (15, 15).
        EXPECT_EQ(planes(p, 16, 16), original(p, 15, 15));
        EXPECT_EQ(planes(p, 5, 5), original(p, 5, 5));
        EXPECT_EQ(planes(p, 0, 0), original(p, 0, 0));
    }
}

TEST(BlendPlanes, ABlockListsTheLayersWithWeightOnItsSamples) {
    Planes planes(2, 2, 2);
    // Layer 2 only on the corner the four blocks share.
    planes(1, 16, 16) = 30;
    // Block (1, 0) wholly layer 1.
    for (std::int32_t y = 0; y <= 16; ++y)
        for (std::int32_t x = 16; x <= 32; ++x) planes(0, x, y) = (x == 16 && y == 16) ? 225 : 255;
    EXPECT_EQ(ListBlockLayers(planes.view, 0, 0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(ListBlockLayers(planes.view, 16, 0), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(ListBlockLayers(planes.view, 0, 16), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(ListBlockLayers(planes.view, 16, 16), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(ListBlockLayers(BlendPlanes{}, 0, 0), (std::vector<std::uint32_t>{0}));
}

TEST(BlendPlanes, EntriesBecomeAlphaOrLuminanceTextures) {
    struct Case {
        std::int32_t n;
        std::int32_t units;
        std::vector<bool> alpha;  // entries 1 .. n - 1
    };
    const Case cases[] = {
        {2, 4, {false}},
        {3, 4, {false, true}},
        {4, 4, {false, false, true}},
        {5, 4, {false, false, true, true}},
        {6, 4, {false, false, true, false, true}},
        {3, 2, {true, true}},
        {5, 1, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " entries, " << c.units << " units");
        for (std::int32_t q = 1; q < c.n; ++q) EXPECT_EQ(BlendEntryIsAlpha(q, c.n, c.units), c.alpha[q - 1]) << q;
    }
}

TEST(BlendPlanes, FeaturesBlendTheirLayerInByTheirWeight) {
    // Three planes (layers 1 to 3) at one sample.
    struct Case {
        const char* what;
        std::uint8_t before[3];
        std::int32_t layer;
        float weight;
        std::uint8_t after[3];
    };
    const Case cases[] = {
        {"weight 0 changes nothing", {255, 0, 0}, 2, 0.0f, {255, 0, 0}},
        {"no ground layer", {255, 0, 0}, -1, 1.0f, {255, 0, 0}},
        {"full weight takes the sample", {255, 0, 0}, 2, 1.0f, {0, 255, 0}},
        {"half shares with the ground", {255, 0, 0}, 2, 0.5f, {127, 128, 0}},
        {"half over the base", {0, 0, 0}, 3, 0.5f, {0, 0, 128}},
        {"shares kept in proportion", {100, 0, 100}, 2, 0.5f, {49, 128, 49}},
        {"a layer at 255 stays", {0, 255, 0}, 2, 0.5f, {0, 255, 0}},
        {"the base fades the others", {200, 40, 0}, 0, 0.5f, {100, 20, 0}},
        {"overfull planes stay in a byte", {255, 200, 0}, 2, 0.5f, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Planes p(3, 1, 1);
        for (std::int32_t k = 0; k < 3; ++k) p(k, 5, 6) = c.before[k];
        BlendLayerIn(p.view, c.layer, c.weight, 5, 6);
        for (std::int32_t k = 0; k < 3; ++k) EXPECT_EQ(p(k, 5, 6), c.after[k]) << "plane " << k;
        // Nothing else moves.
        EXPECT_EQ(p(0, 6, 6), 0);
    }
}

TEST(BlendPlanes, FullWeightPaintsOnlyPlanesThatExist) {
    Planes p(2, 1, 1);
    PaintFullWeight(p.view, 2, 3, 4);
    PaintFullWeight(p.view, 0, 3, 5);  // the base has no plane
    PaintFullWeight(p.view, 3, 3, 6);  // nor has a layer past the last
    EXPECT_EQ(p(1, 3, 4), 255);
    EXPECT_EQ(p(0, 3, 4), 0);
    for (std::int32_t k = 0; k < 2; ++k) {
        EXPECT_EQ(p(k, 3, 5), 0);
        EXPECT_EQ(p(k, 3, 6), 0);
    }
}

TEST(CloudShadow, AlphaDarkensByTheStrength) {
    struct Case {
        std::uint8_t alpha;
        float strength;
        std::uint8_t luminance;
    };
    const Case cases[] = {
        {255, 0.5f, 127}, {0, 0.5f, 255}, {255, 0.22f, 198}, {100, 0.22f, 233},
        {255, 2.0f, 0},   {10, -1.0f, 255}, {200, std::nanf(""), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.alpha) << " at " << c.strength);
        EXPECT_EQ(CloudShadowLuminance(c.alpha, c.strength), c.luminance);
    }
}

}  // namespace
