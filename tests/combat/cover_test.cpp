// What catches a shot or a blast before it reaches a soldier: the cover at
// his position (how much, a larger round's allowance, where it struck,
// inside a building, a shot straight down) and the trees and ground cover along the line (once
// per location, every step, felled trees, the map's edge), with the draws
// each makes.
#include <gtest/gtest.h>

#include <cstdint>

#include "combat/Cover.h"
#include "gfx/Segment.h"
#include "map/Building.h"
#include "map/CellIndex.h"
#include "map/ConcealmentClasses.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BlastWorld.h"
#include "support/BuildingGround.h"
#include "support/BushDouble.h"
#include "support/SeedForDraw.h"

namespace {

// Terrain rows the cases stand on.
constexpr std::int32_t kBareGround = 4;      // concealment classes 0 and 0: no cover at all
constexpr std::int32_t kWoods = 32;          // class 5 both ways: 0.05 standing, 0.3 prone, reach 1 m
constexpr std::int32_t kSpreadsClass8 = 17;  // its cells carry cover type 8
constexpr std::int32_t kBrush = 1;           // vegetation 1.2 m that always lets things pass
constexpr std::int32_t kScrub = 15;          // vegetation 1 m that stops 8.3 %
constexpr std::int32_t kClass8 = 8;          // 0.15 for every posture, reach 2 m, effect 96
constexpr std::int32_t kEast = 0;
constexpr std::int32_t kSouth = 6;

class CoverTest : public BlastWorld {
protected:
    void SetUp() override {
        BlastWorld::SetUp();
        soldier.position = Vector3{30.0f, 20.0f, 0.0f};
        soldier.posture = 0;
        Paint(30, 20, kBareGround);
    }
    void Paint(std::int32_t x, std::int32_t y, std::int32_t terrain) {
        world.map.CellAt(x, y)->terrain = static_cast<std::uint8_t>(terrain);
    }
    // A level shot from the west at chest height.
    static Segment FromTheWest() { return Segment(Vector3{10.0f, 20.0f, 1.0f}, Vector3{20.0f, 0.0f, 0.0f}); }
    MapLocation& LocationAt(float x, float y) { return *world.map.locationGrid.At(CellOf(x), CellOf(y)); }

    Soldier soldier;
};

TEST_F(CoverTest, NoCoverNeverShieldsAndTakesOneDraw) {
    world.map.SetEdgeCode(30, 20, kSouth, kClass8);  // cover toward another direction only
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        for (const bool larger : {false, true}) {
            SeedRandom(seed);
            Vector3 out{0.0f, 0.0f, 0.0f};
            std::int32_t code = -1;
            EXPECT_FALSE(ShotBlockedByCover(larger, FromTheWest(), soldier, &out, &code)) << "seed " << seed;
            EXPECT_EQ(DrawsSince(seed), 2);
            EXPECT_EQ(code, -1) << "nothing struck";
        }
    }
}

