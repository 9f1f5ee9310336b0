// A building's exits, interior cells and links: side cells, exits placed
// from doors, the strips beyond the sides, window and firing cells, exits
// tied to the locations around the building, the stairs, adjoining
// buildings, standing positions and the passages through exits and stairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/GridCostTables.h"
#include "map/MapTile.h"
#include "support/BuildingGround.h"
#include "platform/Random.h"

namespace {

constexpr std::int32_t kBlank = 1;         // "space space space"
constexpr std::int32_t kDoorMiddle = 2;    // "space door space"
constexpr std::int32_t kThreeWindows = 18;  // "window window window"
constexpr std::uint8_t kWater = 54;

// A 64 x 64 m map of dirt with its tile locations, and 8 m houses (grid
// 12 x 12, margin 2) of type 1 whose south-west corners stand at 4 m units.
class BuildingExits : public ::testing::Test {
protected:
    BuildingExits() : map(4, 4, nullptr) {
        // The move cost tables are shared rather than part of the map, so the fixture fills them
        // itself before any location or link is built.
        BuildTerrainMoveCosts();
        map.BuildTileLocations({});
        // The Building calls in these tests take no map, although they read its ground and change
        // its cells and links. They work on the global one, so it must point here before any house
        // is made.
        gBattleMap = &map;
        ResetRandom();
    }
    ~BuildingExits() override {
        // The map is a member and is destroyed after this body runs, so the global is cleared
        // while the map still exists.
        gBattleMap = nullptr;
        ResetRandom();
    }

    // A house with every side blank; its footprint's map cells become
    // building ground.
    void MakeHouse(Building& b, std::int32_t x, std::int32_t y, std::int32_t storeys, std::int32_t roof) {
        // ASSERT_TRUE needs a function that returns void, so the house is passed in by reference.
        // A failure leaves only this helper; the calling test goes on to its next line.
        ASSERT_TRUE(MakeTestHouse(map, b, x, y, storeys, roof, kBlank));
    }
    // The reference points into a vector that BuildStoreyLocations extends. Fetch it again after
    // such a call instead of keeping it.
    MapLocation& L(std::int32_t i) { return map.locationGrid.locations[std::size_t(i)]; }
    // Looks only at the links stored at a, so a link from b to a is not seen. Null means there is
    // none, which is why the tests assert on the pointer before reading a cost.
    const LocationLink* Link(std::int32_t a, std::int32_t b) { return L(a).LinkTo(std::uint32_t(b)); }

