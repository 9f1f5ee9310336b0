// The elevation grid: octants, the nearest control point per octant, the
// inverse-distance elevations, removal of control points, and the records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "map/ElevationGrid.h"
#include "platform/MemoryStream.h"

namespace {

// Exercises the elevation grid from octant numbering up to its stored records. Control points are
// added first, then RebuildAll or UpdateSample makes samples find their nearest control point per
// octant and blend those values into an elevation. A distance2 of 0 marks an octant without a
// point, which the removal and record tests rely on. The record tests write to a MemoryStream and
// must seek back to its start before reading.
TEST(ElevationOctant, EverySignCaseAndTheBoundaries) {
    // These octants begin on the axes and diagonals instead of being centred on them. The starting
    // ray belongs to the octant and the next ray does not: (3, 1) is 0, (3, 3) is already 1 and
    // (0, 3) is 2. A zero offset counts as 2.
    const struct {
        int dx, dy, octant;
    } cases[] = {
        {3, 0, 0},  {3, 1, 0},  {3, 3, 1},  {1, 3, 1},   {0, 3, 2},   {0, 0, 2},   {-1, 3, 2},
        {-3, 3, 3}, {-3, 1, 3}, {-3, 0, 4}, {-3, -1, 4}, {-3, -3, 5}, {-1, -3, 5}, {0, -3, 6},
        {1, -3, 6}, {3, -3, 7}, {3, -1, 7},
    };
    for (const auto& k : cases) EXPECT_EQ(ElevationOctantOf(k.dx, k.dy), k.octant) << k.dx << ", " << k.dy;
}

class ElevationGridTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture object for each test, so control points never carry over
    // from one test to the next.
    std::unique_ptr<ElevationGrid> grid = std::make_unique<ElevationGrid>();
    // At gives null outside 0 to 499 and the result is dereferenced unchecked, so tests that probe
    // the edges call At directly.
    ElevationSample& S(int x, int y) { return *grid->At(x, y); }
};

TEST_F(ElevationGridTest, ANewGridIsFlatAtTwentyMetres) {
    EXPECT_EQ(grid->At(500, 0), nullptr);
    EXPECT_EQ(grid->At(0, -1), nullptr);
    EXPECT_EQ(S(499, 499).x, 499);
    EXPECT_EQ(S(12, 345).y, 345);
    // Elevations are held in tenths of a metre: 200 is 20.0 m.
    EXPECT_EQ(S(12, 345).elevation, 200);
    EXPECT_FLOAT_EQ(S(12, 345).Metres(), 20.0f);
    grid->RebuildAll({0, 0, 500, 500});
    EXPECT_EQ(S(250, 250).elevation, 200);
    EXPECT_TRUE(grid->ControlPoints().empty());
}

TEST_F(ElevationGridTest, EverySampleOfAConstGridKnowsItsPlace) {
    // Samples are made a chunk at a time when first looked at: each one,
    // on either side of every chunk border, is the default of its own place.
    const ElevationGrid& seen = *grid;
    for (int x = 0; x < ElevationGrid::kSide; ++x) {
        for (int y = 0; y < ElevationGrid::kSide; ++y) {
            const ElevationSample* s = seen.At(x, y);
            // ASSERT rather than EXPECT stops at the first bad sample, before a null is
            // dereferenced and before up to 250,000 failures are printed.
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->x, x);
            ASSERT_EQ(s->y, y);
            ASSERT_EQ(s->elevation, ElevationSample::kDefaultElevation);
            ASSERT_EQ(s->octants[7].distance2, 0u);
        }
    }
    S(20, 39).elevation = 7;
    EXPECT_EQ(seen.At(20, 39)->elevation, 7);
    EXPECT_EQ(seen.At(19, 39)->elevation, 200);
    EXPECT_EQ(seen.At(20, 40)->elevation, 200);
}

TEST_F(ElevationGridTest, OneControlPointGivesEverySampleItsValueUntilRemoved) {
    ASSERT_TRUE(grid->AddControlPoint(10, 10, 500));
    const TileWindow all{0, 0, 500, 500};
    grid->RebuildAll(all);
    // With a single control point the weight cancels out, w * 500 / w, so distance does not matter
    // and the far corner gets exactly 500 too.
    for (const auto& [x, y] : {std::pair{0, 0}, {499, 499}, {10, 11}, {200, 3}, {9, 10}}) {
        EXPECT_EQ(S(x, y).elevation, 500) << x << ", " << y;
    }
    // From (9, 10) the point lies at offset (1, 0), hence octant 0 and squared distance 1. Nothing
    // lies to the west, so octant 4 stays at 0.
    EXPECT_EQ(S(9, 10).octants[0].distance2, 1u);
    EXPECT_EQ(S(9, 10).octants[4].distance2, 0u);
    grid->RemoveControlPoint(10, 10, all);
    EXPECT_EQ(S(10, 10).elevation, 200);
    EXPECT_EQ(S(0, 0).elevation, 200);
    EXPECT_EQ(S(0, 0).octants[1].distance2, 0u);
    EXPECT_FALSE(grid->IsControlPoint(10, 10));
}

