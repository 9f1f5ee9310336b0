// The ground texture rows and the whole-map texture's size rule.
#include "map/GroundTextures.h"

#include <gtest/gtest.h>

#include "map/BattleMap.h"
#include "platform/Random.h"

namespace {

// Variants of a base row sit in consecutive rows from firstVariant. Row 23 has two starting at 76,
// so row 77 is "ground gravel 2"; row 0 has four starting at 32, so row 35 is "ground dirt 4".
TEST(GroundTexturesTest, VariantRowsFollowTheirBases) {
    struct Case {
        std::int32_t row, variants, first;
        const char* firstName;
    };
    const Case cases[] = {
        {0, 4, 32, "ground dirt 1"},  {1, 4, 36, "ground dirt red 1"}, {3, 4, 40, "ground hard 1"},
        {9, 4, 48, "ground grass 1"}, {5, 2, 56, "ground rocky 1"},    {7, 4, 60, "ground sand 1"},
        {8, 2, 64, "ground dirt road 1"}, {22, 2, 74, "ground cliff 1"}, {23, 2, 76, "ground gravel 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroundTexture(c.row).variantCount, c.variants) << c.row;
        EXPECT_EQ(GroundTexture(c.row).firstVariant, c.first) << c.row;
        EXPECT_EQ(GroundTexture(c.first).name, c.firstName);
        EXPECT_EQ(GroundTexture(c.first).repeat, 10.0f);
    }
    EXPECT_EQ(GroundTexture(77).name, "ground gravel 2");
    EXPECT_EQ(GroundTexture(35).name, "ground dirt 4");
    EXPECT_EQ(GroundTexture(30).name, "ground water");
    EXPECT_EQ(GroundTexture(30).variantCount, 0);
    // A base row keeps its own repeat, while the first variant rows checked above all use 10.
    EXPECT_FLOAT_EQ(GroundTexture(9).repeat, 7.36f);
    EXPECT_EQ(GroundTexture(2).variantCount, 0);
}

TEST(GroundTexturesTest, TheWholeMapTextureFitsItsLimit) {
    struct Case {
        std::int32_t cells;
        bool anySize;
        std::int32_t quality, display;
        GroundTextureSize expected;
    };
    // Without anySize a side rounds up to a power of two, then halves until it fits the smaller of
    // quality and display, the step doubling each time: 2049 becomes 4096, then 1024 at step 4.
    // With anySize 2049 halves once, rounding down to 1024 at step 2.
    const Case cases[] = {
        {257, false, 1024, 8192, {512, 512, 1, 1}},
        {2049, false, 1024, 8192, {1024, 1024, 4, 4}},
        {2049, false, 8192, 2048, {2048, 2048, 2, 2}},
        {257, true, 1024, 8192, {257, 257, 1, 1}},
        {2049, true, 1024, 8192, {1024, 1024, 2, 2}},
        {17, false, 1024, 8192, {32, 32, 1, 1}},
    };
    for (const Case& c : cases) {
        const GroundTextureSize s = WholeMapTextureSize(c.cells, c.cells, c.anySize, c.quality, c.display);
        EXPECT_EQ(s.width, c.expected.width) << c.cells;
        EXPECT_EQ(s.height, c.expected.height) << c.cells;
        EXPECT_EQ(s.stepX, c.expected.stepX) << c.cells;
        EXPECT_EQ(s.stepY, c.expected.stepY) << c.cells;
    }
}

TEST(GroundTexturesTest, VariantsAreChosenOncePerTwoMetreSquare) {
    BattleMap map(1, 1, nullptr);
    for (MapCell& c : map.cells) c.terrain = 26;  // "ground grass", four variants
    // No variants below the top qualities.
    EXPECT_EQ(map.CellGroundTexture(3, 3), 9);
    // A query answered with the base row must not record a draw.
    EXPECT_TRUE(map.variantDraws.empty());
    map.groundVariants = 2;
    SeedRandom(9);
    for (std::int32_t y = 0; y < 16; y += 2) {
        for (std::int32_t x = 0; x < 16; x += 2) {
            const std::int32_t v = map.CellGroundTexture(x, y);
            // Row 9 has variants 48 to 51, but groundVariants of 2 limits the choice to the first
            // two.
            EXPECT_TRUE(v == 48 || v == 49) << v;
            // The square's other cells and a later query agree.
            EXPECT_EQ(map.CellGroundTexture(x + 1, y + 1), v);
            EXPECT_EQ(map.CellGroundTexture(x, y + 1), v);
        }
    }
    // The 16 x 16 cells form 8 x 8 squares; three queries in each still leave one draw per square.
    EXPECT_EQ(map.variantDraws.size(), 64u);
    // A texture without variants stays its base row.
    map.CellAt(5, 5)->terrain = 30;  // pavement
    // Cell (5, 5) lies in the square at (4, 4), which already has a draw; the new terrain must win
    // over it.
    EXPECT_EQ(map.CellGroundTexture(5, 5), 17);
    // The random state and detail factor memory are not part of this map, so they are reset for
    // later tests.
    ResetRandom();
    Terrain::ResetDetailFactorMemory();
}

}  // namespace
