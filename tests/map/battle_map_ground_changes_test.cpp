// Changes of the battle map's ground during a battle: a cell's ground type.
#include <gtest/gtest.h>

#include <cstdint>

#include "map/BattleMap.h"
#include "map/CoarseGrid.h"
#include "map/TerrainPatch.h"
#include "platform/Random.h"

namespace {

class GroundChangeTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
};

TEST_F(GroundChangeTest, SetGroundTypeMarksItsPatchAndSquareOnly) {
    BattleMap map(2, 2, nullptr);
    map.AllocateCells(true);
    for (std::int32_t i = 0; i < map.coarseGrid->columns * map.coarseGrid->rows; ++i) map.coarseGrid->values[i] = 5.0f;
    // The last cell row and column lie beyond the last block: held to it.
    struct Case {
        std::int32_t x, y;
        std::int32_t patchCol, patchRow;
    };
    const Case cases[] = {{3, 5, 0, 0}, {17, 2, 1, 0}, {32, 32, 1, 1}, {0, 20, 0, 1}};
    for (const Case& c : cases) {
        for (TerrainPatch* p : map.patches) p->near = 0;
        map.SetGroundType(c.x, c.y, 8);
        EXPECT_EQ(map.CellAt(c.x, c.y)->terrain, 8);
        for (std::int32_t row = 0; row < 2; ++row) {
            for (std::int32_t col = 0; col < 2; ++col) {
                EXPECT_EQ(map.PatchAt(col, row)->near, (col == c.patchCol && row == c.patchRow) ? 1 : 0)
                    << c.x << ", " << c.y;
            }
        }
        EXPECT_EQ(map.coarseGrid->At(c.x, c.y), CoarseGrid::kNotComputed);
        EXPECT_EQ(map.coarseGrid->At(c.x + 4 <= 32 ? c.x + 4 : c.x - 4, c.y), 5.0f);
        map.coarseGrid->Set(c.x, c.y, 5.0f);
    }
    EXPECT_EQ(map.HeightAt(3.0f, 5.0f), 0.0f);
}

TEST_F(GroundChangeTest, SetGroundTypeIgnoresCellsOffTheMapAndTypesThatAreNoRow) {
    BattleMap map(1, 1, nullptr);
    map.AllocateCells(true);
    map.SetGroundType(4, 4, 59);
    map.SetGroundType(4, 4, -1);
    EXPECT_EQ(map.CellAt(4, 4)->terrain, 20);
    map.SetGroundType(-1, 4, 8);
    map.SetGroundType(4, 17, 8);
    for (const MapCell& c : map.cells) EXPECT_EQ(c.terrain, 20);
    for (TerrainPatch* p : map.patches) EXPECT_EQ(p->near, 0);
}

}  // namespace
