// Line of sight through its cache: the chain of tests over ground, trees
// and buildings at six eye levels, the pair records shared by both
// directions, the thresholds settled by one test, staleness after each kind
// of change, and the grid and key rules.
#include "map/LineOfSight.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/CellIndex.h"
#include "map/GridCostTables.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"

namespace {

constexpr std::int32_t kBlankWall = 1;     // "space space space"
constexpr std::int32_t kThreeWindows = 18;  // "window window window"
constexpr std::int32_t kFlatRoof = 0;        // with a roof level
constexpr std::int32_t kDome = 7;            // without one

// A flat 128 x 128 m map with its tile locations, a battle for the building
// lists and a game clock.
class LineOfSightTest : public ::testing::Test {
public:
    LineOfSightTest() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        BuildTerrainMoveCosts();
        SetUpAgain();
    }
    ~LineOfSightTest() override {
        TearDownWorld();
        environment.reset();
        ResetRandom();
    }
    // A new battle, map and clock at 1000 ms.
    void SetUpAgain() {
        TearDownWorld();
        battle = std::make_unique<Battle>(0);
        ResetRandom();
        map = std::make_unique<BattleMap>(8, 8, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
        At(1000);
    }
    void TearDownWorld() {
        gBattleMap = nullptr;
        trees.clear();
        battle.reset();
        map.reset();
    }

    void At(std::uint32_t ms) { environment->SetGameTime(ms); }
    std::uint32_t Now() const { return environment->GameTime(); }

    // A ridge 3 m high across the map along x = 60 .. 61.
    void RaiseRidge(float h = 3.0f) {
        for (std::int32_t y = 0; y < map->samplesY; ++y) {
            map->grid.Set(60, y, h);
            map->grid.Set(61, y, h);
        }
    }
    // An 8 m house of two storeys (and the roof level of a flat roof) with its south-west
    // corner at (4 ux, 4 uy) m, every side of the given layout; the battle
    // keeps it and the map gets its storey locations.
    Building& House(std::int32_t ux, std::int32_t uy, std::int32_t layout, std::int32_t storeys = 2,
                    std::int32_t roof = kDome) {
        auto* b = new Building;
        EXPECT_TRUE(b->LayOutFootprint(1, ux, uy));
        EXPECT_TRUE(b->MakeLevels(storeys, roof, false));
        b->RefreshBounds();
        for (BuildingStorey& s : b->storeys) {
            for (BuildingSide& side : s.sides) {
                if (side.layout != kRoofLevelLayout) side.layout = layout;
            }
        }
        EXPECT_TRUE(battle->AddBuilding(b));
        map->BuildStoreyLocations({b}, true);
        return *b;
    }
    Tree& Plant(float x, float y, float sightFactor) {
        Tree& tree = *trees.emplace_back(std::make_unique<Tree>(x, y, 0, map.get(), kTreeSpecies[0]));
        tree.ShapeForHeight(12.0f);
        tree.sightFactor = sightFactor;
        MapLocation* l = map->locationGrid.At(CellOf(x), CellOf(y));
        l->trees[l->treeCount++] = &tree;
        return tree;
    }
    bool See(LineOfSight& sight, const Vector3& a, std::int32_t la, const Vector3& b, std::int32_t lb,
             float* fraction = nullptr, bool ignoreTarget = false) {
        return sight.TestPoints(a, la, nullptr, b, lb, nullptr, ignoreTarget, 3, fraction);
    }
    // Every pair of levels is visible or not as for a cache made afresh.
    // (A fraction settled for higher first-end levels by monotony is the
    // lower level's, so only the verdicts are compared.)
    void ExpectSameAsFresh(LineOfSight& sight, const Vector3& a, const Vector3& b, const char* what) {
        for (std::int32_t la = 0; la < kEyeLevels; ++la) {
            for (std::int32_t lb = 0; lb < kEyeLevels; ++lb) {
                LineOfSight fresh(map->width, map->height);
                EXPECT_EQ(See(sight, a, la, b, lb), See(fresh, a, la, b, lb)) << what << " " << la << " " << lb;
            }
        }
    }

    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<BattleMap> map;
    std::vector<std::unique_ptr<Tree>> trees;
    const Vector3 west{20.0f, 40.0f, 0.0f};
    const Vector3 east{100.0f, 40.0f, 0.0f};
};

TEST_F(LineOfSightTest, TheSightGridKeepsTheMapWithinFourteenBits) {
    struct Case {
        float size, scale;
    };
    const Case cases[] = {{4000.0f, 4.0f}, {2000.0f, 8.0f}, {128.0f, 64.0f}, {16383.0f, 1.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases) {
        const LineOfSight sight(c.size, c.size);
        EXPECT_FLOAT_EQ(sight.gridScaleX, c.scale) << c.size;
        EXPECT_FLOAT_EQ(sight.gridScaleY, c.scale) << c.size;
    }
    const LineOfSight sight(4000.0f, 2000.0f);
    EXPECT_EQ(sight.KeyOf(1.0f, 2.0f, nullptr), (4u << 14) | 16u);
    MapLocation storey;
    storey.type = kStoreyTerrainType;
    Building b;
    b.firstLocation = 10;
    storey.building = &b;
    storey.index = 13;
    EXPECT_EQ(sight.KeyOf(1.0f, 2.0f, &storey), (3u << 28) | (4u << 14) | 16u);
}

TEST_F(LineOfSightTest, TwoPointsInOneLocationSeeEachOtherWithoutTheCache) {
    LineOfSight sight(map->width, map->height);
    map->grid.Set(44, 44, 90.0f);
    float fraction = 0.0f;
    EXPECT_TRUE(See(sight, {41, 41, 0}, 0, {46, 46, 0}, 0, &fraction));
    EXPECT_FLOAT_EQ(fraction, 1.0f);
    EXPECT_EQ(sight.pairCount, 0);
}

TEST_F(LineOfSightTest, ARidgeHidesLowEyesAndNotTheVantage) {
    LineOfSight sight(map->width, map->height);
    RaiseRidge();
    float fraction = -1.0f;
    EXPECT_FALSE(See(sight, west, 2, east, 2, &fraction));
    EXPECT_FLOAT_EQ(fraction, 0.0f);
    EXPECT_TRUE(See(sight, west, 5, east, 2, &fraction));
    EXPECT_FLOAT_EQ(fraction, 1.0f);
    EXPECT_TRUE(See(sight, west, 2, east, 5));
    EXPECT_FALSE(See(sight, west, 4, east, 4));
    // Points off the map are held inside it.
    EXPECT_FALSE(See(sight, {-50.0f, 40.0f, 0.0f}, 2, {500.0f, 40.0f, 0.0f}, 2));
}

TEST_F(LineOfSightTest, BothDirectionsShareOnePairRecord) {
    LineOfSight sight(map->width, map->height);
    RaiseRidge();
    EXPECT_FALSE(See(sight, west, 2, east, 1));
    EXPECT_EQ(sight.pairCount, 1);
    EXPECT_FALSE(See(sight, east, 1, west, 2));
    EXPECT_TRUE(See(sight, east, 5, west, 1));
    EXPECT_EQ(sight.pairCount, 1);
    // West is the lower key: its level picks the entry, east's the threshold.
    const SightPairRecord* pair = sight.FindPair(sight.KeyOf(west.x, west.y, nullptr), sight.KeyOf(east.x, east.y, nullptr));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->entries[kSightGround * kEyeLevels + 2].blockedUpTo, 1);
    EXPECT_EQ(pair->entries[kSightGround * kEyeLevels + 1].clearFrom, 5);
}

TEST_F(LineOfSightTest, OneTestSettlesTheLevelsThatMonotonyDecides) {
    LineOfSight sight(map->width, map->height);
    RaiseRidge();
    const std::uint32_t w = sight.KeyOf(west.x, west.y, nullptr);
    const std::uint32_t e = sight.KeyOf(east.x, east.y, nullptr);
    EXPECT_FALSE(See(sight, west, 2, east, 3));
    const SightPairRecord* pair = sight.FindPair(w, e);
    ASSERT_NE(pair, nullptr);
    for (std::int32_t level = 0; level < kEyeLevels; ++level) {
        const SightCacheEntry& entry = pair->entries[kSightGround * kEyeLevels + level];
        EXPECT_EQ(entry.blockedUpTo, level <= 2 ? 3 : -1) << level;
        EXPECT_EQ(entry.stamp, level <= 2 ? Now() : 0u) << level;
    }
    // A clear answer at first level 5 (the vantage) is not pushed down.
    RaiseRidge(1.0f);  // prone eyes over 1 m ground at 60 m: still blocked; standing ones see
    LineOfSight low(map->width, map->height);
    EXPECT_TRUE(See(low, west, 2, east, 2));
    const SightPairRecord* lowPair = low.FindPair(w, e);
    ASSERT_NE(lowPair, nullptr);
    for (std::int32_t level = 0; level < kEyeLevels; ++level) {
        EXPECT_EQ(lowPair->entries[kSightGround * kEyeLevels + level].clearFrom, level >= 2 ? 2 : 6) << level;
    }
    EXPECT_FALSE(See(low, west, 0, east, 0));
    EXPECT_EQ(low.pairCount, 1);
}

TEST_F(LineOfSightTest, EyeLevelsOutsideTheRangeAreClamped) {
    RaiseRidge(23.0f);  // only the 25 m vantage sees over it
    LineOfSight sight(map->width, map->height);
    EXPECT_TRUE(See(sight, west, 7, east, 7));
    EXPECT_FALSE(See(sight, west, 4, east, 4));
    const SightPairRecord* pair = sight.FindPair(sight.KeyOf(west.x, west.y, nullptr), sight.KeyOf(east.x, east.y, nullptr));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->entries[kSightGround * kEyeLevels + 5].clearFrom, 5);
    RaiseRidge(0.3f);
    LineOfSight low(map->width, map->height);
    EXPECT_EQ(See(low, west, -1, east, -1), See(low, west, 0, east, 0));
    const SightPairRecord* lowPair = low.FindPair(low.KeyOf(west.x, west.y, nullptr), low.KeyOf(east.x, east.y, nullptr));
    ASSERT_NE(lowPair, nullptr);
    EXPECT_NE(lowPair->entries[kSightGround * kEyeLevels + 0].stamp, 0u);
}

