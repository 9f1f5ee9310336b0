// Buildings made from the map structures that place them: grids, stairs,
// strength, styles drawn for out-of-range values, rubble, and a diagonal
// building's corners against the editor's footprint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/EditorStructure.h"
#include "platform/Random.h"
#include "support/TestStructures.h"

namespace {

constexpr std::int8_t kBlank = 1;        // "space space space"
constexpr std::int8_t kDoorMiddle = 2;   // "space door space"
constexpr std::int8_t kWindows = 18;     // "window window window"

// The tests below start from this structure, which the factory accepts as it stands, and change
// single fields. The tile position (10, 12) counts in 4 m units, roof 0 adds a roof level above
// the storeys, and the last argument, 3, is the variant.
MapStructure Structure(std::int32_t type, std::int32_t storeys, std::int32_t roof = 0) {
    MapStructure s = PlacedStructure(type, 10, 12, storeys, kBlank, 3);
    s.id = 41;
    s.roofType = roof;
    s.orientation = 2;
    return s;
}

// Making a building can draw from the shared random sequence, so it is reset before and after each
// test; otherwise one test's draws would shift the numbers the next one gets.
class BuildingConstruction : public ::testing::Test {
protected:
    BuildingConstruction() { ResetRandom(); }
    ~BuildingConstruction() override { ResetRandom(); }
};

TEST_F(BuildingConstruction, GridSizesAndStairsFollowTheFootprint) {
    struct Case {
        std::int32_t type;
        std::int32_t grid;  // width
        std::int32_t depth;
        bool alongY;
        std::uint8_t stairs[4];
    };
    // Cells are a metre wide, with a margin of two at each edge: 8 m gives 8 + 4 = 12, 12 m gives
    // 16, and the diagonal's 11.3137 m counts as 11, giving 15. The stairs are x and y of one end,
    // then x and y of the other, so {6, 6, 6, 10} keeps x and runs along y.
    const Case cases[] = {
        {1, 12, 12, false, {5, 6, 7, 6}},   // 8 m square: stairs along x
        {2, 16, 12, false, {6, 6, 10, 6}},  // 12 x 8 m
        {3, 12, 16, true, {6, 6, 6, 10}},   // 8 x 12 m
        {10, 15, 15, false, {6, 8, 10, 8}}, // diagonal 2 x 2: W = D = 11.3137 m
    };
    for (const Case& c : cases) {
        std::unique_ptr<Building> b = Building::FromPlacement(5, Structure(c.type, 2));
        ASSERT_NE(b, nullptr) << c.type;
        EXPECT_EQ(b->index, 5);
        EXPECT_EQ(b->structureId, 41);
        EXPECT_EQ(b->gridWidth, c.grid) << c.type;
        EXPECT_EQ(b->gridDepth, c.depth) << c.type;
        EXPECT_EQ(b->stairsAlongY, c.alongY) << c.type;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b->stairCells[i], c.stairs[i]) << c.type << " " << i;
        EXPECT_EQ(b->levelCount, 3) << "two storeys and the roof level";
        ASSERT_EQ(b->storeys.size(), 3u);
        // Going inward the grid passes from margin to wall ring to floor. With 12 cells the ring
        // lies at 2 and at 12 - 3 = 9, which leaves 3 to 8 inside.
        const BuildingCellGrid& g = *b->storeys[0].cells;
        EXPECT_EQ(g.At(1, 1), BuildingCellGrid::kOutside);
        EXPECT_EQ(g.At(2, 2), BuildingCellGrid::kBlocked);
        EXPECT_EQ(g.At(3, 3), BuildingCellGrid::kFloor);
        EXPECT_EQ(g.At(c.grid - 3, c.depth - 3), BuildingCellGrid::kBlocked);
        for (const BuildingSide& side : b->storeys[2].sides) EXPECT_EQ(side.layout, kRoofLevelLayout);
    }
    // The corners keep the exact length, 8 m x sqrt(2); only the grid works in whole cells.
    std::unique_ptr<Building> diagonal = Building::FromPlacement(0, Structure(10, 1));
    EXPECT_NEAR((diagonal->corners[1] - diagonal->corners[0]).Length(), 11.3137f, 1e-3f);
}

TEST_F(BuildingConstruction, StrengthGrowsWithVolumeAndClass) {
    std::unique_ptr<Building> b = Building::FromPlacement(0, Structure(1, 2));
    ASSERT_NE(b, nullptr);
    // The 8 is 2 x 2 tiles times two storeys. 8^0.85 is about 5.856, and 130 x 5.856 x 1.65 comes
    // to 1256.2.
    EXPECT_NEAR(b->strength, 1256.2f, 0.5f);  // 130 x 8^0.85 x 1.65
    MapStructure weak = Structure(9, 1);
    weak.constructionClass = 0;
    // Here the volume is 16, and class 0 lowers the factor from 1.65 to 0.6, which gives about
    // 823.
    EXPECT_NEAR(Building::FromPlacement(0, weak)->strength, 130.0f * std::pow(16.0f, 0.85f) * 0.6f, 0.1f);
}