TEST_F(CoverTest, ALargerRoundIsStoppedByATenthLess) {
    Paint(30, 20, kWoods);
    soldier.posture = 2;  // woods cover a man lying down by 0.3
    struct Case {
        float lo, hi;
        bool stopped, largerStopped;
    };
    const Case cases[] = {
        {0.0f, 0.19f, true, true},
        {0.21f, 0.29f, true, false},
        {0.31f, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        const std::uint32_t seed = SeedWithUniforms({{c.lo, c.hi}});
        EXPECT_EQ(ShotBlockedByCover(false, FromTheWest(), soldier, nullptr, nullptr), c.stopped) << c.lo;
        SeedRandom(seed);
        EXPECT_EQ(ShotBlockedByCover(true, FromTheWest(), soldier, nullptr, nullptr), c.largerStopped) << c.lo;
        EXPECT_EQ(DrawsSince(seed), 2) << "no point asked: no second draw";
    }
}

TEST_F(CoverTest, AStoppedShotStrikesTheNearestCellOfTheSameCoverBackAlongItsLine) {
    // The edge toward the shot's travel carries class 8, whose cells reach 2
    // cells (2.83 m on a diagonal): steps of 1 and 2 m are searched.
    struct Case {
        const char* what;
        std::int32_t coverCells[2];  // x of cells painted with the class's ground (0 none)
        bool onCover;
        float x;  // where it strikes
    };
    const Case cases[] = {
        {"two cells back", {28, 0}, true, 28.0f},
        {"the nearer of two", {29, 28}, true, 29.0f},
        {"beyond the cover's reach: short of him", {27, 0}, false, 0.0f},
    };
    for (const Case& c : cases) {
        for (std::int32_t x = 26; x < 30; ++x) Paint(x, 20, kBareGround);
        for (const std::int32_t x : c.coverCells) {
            if (x != 0) Paint(x, 20, kSpreadsClass8);
        }
        world.map.SetEdgeCode(30, 20, kEast, kClass8);
        const std::uint32_t seed = SeedWithUniforms({{0.0f, 0.15f}});
        RandomUniform();
        const float u = RandomUniform();
        SeedRandom(seed);

        Vector3 out{0.0f, 0.0f, 0.0f};
        std::int32_t code = 0;
        ASSERT_TRUE(ShotBlockedByCover(false, FromTheWest(), soldier, &out, &code)) << c.what;
        EXPECT_EQ(code, kConcealmentClasses[kClass8].effectCode) << c.what;
        EXPECT_FLOAT_EQ(out.y, 20.0f) << c.what;
        if (c.onCover) {
            EXPECT_FLOAT_EQ(out.x, c.x) << c.what;
            EXPECT_FLOAT_EQ(out.z, world.map.HeightAt(out.x, out.y) + 0.75f * u) << c.what << ": up its face";
        } else {
            EXPECT_FLOAT_EQ(out.x, 30.0f - (1.0f + u)) << c.what;
            EXPECT_FLOAT_EQ(out.z, world.map.HeightAt(out.x, out.y)) << c.what << ": on the ground";
        }
        EXPECT_EQ(DrawsSince(seed), 4) << c.what;
    }
}

TEST_F(CoverTest, InsideABuildingAStoppedShotStrikesShortOfHim) {
    auto* house = new Building();
    ASSERT_TRUE(MakeTestHouse(world.map, *house, 3, 2, 1, 0, 1));  // 12 .. 20 m by 8 .. 16 m
    ASSERT_TRUE(world.battle.AddBuilding(house));
    soldier.position = Vector3{16.0f, 12.0f, house->Base()};
    Paint(14, 12, kSpreadsClass8);  // would be struck outside
    world.map.SetEdgeCode(16, 12, kEast, kClass8);
    bool inside = false;
    std::int32_t type = 0;
    EXPECT_FLOAT_EQ(world.map.CoverFrom(Vector3{1000.0f, 0.0f, 0.0f}, soldier.position, 0, &inside, &type), 0.15f);
    EXPECT_TRUE(inside);
    EXPECT_EQ(type, kClass8);

    const std::uint32_t seed = SeedWithUniforms({{0.0f, 0.15f}});
    RandomUniform();
    const float u = RandomUniform();
    SeedRandom(seed);
    Vector3 out{0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(ShotBlockedByCover(false, Segment(Vector3{10.0f, 12.0f, 1.0f}, Vector3{6.0f, 0.0f, 0.0f}), soldier,
                                   &out, nullptr));
    EXPECT_FLOAT_EQ(out.x, 16.0f - (1.0f + u));
}

TEST_F(CoverTest, AShotStraightDownCountsAsComingFromTheSouthAndStrikesAtHisFeet) {
    world.map.SetEdgeCode(30, 20, kSouth, kClass8);
    const Segment plunging(Vector3{30.0f, 20.0f, 50.0f}, Vector3{0.0f, 0.0f, -48.0f});
    const std::uint32_t seed = SeedWithUniforms({{0.0f, 0.15f}});
    Vector3 out{0.0f, 0.0f, 0.0f};
    std::int32_t code = 0;
    ASSERT_TRUE(ShotBlockedByCover(false, plunging, soldier, &out, &code));
    EXPECT_EQ(out, Vector3(30.0f, 20.0f, world.map.HeightAt(30.0f, 20.0f)));
    EXPECT_EQ(code, kConcealmentClasses[kClass8].effectCode);
    EXPECT_EQ(DrawsSince(seed), 4) << "the point's draw is taken all the same";

    // Cover toward the east does nothing for it.
    world.map.SetEdgeCode(30, 20, kSouth, 0);
    world.map.SetEdgeCode(30, 20, kEast, kClass8);
    SeedRandom(seed);
    EXPECT_FALSE(ShotBlockedByCover(false, plunging, soldier, &out, &code));
}

TEST_F(CoverTest, ATreeStopsWhatMeetsItsTrunkUnlessFelled) {
    BushDouble tree(20.0f, 20.0f, 0.3f, 3.0f);
    tree.PlantIn(LocationAt(20.0f, 20.0f));
    const Segment line(Vector3{17.0f, 20.0f, 1.0f}, Vector3{6.0f, 0.0f, 0.0f});
    struct Case {
        float lo, hi;
        bool lighter;
        bool stopped;
    };
    const Case cases[] = {
        {0.0f, 0.49f, false, true}, {0.0f, 0.49f, true, true},    {0.51f, 0.64f, false, true},
        {0.51f, 0.64f, true, false}, {0.66f, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        const std::uint32_t seed = SeedWithUniforms({{c.lo, c.hi}});
        Vector3 out{0.0f, 0.0f, 0.0f};
        std::int32_t code = 0;
        EXPECT_EQ(FoliageStopsSegment(c.lighter, line, out, code), c.stopped) << c.lo << " lighter " << c.lighter;
        EXPECT_EQ(DrawsSince(seed), 2) << "one draw for its one tree";
        if (c.stopped) {
            EXPECT_NEAR(out.x, 19.7f, 1e-4f) << "where the line enters the trunk";
            EXPECT_FLOAT_EQ(out.z, 1.0f);
            EXPECT_EQ(code, 95);
        }
    }
    tree.fallProgress = 1.0f;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        SeedRandom(seed);
        Vector3 out;
        std::int32_t code = 0;
        EXPECT_FALSE(FoliageStopsSegment(false, line, out, code)) << "felled, seed " << seed;
    }
}

TEST_F(CoverTest, EachLocationsTreesAreTriedOnEntryAndItsGroundCoverAtEveryStep) {
    // Brush that never stops anything still draws once at each step below
    // its top; a tree off the line draws once per entry into its location.
    struct Case {
        const char* what;
        float startX, length;
        int uniforms;
    };
    const Case cases[] = {
        {"two steps in one location", 17.0f, 2.0f, 1 + 2},
        {"three steps over two locations", 21.0f, 4.0f, 2 + 3},
        {"a single step", 18.0f, 0.0f, 1 + 1},
    };
    BushDouble here(18.0f, 17.0f, 0.3f, 3.0f);
    BushDouble next(26.0f, 17.0f, 0.3f, 3.0f);
    here.PlantIn(LocationAt(20.0f, 20.0f));
    next.PlantIn(LocationAt(26.0f, 20.0f));
    LocationAt(20.0f, 20.0f).type = kBrush;
    LocationAt(26.0f, 20.0f).type = kBrush;
    for (const Case& c : cases) {
        SeedRandom(5);
        Vector3 out;
        std::int32_t code = 0;
        const Segment low(Vector3{c.startX, 20.0f, 0.5f}, Vector3{c.length, 0.0f, 0.0f});
        EXPECT_FALSE(FoliageStopsSegment(false, low, out, code)) << c.what;
        EXPECT_EQ(DrawsSince(5), 2 * c.uniforms) << c.what;
    }
    // Above the brush only the trees draw.
    SeedRandom(5);
    Vector3 out;
    std::int32_t code = 0;
    const Segment high(Vector3{17.0f, 20.0f, 1.5f}, Vector3{2.0f, 0.0f, 0.0f});
    EXPECT_FALSE(FoliageStopsSegment(false, high, out, code));
    EXPECT_EQ(DrawsSince(5), 2);
}

TEST_F(CoverTest, GroundCoverStopsAtTheStepPointWithItsRowsEffectCode) {
    LocationAt(20.0f, 20.0f).type = kScrub;
    // Stopped, then the second of the row's four codes.
    const std::uint32_t seed = SeedWithUniforms({{0.0f, 0.08f}, {0.3f, 0.45f}});
    Vector3 out;
    std::int32_t code = 0;
    ASSERT_TRUE(FoliageStopsSegment(false, Segment(Vector3{17.0f, 20.0f, 0.5f}, Vector3{4.0f, 0.0f, 0.0f}), out, code));
    EXPECT_EQ(out, Vector3(17.0f, 20.0f, 0.5f)) << "the first step";
    EXPECT_EQ(code, kTerrainTypes[kScrub].effectCodes[1]);
    EXPECT_EQ(DrawsSince(seed), 4);
}

TEST_F(CoverTest, AWalkOffTheMapIsNeverStopped) {
    BushDouble tree(2.0f, 20.0f, 0.5f, 3.0f);
    tree.PlantIn(LocationAt(2.0f, 20.0f));
    LocationAt(2.0f, 20.0f).type = kScrub;
    for (const float startX : {-1.0f, 64.0f}) {
        SeedRandom(3);
        Vector3 out;
        std::int32_t code = 0;
        const Segment along(Vector3{startX, 20.0f, 0.5f}, Vector3{startX < 0.0f ? 30.0f : -62.0f, 0.0f, 0.0f});
        EXPECT_FALSE(FoliageStopsSegment(false, along, out, code)) << startX;
        EXPECT_EQ(DrawsSince(3), 0) << "nothing tried";
    }
}

}  // namespace
