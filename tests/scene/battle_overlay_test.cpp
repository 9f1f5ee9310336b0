// The map area overlay: objective areas by what the local side knows, the
// local side's zones, highlighted locations with their grid line, the
// darkening by ground, the blocks' refresh levels, and tiles off the map.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "map/TerrainPatch.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "turns/MissionParameters.h"

namespace {

// Checks the colours the battle writes into the map's tint samples for objectives, zones,
// highlights and darkening. Each test sets mission parameters, map zones or a highlighted
// location, then repaints through the battle, or paints single tiles into a block count, and reads
// the tint back. The mission parameters, gBattle and the id registries are global, so the set-up
// and tear-down reset them around each test.
constexpr std::int32_t kRealTimeRow = 6;
using Rgb = std::array<int, 3>;

std::uint8_t DarkenEverything(std::int32_t) { return 255; }
std::uint8_t DarkenNothing(std::int32_t) { return 0; }

struct OverlayTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    BattleMap* map = nullptr;

    void SetUp() override {
        ClearIdRegistries();
        gMissionParameters = MissionParameters{};
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(kRealTimeRow);
        // 32 x 32 cells: 4 x 4 tiles, 2 x 2 blocks.
        map = new BattleMap(2, 2, nullptr);
        map->locationGrid.MakeTileLocations();
        battle->AttachMap(map);
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        gMissionParameters = MissionParameters{};
        ClearIdRegistries();
    }

    // Samples lie row by row with three bytes each, hence (x + y * samplesX) * 3. Neither
    // coordinate is checked, so both must lie on the map.
    Rgb At(std::int32_t x, std::int32_t y) const {
        const std::size_t i = (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * map->samplesX) * 3;
        return {map->tint[i], map->tint[i + 1], map->tint[i + 2]};
    }
    TerrainObjective& Objective(std::int32_t side, std::int32_t index) {
        return gMissionParameters.terrainObjectives[side][index];
    }
    // A refresh leaves viewDirty false, so the flag is raised before each call; a second repaint
    // in the same test depends on it.
    void Repaint(Battle::OverlayDarkening darkening = &DarkenNothing) {
        battle->viewDirty = true;
        battle->RefreshObjectiveMarkers(darkening);
    }
};

TEST_F(OverlayTest, ObjectiveAreasShowWhatTheLocalSideKnows) {
    // Tile (1, 1) is in both sides' tables, known to both: both tints.
    Objective(0, 0).area = {{1, 1}};
    Objective(0, 0).value = 2;
    Objective(1, 7).area = {{1, 1}};
    Objective(1, 7).value = 2;
    // Side 1's own knowledge (0) is not the local side's.
    Objective(1, 3).area = {{2, 2}};
    Objective(1, 3).value = 0;
    // Side 1's objective known to the other side (1): side 0 sees it.
    Objective(1, 4).area = {{3, 3}};
    Objective(1, 4).value = 1;
    Repaint();
    // Overlapping tints multiply per channel: (152, 255, 153) with (255, 255, 50) gives 153 * 50 /
    // 255 = 30 in blue. Tiles are 8 cells wide, so tile (1, 1) covers cells 8 to 15.
    EXPECT_EQ(At(8, 8), (Rgb{152, 255, 153 * 50 / 255}));
    EXPECT_EQ(At(15, 15), At(8, 8));
    EXPECT_EQ(At(16, 16), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(24, 24), (Rgb{255, 255, 50}));
    EXPECT_FALSE(battle->viewDirty);
}

TEST_F(OverlayTest, AReachedAreaToReachIsGoneAtTheNextRepaint) {
    Objective(0, 2).area = {{0, 0}};
    Objective(0, 2).value = 2;
    Objective(0, 2).kind = TerrainObjective::kReachKind;
    Repaint();
    EXPECT_EQ(At(0, 0), (Rgb{152, 255, 153}));
    Objective(0, 2).reached = 1;
    // Only reached has changed since the last repaint, so white here shows that the old tint is
    // replaced and not painted over.
    Repaint();
    EXPECT_EQ(At(0, 0), (Rgb{255, 255, 255}));
}