    BattleMap map;
};

TEST_F(BuildingExits, SideCellsRunAlongTheFootprintsEdges) {
    Building b;
    MakeHouse(b, 10, 10, 1, 7);
    struct Case {
        std::int32_t side;
        bool inward;
        float t;
        std::int32_t x, y;
    };
    // The 8 m footprint fills cells 2 to 9 of the grid. The sides run round it from the south-west
    // corner: south eastward, east northward, north westward, west southward. So t = 0 on side 2
    // is (9, 9) and on side 3 (2, 9). The inward flag moves one cell into the house, as from (9,
    // 2) to (9, 3) at the end of side 0.
    const Case cases[] = {
        {0, false, 0.0f, 2, 2}, {0, false, 0.5f, 6, 2}, {0, true, 1.0f, 9, 3}, {1, false, 0.0f, 9, 2},
        {1, true, 0.5f, 8, 6},  {2, false, 0.0f, 9, 9}, {2, true, 1.0f, 2, 8}, {3, false, 0.0f, 2, 9},
        {3, true, 1.0f, 3, 2},
    };
    for (const Case& c : cases) {
        std::int32_t x = -1, y = -1;
        b.SideCell(c.side, c.inward, c.t, x, y);
        EXPECT_EQ(x, c.x) << c.side << " " << c.inward << " " << c.t;
        EXPECT_EQ(y, c.y) << c.side << " " << c.inward << " " << c.t;
    }
    // The call takes its outputs as minX, maxX, maxY, minY, with the two y bounds in the opposite
    // order to the x bounds.
    std::int32_t minX = 0, maxX = 0, maxY = 0, minY = 0;
    b.FootprintCellBounds(minX, maxX, maxY, minY);
    // Unit 10 times 4 m is 40, and eight cells of 1 m end at 47, so both bounds are inclusive.
    // Grid cell 2 lies on map cell 40: for this house a map cell is the grid cell plus 38.
    EXPECT_EQ(minX, 40);
    EXPECT_EQ(maxX, 47);
    EXPECT_EQ(minY, 40);
    EXPECT_EQ(maxY, 47);
}

TEST_F(BuildingExits, DoorsBecomeExitsOnTheGroundOrOverABalconyAndOtherwiseOpenTheSide) {
    Building b;
    MakeHouse(b, 10, 10, 2, 7);
    for (BuildingStorey& s : b.storeys) s.sides[0].layout = kDoorMiddle;
    struct Case {
        std::int32_t storey;
        std::int32_t balcony;
        std::int32_t entry;
        std::size_t exits;
        std::int32_t kind;
        bool open;
    };
    // An upper door without a balcony makes no exit but still opens the side; with balcony 1 it
    // becomes a normal exit. On the ground, entry values 1 and 2 change the exit's kind and leave
    // the side closed.
    const Case cases[] = {
        {0, 0, 0, 1, BuildingExit::kDoor, true},         {0, 0, 2, 1, BuildingExit::kDoorSetting2, false},
        {0, 0, 1, 1, BuildingExit::kDoorSetting1, false}, {1, 0, 0, 0, 0, true},
        {1, 1, 0, 1, BuildingExit::kDoor, true},
    };
    for (const Case& c : cases) {
        BuildingSide& side = b.storeys[std::size_t(c.storey)].sides[0];
        // All cases share the same two sides, so exits and the open flag from the previous case
        // must go before the next is counted.
        side.exits.clear();
        side.open = false;
        side.balcony = c.balcony;
        b.PlaceSideExits(c.storey, 0, c.storey == 0, c.entry, false);
        ASSERT_EQ(side.exits.size(), c.exits) << c.storey << " " << c.balcony;
        EXPECT_EQ(side.open, c.open) << c.storey << " " << c.balcony << " " << c.entry;
        if (c.exits == 0) continue;
        EXPECT_EQ(side.exits[0].kind, c.kind);
        // Cell (6, 2) is the middle of side 0, the same one SideCell gives for t = 0.5. The
        // location stays -1 until a linking step finds where the door leads.
        EXPECT_EQ(side.exits[0].cellX, 6);
        EXPECT_EQ(side.exits[0].cellY, 2);
        EXPECT_EQ(side.exits[0].location, -1);
    }
    // The breached wall's holes are exits of kind 3 and open the side.
    BuildingSide& breached = b.storeys[0].sides[2];
    breached.layout = kRubbleHoleLayout;
    b.PlaceSideExits(0, 2, true, 0, true);
    // One breached wall gives three exits, unlike a door layout's single one. The assertion guards
    // the indexing further down.
    ASSERT_EQ(breached.exits.size(), 3u);
    for (const BuildingExit& e : breached.exits) EXPECT_EQ(e.kind, BuildingExit::kHole);
    EXPECT_TRUE(breached.open);
    std::int32_t mx = 0, my = 0;
    b.CellToMapCell(breached.exits[0].cellX, breached.exits[0].cellY, mx, my);
    EXPECT_EQ(map.CellAt(mx, my)->terrain, kStoreyCellTerrainType);
}

TEST_F(BuildingExits, StripsBeyondTheSidesFollowTheirExits) {
    Building b;
    MakeHouse(b, 10, 10, 1, 7);
    b.storeys[0].sides[0].layout = kDoorMiddle;
    b.PlaceSideExits(0, 0, true, 0, false);
    b.storeys[0].sides[2].balcony = 7;  // closed ends
    // The exit is added by hand, since this side's layout is blank. It shows that the marking goes
    // by the list of exits and not by the layout.
    b.storeys[0].sides[2].exits.push_back(BuildingExit{BuildingExit::kHole, 5, 9, -1});
    // A fresh grid that belongs to the test, so the marks do not touch the storey's own cells.
    BuildingCellGrid grid = b.NewStoreyGrid();
    for (std::int32_t s = 0; s < 4; ++s) b.MarkSideCells(grid, 0, s);
    // Side 0 has a door: the row just outside blocked, the strip beyond
    // its value 2, the door cell and the one outside it floor.
    EXPECT_EQ(grid.At(4, 1), BuildingCellGrid::kBlocked);
    // The margin is two cells deep: row 1 touches the wall and row 0 is the strip. On the two
    // sides with exits the strip's value is the side number plus 2, so 2 here and 4 on side 2.
    EXPECT_EQ(grid.At(4, 0), 2);
    EXPECT_EQ(grid.At(6, 2), BuildingCellGrid::kFloor);
    EXPECT_EQ(grid.At(6, 1), BuildingCellGrid::kFloor);
    // Side 1 has no exit: its whole margin is blocked.
    for (std::int32_t y = 2; y <= 9; ++y) {
        EXPECT_EQ(grid.At(10, y), BuildingCellGrid::kBlocked) << y;
        EXPECT_EQ(grid.At(11, y), BuildingCellGrid::kBlocked) << y;
    }
    // Side 2: strip value 4 with its closed balcony's two end cells blocked.
    EXPECT_EQ(grid.At(5, 11), 4);
    // Columns 2 and 9 are the two ends of the 8 m wall. Only these cells of the strip are closed;
    // the middle keeps its value 4.
    EXPECT_EQ(grid.At(2, 11), BuildingCellGrid::kBlocked);
    EXPECT_EQ(grid.At(9, 11), BuildingCellGrid::kBlocked);
    // The cell just outside the exit at (5, 9), opened so that the wall's exit joins the strip.
    EXPECT_EQ(grid.At(5, 10), BuildingCellGrid::kFloor);
}

TEST_F(BuildingExits, WindowsGiveOpeningCellsAndWalkableFiringCellsBesideThem) {
    Building b;
    MakeHouse(b, 10, 10, 1, 0);
    b.storeys[0].sides[0].layout = kThreeWindows;
    // Roof 0 adds a roof level above the single storey, so storeys[1] further down is the roof.
    // The grid is changed in place: the calls mark opening cells in it as well as listing them on
    // the side.
    BuildingCellGrid& grid = *b.storeys[0].cells;
    b.CollectOpeningCells(grid, 0, 0, false);
    const BuildingSide& side = b.storeys[0].sides[0];
    ASSERT_EQ(side.openingCells.size(), 3u);
    for (const BuildingCellRef& c : side.openingCells) {
        // The wall stands in row 2, so a window's opening cell is the first row inside it.
        EXPECT_EQ(c.y, 3);
        EXPECT_EQ(grid.At(c.x, c.y), BuildingCellGrid::kOpening);
    }
    EXPECT_FALSE(side.firingCells.empty());
    for (const BuildingCellRef& c : side.firingCells) {
        EXPECT_TRUE(grid.IsWalkable(c.x, c.y));
        EXPECT_NE(grid.At(c.x, c.y), BuildingCellGrid::kOpening);
        // Firing cells are walkable but not openings themselves, and lie no deeper than one row
        // behind the openings in row 3.
        EXPECT_LE(c.y, 4);
    }
    // The roof level's edge is one line of opening cells.
    BuildingCellGrid& roof = *b.storeys[1].cells;
    b.CollectOpeningCells(roof, 1, 1, true);
    // One cell for each metre of the 8 m edge, where a wall gives one for each window.
    EXPECT_EQ(b.storeys[1].sides[1].openingCells.size(), 8u);
}

TEST_F(BuildingExits, ExitsLinkToTheGroundAroundAndStairsJoinTheStoreys) {
    Building b;
    MakeHouse(b, 10, 10, 2, 0);
    b.storeys[0].sides[0].layout = kDoorMiddle;  // south door
    b.storeys[0].sides[2].layout = kDoorMiddle;  // north door
    map.BuildStoreyLocations({&b}, true);
    EXPECT_EQ(L(b.firstLocation).linkCount, 0) << "no links in the map preview";
    // The exits must be there before the real build below, which can only tie existing ones to the
    // ground outside.
    for (std::int32_t s : {0, 2}) b.PlaceSideExits(0, s, true, 0, true);
    // Drops the preview's storey locations. Without this the second build would add another set
    // behind them, and the house would have two.
    map.locationGrid.locations.resize(std::size_t(b.firstLocation));
    map.BuildStoreyLocations({&b}, false);

    const BuildingExit& south = b.storeys[0].sides[0].exits.at(0);
    const BuildingExit& north = b.storeys[0].sides[2].exits.at(0);
    // The door at grid (6, 2) is map cell (44, 40), and the location is taken from the cell south
    // of it. The north wall is measured from east to west, so its middle is column 5, which gives
    // x = 43 and not 44.
    EXPECT_EQ(south.location, std::int32_t(map.locationGrid.At(44, 39)->index));
    EXPECT_EQ(north.location, std::int32_t(map.locationGrid.At(43, 48)->index));
    ASSERT_NE(Link(b.firstLocation, south.location), nullptr);
    // Adding 53 before dividing by 54 rounds up: 5000 / 54 is 92.6 and becomes 93. The stairs
    // below come to 26 and the shared wall in a later test to 21 in the same way.
    EXPECT_EQ(Link(b.firstLocation, south.location)->cost[0], (5000 + 53) / 54);
    EXPECT_EQ(Link(b.firstLocation, south.location)->cost[1], 255);
    // Two storeys and a roof level make three levels, so the stairs give two links. The roof is
    // joined like any other storey.
    for (std::int32_t level = 1; level < 3; ++level) {
        const LocationLink* stairs = Link(b.firstLocation + level, b.firstLocation + level - 1);
        ASSERT_NE(stairs, nullptr) << level;
        EXPECT_EQ(stairs->cost[0], (1400 + 53) / 54);
    }
    // Stairs join neighbouring levels only. A route from the roof to the ground has to pass
    // through storey 1.
    EXPECT_EQ(Link(b.firstLocation + 2, b.firstLocation), nullptr);
    EXPECT_TRUE(b.HasOpenExitTo(0, south.location));
    EXPECT_FALSE(b.HasOpenExitTo(1, south.location));
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    b.ExitMapCells(cells);
    EXPECT_EQ(cells.size(), 2u);
}

TEST_F(BuildingExits, AnExitThatLeadsNowhereIsRemoved) {
    Building b;
    MakeHouse(b, 10, 10, 1, 7);
    b.storeys[0].sides[0].layout = kDoorMiddle;
    // The preview build gives the house its locations without links, so the link count checked at
    // the end reflects LinkSideExits alone.
    map.BuildStoreyLocations({&b}, true);
    b.PlaceSideExits(0, 0, true, 0, true);
    // Deep water in front of the door: the first probe off the building
    // stops the search without a location.
    for (std::int32_t y = 30; y < 40; ++y) {
        // The water covers ten rows south of the wall at y = 40 and reaches beyond both its ends,
        // so no probe from the door finds dry ground to the side.
        for (std::int32_t x = 38; x < 50; ++x) map.CellAt(x, y)->terrain = kWater;
    }
    b.LinkSideExits(0, 0);
    // The exit is erased rather than left with location -1. References or indices into a side's
    // exits may therefore not survive LinkSideExits.
    EXPECT_TRUE(b.storeys[0].sides[0].exits.empty());
    EXPECT_EQ(L(b.firstLocation).linkCount, 0);
}

TEST_F(BuildingExits, BuildingsSharingAWallLinkTheStoreysWhoseFloorsLineUp) {
    // Two storeys with a flat roof level, and one storey without a roof
    // level, east of it wall to wall.
    Building tall(0), low(1);
    MakeHouse(tall, 10, 10, 2, 0);
    // Two units further east is 8 m, the width of the first house, so the walls touch: one covers
    // map columns 40 to 47, the other starts at 48.
    MakeHouse(low, 12, 10, 1, 7);
    // East is side 1 and west is side 3, so these are the two faces of the shared wall. Doors are
    // set on every storey, which leaves height as the only reason for an upper storey not to link.
    for (BuildingStorey& s : tall.storeys) s.sides[1].layout = kDoorMiddle;
    for (BuildingStorey& s : low.storeys) s.sides[3].layout = kDoorMiddle;
    // The preview build makes no links, so any link found below was made by LinkAdjoining.
    map.BuildStoreyLocations({&tall, &low}, true);
    tall.LinkAdjoining(low);

    const LocationLink* ground = Link(tall.firstLocation, low.firstLocation);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->cost[0], (1100 + 53) / 54);
    EXPECT_EQ(L(tall.firstLocation + 1).linkCount, 0) << "above the lower building's top";
    EXPECT_EQ(L(tall.firstLocation + 2).linkCount, 0);
    ASSERT_EQ(tall.storeys[0].sides[1].exits.size(), 1u);
    ASSERT_EQ(low.storeys[0].sides[3].exits.size(), 1u);
    // Each exit names the other building's storey as its location. The call is made on one
    // building only but fills in both.
    EXPECT_EQ(tall.storeys[0].sides[1].exits[0].location, low.firstLocation);
    EXPECT_EQ(low.storeys[0].sides[3].exits[0].location, tall.firstLocation);
    // The kind that entry value 1 gives in the door test above: usable, but it does not open the
    // side.
    EXPECT_EQ(tall.storeys[0].sides[1].exits[0].kind, BuildingExit::kDoorSetting1);

