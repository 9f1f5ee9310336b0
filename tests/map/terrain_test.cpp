// The terrain's construction, the ground height rule (the diagonal split of
// each cell, clamping into the grid without a border, the outside value with
// one), normals, the border fade, detail controls and the ground-cover table.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "map/CellIndex.h"
#include "map/Terrain.h"
#include "map/TerrainPatch.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace {

class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
};

// Every sample of the grid at f(x, y) (x and y in samples).
template <typename F>
void Fill(Terrain& t, F f) {
    for (int j = 0; j < t.grid.height; ++j) {
        for (int i = 0; i < t.grid.width; ++i) t.grid.Set(i, j, f(float(i), float(j)));
    }
}

TEST_F(TerrainTest, SizesFollowTheBlocks) {
    Terrain t(2, 3, 0, 1.0f, nullptr);
    EXPECT_EQ(t.width, 32.0f);
    EXPECT_EQ(t.height, 48.0f);
    EXPECT_EQ(t.samplesX, 33);
    EXPECT_EQ(t.samplesY, 49);
    EXPECT_EQ(t.grid.width, 33);
    EXPECT_EQ(t.grid.height, 49);
    EXPECT_EQ(t.patchCount, 6);
    EXPECT_EQ(t.blockCount, 6);
    EXPECT_EQ(t.tint.size(), 3u * 33 * 49);
    EXPECT_EQ(t.normals.size(), 3u * 33 * 49);
    EXPECT_EQ(t.HeightAt(5.5f, 7.25f), 0.0f);
    EXPECT_TRUE(t.Inside(0, 0));
    EXPECT_FALSE(t.Inside(32, 0));
    Terrain ringed(2, 3, 1, 1.0f, nullptr);
    EXPECT_EQ(ringed.blockCount, 4 * 5);
    EXPECT_EQ(ringed.patchCount, 6);
}

TEST_F(TerrainTest, TheConstructorCoercesItsArguments) {
    Terrain tiny(0, -2, -3, 0.0f, nullptr);
    EXPECT_EQ(tiny.blocksX, 1);
    EXPECT_EQ(tiny.blocksY, 1);
    EXPECT_EQ(tiny.borderBlocks, 0);
    EXPECT_EQ(tiny.cell, Terrain::kSmallestCell);
    EXPECT_FLOAT_EQ(tiny.width, 16 * Terrain::kSmallestCell);
    Terrain notANumber(1, 1, 0, std::numeric_limits<float>::quiet_NaN(), nullptr);
    EXPECT_EQ(notANumber.cell, Terrain::kSmallestCell);
}

TEST_F(TerrainTest, AnInitialGridOfTheRightSizeIsCopiedAnyOtherGivesFlatGround) {
    HeightGrid g;
    g.Allocate(17, 17, true);
    g.Set(3, 4, 9.0f);
    g.outside = 5.0f;
    Terrain t(1, 1, 0, 1.0f, &g);
    EXPECT_EQ(t.grid.At(3, 4), 9.0f);
    EXPECT_EQ(t.grid.outside, 0.0f);
    HeightGrid wrong;
    wrong.Allocate(17, 5, true);
    wrong.Set(3, 4, 9.0f);
    Terrain z(1, 1, 0, 1.0f, &wrong);
    EXPECT_EQ(z.grid.At(3, 4), 0.0f);
    EXPECT_EQ(z.grid.width, 17);
    EXPECT_EQ(z.grid.height, 17);
}

// One cell with corners h00 = 1, h10 = 2, h01 = 4, h11 = 8 at (2, 2) m.
class TerrainCell : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        terrain.grid.Set(1, 1, 1.0f);
        terrain.grid.Set(2, 1, 2.0f);
        terrain.grid.Set(1, 2, 4.0f);
        terrain.grid.Set(2, 2, 8.0f);
    }
    Terrain terrain{1, 1, 0, 2.0f, nullptr};
};

TEST_F(TerrainCell, HeightsLieOnTheTwoTrianglesOfTheDiagonal) {
    struct Case {
        float fx, fy, z;
    } cases[] = {
        {0, 0, 1},          {1, 0, 2},      {0, 1, 4},    {1, 1, 8},
        {0.5f, 0.5f, 4.5f},  // tx = ty: on the diagonal, between h00 and h11
        {0.75f, 0.25f, 1 + 0.75f + 6 * 0.25f},  // ty < tx: h00, h10, h11
        {0.25f, 0.75f, 1 + 3 * 0.75f + 4 * 0.25f},  // ty > tx: h00, h01, h11
    };
    for (const Case& k : cases) {
        // Cells are 2 m: sample (1, 1) stands at (2, 2).
        const float x = 2.0f + 2.0f * k.fx, y = 2.0f + 2.0f * k.fy;
        EXPECT_FLOAT_EQ(terrain.HeightAt(x, y), k.z) << k.fx << ", " << k.fy;
        Vector3 p(x, y, -100.0f);
        terrain.PlaceOnGround(p);
        EXPECT_FLOAT_EQ(p.z, k.z);
    }
}