TEST_F(LineOfSightTest, ATreeLineThinsAndThenHidesTheView) {
    LineOfSight sight(map->width, map->height);
    Plant(60.0f, 40.0f, 0.55f);
    float fraction = 0.0f;
    EXPECT_TRUE(See(sight, west, 2, east, 2, &fraction));
    EXPECT_NEAR(fraction, 1.0f + (0.55f - 1.0f) / 0.9f, 1e-4f);
    // A second row: 0.55 x 0.55 = 0.3025 passes, a third 0.166, a fourth
    // 0.0915 hides.
    Plant(68.0f, 40.0f, 0.55f);
    Plant(76.0f, 40.0f, 0.55f);
    LineOfSight three(map->width, map->height);
    EXPECT_TRUE(See(three, west, 2, east, 2, &fraction));
    EXPECT_NEAR(fraction, 1.0f + (0.55f * 0.55f * 0.55f - 1.0f) / 0.9f, 1e-4f);
    Plant(84.0f, 40.0f, 0.55f);
    LineOfSight four(map->width, map->height);
    EXPECT_FALSE(See(four, west, 2, east, 2, &fraction));
    EXPECT_FLOAT_EQ(fraction, 0.0f);
    // The vantage looks down over the crowns.
    EXPECT_TRUE(See(four, west, 5, east, 5));
}