    // Without a door on one side the exits are closed and nothing links.
    Building a(2), c(3);
    // These two also stand 8 m apart and touch, but only the western one gets a door in the shared
    // wall.
    MakeHouse(a, 1, 1, 1, 7);
    MakeHouse(c, 3, 1, 1, 7);
    a.storeys[0].sides[1].layout = kDoorMiddle;
    map.BuildStoreyLocations({&a, &c}, true);
    a.LinkAdjoining(c);
    EXPECT_EQ(L(a.firstLocation).linkCount, 0);
    ASSERT_EQ(a.storeys[0].sides[1].exits.size(), 1u);
    // The exit is kept and marked closed, unlike one that leads nowhere, which is erased.
    // PassagePositions can still open it later.
    EXPECT_EQ(a.storeys[0].sides[1].exits[0].kind, BuildingExit::kBlockedExit);
    EXPECT_FALSE(a.HasOpenExitTo(0, c.firstLocation));
}

TEST_F(BuildingExits, StandingPositionsScoreOpeningsFiringCellsAndTheSoldiersOwnCell) {
    Building b(5);
    MakeHouse(b, 10, 10, 1, 7);
    b.storeys[0].sides[0].layout = kThreeWindows;
    b.CollectOpeningCells(*b.storeys[0].cells, 0, 0, false);
    const BuildingSide& south = b.storeys[0].sides[0];
    const auto holds = [](const std::vector<BuildingCellRef>& cells, std::int32_t x, std::int32_t y) {
        return std::any_of(cells.begin(), cells.end(), [&](const BuildingCellRef& c) { return c.x == x && c.y == y; });
    };
    // The cell of the soldier asking. It lies well behind the firing cells, so its score comes
    // from the rule for the own cell alone.
    const std::uint32_t near = b.PackedCell(6, 7, 0);
    for (const std::int32_t direction : {6, 2}) {
        std::vector<StandingCandidate> out;
        b.StandingPositions(0, direction, near, out);
        ASSERT_FALSE(out.empty());
        // The windows are on side 0 only. Looking north (direction 2), their cells get no bonus
        // and must score like any other cell.
        const bool facing = direction == 6;  // south faces side 0
        for (const StandingCandidate& c : out) {
            EXPECT_EQ(c.building, 5);
            EXPECT_EQ(c.storey, 0);
            EXPECT_EQ(c.spare, -1);
            EXPECT_TRUE(b.IsWalkableAt(b.PackedCell(c.x, c.y, 0)));
            // Openings are tested before firing cells, in the order of their score bands: 100 to
            // 114, then 70 to 84.
            if (facing && holds(south.openingCells, c.x, c.y)) {
                EXPECT_GE(c.score, 100);
                EXPECT_LT(c.score, 115);
            } else if (facing && holds(south.firingCells, c.x, c.y)) {
                EXPECT_GE(c.score, 70);
                EXPECT_LT(c.score, 85);
            } else if (c.x == 6 && c.y == 7) {
                // (40 - |7 - refY|) x 1.25, plus the range 5 and 32, no draw.
                const std::int32_t refY = direction == 6 ? -2 : 26;
                // Facing south, (40 - 9) x 1.25 is 38.75, cut to 38, and 37 more makes 75. Facing
                // north, (40 - 19) x 1.25 is 26.25, cut to 26, which makes 63. Having no draw is
                // what allows an exact value here.
                EXPECT_EQ(c.score, std::int32_t((40.0f - std::abs(7 - refY)) * 1.25f) + 5 + 32);
            } else {
                EXPECT_LT(c.score, 70);
            }
        }
        // With no window on the side faced, the own cell's 63 must beat the rest, so a soldier
        // stays where he is. Facing south, the openings score higher and he would move.
        if (!facing) {
            const auto best = std::max_element(out.begin(), out.end(), [](const auto& l, const auto& r) {
                return l.score < r.score;
            });
            EXPECT_EQ(best->x, 6);
            EXPECT_EQ(best->y, 7);
        }
    }
}