TEST_F(ElevationGridTest, EquidistantPointsInOneOctantGoToTheSmallerX) {
    // Both 5 tiles from (10, 10) in octant 0: (15, 10) and (14, 13).
    grid->AddControlPoint(15, 10, 300);
    // The offset (4, 3) gives 16 + 9 = 25, the same as (5, 0), and 3 < 4 keeps it below the
    // diagonal, in octant 0.
    grid->AddControlPoint(14, 13, 400);
    ElevationSample& s = S(10, 10);
    s.FindNearestPerOctant(*grid);
    EXPECT_EQ(s.octants[0].distance2, 25u);
    EXPECT_EQ(s.octants[0].x, 14);
    EXPECT_EQ(s.octants[0].y, 13);
    // The single-octant search has to settle the tie as the full search does, or a rescan after a
    // removal could pick another point than a rebuild.
    s.RescanOctant(*grid, 0);
    EXPECT_EQ(s.octants[0].x, 14);
    for (int k = 1; k < 8; ++k) EXPECT_EQ(s.octants[k].distance2, 0u) << k;
}

TEST_F(ElevationGridTest, ElevationsAreInverseDistanceMeansOfTheOctants) {
    grid->AddControlPoint(20, 10, 1000);  // east, distance 10
    grid->AddControlPoint(5, 10, 0);      // west, distance 5
    ElevationSample& s = S(10, 10);
    grid->UpdateSample(s, false);
    // The exponent applies to the squared distance, so a weight is 1 / d^1.3. Here we is about
    // 0.0501 and ww about 0.1234; the mean is 50.1 / 0.1735, about 288.8, and adding 0.5 before
    // the cast rounds it to 289.
    const float we = 1.0f / std::pow(100.0f, 0.65f);
    const float ww = 1.0f / std::pow(25.0f, 0.65f);
    EXPECT_EQ(s.elevation, static_cast<int>((we * 1000 + ww * 0) / (we + ww) + 0.5f));
    // A control point is left alone unless it is being removed.
    S(20, 10).elevation = 1000;
    grid->UpdateSample(S(20, 10), false);
    EXPECT_EQ(S(20, 10).elevation, 1000);
    // Elevations are unsigned: 65,000 is 6,500 m, not a negative height.
    grid->AddControlPoint(30, 30, static_cast<std::int16_t>(65000));
    EXPECT_FLOAT_EQ(S(30, 30).Metres(), 6500.0f);
    // A separate grid, because the points already in the fixture's grid would blend into the mean.
    // With one point the result must be its own 65000, which as a signed 16-bit value would read
    // -536.
    ElevationGrid lone;
    lone.AddControlPoint(30, 30, static_cast<std::int16_t>(65000));
    lone.UpdateSample(*lone.At(31, 31), false);
    EXPECT_EQ(lone.At(31, 31)->Unsigned(), 65000u);
}

TEST_F(ElevationGridTest, ARemovalRescansOnlyTheOctantsThatNamedThePoint) {
    grid->AddControlPoint(20, 10, 1000);  // east of (10, 10)
    grid->AddControlPoint(10, 20, 600);   // north of it
    grid->AddControlPoint(30, 10, 800);   // further east
    const TileWindow window{0, 0, 40, 40};
    grid->RebuildAll(window);
    ElevationSample& s = S(10, 10);
    ASSERT_EQ(s.octants[0].x, 20);
    // A mark in the north octant that no rescan would leave.
    s.octants[2].distance2 = 77;
    grid->RemoveControlPoint(20, 10, window);
    EXPECT_EQ(s.octants[0].x, 30);
    // (30, 10) is 20 tiles east, and 20 * 20 = 400.
    EXPECT_EQ(s.octants[0].distance2, 400u);
    EXPECT_EQ(s.octants[2].distance2, 77u) << "the north octant was searched again";
    // A sample whose entries never named the point keeps its elevation.
    EXPECT_EQ(S(35, 10).octants[0].distance2, 0u);
}

