// Flavor props as the map makes them: footprints at headings, the placement
// rules and the marks a prop leaves on the cells under it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/IdRegistry.h"
#include "combat/FlavorObject.h"
#include "combat/FlavorTypes.h"
#include "map/BattleMap.h"
#include "map/FlavorPlacement.h"
#include "platform/Random.h"

namespace {

constexpr float kPi = 3.14159265f;

class FlavorObjectTest : public ::testing::Test {
protected:
    void TearDown() override {
        ClearIdRegistries();
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
    static FlavorPlacement Placement(std::uint8_t kind, std::int16_t x, std::int16_t y, std::uint8_t rotation = 0) {
        FlavorPlacement p;
        p.kind = kind;
        p.x = x;
        p.y = y;
        p.rotation = rotation;
        return p;
    }
};

TEST_F(FlavorObjectTest, FootprintsCoverTheirTypeAtTheirHeading) {
    std::vector<MapCellKey> cells;
    // A shelter (4 x 2) at heading 0: x - 1 to x + 2, y to y + 1.
    FlavorObject::Footprint(17, {10.0f, 20.0f, 0.0f}, 0.0f, cells);
    EXPECT_EQ(cells, (std::vector<MapCellKey>{{9, 20}, {9, 21}, {10, 20}, {10, 21}, {11, 20}, {11, 21}, {12, 20},
                                              {12, 21}}));
    // Wire (7 x 1): seven cells centred on its own.
    FlavorObject::Footprint(26, {10.0f, 20.0f, 0.0f}, 0.0f, cells);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells.front(), (MapCellKey{7, 20}));
    EXPECT_EQ(cells.back(), (MapCellKey{13, 20}));
    // A log (1 x 3) turned a quarter lies along x.
    FlavorObject::Footprint(9, {10.5f, 20.5f, 0.0f}, kPi / 2.0f, cells);
    EXPECT_EQ(cells, (std::vector<MapCellKey>{{9, 20}, {10, 20}, {11, 20}}));
    FlavorObject::Footprint(28, {10.0f, 20.0f, 0.0f}, 0.0f, cells);
    EXPECT_TRUE(cells.empty());
}

TEST_F(FlavorObjectTest, APropTakesItsPlaceHeadingAndId) {
    FlavorPlacement p = Placement(15, 12, 14, 3);  // a rock, 30 degree steps
    p.variant = 2;
    FlavorObject rock(p, -1.0f, 5.0f, nullptr);
    EXPECT_EQ(rock.position.x, 12.0f);
    EXPECT_EQ(rock.position.y, 5.0f);
    EXPECT_NEAR(rock.Heading(true), kPi / 2.0f, 1e-5f);
    EXPECT_EQ(rock.type, 15);
    EXPECT_EQ(rock.variant, 2);
    EXPECT_EQ(rock.destructionTime, -1);
    EXPECT_EQ(rock.CoverClass(), 1);
    EXPECT_EQ(FlavorTypeFeatureKind(15), 5);
    EXPECT_GE(rock.Id(), 1);
    FlavorPlacement broken = Placement(2, 3, 3);
    broken.flag = 1;
    FlavorObject barrel(broken, -1.0f, -1.0f, nullptr);
    EXPECT_EQ(barrel.destroyed, 1);
    EXPECT_EQ(barrel.destructionTime, 0);
    EXPECT_EQ(barrel.Id(), rock.Id() + 1);
}

TEST_F(FlavorObjectTest, PlacedPropsMarkTheirCells) {
    BattleMap map(2, 2, nullptr);
    std::vector<FlavorPlacement> placements = {
        Placement(2, 10, 10),   // a barrel: cover class 2, no edge feature
        Placement(18, 20, 20),  // a street light: cover 3 blocks, spreads code 3
        Placement(2, 40, 10),   // off the map
    };
    std::vector<std::unique_ptr<FlavorObject>> made;
    map.PlaceFlavorObjects(placements, made);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(placements[0].object, made[0].get());
    EXPECT_EQ(placements[1].object, made[1].get());
    EXPECT_EQ(placements[2].object, nullptr);
    EXPECT_EQ(map.CellAt(10, 10)->CoverClass(), 2);
    EXPECT_EQ(map.CellAt(10, 10)->ObstacleDistance(), 3);
    EXPECT_EQ(map.CellAt(11, 10)->ObstacleDistance(), 4);
    EXPECT_EQ(map.CellAt(20, 20)->CoverClass(), 3);
    EXPECT_EQ(map.CellAt(20, 20)->ObstacleDistance(), 1);
    // Code 3 (radius 2) spreads outward from the light's cell.
    EXPECT_EQ(map.EdgeCode(22, 20, 0), 3);
    EXPECT_EQ(map.EdgeCode(19, 19, 5), 3);
    EXPECT_EQ(map.EdgeWord(20, 20), 0u);
    // A point given beside the placement's own takes the place of that one.
    FlavorPlacement moved = Placement(2, 10, 10);
    std::unique_ptr<FlavorObject> there(map.PlaceFlavorObject(moved, 5, -1));
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->position.x, 5.0f);
    EXPECT_EQ(there->position.y, 10.0f);
    EXPECT_EQ(map.CellAt(5, 10)->CoverClass(), 2);
    FlavorPlacement edge = Placement(2, 32, 32);
    EXPECT_EQ(map.PlaceFlavorObject(edge, -1, -1), nullptr);  // 32 m is not below the 32 m side
}

}  // namespace