TEST_F(LineOfSightTest, ARunningTransmissionOfATenthIsNoSight) {
    LineOfSight sight(map->width, map->height);
    Plant(60.0f, 40.0f, 0.1f);
    float fraction = -1.0f;
    EXPECT_FALSE(See(sight, west, 2, east, 2, &fraction));
    EXPECT_FLOAT_EQ(fraction, 0.0f);
    trees.back()->sightFactor = 0.12f;
    LineOfSight thin(map->width, map->height);
    EXPECT_TRUE(See(thin, west, 2, east, 2, &fraction));
    EXPECT_GE(fraction, 0.0f);
    EXPECT_LE(fraction, 0.03f);
}

TEST_F(LineOfSightTest, IntoAndOutOfABuildingStorey) {
    Building& house = House(12, 8, kBlankWall);  // 47.5 .. 55.5 x 31.5 .. 39.5
    const Vector3 inside{51.5f, 35.5f, 0.0f};
    const Vector3 upstairs{51.5f, 35.5f, 2.6f};
    const Vector3 outside{20.0f, 35.5f, 0.0f};
    MapLocation* ground = map->LocationAt(inside);
    ASSERT_NE(ground, nullptr);
    ASSERT_TRUE(ground->IsStorey());
    EXPECT_EQ(ground->building, &house);
    EXPECT_EQ(map->LocationAt(upstairs)->StoreyIndex(), 1);

    struct Case {
        std::int32_t layout;
        bool ignoreTarget;
        bool inToOut, outToIn;
    };
    const Case cases[] = {
        {kBlankWall, false, false, false},
        // The target's own walls are not tested: only for the end the caller
        // named second.
        {kBlankWall, true, false, true},
        {kThreeWindows, false, true, true},
    };
    for (const Case& c : cases) {
        for (BuildingStorey& s : house.storeys) {
            for (BuildingSide& side : s.sides) {
                if (side.layout != kRoofLevelLayout) side.layout = c.layout;
            }
        }
        LineOfSight sight(map->width, map->height);
        EXPECT_EQ(See(sight, inside, 2, outside, 2, nullptr, c.ignoreTarget), c.inToOut) << c.layout << c.ignoreTarget;
        EXPECT_EQ(See(sight, outside, 2, inside, 2, nullptr, c.ignoreTarget), c.outToIn) << c.layout << c.ignoreTarget;
        EXPECT_EQ(See(sight, upstairs, 2, outside, 2, nullptr, c.ignoreTarget), c.inToOut) << c.layout;
        EXPECT_EQ(sight.pairCount, 2);  // ground floor and upstairs
    }
    // Another building between two ends blocks whole, windows or not.
    LineOfSight sight(map->width, map->height);
    EXPECT_FALSE(See(sight, {30.0f, 35.5f, 0.0f}, 2, {80.0f, 35.5f, 0.0f}, 2));
    EXPECT_TRUE(See(sight, {30.0f, 35.5f, 0.0f}, 5, {80.0f, 35.5f, 0.0f}, 5));
}