TEST_F(ElevationGridTest, RecordsRoundTripWithZeroAndThreeOctants) {
    grid->AddControlPoint(3, 4, 250);
    grid->AddControlPoint(8, 4, 350);
    grid->AddControlPoint(5, 9, 450);
    // Origin and size: x runs from 2 to 9 and y from 3 to 9, which takes in all three control
    // points.
    const TileWindow window{2, 3, 8, 7};
    grid->RebuildAll(window);
    MemoryStream s;
    grid->Write(s, window);
    // A sample with no octant (a control point's own record has none when
    // it was never updated): block size 1.
    MemoryStream one;
    S(3, 4).Write(one, true);
    // Block size, octant mask, two bytes of elevation and one closing byte. The block size counts
    // the mask, so 1 is its smallest value.
    EXPECT_EQ(one.Size(), 1u + 1 + 2 + 1);
    one.Seek(0, 0);
    EXPECT_EQ(one.ReadU8(), 1);
    EXPECT_EQ(one.ReadU8(), 0);
    // Three octants: 1 + 9 bytes of bits.
    MemoryStream three;
    int present = 0;
    for (const ElevationOctant& o : S(5, 5).octants) present += o.distance2 != 0;
    ASSERT_EQ(present, 3);
    S(5, 5).Write(three, false);
    // An octant takes 24 bits, 12 for x and 12 for y, so three fill 9 bytes. Distances are not
    // stored and have to be worked out again on reading.
    EXPECT_EQ(three.Size(), 1u + 10 + 2 + 1);

    s.Seek(0, 0);
    ElevationGrid copy;
    ASSERT_TRUE(copy.Read(s, window, 52));
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_EQ(copy.ControlPoints(), grid->ControlPoints());
    for (int x = 2; x < 10; ++x) {
        for (int y = 3; y < 10; ++y) {
            const ElevationSample& a = *grid->At(x, y);
            const ElevationSample& b = *copy.At(x, y);
            ASSERT_EQ(a.elevation, b.elevation);
            for (int k = 0; k < 8; ++k) {
                ASSERT_EQ(a.octants[k].distance2, b.octants[k].distance2);
                // Coordinates mean nothing in an octant whose distance2 is 0, so they are compared
                // only where a point is present.
                if (a.octants[k].distance2 != 0) ASSERT_EQ(a.octants[k].x, b.octants[k].x);
            }
        }
    }
    MemoryStream again;
    copy.Write(again, window);
    EXPECT_EQ(again.Size(), s.Size());
}

TEST_F(ElevationGridTest, DamagedRecordsAreRefusedAndChangeNothing) {
    // Two samples, so a complete stream needs two records, and the shortest possible record is 5
    // bytes.
    const TileWindow window{0, 0, 1, 2};
    const auto record = [](std::vector<std::uint8_t> bytes) { return bytes; };
    // The first case ends after one record. The third has a mask naming an octant but a block size
    // of 1, where 1 + 3 = 4 is needed. The last has the right size but its x bits are 0xFFF, or
    // 4095, beyond 499.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"short", record({1, 0, 100, 0, 1})},
        {"block size 0", record({0, 0, 100, 0, 1, 1, 0, 100, 0, 1})},
        {"block size without its octants", record({1, 0x80, 100, 0, 1, 1, 0, 100, 0, 1})},
        {"point outside the grid", record({4, 0x80, 0xFF, 0xF0, 0x00, 100, 0, 1, 1, 0, 100, 0, 1})},
    };
    for (const auto& k : cases) {
        ElevationGrid g;
        g.AddControlPoint(7, 7, 123);
        MemoryStream s;
        s.Write(k.bytes.data(), static_cast<std::uint32_t>(k.bytes.size()));
        s.Seek(0, 0);
        EXPECT_FALSE(g.Read(s, window, 52)) << k.what;
        EXPECT_TRUE(g.IsControlPoint(7, 7)) << k.what;
        // In the short case the first record is complete and still must not reach the grid, so the
        // whole stream has to be checked before any sample changes.
        EXPECT_EQ(g.At(0, 0)->elevation, 200) << k.what;
    }
    ElevationGrid g;
    MemoryStream empty;
    EXPECT_FALSE(g.Read(empty, {499, 0, 2, 1}, 52)) << "window past the grid";
    // A window of zero width needs no records at all, yet it is refused instead of succeeding
    // trivially.
    EXPECT_FALSE(g.Read(empty, {0, 0, 0, 1}, 52));
}

TEST_F(ElevationGridTest, OldFilesListTheControlPoints) {
    MemoryStream s;
    s.WriteU16(2);
    for (const auto& [x, y, e] : {std::tuple{7, 9, 400}, {300, 12, 900}}) {
        s.WriteBits(static_cast<std::uint32_t>(x), 12);
        s.WriteBits(static_cast<std::uint32_t>(y), 12);
        s.FlushBits();
        s.WriteI16(static_cast<std::int16_t>(e));
    }
    s.Seek(0, 0);
    // The list covers the whole grid: (300, 12) is accepted although it lies outside the window
    // passed in.
    ASSERT_TRUE(grid->Read(s, {0, 0, 10, 10}, 34));
    EXPECT_TRUE(grid->IsControlPoint(7, 9));
    EXPECT_TRUE(grid->IsControlPoint(300, 12));
    EXPECT_EQ(S(7, 9).elevation, 400);
    grid->RebuildAll({0, 0, 10, 10});
    // (7, 9) is at squared distance 1 with weight 1; (300, 12) is at 85865 with weight about
    // 0.0006. The mean is about 400.3, which rounds to 400.
    EXPECT_EQ(S(7, 8).elevation, 400) << "the near point outweighs the far one";

    MemoryStream bad;
    bad.WriteU16(3);  // three entries announced, one there
    bad.WriteBits(1, 12);
    bad.WriteBits(1, 12);
    bad.FlushBits();
    bad.WriteI16(5);
    bad.Seek(0, 0);
    EXPECT_FALSE(grid->Read(bad, {0, 0, 10, 10}, 34));
    // The failed read uses the grid filled above, so the earlier points must outlive it.
    EXPECT_TRUE(grid->IsControlPoint(7, 9));
}

}  // namespace