TEST_F(BuildingConstruction, PositionBoundsAndBoxesStandOnTheFootprint) {
    std::unique_ptr<Building> b = Building::FromPlacement(0, Structure(2, 2, 7));  // dome: 4 m roof, no roof level
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->levelCount, 2);
    // 10 x 4 m less half a metre is 39.5, and 12 x 4 - 0.5 is 47.5. Half of the 12 x 8 m footprint
    // added to that gives the centre at (45.5, 51.5).
    EXPECT_FLOAT_EQ(b->corners[0].x, 39.5f);
    EXPECT_FLOAT_EQ(b->corners[0].y, 47.5f);
    EXPECT_FLOAT_EQ(b->position.x, 45.5f);
    EXPECT_FLOAT_EQ(b->position.y, 51.5f);
    EXPECT_FLOAT_EQ(b->position.z, (2 * 2.5f + 4.0f) * 0.5f);
    // The sphere covers the grid with its margin, not just the walls: half of 16 and 12 cells is 8
    // and 6, half of the 9 m height is 4.5, and 1.01 x sqrt(120.25) is about 11.08.
    EXPECT_NEAR(b->bounds.radius, 1.01f * std::sqrt(8.0f * 8.0f + 6.0f * 6.0f + 4.5f * 4.5f), 1e-3f);
    // The box stops at the walls and the roof top: 8.9 is under 9 m, while x = 39.0 falls half a
    // metre short of the corner at 39.5.
    EXPECT_TRUE(b->footprintBox.IntersectsPoint(Vector3{40.0f, 48.0f, 8.9f}));
    EXPECT_FALSE(b->footprintBox.IntersectsPoint(Vector3{39.0f, 48.0f, 1.0f}));
    // Side 0 runs from corner 0 to corner 1 and faces smaller y, so side normals point out of the
    // building.
    EXPECT_FLOAT_EQ(b->sidePlanes[0].normal.y, -1.0f);
}

TEST_F(BuildingConstruction, DoorsBecomeExitsAndWindowsOpeningCells) {
    MapStructure s = Structure(1, 2);
    s.storeys[0].sides[0].layout = kDoorMiddle;
    s.storeys[1].sides[2].layout = kWindows;
    s.storeys[1].sides[0].layout = kDoorMiddle;  // an upper door without balcony only opens
    s.storeys[0].sides[1].balcony = 3;           // ground storeys carry no balcony
    std::unique_ptr<Building> b = Building::FromPlacement(0, s);
    ASSERT_NE(b, nullptr);
    const BuildingSide& door = b->storeys[0].sides[0];
    ASSERT_EQ(door.exits.size(), 1u);
    EXPECT_EQ(door.exits[0].kind, BuildingExit::kDoorSetting1) << "maps give entry setting 1";
    EXPECT_EQ(b->storeys[0].cells->At(door.exits[0].cellX, door.exits[0].cellY), BuildingCellGrid::kFloor);
    // A valid balcony number is dropped here without refusing the structure; a number out of range
    // is refused even on a ground storey.
    EXPECT_EQ(b->storeys[0].sides[1].balcony, 0);
    // An open side need not have an exit: without a balcony the upper door sets the flag but gives
    // no way out.
    EXPECT_TRUE(b->storeys[1].sides[0].exits.empty());
    EXPECT_TRUE(b->storeys[1].sides[0].open);
    EXPECT_FALSE(b->storeys[1].sides[2].openingCells.empty());
    EXPECT_FALSE(b->storeys[1].sides[2].firingCells.empty());
    EXPECT_FALSE(b->storeys[2].sides[0].openingCells.empty()) << "the roof edge";
}

TEST_F(BuildingConstruction, ABreachedWallOpensTheSideAndAddsDamage) {
    MapStructure s = Structure(1, 1);
    s.storeys[0].sides[1].layout = kRubbleHoleLayout;
    s.storeys[0].sides[3].layout = kRubbleHoleLayout;
    std::unique_ptr<Building> b = Building::FromPlacement(0, s);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->storeys[0].sides[1].open);
    // Two breaches of strength x 0.5 / 2 levels each, capped at 0.8 x strength.
    EXPECT_FLOAT_EQ(b->damage, b->strength * 0.5f);
    // Two sides are holed and this still reads 1, so it must not be taken for a number of sides.
    // Losing half the strength this way leaves the damage state at 0.
    EXPECT_EQ(b->storeys[0].breached, 1);
    EXPECT_EQ(b->damageState, 0);
}