TEST_F(LineOfSightTest, StoreysOfOneBuildingTwoFloorsApartDoNotSeeEachOther) {
    Building& house = House(12, 8, kThreeWindows, 2, kFlatRoof);  // levels 0, 1 and the roof
    LineOfSight sight(map->width, map->height);
    const std::int32_t first = house.firstLocation;
    MapLocation& l0 = map->locationGrid.locations[std::size_t(first)];
    MapLocation& l1 = map->locationGrid.locations[std::size_t(first + 1)];
    EXPECT_TRUE(sight.TestLocations(l0, 2, l0, 2, false, 3, nullptr));
    // One floor up across the room; straight up through the floor is too
    // steep.
    const Vector3 west0{48.5f, 35.5f, 0.0f}, east1{54.5f, 35.5f, 2.6f}, east2{54.5f, 35.5f, 5.1f};
    EXPECT_TRUE(See(sight, west0, 2, east1, 2));
    EXPECT_FALSE(sight.TestLocations(l0, 2, l1, 2, false, 3, nullptr));
    // Two floors apart: no sight, also from the roof level.
    ASSERT_TRUE(map->LocationAt(east2)->IsOnRoof());
    EXPECT_FALSE(See(sight, west0, 2, east2, 2));
    EXPECT_FALSE(See(sight, east2, 2, west0, 2));
    EXPECT_TRUE(See(sight, {48.5f, 35.5f, 2.6f}, 2, east2, 2));
}

TEST_F(LineOfSightTest, SightBetweenBuildingsDoesNotCrossFloorsSteeply) {
    // A low house and a tall one 8 m east of it, windows facing each other.
    House(12, 8, kThreeWindows, 1);
    Building& tall = House(16, 8, kThreeWindows, 8, kFlatRoof);
    const Vector3 low{51.5f, 35.5f, 0.0f};
    LineOfSight sight(map->width, map->height);
    auto storeyPoint = [&](std::int32_t level) { return Vector3{67.5f, 35.5f, tall.Base() + 2.5f * level + 0.5f}; };
    // 16 m apart: 35 degrees is reached some 11 m up.
    EXPECT_TRUE(See(sight, low, 2, storeyPoint(1), 2));
    EXPECT_TRUE(See(sight, low, 2, storeyPoint(3), 2));
    EXPECT_FALSE(See(sight, low, 2, storeyPoint(6), 2));
    // From the tall building's roof level the rule does not hold.
    EXPECT_TRUE(See(sight, low, 2, storeyPoint(8), 2));
}

TEST_F(LineOfSightTest, ABuildingChangeRetestsTheBuildingGroupsOnly) {
    LineOfSight sight(map->width, map->height);
    EXPECT_TRUE(See(sight, west, 2, east, 2));
    const SightPairRecord* pair = sight.FindPair(sight.KeyOf(west.x, west.y, nullptr), sight.KeyOf(east.x, east.y, nullptr));
    ASSERT_NE(pair, nullptr);
    const std::uint32_t first = Now();
    At(3000);
    EXPECT_TRUE(See(sight, west, 2, east, 2));
    EXPECT_EQ(pair->entries[kSightOtherBuildings * kEyeLevels + 2].stamp, first) << "still fresh";
    sight.buildingsChangedAt = 3000;
    At(4000);
    EXPECT_TRUE(See(sight, west, 2, east, 2));
    for (const std::int32_t group : {kSightFirstBuilding, kSightSecondBuilding, kSightOtherBuildings}) {
        EXPECT_EQ(pair->entries[group * kEyeLevels + 2].stamp, 4000u) << group;
    }
    for (const std::int32_t group : {kSightGround, kSightWalls, kSightTrees}) {
        EXPECT_EQ(pair->entries[group * kEyeLevels + 2].stamp, first) << group;
    }
}