TEST_F(BuildingExits, PassagesGoUpAndDownTheStairsByLaneAndOutThroughExits) {
    Building b(3);
    MakeHouse(b, 10, 10, 2, 7);
    b.storeys[0].sides[0].layout = kDoorMiddle;
    // The first pair is the foot of the stairs on the lower storey, (4, 5), and the second the
    // head on the upper one, (8, 5).
    b.stairCells[0] = 4;
    b.stairCells[1] = 5;
    b.stairCells[2] = 8;
    b.stairCells[3] = 5;
    // The stairs run along x, so lanes are set apart in y: lane 2 uses row 4 and lane 4 uses row
    // 6, on either side of row 5.
    b.stairsAlongY = false;
    map.BuildStoreyLocations({&b}, true);
    b.PlaceSideExits(0, 0, true, 0, true);
    // Placing comes first, because linking only gives existing exits their location, and the
    // door's location is needed as a destination below.
    b.LinkSideExits(0, 0);
    const std::int32_t ground = b.firstLocation;
    const std::int32_t upper = b.firstLocation + 1;
    struct Case {
        std::int32_t from, to, lane;
        std::uint32_t expectFrom, expectTo;
    };
    const Case cases[] = {
        {ground, upper, 0, b.PackedCell(4, 5, 0), b.PackedCell(8, 5, 1)},
        {upper, ground, 0, b.PackedCell(8, 5, 1), b.PackedCell(4, 5, 0)},
        {ground, upper, 2, b.PackedCell(4, 4, 0), b.PackedCell(8, 4, 1)},
        {ground, upper, 4, b.PackedCell(4, 6, 0), b.PackedCell(8, 6, 1)},
    };
    for (const Case& c : cases) {
        std::uint32_t from = 0, to = 0;
        bool stairs = false;
        // The first, fourth and fifth arguments are outputs; the locations to travel between are
        // the second and third.
        EXPECT_TRUE(b.PassagePositions(from, c.from, c.to, to, stairs, c.lane));
        EXPECT_TRUE(stairs);
        EXPECT_EQ(from, c.expectFrom) << c.lane;
        EXPECT_EQ(to, c.expectTo) << c.lane;
    }
    const BuildingExit& door = b.storeys[0].sides[0].exits.at(0);
    std::uint32_t from = 0, to = 0;
    // Starts as true so that the check below proves a door passage clears it.
    bool stairs = true;
    ASSERT_TRUE(b.PassagePositions(from, ground, door.location, to, stairs, 0));
    EXPECT_FALSE(stairs);
    EXPECT_EQ(from, b.PackedCell(6, 2, 0));
    // Outside the house a position is a map cell, x shifted by 15 bits with y below it, and not a
    // PackedCell. Grid (6, 2) plus 38 gives (44, 40), the door's own cell.
    EXPECT_EQ(to, (44u << 15) | 40u);
    // No exit of the upper storey leads outside.
    EXPECT_FALSE(b.PassagePositions(from, upper, door.location, to, stairs, 0));
    // A failed call still writes its start position: the top bit and building number 3 at bit 18,
    // with the rest zero. Callers must look at the result before using it.
    EXPECT_EQ(from, 0x80000000u | (3u << 18));
}