// The plane z = 2x + 3y + 1 over one block of 1 m cells, outside value 99.
TEST_F(TerrainTest, SamplingOutsideTheGridFollowsTheIndexRules) {
    Terrain open(1, 1, 0, 1.0f, nullptr);
    Fill(open, [](float x, float y) { return 2 * x + 3 * y + 1; });
    open.grid.outside = 99.0f;
    Terrain ringed(1, 1, 1, 1.0f, nullptr);
    Fill(ringed, [](float x, float y) { return 2 * x + 3 * y + 1; });
    ringed.grid.outside = 99.0f;
    struct Case {
        const char* what;
        const Terrain& t;
        float x, y, z;
    } cases[] = {
        {"inside", open, 5.25f, 7.5f, 2 * 5.25f + 3 * 7.5f + 1},
        // trunc(-0.5) is 0 and tx -0.5: the first cell's plane is extended,
        // not clamped to the first column.
        {"x = -0.5", open, -0.5f, 4.25f, 2 * -0.5f + 3 * 4.25f + 1},
        {"far west, clamped", open, -20.0f, 4.0f, 3 * 4.0f + 1},
        {"beyond the last sample, clamped", open, 20.0f, 4.5f, 2 * 16 + 3 * 4.5f + 1},
        {"beyond both, clamped", open, 40.0f, 100.0f, 2 * 16 + 3 * 16 + 1},
        {"far away, clamped", open, 3e30f, 3e30f, 2 * 16 + 3 * 16 + 1},
        {"ringed inside", ringed, 5.0f, 5.0f, 2 * 5 + 3 * 5 + 1},
        {"ringed west", ringed, -3.0f, 5.0f, 99},
        {"ringed beyond the last sample", ringed, 17.0f, 5.0f, 99},
        // Half-way into the last cell the outside samples weigh in half.
        {"ringed last cell", ringed, 16.5f, 8.0f, 0.5f * (2 * 16 + 3 * 8 + 1) + 0.5f * 99},
    };
    for (const Case& k : cases) EXPECT_FLOAT_EQ(k.t.HeightAt(k.x, k.y), k.z) << k.what;
    EXPECT_TRUE(std::isnan(open.HeightAt(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
}

TEST(CellIndex, CellsRoundSamplesTruncate) {
    struct Case {
        float x;
        std::int32_t cell, sample;
    } cases[] = {
        {0.49f, 0, 0}, {0.5f, 1, 0},  {-0.3f, 0, 0},  {-0.5f, 0, 0},     {-0.7f, 0, 0},
        {-1.6f, -1, -1}, {7.99f, 8, 7}, {255.5f, 256, 255},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CellOf(k.x), k.cell) << k.x;
        EXPECT_EQ(SampleIndexOf(k.x), k.sample) << k.x;
    }
    // Values beyond every grid give far indices, not undefined ones.
    EXPECT_GT(SampleIndexOf(1e30f), 100000000);
    EXPECT_LT(SampleIndexOf(-1e30f), -100000000);
    EXPECT_LT(SampleIndexOf(std::numeric_limits<float>::quiet_NaN()), -100000000);
}

std::array<int, 3> NormalOf(const Terrain& t, int i, int j) {
    std::int8_t n[3];
    t.NormalAt(i, j, n);
    return {n[0], n[1], n[2]};
}

TEST_F(TerrainTest, NormalsOfATiltedPlaneAndItsEdges) {
    HeightGrid g;
    g.Allocate(33, 17, true);
    // z = x: rising east at 45 degrees.
    for (int j = 0; j < 17; ++j) {
        for (int i = 0; i < 33; ++i) g.Set(i, j, float(i));
    }
    Terrain t(2, 1, 0, 1.0f, &g);
    // (-1, 0, 1) / sqrt 2.
    const std::array<int, 3> inside{-90, 0, 89};
    EXPECT_EQ(NormalOf(t, 10, 8), inside);
    // The first and last rows miss a neighbour along y only: same normal.
    EXPECT_EQ(NormalOf(t, 10, 0), inside);
    EXPECT_EQ(NormalOf(t, 10, 16), inside);
    // The first and last columns use the sample itself for the missing one:
    // half the slope, (-0.383, 0, 0.924).
    const std::array<int, 3> edge{-48, 0, 117};
    EXPECT_EQ(NormalOf(t, 0, 8), edge);
    EXPECT_EQ(NormalOf(t, 32, 8), edge);

    // Flat ground points straight up; a recomputed rectangle changes only its
    // own samples but reads their neighbours outside it.
    Fill(t, [](float, float) { return 0.0f; });
    t.grid.Set(6, 6, 1.0f);
    t.ComputeNormals(5, 5, 7, 7);
    EXPECT_EQ(NormalOf(t, 5, 6)[0], -48) << "the raised sample is east of (5, 6)";
    t.ComputeNormals(-100, -100, 4, 4);  // clamped into the grid
    EXPECT_EQ(NormalOf(t, 4, 4), (std::array<int, 3>{0, 0, 127}));
    EXPECT_EQ(NormalOf(t, 10, 8), inside) << "outside the rectangle nothing changed";
    t.grid.Set(8, 6, 1.0f);
    t.ComputeNormals(7, 6, 7, 6);
    EXPECT_EQ(NormalOf(t, 7, 6)[0], 0) << "raised on both sides, east beyond the rectangle";
}

// A rebuild after a change of heights leaves the terrain as if it had been
// built over the changed grid: normals without a seam around the change, the
// level errors of the patches it reaches, and the view culled again.
TEST_F(TerrainTest, ARebuiltAreaMatchesATerrainBuiltOverTheChangedGrid) {
    struct Change {
        const char* what;
        std::int32_t x0, y0, x1, y1;
    };
    const Change changes[] = {
        {"a crater inside a block", 20, 20, 24, 23},
        {"across the corner of four blocks", 14, 13, 18, 19},
        {"at the map's edge", 0, 30, 3, 32},
        {"one sample", 40, 9, 40, 9},
    };
    const auto hills = [](float x, float y) { return std::sin(x * 0.3f) * 2.0f + std::cos(y * 0.23f) * 1.5f; };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Terrain t(3, 2, 0, 1.0f, nullptr);
        Fill(t, hills);
        t.BuildPatches();
        for (std::int32_t y = c.y0; y <= c.y1; ++y) {
            for (std::int32_t x = c.x0; x <= c.x1; ++x) t.grid.Set(x, y, t.grid.At(x, y) - 1.5f - 0.1f * x);
        }
        t.viewCacheInvalid = 0;
        t.RebuildArea(c.x0, c.y0, c.x1, c.y1, true, false, false);
        EXPECT_EQ(t.viewCacheInvalid, 1);

        Terrain fresh(3, 2, 0, 1.0f, &t.grid);
        EXPECT_EQ(t.normals, fresh.normals);
        for (std::size_t i = 0; i < t.patches.size(); ++i) {
            SCOPED_TRACE(i);
            for (int level = 0; level < 4; ++level) EXPECT_EQ(t.patches[i]->errors[level], fresh.patches[i]->errors[level]);
            EXPECT_EQ(t.patches[i]->box.zmin, fresh.patches[i]->box.zmin);
        }
        EXPECT_EQ(t.root->box.zmin, fresh.root->box.zmin);
    }
}

TEST(TerrainNormals, ComponentsEncodeAsSignedBytes) {
    const std::pair<float, int> cases[] = {{1.0f, 127}, {-1.0f, -128}, {0.0f, 0}, {0.5f, 63},
                                           {-0.5f, -64}, {0.999f, 126}, {-0.999f, -127}};
    for (const auto& [c, byte] : cases) EXPECT_EQ(Terrain::NormalByte(c), byte) << c;
}

TEST_F(TerrainTest, ABorderFadesTheEdgeTowardTheOutsideLevel) {
    HeightGrid g;
    g.Allocate(49, 49, true);
    g.Set(24, 0, 10.0f);   // the highest edge sample; the lowest is 0
    g.Set(24, 24, 5.0f);   // more than 16 samples from every edge
    g.Set(8, 8, 4.0f);     // in the south-west corner square
    g.Set(30, 45, 6.0f);   // 3 samples from the north edge
    Terrain t(3, 3, 1, 1.0f, &g);
    const float level = 0.2f * 10 + 0.8f * 0;
    EXPECT_FLOAT_EQ(t.grid.outside, level);
    EXPECT_FLOAT_EQ(t.grid.At(24, 0), level);
    EXPECT_FLOAT_EQ(t.grid.At(0, 24), level);
    EXPECT_FLOAT_EQ(t.grid.At(24, 24), 5.0f);
    EXPECT_FLOAT_EQ(t.grid.At(8, 24), level * 0.5f);
    EXPECT_FLOAT_EQ(t.grid.At(8, 8), level * 0.5f + 4.0f * 0.5f);
    EXPECT_FLOAT_EQ(t.grid.At(30, 45), level * 13.0f / 16 + 6.0f * 3.0f / 16);
    EXPECT_FLOAT_EQ(t.grid.At(16, 30), 0.0f);
    // The ground meets the flat ring.
    EXPECT_FLOAT_EQ(t.HeightAt(-5.0f, 20.0f), level);

    Terrain plain(3, 3, 0, 1.0f, &g);
    EXPECT_FLOAT_EQ(plain.grid.At(24, 0), 10.0f) << "no border, no fade";
    EXPECT_EQ(plain.grid.outside, 0.0f);
}

TEST_F(TerrainTest, TheSameDetailFactorInvalidatesNothing) {
    Terrain t(2, 2, 0, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(t.lodFactor, 0.4f * 0.4f * 0.0004f);
    t.viewCacheInvalid = 0;
    t.SetDetailFactor(0.4f);  // what the constructor set
    EXPECT_EQ(t.viewCacheInvalid, 0);
    t.SetDetailFactor(20.0f);
    EXPECT_EQ(t.viewCacheInvalid, 1);
    EXPECT_FLOAT_EQ(t.lodFactor, 20.0f * 20.0f * 0.0004f);
    t.viewCacheInvalid = 0;
    t.SetDetailFactor(20.0f);
    EXPECT_EQ(t.viewCacheInvalid, 0);
    // The factor is remembered across terrains.
    Terrain other(1, 1, 0, 1.0f, nullptr);
    other.SetDetailFactor(20.0f);
    other.viewCacheInvalid = 0;
    t.SetDetailFactor(20.0f);
    EXPECT_EQ(t.viewCacheInvalid, 0);
}

std::set<std::pair<int, int>> MarkedBlocks(const Terrain& t) {
    std::set<std::pair<int, int>> marked;
    for (const TerrainPatch* p : t.patches) {
        if (p->markedLevel != 0) marked.insert({p->col, p->row});
    }
    return marked;
}

TEST_F(TerrainTest, DetailMarksCoverEveryBlockThatSharesTheSample) {
    using Blocks = std::set<std::pair<int, int>>;
    struct Case {
        int x, y;
        Blocks blocks;
    } cases[] = {
        {5, 5, {{0, 0}}},
        {16, 5, {{0, 0}, {1, 0}}},
        {5, 32, {{0, 1}, {0, 2}}},
        {16, 16, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {0, 0, {{0, 0}}},                  // the others lie outside the map
        {48, 48, {{2, 2}}},
        {48, 20, {{2, 1}}},
        {-3, 5, {}},                       // left of the map
        {64, 5, {}},
    };
    Terrain t(3, 3, 0, 1.0f, nullptr);
    for (const Case& k : cases) {
        t.ResetDetailMarks();
        t.viewCacheInvalid = 0;
        t.MarkDetailAt(k.x, k.y, 4);
        EXPECT_EQ(MarkedBlocks(t), k.blocks) << k.x << ", " << k.y;
        EXPECT_EQ(t.viewCacheInvalid, k.blocks.empty() ? 0 : 1) << k.x << ", " << k.y;
    }
}

TEST_F(TerrainTest, MarksOnlyRaiseTheLevelUpToFourAndResetClearsThemWithTheTint) {
    Terrain t(2, 2, 0, 1.0f, nullptr);
    t.MarkBlockDetail(1, 1, 9);
    EXPECT_EQ(t.PatchAt(1, 1)->markedLevel, 4u);
    t.MarkBlockDetail(0, 1, 2);
    t.MarkBlockDetail(0, 1, 1);
    EXPECT_EQ(t.PatchAt(0, 1)->markedLevel, 2u);
    t.tint[7] = 3;
    t.ResetDetailMarks();
    EXPECT_TRUE(MarkedBlocks(t).empty());
    EXPECT_EQ(t.tint[7], 255);
}

TEST(TerrainTextureUnits, FourTwoOrOne) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {8, 4}, {-1, 1}};
    for (const auto& [offered, used] : cases) EXPECT_EQ(Terrain::TextureUnitsFor(offered), used) << offered;
}

TEST(TerrainTextureUnits, MissingCombineOrCrossbarFallsBackToFewerUnits) {
    struct Case {
        int offered;
        bool combine;
        bool crossbar;
        int used;
    };
    // Four units mix by another unit's texture; two need combine only.
    const Case cases[] = {{8, true, false, 2}, {8, false, true, 1}, {4, false, false, 1}, {2, true, false, 2},
                          {2, false, true, 1}, {1, true, true, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Terrain::TextureUnitsFor(c.offered, c.combine, c.crossbar), c.used)
            << c.offered << " " << c.combine << " " << c.crossbar;
    }
}

TEST_F(TerrainTest, TheGroundCoverTableTakesTwelveDrawsARecordInItsRanges) {
    SeedRandom(4242);
    Terrain t(1, 1, 0, 1.0f, nullptr);
    const std::uint32_t after = RandomState();
    SeedRandom(4242);
    for (int i = 0; i < 239 * 239 * 12; ++i) RandomDraw();
    EXPECT_EQ(after, RandomState());
    // Asked for later, with the generator elsewhere, the table is the one
    // the construction's draws give, and asking leaves the generator alone.
    SeedRandom(99);
    RandomDraw();
    const std::uint32_t elsewhere = RandomState();

    ASSERT_EQ(t.GroundCoverTable().size(), 239u * 239u);
    EXPECT_EQ(RandomState(), elsewhere);
    int halves = 0, kept = 0;
    for (const GroundCoverRecord& r : t.GroundCoverTable()) {
        ASSERT_TRUE(r.u >= 0 && r.u < 1 && r.v >= 0 && r.v < 1);
        ASSERT_TRUE(r.a >= -0.25f && r.a < 0.25f && r.b >= -0.25f && r.b < 0.25f);
        ASSERT_LE(r.half, 1);
        ASSERT_LE(r.keep, 1);
        halves += r.half;
        kept += r.keep;
    }
    const double n = 239.0 * 239.0;
    EXPECT_NEAR(halves / n, 0.5, 0.01);
    EXPECT_NEAR(kept / n, 0.4, 0.01);

    // The first record from the seeded generator, drawn by hand.
    SeedRandom(4242);
    const float u = RandomUniform();
    const float v = RandomUniform();
    const float a = RandomUniform() * 0.5f - 0.25f;
    EXPECT_EQ(t.GroundCoverTable()[0].u, u);
    EXPECT_EQ(t.GroundCoverTable()[0].v, v);
    EXPECT_EQ(t.GroundCoverTable()[0].a, a);
}

TEST_F(TerrainTest, ANewTerrainIsWhiteWithTheTerrainMaterial) {
    Terrain t(1, 2, 0, 1.0f, nullptr);
    for (std::uint8_t b : t.tint) ASSERT_EQ(b, 255);
    EXPECT_EQ(t.material.ambient[0], 0.0f);
    EXPECT_FLOAT_EQ(t.material.diffuse[1], 0.87f);
    EXPECT_FLOAT_EQ(t.material.specular[2], 0.23f);
    EXPECT_EQ(t.material.shininess, 20.0f);
    EXPECT_EQ(t.material.alpha, 1.0f);
    EXPECT_EQ(t.view.eye.x, 1e24f);
    EXPECT_EQ(t.viewCacheInvalid, 1);
    EXPECT_EQ(t.overviewTexture, 0u);
}

// The section of a terrain without layers or decals: the sizes, the grid,
// one tint byte per sample, the empty names and an empty record per patch.
TEST_F(TerrainTest, TheSectionOfATerrainWithoutLayers) {
    Terrain t(2, 1, 0, 1.0f, nullptr);
    t.grid.Set(3, 2, 1.5f);
    t.tint[0] = 7;
    MemoryStream s;
    t.Write(s);
    const std::uint32_t samples = 33 * 17;
    EXPECT_EQ(s.Size(), 1 + 4 * 5 + (2 + 2 + 4 + 4 * samples) + samples + 4 + 2 + 4 + 4 + 2 * 8);
    s.Seek(0, 0);
    EXPECT_EQ(s.ReadU8(), 0);
    EXPECT_EQ(s.ReadI32(), 2);
    EXPECT_EQ(s.ReadI32(), 1);
    EXPECT_EQ(s.ReadI32(), 0);
    EXPECT_EQ(s.ReadFloat(), 1.0f);
    EXPECT_EQ(s.ReadFloat(), t.lodFactor);
    EXPECT_EQ(s.ReadI16(), 33);
    EXPECT_EQ(s.ReadI16(), 17);
    EXPECT_EQ(s.ReadFloat(), 0.0f);
    for (std::uint32_t i = 0; i < 3 + 2 * 33; ++i) s.ReadFloat();
    EXPECT_EQ(s.ReadFloat(), 1.5f);
    s.Seek(1 + 4 * 5 + 8 + 4 * samples, 0);
    EXPECT_EQ(s.ReadU8(), 7);
}

}  // namespace
