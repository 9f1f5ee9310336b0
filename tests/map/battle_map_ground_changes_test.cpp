// Changes of the battle map's ground during a battle: a cell's ground type,
// craters (their depths, record, ground mark, events and before-states, the
// location types and links they change, replays), cells put back from their
// before-states, the rubble of walls, and the relinking of locations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "gfx/OrientedBox.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/CoarseGrid.h"
#include "map/DecalRecord.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "map/MapEventSink.h"
#include "map/TerrainPatch.h"
#include "map/TerrainTypes.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/BuildingGround.h"

namespace {

constexpr std::uint8_t kDirt = 20;      // diggable
constexpr std::uint8_t kSand = 3;       // not diggable
constexpr std::uint8_t kWallGround = 12;  // takes a wall's rubble
constexpr float kGround = 0.5f;
constexpr float kDepthFactor = 0.4f - 0.25f * kGround;

struct PostedGroundType {
    std::int32_t x, y, t;
    bool operator==(const PostedGroundType&) const = default;
};

// Records what the map posts; the gates are fields.
class RecordingSink final : public MapEventSink {
public:
    bool RecordsEvents() override { return records; }
    bool RecordsBeforeStates() override { return records && beforeStates; }
    void PostCrater(const Vector3& centre, float size) override {
        craterCentres.push_back(centre);
        craterSizes.push_back(size);
    }
    void PostCellBefore(const MapCellBefore& before) override { befores.push_back(before); }
    void PostGroundType(std::int32_t x, std::int32_t y, std::int32_t t) override { groundTypes.push_back({x, y, t}); }
    void PostTreeFall(float x, float y, float progress, bool atTurnStart) override {
        treeFalls.push_back({x, y, progress, atTurnStart});
    }
    bool NetworkPlay() override { return network; }
    float GroundFactor() override { return kGround; }

    struct TreeFall {
        float x, y, progress;
        bool atTurnStart;
        bool operator==(const TreeFall&) const = default;
    };

    bool records = true;
    bool beforeStates = true;
    bool network = false;
    std::vector<TreeFall> treeFalls;
    std::vector<Vector3> craterCentres;
    std::vector<float> craterSizes;
    std::vector<MapCellBefore> befores;
    std::vector<PostedGroundType> groundTypes;
};

// The battle as the map's ground changes see it: whether it replays, its
// sight cache and the updates it queues.
class FakeBattle final : public BattleQueries {
public:
    Building* BuildingAtGroundPoint(float, float, bool) override { return nullptr; }
    Building* BuildingByIndex(std::int32_t) override { return nullptr; }
    Building* BuildingAt(const Vector3&, bool) override { return nullptr; }
    bool SetBuildingCollapsed(Building*, bool) override { return false; }
    int PhaseStage() const override { return 0; }
    float ZoomFactor() const override { return 1.0f; }
    bool IsReplayPhase() const override { return replaying; }
    void QueueMapUpdate(std::unique_ptr<MapUpdate> update) override { queued.push_back(*update); }
    LineOfSight* Sight() override { return &sight; }

    bool replaying = false;
    std::vector<MapUpdate> queued;
    LineOfSight sight{32.0f, 32.0f};
};

// A flat 32 x 32 m map of dirt (16 tiles) with its tile locations, a game
// clock, the recording sink and the fake battle installed.
class GroundChangeTest : public ::testing::Test {
protected:
    GroundChangeTest() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        environment->SetGameTime(5000);
        BuildTerrainMoveCosts();
        map = std::make_unique<BattleMap>(2, 2, nullptr);
        map->AllocateCells(true);
        map->BuildTileLocations({});
        gBattleMap = map.get();
        SetMapEventSink(&sink);
        gBattleQueries = &battle;
    }
    ~GroundChangeTest() override {
        gBattleQueries = nullptr;
        SetMapEventSink(nullptr);
        gBattleMap = nullptr;
        map.reset();
        environment.reset();
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
    void Paint(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t t) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) map->CellAt(x, y)->terrain = t;
        }
    }
    float Height(std::int32_t x, std::int32_t y) const { return map->grid.At(x, y); }
    // The ground marks showing now in the patch of block (0, 0) (a rebuild
    // supersedes the marks it cuts again and keeps their copies).
    std::size_t DecalRecords() const {
        std::size_t n = 0;
        for (const DecalRecord& r : map->PatchAt(0, 0)->decalRecords) n += r.supersededAt == 0 ? 1 : 0;
        return n;
    }

    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    RecordingSink sink;
    FakeBattle battle;
    std::unique_ptr<BattleMap> map;
};