TEST_F(BuildingExits, UsingAClosedExitOpensIt) {
    Building b;
    MakeHouse(b, 10, 10, 1, 7);
    map.BuildStoreyLocations({&b}, true);
    // The exit is written straight into the list, with location 5 as a mere number to match. No
    // linking runs, so nothing can erase it first.
    b.storeys[0].sides[0].exits.push_back(BuildingExit{BuildingExit::kBlockedExit, 6, 2, 5});
    EXPECT_FALSE(b.HasOpenExitTo(0, 5));
    std::uint32_t from = 0, to = 0;
    bool stairs = false;
    // This call is not a pure query. Asking for the way through a closed exit turns it into a
    // hole, and it stays open for later checks.
    EXPECT_TRUE(b.PassagePositions(from, b.firstLocation, 5, to, stairs, 0));
    EXPECT_EQ(b.storeys[0].sides[0].exits[0].kind, BuildingExit::kHole);
    EXPECT_TRUE(b.HasOpenExitTo(0, 5));
}

TEST_F(BuildingExits, ADiagonalDoorWalledInByClosedGroundMovesOutward) {
    Building b;
    // The house is set up step by step and not with MakeHouse, which would turn the map cells
    // under it into building ground. The first nudge needs open ground beside the door.
    ASSERT_TRUE(b.LayOutFootprint(10, 6, 6));  // a diagonal type
    ASSERT_TRUE(b.MakeLevels(1, 7, false));
    b.RefreshBounds();
    Building square;
    MakeHouse(square, 1, 1, 1, 7);
    for (const std::int32_t side : {0, 1, 2, 3}) {
        std::int32_t x = 5, y = 5;
        b.SideCell(side, false, 0.5f, x, y);
        const std::int32_t x0 = x, y0 = y;
        // Open ground beside the cell: it stays.
        b.NudgeDiagonalDoor(side, x, y);
        EXPECT_EQ(x, x0);
        EXPECT_EQ(y, y0);
        // Closed ground all round: one step out.
        std::int32_t mx = 0, my = 0;
        // The position before any move. The four cells around it are closed below, and the same mx
        // and my serve to open them again.
        b.CellToMapCell(x, y, mx, my);
        for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            map.CellAt(mx + d.first, my + d.second)->terrain = kStoreyCellTerrainType;
        }
        b.NudgeDiagonalDoor(side, x, y);
        // The steps are in grid cells, while the walls run diagonally across the grid. Sides 1 and
        // 2 therefore move on both axes, and sides 0 and 3 on one.
        const std::int32_t expected[4][2] = {{0, -1}, {1, -1}, {-1, 1}, {-1, 0}};
        EXPECT_EQ(x - x0, expected[side][0]) << side;
        EXPECT_EQ(y - y0, expected[side][1]) << side;
        // A square building's door never moves.
        std::int32_t sx = 6, sy = 2;
        square.NudgeDiagonalDoor(side, sx, sy);
        EXPECT_EQ(sx, 6);
        EXPECT_EQ(sy, 2);
        // Opens the four cells again, because the next side's first nudge expects open ground and
        // its door may lie near them.
        for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            map.CellAt(mx + d.first, my + d.second)->terrain = 20;
        }
    }
}

TEST(BuildingLayouts, DoorsAndRoofFits) {
    std::int32_t part = -1;
    EXPECT_TRUE(LayoutHasDoor(kDoorMiddle, part));
    EXPECT_EQ(part, 0);
    EXPECT_TRUE(LayoutHasDoor(4, part));  // "window door space"
    // Both layouts have their door in the middle, so part is not its place in the wall. In these
    // two it equals the number of pieces other than spaces ahead of the door: none, then one
    // window.
    EXPECT_EQ(part, 1);
    EXPECT_FALSE(LayoutHasDoor(kThreeWindows, part));
    EXPECT_TRUE(LayoutHasDoor(kRoofLevelLayout, part));  // no facade
    EXPECT_EQ(part, 0);
    EXPECT_FALSE(LayoutHasDoor(40, part));
    EXPECT_TRUE(RoofFitsBuildingType(0, 1));
    // Roof and building type are both checked for range: building type 0 takes no roof, and roof 8
    // lies past the last type, 7.
    EXPECT_FALSE(RoofFitsBuildingType(0, 0));
    EXPECT_FALSE(RoofFitsBuildingType(8, 1));
}

}  // namespace
