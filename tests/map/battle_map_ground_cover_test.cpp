// The battle map's ground cover per 4 m square: which spots of the cover
// table get a plant (their cell's cover set and its running sums), how far
// each kind is drawn (thinning, the keep flag, the view-distance factor, the
// fade), how the quads face the camera and sway in the wind, and the
// square's coarse distance that lets whole squares be skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "map/BattleMap.h"
#include "map/CoarseGrid.h"
#include "map/GroundCover.h"
#include "map/GroundCoverBatch.h"
#include "map/WindSampler.h"
#include "platform/Random.h"
#include "support/ViewBattle.h"

namespace {

constexpr std::uint8_t kBare = 0;    // no cover set
constexpr std::uint8_t kGrain = 1;   // cover set 9: grain below 0.12
constexpr std::uint8_t kGrass = 26;  // cover set 1: grass below 0.5

class FixedWind final : public WindSampler {
public:
    float Sample(float gain, float x, float y, float& dx, float& dy) override {
        gains.push_back(gain);
        (void)x;
        (void)y;
        dx = 0.05f;
        dy = 0.02f;
        return 0.1f;
    }
    std::vector<float> gains;
};

// A flat 32 x 32 m map of one terrain type and a cover table where no spot
// draws anything (u 0.99) until a test says so; the square is the one of
// cells 8 .. 12.
class GroundCoverTest : public ::testing::Test {
protected:
    GroundCoverTest() : table(239 * 239, GroundCoverRecord{0.99f, 0.0f, 0.0f, 0.0f, 0, 0}) {
        PrepareGroundCoverSets();
        map = std::make_unique<BattleMap>(2, 2, nullptr);
        map->AllocateCells(true);
        Paint(kGrass);
        square.x0 = 8.0f;
        square.y0 = 8.0f;
        square.i0 = 16;
        square.j0 = 16;
        square.eye = {10.0f, 10.0f, 1.0f};
        square.distance = 0.0f;
        square.coverTable = table.data();
    }
    ~GroundCoverTest() override {
        map.reset();
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
    void Paint(std::uint8_t t) {
        for (MapCell& c : map->cells) c.terrain = t;
    }
    GroundCoverRecord& Spot(std::int32_t i, std::int32_t j) { return table[static_cast<std::size_t>(i * 239 + j)]; }
    // The quads the square gathers now.
    std::vector<GroundCoverQuad> Gather() {
        GroundCoverCollection collection;
        map->DrawGroundCover(square, collection);
        std::vector<GroundCoverQuad> quads;
        for (const auto& [slot, batch] : collection.Batches()) quads.insert(quads.end(), batch.quads.begin(), batch.quads.end());
        return quads;
    }

    std::vector<GroundCoverRecord> table;
    std::unique_ptr<BattleMap> map;
    ViewBattle battle;
    GroundCoverSquare square;
};

TEST_F(GroundCoverTest, GrainGrowsOnlyWhereTheSpotsNumberIsBelowItsShare) {
    Paint(kGrain);
    struct Case {
        std::int32_t i, j;
        float u;
        bool grows;
    };
    const Case cases[] = {{16, 16, 0.0f, true}, {17, 20, 0.119f, true}, {18, 16, 0.12f, false}, {23, 23, 0.5f, false}};
    for (const Case& c : cases) {
        Spot(c.i, c.j).u = c.u;
        Spot(c.i, c.j).keep = 1;
    }
    const std::vector<GroundCoverQuad> quads = Gather();
    ASSERT_EQ(quads.size(), 2u);
    // Bottom-left corners lie width / 2 beside the spots (8, 8) and (8.5, 10).
    const float halfWidth = kGroundCoverKinds[14].width * 0.5f;
    EXPECT_NEAR(std::hypot(quads[0].corners[0].position.x - 8.0f, quads[0].corners[0].position.y - 8.0f), halfWidth,
                1e-4f);
    EXPECT_NEAR(std::hypot(quads[1].corners[0].position.x - 8.5f, quads[1].corners[0].position.y - 10.0f), halfWidth,
                1e-4f);
}

TEST_F(GroundCoverTest, ThinnedGrassReachesAQuarterOfItsDistanceUnlessTheSpotIsKept) {
    // One spot at (8, 8) of grass; the eye moves away from it along x.
    Spot(16, 16).u = 0.0f;
    struct Case {
        float distance;
        bool keep;
        float factor;
        bool drawn;
    };
    const Case cases[] = {
        {9.9f, false, 1.0f, true},  {10.1f, false, 1.0f, false}, {39.9f, true, 1.0f, true},
        {40.1f, true, 1.0f, false}, {19.9f, true, 2.0f, true},   {20.1f, true, 2.0f, false},
        {4.9f, false, 2.0f, true},  {5.1f, false, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.keep ? " kept" : "") << " f " << c.factor);
        Spot(16, 16).keep = c.keep ? 1 : 0;
        battle.viewDistance = c.factor;
        square.eye = {8.0f + c.distance, 8.0f, 0.0f};
        EXPECT_EQ(Gather().size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(GroundCoverTest, NearTheEndOfItsReachAPlantFadesToItsSize) {
    Spot(16, 16).u = 0.0f;
    Spot(16, 16).keep = 1;
    Spot(16, 16).v = 0.5f;
    const GroundCoverKindRow& grass = kGroundCoverKinds[1];
    const float full = grass.minSize + (grass.maxSize - grass.minSize) * 0.5f;
    struct Case {
        float share;  // of the 40 m reach
        float size;
    };
    const Case cases[] = {{0.5f, full}, {0.85f, full}, {0.9f, full * 2.0f / 3.0f}, {0.97f, full * 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        square.eye = {8.0f + c.share * grass.distance, 8.0f, 0.0f};
        const std::vector<GroundCoverQuad> quads = Gather();
        ASSERT_EQ(quads.size(), 1u);
        // Seen level, the quad stands upright: its height is the size.
        EXPECT_NEAR(quads[0].corners[3].position.z - quads[0].corners[0].position.z, c.size, 1e-4f);
        EXPECT_NEAR(quads[0].corners[2].position.z, c.size, 1e-4f);
    }
}

TEST_F(GroundCoverTest, QuadsFaceTheCameraOrTurnAwayForHalfTheSpotsAndSwayInTheWind) {
    Spot(16, 16).u = 0.0f;
    Spot(16, 16).keep = 1;
    square.eye = {8.0f, 0.0f, 0.0f};
    const GroundCoverKindRow& grass = kGroundCoverKinds[1];
    const float halfWidth = grass.width * 0.5f;
    struct Case {
        std::uint8_t half;
        float leftX;  // the bottom-left corner's x
    };
    for (const Case& c : {Case{0, 8.0f - halfWidth}, Case{1, 8.0f + halfWidth}}) {
        SCOPED_TRACE(static_cast<int>(c.half));
        Spot(16, 16).half = c.half;
        const std::vector<GroundCoverQuad> quads = Gather();
        ASSERT_EQ(quads.size(), 1u);
        const GroundCoverQuad& q = quads[0];
        EXPECT_NEAR(q.corners[0].position.x, c.leftX, 1e-4f);
        EXPECT_NEAR(q.corners[1].position.x, 16.0f - c.leftX, 1e-4f);
        for (const BatchVertex& v : q.corners) EXPECT_NEAR(v.position.y, 8.0f, 1e-4f);
        EXPECT_EQ(q.corners[0].u, 0.0f);
        EXPECT_EQ(q.corners[2].u, 1.0f);
        EXPECT_EQ(q.corners[2].v, 1.0f);
    }

    // The wind moves the top corners along its sway and lowers them.
    FixedWind wind;
    battle.wind = &wind;
    Spot(16, 16).half = 0;
    const std::vector<GroundCoverQuad> quads = Gather();
    ASSERT_EQ(quads.size(), 1u);
    const float s = grass.minSize;  // v = 0, no fade at 8 m
    ASSERT_EQ(wind.gains.size(), 1u);
    EXPECT_FLOAT_EQ(wind.gains[0], s * grass.wind);
    const float q = 0.01f;
    const float c = std::sqrt(1.0f - q / (4.0f * s * s));
    EXPECT_NEAR(quads[0].corners[3].position.x, 8.0f - halfWidth + 0.05f * c, 1e-4f);
    EXPECT_NEAR(quads[0].corners[3].position.y, 8.0f + 0.02f * c, 1e-4f);
    EXPECT_NEAR(quads[0].corners[3].position.z, s - q / (2.0f * s), 1e-4f);
    EXPECT_NEAR(quads[0].corners[0].position.z, 0.0f, 1e-6f);
}

TEST_F(GroundCoverTest, ASquareWithoutCoverSetsIsWorkedOutToZeroAndDrawsNothing) {
    for (GroundCoverRecord& r : table) r.u = 0.0f;
    Paint(kBare);
    EXPECT_EQ(map->coarseGrid->At(8, 8), CoarseGrid::kNotComputed);
    EXPECT_TRUE(Gather().empty());
    EXPECT_EQ(map->coarseGrid->At(8, 8), 0.0f);
    EXPECT_EQ(map->coarseGrid->At(12, 8), CoarseGrid::kNotComputed);

    // Grass painted behind the map's back is not seen while the square keeps
    // its value; changing a cell's ground works it out again: grass, rocks
    // and flowers reach 55 m.
    Paint(kGrass);
    square.distance = 1.0f;
    EXPECT_TRUE(Gather().empty());
    map->SetGroundType(9, 9, kGrass);
    EXPECT_FALSE(Gather().empty());
    EXPECT_EQ(map->coarseGrid->At(8, 8), 55.0f);
    // A square farther than its farthest kind is skipped whole.
    square.distance = 56.0f;
    square.eye = {10.0f, 10.0f, 0.5f};
    EXPECT_TRUE(Gather().empty());
}

TEST_F(GroundCoverTest, TheSquaresDistanceSpansItsCellsBothBoundsIncluded) {
    Paint(kBare);
    // Cover sets 15 (rubble, 400 m) just inside the square's far corner, 9
    // (grain, 300 m) just outside it.
    map->CellAt(12, 12)->terrain = 16;
    map->CellAt(13, 10)->terrain = kGrain;
    EXPECT_EQ(map->CoverDistanceOfSquare(square, 8, 8), 400.0f);
    map->CellAt(12, 12)->terrain = kBare;
    EXPECT_EQ(map->CoverDistanceOfSquare(square, 8, 8), 0.0f);
    // Cells off the map are left out.
    EXPECT_EQ(map->CoverDistanceOfSquare(square, 30, 30), 0.0f);
}

}  // namespace