// ---- the ground type of a cell ----

TEST_F(GroundChangeTest, SetGroundTypeMarksItsPatchAndSquareOnly) {
    for (float& v : map->coarseGrid->values) v = 5.0f;
    // The last cell row and column lie beyond the last block: held to it.
    struct Case {
        std::int32_t x, y;
        std::int32_t patchCol, patchRow;
    };
    const Case cases[] = {{3, 5, 0, 0}, {17, 2, 1, 0}, {32, 32, 1, 1}, {0, 20, 0, 1}};
    for (const Case& c : cases) {
        for (TerrainPatch* p : map->patches) p->near = 0;
        map->SetGroundType(c.x, c.y, 8);
        EXPECT_EQ(map->CellAt(c.x, c.y)->terrain, 8);
        for (std::int32_t row = 0; row < 2; ++row) {
            for (std::int32_t col = 0; col < 2; ++col) {
                EXPECT_EQ(map->PatchAt(col, row)->near, (col == c.patchCol && row == c.patchRow) ? 1 : 0)
                    << c.x << ", " << c.y;
            }
        }
        EXPECT_EQ(map->coarseGrid->At(c.x, c.y), CoarseGrid::kNotComputed);
        EXPECT_EQ(map->coarseGrid->At(c.x + 4 <= 32 ? c.x + 4 : c.x - 4, c.y), 5.0f);
        map->coarseGrid->Set(c.x, c.y, 5.0f);
    }
    // Each set cell joins the record of changed ground.
    EXPECT_EQ(map->groundChanges, (std::set<MapCellKey>{{3, 5}, {17, 2}, {32, 32}, {0, 20}}));
    EXPECT_EQ(map->HeightAt(3.0f, 5.0f), 0.0f);
    EXPECT_EQ(map->locationGrid.locations[0].type, kDirt);
}

TEST_F(GroundChangeTest, SetGroundTypeIgnoresCellsOffTheMapAndTypesThatAreNoRow) {
    map->SetGroundType(4, 4, kTerrainTypeCount);
    map->SetGroundType(4, 4, -1);
    map->SetGroundType(-1, 4, 8);
    map->SetGroundType(4, 33, 8);
    for (const MapCell& c : map->cells) EXPECT_EQ(c.terrain, kDirt);
    for (TerrainPatch* p : map->patches) EXPECT_EQ(p->near, 0);
    EXPECT_TRUE(map->groundChanges.empty());
}

// ---- craters ----