TEST_F(LineOfSightTest, SmokeAnswersAreTestedAgainAfterFiveSeconds) {
    LineOfSight sight(map->width, map->height);
    At(10000);
    EXPECT_TRUE(See(sight, west, 2, east, 2));
    const SightPairRecord* pair = sight.FindPair(sight.KeyOf(west.x, west.y, nullptr), sight.KeyOf(east.x, east.y, nullptr));
    ASSERT_NE(pair, nullptr);
    At(15000);
    EXPECT_TRUE(See(sight, west, 2, east, 2));
    EXPECT_EQ(pair->entries[kSightSmoke1 * kEyeLevels + 2].stamp, 15000u);
    EXPECT_EQ(pair->entries[kSightSmoke2 * kEyeLevels + 2].stamp, 15000u);
    EXPECT_EQ(pair->entries[kSightGround * kEyeLevels + 2].stamp, 10000u);
    At(19000);
    EXPECT_TRUE(sight.TestPoints(west, 2, nullptr, east, 2, nullptr, false, 1, nullptr));
    EXPECT_EQ(pair->entries[kSightSmoke1 * kEyeLevels + 2].stamp, 15000u);
}

// A threshold written into another first-end level must not keep an older
// threshold of that entry under the new stamp.
TEST_F(LineOfSightTest, PropagationDoesNotKeepAThresholdOlderThanAChange) {
    LineOfSight sight(map->width, map->height);
    const Vector3 a{20.0f, 35.5f, 0.0f};
    const Vector3 b{80.0f, 35.5f, 0.0f};
    EXPECT_TRUE(See(sight, a, 0, b, 0));  // clear at (0, 0): every first level clear from 0
    At(2000);
    House(12, 8, kBlankWall);  // now a house stands between them
    sight.buildingsChangedAt = 2000;
    At(3000);
    EXPECT_FALSE(See(sight, a, 2, b, 3));  // settles (0 .. 2, 3) as blocked
    EXPECT_FALSE(See(sight, a, 0, b, 0));
    ExpectSameAsFresh(sight, a, b, "after the house");
}

// Craters, rubble and digging change the ground under stamped answers.
TEST_F(LineOfSightTest, GroundAnswersAreTestedAgainAfterTheGroundChanged) {
    LineOfSight sight(map->width, map->height);
    EXPECT_TRUE(See(sight, west, 2, east, 2));
    At(2000);
    RaiseRidge();
    sight.groundChangedAt = 2000;
    At(3000);
    EXPECT_FALSE(See(sight, west, 2, east, 2));
}

TEST_F(LineOfSightTest, AfterEachKindOfChangeTheCacheAnswersAsAFreshTest) {
    struct Case {
        const char* what;
        std::function<void(LineOfSightTest&, LineOfSight&)> change;
    };
    const Case cases[] = {
        {"ground",
         [](LineOfSightTest& t, LineOfSight& s) {
             t.RaiseRidge(2.0f);
             s.groundChangedAt = static_cast<std::int32_t>(t.Now());
         }},
        {"trees",
         [](LineOfSightTest& t, LineOfSight& s) {
             t.Plant(60.0f, 40.0f, 0.3f);
             t.Plant(68.0f, 40.0f, 0.5f);
             s.groundChangedAt = static_cast<std::int32_t>(t.Now());
         }},
        {"buildings",
         [](LineOfSightTest& t, LineOfSight& s) {
             t.House(14, 9, kBlankWall, 1);
             s.buildingsChangedAt = static_cast<std::int32_t>(t.Now());
         }},
    };
    for (const Case& c : cases) {
        SetUpAgain();
        LineOfSight sight(map->width, map->height);
        ExpectSameAsFresh(sight, west, east, c.what);
        At(5000);
        c.change(*this, sight);
        At(6000);
        ExpectSameAsFresh(sight, west, east, c.what);
    }
}

}  // namespace