TEST_F(BuildingConstruction, AStructureThatStartsAsRubbleHasOneBlankLevel) {
    MapStructure s = Structure(1, 3);
    s.startsAsRubble = 1;
    // The door is set so that the test can see it ignored: a start as rubble yields no exits from
    // the map's layouts.
    s.storeys[0].sides[0].layout = kDoorMiddle;
    std::unique_ptr<Building> b = Building::FromPlacement(0, s);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsRubble());
    EXPECT_EQ(b->levelCount, 1);
    // storeyCount keeps what the map placed, while levelCount and the storeys list shrink to the
    // one level left. Code that walks the list must not use storeyCount as its limit.
    EXPECT_EQ(b->storeyCount, 3);
    EXPECT_GT(b->damage, b->strength);
    ASSERT_EQ(b->storeys.size(), 1u);
    for (const BuildingSide& side : b->storeys[0].sides) {
        EXPECT_TRUE(side.exits.empty());
        EXPECT_TRUE(side.openingCells.empty());
    }
    // A second building on the same type and tile supplies the reference grid. Its footprint is
    // laid out first because the grid takes its size from it.
    Building fresh;
    ASSERT_TRUE(fresh.LayOutFootprint(1, 10, 12));
    EXPECT_EQ(b->storeys[0].cells->Values(), fresh.NewStoreyGrid().Values()) << "no marks beyond the blank grid";
    // Half of a single 2.5 m storey; the three placed storeys and the roof no longer count.
    EXPECT_FLOAT_EQ(b->position.z, 1.25f);
}

TEST_F(BuildingConstruction, OutOfRangeVariantAndStyleAreDrawnVariantFirst) {
    for (const std::int32_t style : {0, -1}) {
        MapStructure s = Structure(1, 1);
        s.facadeStyle = style;
        s.variant = 11;
        // The sequence is reset twice so that the test and the factory see the same first number.
        // Were the style drawn first, the variant would come from the second number instead.
        ResetRandom();
        const float first = RandomUniform();
        ResetRandom();
        std::unique_ptr<Building> b = Building::FromPlacement(0, s);
        // Maps the draw to 1 to 10: 0.37 would give 3 + 1 = 4.
        EXPECT_EQ(b->variant, static_cast<std::int32_t>(first * 10.0f) + 1);
        const std::int32_t styles = std::max(1, FacadeStyleCount());
        EXPECT_GE(b->facadeStyle, 1);
        EXPECT_LE(b->facadeStyle, styles);
    }
    // In-range values draw nothing.
    ResetRandom();
    // Comparing the generator's state also catches a draw whose result is not used.
    const std::uint32_t before = RandomState();
    std::unique_ptr<Building> b = Building::FromPlacement(0, Structure(1, 1));
    EXPECT_EQ(RandomState(), before);
    EXPECT_EQ(b->variant, 3);
    EXPECT_EQ(b->facadeStyle, 1);
}

TEST_F(BuildingConstruction, StructuresThatNameNoRowMakeNoBuilding) {
    struct Case {
        const char* what;
        void (*spoil)(MapStructure&);
    };
    // Each row spoils one thing. The rows for 0 and 16 storeys change the list along with the
    // count, so it is the count that is refused; a count of 2 over a list of one has its own row.
    const Case cases[] = {
        {"type 0", [](MapStructure& s) { s.buildingType = 0; }},
        {"type 14", [](MapStructure& s) { s.buildingType = 14; }},
        {"roof 8", [](MapStructure& s) { s.roofType = 8; }},
        {"class 4", [](MapStructure& s) { s.constructionClass = 4; }},
        {"no storeys", [](MapStructure& s) { s.storeyCount = 0; s.storeys.clear(); }},
        {"16 storeys", [](MapStructure& s) { s.storeyCount = 16; s.storeys.resize(16); }},
        {"count and list differ", [](MapStructure& s) { s.storeyCount = 2; }},
        {"layout 32", [](MapStructure& s) { s.storeys[0].sides[2].layout = 32; }},
        {"layout -1", [](MapStructure& s) { s.storeys[0].sides[2].layout = -1; }},
        {"balcony 11", [](MapStructure& s) { s.storeys[0].sides[1].balcony = 11; }},
    };
    for (const Case& c : cases) {
        MapStructure s = Structure(1, 1);
        c.spoil(s);
        EXPECT_EQ(Building::FromPlacement(0, s), nullptr) << c.what;
    }
}

TEST_F(BuildingConstruction, CornersLieHalfAMetreBelowTheEditorsFootprint) {
    for (const std::int32_t type : {1, 2, 10, 11, 12, 13}) {
        EditorStructure e;
        e.x = 7;
        e.y = 9;
        e.buildingType = static_cast<std::int8_t>(type);
        e.UpdateBox();
        float xs[4], ys[4];
        e.FootprintCorners(xs, ys);
        MapStructure s = Structure(type, 1);
        s.x = 7;
        s.y = 9;
        std::unique_ptr<Building> b = Building::FromPlacement(0, s);
        ASSERT_NE(b, nullptr);
        // Corner i has to be the same corner in both, not merely one of the same four, because the
        // building's sides are numbered by them.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(b->corners[i].x, xs[i] - 0.5f, 1e-3f) << type << " corner " << i;
            EXPECT_NEAR(b->corners[i].y, ys[i] - 0.5f, 1e-3f) << type << " corner " << i;
        }
    }
}

}  // namespace