TEST_F(GroundChangeTest, ACraterOfSizeOneAtACellCentreDigsOneSample) {
    map->AddCrater({10.0f, 10.0f, 0.0f}, 1.0f);
    for (std::int32_t y = 8; y <= 12; ++y) {
        for (std::int32_t x = 8; x <= 12; ++x) {
            const bool centre = x == 10 && y == 10;
            EXPECT_FLOAT_EQ(Height(x, y), centre ? -0.5f * kDepthFactor : 0.0f) << x << ", " << y;
            EXPECT_EQ(map->CellAt(x, y)->terrain, centre ? kCrateredTerrainType : kDirt);
        }
    }
    ASSERT_EQ(map->craters.size(), 1u);
    EXPECT_FLOAT_EQ(map->craters.at({10, 10}), 0.5f * kDepthFactor);
    EXPECT_EQ(DecalRecords(), 1u);
    ASSERT_EQ(sink.craterSizes.size(), 1u);
    EXPECT_EQ(sink.craterSizes[0], 1.0f);
    EXPECT_EQ(sink.craterCentres[0], (Vector3{10.0f, 10.0f, 0.0f}));

    // The one sample's cell cannot be dug: the crater is posted but neither
    // digs nor leaves its mark.
    map->CellAt(20, 20)->terrain = kSand;
    map->AddCrater({20.0f, 20.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Height(20, 20), 0.0f);
    EXPECT_EQ(map->craters.size(), 1u);
    EXPECT_EQ(DecalRecords(), 1u);
    EXPECT_EQ(sink.craterSizes.size(), 2u);
}

TEST_F(GroundChangeTest, LaterCratersDeepenASampleOnlyWhereTheyDigDeeper) {
    struct Crater {
        float x, y, size;
    };
    const Crater craters[] = {{10.0f, 10.0f, 4.0f}, {12.0f, 10.0f, 4.0f}, {10.0f, 10.0f, 6.0f}, {11.0f, 11.0f, 2.0f}};
    for (const Crater& c : craters) map->AddCrater({c.x, c.y, 0.0f}, c.size);
    // Every sample ends as deep as the deepest crater that reached it.
    for (std::int32_t y = 5; y <= 15; ++y) {
        for (std::int32_t x = 5; x <= 16; ++x) {
            float deepest = 0.0f;
            for (const Crater& c : craters) {
                const float r = c.size * 0.5f;
                const float d2 = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
                if (d2 < r * r) deepest = std::max(deepest, std::sqrt(r * r - d2) * kDepthFactor);
            }
            EXPECT_NEAR(Height(x, y), -deepest, 1e-5f) << x << ", " << y;
            const auto dug = map->craters.find({x, y});
            EXPECT_EQ(dug != map->craters.end(), deepest > 0.0f) << x << ", " << y;
            if (dug != map->craters.end()) EXPECT_NEAR(dug->second, deepest, 1e-5f);
        }
    }
    // A mark needs half the reached cells undug: the second crater (6 of 9)
    // laid one, the third (14 of 29) and the fourth (0 of 1) none.
    EXPECT_EQ(DecalRecords(), 2u);
    EXPECT_EQ(sink.craterSizes.size(), 4u);
}

TEST_F(GroundChangeTest, ACraterPostsEachCellsStateBeforeItsFirstChangeOfTheTurnOnce) {
    map->grid.Set(10, 10, 1.5f);
    map->AddCrater({10.0f, 10.0f, 0.0f}, 1.0f);
    map->AddCrater({10.0f, 10.0f, 0.0f}, 3.0f);
    ASSERT_EQ(sink.befores.size(), 9u);  // the samples closer than 1.5 m
    EXPECT_EQ(sink.befores[0].x, 10);      // the first crater's one
    EXPECT_EQ(sink.befores[1].x, 9);       // then row by row
    EXPECT_EQ(sink.befores[1].y, 9);
    const auto centre = std::find_if(sink.befores.begin(), sink.befores.end(),
                                     [](const MapCellBefore& b) { return b.x == 10 && b.y == 10; });
    ASSERT_NE(centre, sink.befores.end());
    EXPECT_EQ(centre->height, 1.5f);
    EXPECT_EQ(centre->craterDepth, 0.0f);
    EXPECT_EQ(centre->terrain, kDirt);
    // A new turn posts them again, with what the earlier turn left.
    map->ClearTurnMarks();
    sink.befores.clear();
    map->AddCrater({10.0f, 10.0f, 0.0f}, 1.0f);
    ASSERT_EQ(sink.befores.size(), 1u);
    EXPECT_FLOAT_EQ(sink.befores[0].height, 1.5f - 1.5f * kDepthFactor);
    EXPECT_FLOAT_EQ(sink.befores[0].craterDepth, 1.5f * kDepthFactor);
    EXPECT_EQ(sink.befores[0].terrain, kCrateredTerrainType);
    // Without the before-state gate (network play) none are posted.
    map->ClearTurnMarks();
    sink.befores.clear();
    sink.beforeStates = false;
    map->AddCrater({20.0f, 20.0f, 0.0f}, 3.0f);
    EXPECT_TRUE(sink.befores.empty());
    EXPECT_EQ(sink.craterSizes.size(), 4u);
    // With the gate closed nothing at all.
    sink.records = false;
    map->AddCrater({25.0f, 20.0f, 0.0f}, 3.0f);
    EXPECT_EQ(sink.craterSizes.size(), 4u);
    EXPECT_LT(Height(25, 20), 0.0f);
}

TEST_F(GroundChangeTest, ACraterInAReplayDigsButPostsNothingLaysNoMarkAndKeepsLocationTypes) {
    battle.replaying = true;
    map->AddCrater({12.0f, 12.0f, 0.0f}, 9.0f);
    EXPECT_FLOAT_EQ(Height(12, 12), -4.5f * kDepthFactor);
    EXPECT_FLOAT_EQ(map->craters.at({12, 12}), 4.5f * kDepthFactor);
    EXPECT_EQ(map->CellAt(12, 12)->terrain, kCrateredTerrainType);
    EXPECT_EQ(DecalRecords(), 0u);
    EXPECT_TRUE(sink.craterSizes.empty());
    EXPECT_TRUE(sink.befores.empty());
    EXPECT_TRUE(battle.queued.empty());
    for (const MapLocation& l : map->locationGrid.locations) EXPECT_EQ(l.type, kDirt);

    // The same crater played for real makes its tiles cratered ground.
    battle.replaying = false;
    map->craters.clear();
    Paint(0, 0, 32, 32, kDirt);
    map->AddCrater({12.0f, 12.0f, 0.0f}, 9.0f);
    EXPECT_EQ(map->locationGrid.locations[5].type, kCrateredTerrainType);  // tile (1, 1)
    EXPECT_EQ(DecalRecords(), 1u);
}

TEST_F(GroundChangeTest, ACraterMarksSightStaleAndQueuesTheLocationsAroundIt) {
    // Three of the five samples it reaches cannot be dug: no mark, two dug.
    Paint(9, 10, 9, 10, kSand);
    Paint(11, 10, 11, 10, kSand);
    Paint(10, 11, 10, 11, kSand);
    map->AddCrater({10.0f, 10.0f, 0.0f}, 2.5f);
    EXPECT_EQ(DecalRecords(), 0u);
    EXPECT_EQ(map->craters.size(), 2u);
    EXPECT_EQ(battle.sight.groundChangedAt, 5000);
    // Both dug cells lie on tile (1, 1) (location 5): it is queued with all
    // eight neighbours, which it gets back after losing its links.
    ASSERT_EQ(battle.queued.size(), 1u);
    EXPECT_EQ(battle.queued[0].location, 5u);
    const std::set<std::uint32_t> further(battle.queued[0].furtherLocations.begin(),
                                          battle.queued[0].furtherLocations.end());
    EXPECT_EQ(further, (std::set<std::uint32_t>{0, 1, 2, 4, 6, 8, 9, 10}));
    // A crater that digs nothing leaves sight alone.
    battle.sight.groundChangedAt = 0;
    Paint(20, 20, 20, 20, kSand);
    map->AddCrater({20.0f, 20.0f, 0.0f}, 1.0f);
    EXPECT_EQ(battle.sight.groundChangedAt, 0);
}

TEST_F(GroundChangeTest, CratersThatAreNoNumbersOrNegativeDigNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector3 p;
        float size;
    };
    const Case cases[] = {{{10, 10, 0}, -2.0f}, {{10, 10, 0}, nan}, {{10, 10, 0}, inf},    {{nan, 10, 0}, 2.0f},
                          {{10, inf, 0}, 2.0f}, {{10, 10, nan}, 2.0f}, {{-1e30f, 10, 0}, 2.0f}, {{1e9f, 1e9f, 0}, 4.0f}};
    for (const Case& c : cases) map->AddCrater(c.p, c.size);
    EXPECT_TRUE(map->craters.empty());
    EXPECT_EQ(DecalRecords(), 0u);
    for (std::int32_t y = 0; y < map->samplesY; ++y) {
        for (std::int32_t x = 0; x < map->samplesX; ++x) ASSERT_EQ(Height(x, y), 0.0f);
    }
    // The outer ring of samples is never dug.
    map->AddCrater({0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Height(0, 0), 0.0f);
    EXPECT_TRUE(map->craters.empty());
}

// ---- putting cells back ----

TEST_F(GroundChangeTest, ARestoredCellTakesItsHeightTypeAndCraterDepth) {
    map->AddCrater({10.0f, 10.0f, 0.0f}, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float depth;
        bool kept;
    };
    const Case cases[] = {{0.3f, true}, {0.0f, false}, {0.7f, true}, {-1.0f, false}, {nan, false}};
    for (const Case& c : cases) {
        map->RestoreGroundCell({10, 10, 2.0f, c.depth, kSand});
        EXPECT_EQ(Height(10, 10), 2.0f);
        EXPECT_EQ(map->CellAt(10, 10)->terrain, kSand);
        const auto dug = map->craters.find({10, 10});
        ASSERT_EQ(dug != map->craters.end(), c.kept) << c.depth;
        if (c.kept) EXPECT_EQ(dug->second, c.depth);
    }
}

TEST_F(GroundChangeTest, ARestoreOffTheMapOrOfNoTerrainRowChangesNothing) {
    const MapCellBefore bad[] = {{-1, 10, 2.0f, 0.3f, kSand},  {33, 10, 2.0f, 0.3f, kSand},
                                 {10, 40, 2.0f, 0.3f, kSand},  {10, 10, 2.0f, 0.3f, kTerrainTypeCount},
                                 {10, 10, 2.0f, 0.3f, -3},     {10, 10, std::numeric_limits<float>::infinity(), 0.3f, kSand}};
    for (const MapCellBefore& b : bad) map->RestoreGroundCell(b);
    EXPECT_TRUE(map->craters.empty());
    EXPECT_EQ(Height(10, 10), 0.0f);
    EXPECT_EQ(map->CellAt(10, 10)->terrain, kDirt);
}

// ---- location types ----

TEST_F(GroundChangeTest, ALocationBecomesCrateredFromTwentyFourPercentOfItsCells) {
    struct Case {
        std::int32_t cratered;
        bool becomes;
    };
    const Case cases[] = {{0, false}, {15, false}, {16, true}, {64, true}};
    for (const Case& c : cases) {
        Paint(0, 0, 7, 7, kDirt);
        map->locationGrid.locations[0].type = kDirt;
        for (std::int32_t i = 0; i < c.cratered; ++i) map->CellAt(i % 8, i / 8)->terrain = kCrateredTerrainType;
        map->UpdateLocationType(0, kCrateredTerrainType, 0.24f);
        EXPECT_EQ(map->locationGrid.locations[0].type, c.becomes ? kCrateredTerrainType : kDirt) << c.cratered;
    }
}

TEST_F(GroundChangeTest, ASplitTileCountsOnlyTheCellsOfEachPart) {
    // The tile's eastern half belongs to its alternate location.
    const std::uint32_t alternate = map->AddAlternateLocation(0, 6, 3);
    for (std::int32_t y = 0; y < 8; ++y) {
        for (std::int32_t x = 4; x < 8; ++x) map->CellAt(x, y)->SetAlternate(true);
    }
    // 8 cratered cells of the alternate's 32 reach 24 %, none of the tile's.
    for (std::int32_t y = 0; y < 2; ++y) {
        for (std::int32_t x = 4; x < 8; ++x) map->CellAt(x, y)->terrain = kCrateredTerrainType;
    }
    map->UpdateLocationType(0, kCrateredTerrainType, 0.24f);
    map->UpdateLocationType(alternate, kCrateredTerrainType, 0.24f);
    EXPECT_EQ(map->locationGrid.locations[0].type, kDirt);
    EXPECT_EQ(map->locationGrid.locations[alternate].type, kCrateredTerrainType);
    // Indices that name no location, and rows that are none, are passed over.
    map->UpdateLocationType(100000, kCrateredTerrainType, 0.0f);
    map->UpdateLocationType(0, kTerrainTypeCount, 0.0f);
    EXPECT_EQ(map->locationGrid.locations[0].type, kDirt);
}

// ---- buildings ----

TEST_F(GroundChangeTest, ACollapsedBuildingLeavesRubbleAndItsGroundIsLinkedAgain) {
    // An 8 m house of two storeys and a roof over tile (1, 1).
    Building b;
    ASSERT_TRUE(b.LayOutFootprint(1, 2, 2));
    ASSERT_TRUE(b.MakeLevels(2, 0, false));
    b.RefreshBounds();
    for (BuildingStorey& st : b.storeys) {
        for (BuildingSide& side : st.sides) {
            if (side.layout != kRoofLevelLayout) side.layout = 1;
        }
    }
    PaintBuildingGround(*map, b);
    map->BuildStoreyLocations({&b}, false);
    const std::int32_t levels = static_cast<std::int32_t>(b.storeys.size());
    ASSERT_GT(map->locationGrid.locations[b.firstLocation].linkCount, 0);

    map->ClearBuildingArea(b);
    for (std::int32_t level = 0; level < levels; ++level) {
        EXPECT_EQ(map->locationGrid.locations[b.firstLocation + level].linkCount, 0) << level;
    }
    for (std::int32_t y = 0; y <= 32; ++y) {
        for (std::int32_t x = 0; x <= 32; ++x) {
            const bool inside = b.ContainsPoint(static_cast<float>(x), static_cast<float>(y), false);
            const std::uint8_t t = map->CellAt(x, y)->terrain;
            if (inside) {
                EXPECT_EQ(t, kRubbleTerrainType) << x << ", " << y;
            } else {
                EXPECT_NE(t, kRubbleTerrainType) << x << ", " << y;
            }
        }
    }
    // The tile under the house is rubble ground; its neighbours, with at
    // most one edge of rubble, are not.
    EXPECT_EQ(map->locationGrid.locations[5].type, kRubbleTerrainType);
    for (std::uint32_t l : {4u, 6u, 9u, 10u, 1u}) EXPECT_NE(map->locationGrid.locations[l].type, kRubbleTerrainType);
    // Each tile with rubble is queued with its eight neighbours.
    ASSERT_FALSE(battle.queued.empty());
    std::set<std::uint32_t> queued;
    for (const MapUpdate& u : battle.queued) {
        queued.insert(u.location);
        EXPECT_FALSE(u.isStorey);
        if (u.location == 5) EXPECT_EQ(u.furtherLocations.size(), 8u);
    }
    EXPECT_EQ(queued.count(5), 1u);
    for (std::uint32_t l : queued) EXPECT_TRUE(l == 5 || l == 6 || l == 9 || l == 10) << l;
    EXPECT_EQ(battle.sight.groundChangedAt, 5000);
}

// ---- walls ----

TEST_F(GroundChangeTest, AWallsRubbleCoversAtLeastThreeCellsEachWay) {
    // A box from (x0, y0) to (x1, y1), axis-aligned.
    struct Case {
        float x0, x1, y0, y1;
        std::int32_t cx0, cx1, cy0, cy1;  // the cells it changes
    };
    const Case cases[] = {
        {10.2f, 10.8f, 5.0f, 15.0f, 9, 11, 5, 15},   // no span: one more each way
        {10.0f, 11.2f, 5.0f, 15.0f, 9, 12, 5, 15},   // a span of 1: the same
        {10.0f, 12.3f, 5.0f, 15.0f, 9, 12, 5, 15},   // a span of 2: one more below
        {10.0f, 13.0f, 5.0f, 15.0f, 10, 13, 5, 15},  // 3 and more: as it is
        {5.0f, 15.0f, 20.6f, 20.9f, 5, 15, 19, 21},  // a narrow box along x
    };
    for (const Case& c : cases) {
        Paint(0, 0, 32, 32, kWallGround);
        sink.groundTypes.clear();
        OrientedBox box;
        box.Set({(c.x0 + c.x1) * 0.5f, (c.y0 + c.y1) * 0.5f, 1.0f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, c.x1 - c.x0,
                c.y1 - c.y0, 2.0f);
        map->CrushWalls(box, kRubbleTerrainType);
        std::vector<PostedGroundType> expected;
        for (std::int32_t y = 0; y <= 32; ++y) {
            for (std::int32_t x = 0; x <= 32; ++x) {
                const bool inside = x >= c.cx0 && x <= c.cx1 && y >= c.cy0 && y <= c.cy1;
                ASSERT_EQ(map->CellAt(x, y)->terrain, inside ? kRubbleTerrainType : kWallGround)
                    << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1 << ": " << x << ", " << y;
                if (inside) expected.push_back({x, y, kRubbleTerrainType});
            }
        }
        EXPECT_EQ(sink.groundTypes, expected);
    }
}

TEST_F(GroundChangeTest, AWallsRubbleChangesOnlyGroundThatTakesItAndRelinksAtOnce) {
    OrientedBox box;
    box.Set({12.0f, 12.0f, 1.0f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4.0f, 0.5f, 2.0f);
    Paint(10, 11, 11, 13, kWallGround);
    map->CrushWalls(box, kRubbleTerrainType);
    EXPECT_EQ(sink.groundTypes.size(), 6u);
    EXPECT_EQ(sink.befores.size(), 6u);
    EXPECT_EQ(map->CellAt(12, 12)->terrain, kDirt);
    EXPECT_EQ(battle.sight.groundChangedAt, 5000);
    // Tile (1, 1) was linked at once with its neighbours east to north-west.
    const MapLocation& l = map->locationGrid.locations[5];
    std::set<std::uint32_t> linked;
    for (std::int32_t i = 0; i < l.linkCount; ++i) linked.insert(l.links[i].target);
    EXPECT_EQ(linked, (std::set<std::uint32_t>{6, 10, 9, 8}));
    EXPECT_TRUE(battle.queued.empty());
    // Again over the rubble: nothing takes it any more.
    sink.groundTypes.clear();
    map->CrushWalls(box, kRubbleTerrainType);
    EXPECT_TRUE(sink.groundTypes.empty());
}

// ---- relinking ----

TEST_F(GroundChangeTest, LinkingAtOnceTakesTheFourForwardNeighboursAndChangedOnesBehind) {
    const std::set<std::uint32_t> changed = {5, 4, 1};
    map->QueueLocationUpdate(5, &changed, false, true);
    std::set<std::uint32_t> linked;
    const MapLocation& l = map->locationGrid.locations[5];
    for (std::int32_t i = 0; i < l.linkCount; ++i) linked.insert(l.links[i].target);
    EXPECT_EQ(linked, (std::set<std::uint32_t>{6, 10, 9, 8, 4, 1}));
    // A corner tile has only the neighbours inside the grid.
    map->QueueLocationUpdate(15, nullptr, true, true);
    ASSERT_EQ(battle.queued.size(), 1u);
    const std::set<std::uint32_t> further(battle.queued[0].furtherLocations.begin(),
                                          battle.queued[0].furtherLocations.end());
    EXPECT_EQ(further, (std::set<std::uint32_t>{14, 11, 10}));
    map->QueueLocationUpdate(99999, nullptr, true, true);
    EXPECT_EQ(battle.queued.size(), 1u);
}

TEST_F(GroundChangeTest, WithoutABattleAQueuedUpdateIsAppliedAtOnce) {
    gBattleQueries = nullptr;
    map->QueueLocationUpdate(0, nullptr, true, true);
    std::set<std::uint32_t> linked;
    const MapLocation& l = map->locationGrid.locations[0];
    for (std::int32_t i = 0; i < l.linkCount; ++i) linked.insert(l.links[i].target);
    EXPECT_EQ(linked, (std::set<std::uint32_t>{1, 4, 5}));
}

TEST_F(GroundChangeTest, FellingATreeOnAMapWithoutTreesDoesNothing) {
    map->FellTreeNear(10.0f, 10.0f, 0.5f);
    EXPECT_EQ(battle.sight.groundChangedAt, 0);
}

TEST_F(GroundChangeTest, ATreesFallIsPostedEachTwentiethAndItsStartOncePerTurn) {
    using Fall = RecordingSink::TreeFall;
    struct Step {
        const char* what;
        bool records, network, newTurn;
        std::uint32_t tree;
        float before, after;
        std::vector<Fall> posted;
        bool marked;  // the tree is in the turn's marks afterwards
    };
    const Step steps[] = {
        {"within one twentieth", true, false, false, 3, 0.0f, 0.04f, {}, false},
        {"past a twentieth: the fall and the start", true, false, false, 3, 0.04f, 0.06f,
         {{2.0f, 7.0f, 0.06f, false}, {2.0f, 7.0f, 0.04f, true}}, true},
        {"the same turn: only the fall", true, false, false, 3, 0.06f, 0.31f, {{2.0f, 7.0f, 0.31f, false}}, true},
        {"a new turn: the start again", true, false, true, 3, 0.31f, 0.36f,
         {{2.0f, 7.0f, 0.36f, false}, {2.0f, 7.0f, 0.31f, true}}, true},
        {"not recorded: marked all the same", false, false, true, 3, 0.36f, 0.5f, {}, true},
        {"network play: never marked", true, true, true, 3, 0.5f, 0.6f, {{2.0f, 7.0f, 0.6f, false}}, false},
        {"not a number", true, false, true, 3, NAN, 0.6f, {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.newTurn) map->ClearTurnMarks();
        sink.records = step.records;
        sink.network = step.network;
        sink.treeFalls.clear();
        map->RecordTreeFall(step.tree, 2.0f, 7.0f, step.before, step.after);
        EXPECT_EQ(sink.treeFalls, step.posted);
        EXPECT_EQ(map->changedTrees.count(step.tree), step.marked ? 1u : 0u);
    }
}

}  // namespace