TEST_F(OverlayTest, TheLocalSidesZonesAreTintedAndTheOthersAreNot) {
    map->zones[1] = MapZone{1, {{0, 0}}};
    map->zones[4] = MapZone{4, {{1, 0}}};
    Repaint();
    EXPECT_EQ(At(3, 3), (Rgb{145, 180, 255}));
    EXPECT_EQ(At(11, 3), (Rgb{255, 255, 255}));
    // Zone 1 shows in blue to side 0 and zone 4 in red to side 1. Tile (1, 0) starts at x = 8, so
    // x = 11 samples it.
    host.localSide = 1;
    Repaint();
    EXPECT_EQ(At(3, 3), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(11, 3), (Rgb{255, 170, 170}));
}

TEST_F(OverlayTest, AHighlightedLocationLeavesItsTilesLastRowAndColumnUntinted) {
    const MapLocation* location = map->locationGrid.At(9, 9);
    ASSERT_NE(location, nullptr);
    battle->highlighted[1] = location;
    Repaint();
    EXPECT_EQ(At(8, 8), (Rgb{255, 203, 182}));
    EXPECT_EQ(At(14, 14), (Rgb{255, 203, 182}));
    // Cell (9, 9) lies in tile (1, 1), cells 8 to 15. The tint stops at 14, which leaves row and
    // column 15 as the grid line.
    EXPECT_EQ(At(15, 10), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(10, 15), (Rgb{255, 255, 255}));
}

TEST_F(OverlayTest, DarkeningByTheFullByteGivesBlack) {
    Objective(0, 0).area = {{0, 0}};
    Objective(0, 0).value = 2;
    Repaint(&DarkenEverything);
    EXPECT_EQ(At(0, 0), (Rgb{0, 0, 0}));
    // Cell (31, 31) is in tile (3, 3), which has no objective, so darkening must reach unpainted
    // tiles too.
    EXPECT_EQ(At(31, 31), (Rgb{0, 0, 0}));
}

TEST_F(OverlayTest, ABlocksRefreshLevelFollowsItsPaintedTiles) {
    struct Case {
        int tiles;
        bool force;
        std::uint32_t level;
    };
    const std::int32_t tiles[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Case& c : {Case{3, false, 4}, Case{4, false, 1}, Case{4, true, 4}}) {
        map->ResetDetailMarks();
        Battle::OverlayBlocks blocks;
        for (int i = 0; i < c.tiles; ++i) {
            battle->PaintTile(tiles[i][0], tiles[i][1], *map, 200, 200, 200, blocks, nullptr, 0);
        }
        EXPECT_EQ(blocks.at({0, 0}), c.tiles);
        battle->FlushOverlayBlocks(*map, blocks, c.force);
        EXPECT_TRUE(blocks.empty());
        // A block holds 2 x 2 tiles. Three painted tiles give level 4, all four give level 1, and
        // force gives level 4 even to a full block.
        EXPECT_EQ(map->PatchAt(0, 0)->markedLevel, c.level) << c.tiles << " " << c.force;
        EXPECT_EQ(map->PatchAt(1, 1)->markedLevel, 0u);
    }
}

TEST_F(OverlayTest, TilesOffTheMapPaintNothingAndWriteNothing) {
    const std::vector<std::uint8_t> before = map->tint;
    Battle::OverlayBlocks blocks;
    // Tiles run from 0 to 3 on each axis, so 4 and -1 are the first ones past the edges.
    for (const auto& [x, y] : {std::pair{4, 0}, std::pair{0, 4}, std::pair{-1, 0}, std::pair{0, -1},
                              std::pair{30000, 30000}, std::pair{-30000, 2}}) {
        battle->PaintTile(x, y, *map, 0, 0, 0, blocks, nullptr, 0);
    }
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(map->tint, before);
    // The same from a scenario's objective area and zone.
    Objective(0, 0).area = {{40, 2}, {-3, 1}};
    Objective(0, 0).value = 2;
    map->zones[2] = MapZone{2, {{9, 9}}};
    Repaint();
    EXPECT_EQ(map->tint, before);
}

}  // namespace
