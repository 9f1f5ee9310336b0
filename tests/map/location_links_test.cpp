// Links of the location graph: what entering a cell costs each movement
// class, link costs from the grid searches between location points, the
// slope and byte packing of SetLink, full link lists, the choice between a
// tile location and its alternate, and the graph of a whole hand-made map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <queue>
#include <set>
#include <vector>

#include "map/BattleMap.h"
#include "map/CellMoveCost.h"
#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "map/HeightGrid.h"
#include "map/LinearFeatures.h"
#include "map/LocationPathfinder.h"
#include "map/MapTile.h"

namespace {

constexpr std::uint8_t kDirt = 20;      // 15 / 10 / 10
constexpr std::uint8_t kFootOnly = 11;  // 38 / impassable / impassable
constexpr std::uint8_t kWall = 12;      // impassable for every class
constexpr std::uint8_t kStorey = 17;    // 9999 / impassable / impassable
constexpr std::uint8_t kWater = 54;   // impassable, but takes its location's passability
constexpr std::uint8_t kCliff = 44;   // impassable, whatever its location
constexpr std::int32_t kStoneWall = 4;  // feature piece with a second location east of its wall

MapCell CellOf(std::uint8_t terrain, std::int32_t cover) {
    MapCell c;
    c.terrain = terrain;
    c.SetCoverClass(cover);
    return c;
}

TEST(TileMoveCost, TerrainAndCoverAddUnlessOneIsProhibitiveOrImpassable) {
    BuildTerrainMoveCosts();
    struct Case {
        std::uint8_t terrain;
        std::int32_t cover;
        std::int32_t cost[3];
        bool blocksAll;
    };
    const Case cases[] = {
        {kDirt, 0, {15, 10, 10}, false},
        {kDirt, 1, {55, 10, 10}, false},
        {kDirt, 3, {kProhibitiveCost, kProhibitiveCost, kProhibitiveCost}, true},
        {kDirt, 4, {kImpassableCost, kImpassableCost, 210}, false},
        {kFootOnly, 0, {38, kImpassableCost, kImpassableCost}, false},
        {kStorey, 2, {kProhibitiveCost, kImpassableCost, kImpassableCost}, true},  // 9999 counts as closed
        {kWall, 0, {kImpassableCost, kImpassableCost, kImpassableCost}, true},
        {200, 0, {kImpassableCost, kImpassableCost, kImpassableCost}, true},   // no such terrain row
        {kDirt, 6, {kImpassableCost, kImpassableCost, kImpassableCost}, true}, // no such cover class
    };
    for (const Case& c : cases) {
        const MapCell cell = CellOf(c.terrain, c.cover);
        for (std::int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(TileMoveCost(cell, k), c.cost[k]) << int(c.terrain) << " cover " << c.cover << " class " << k;
        }
        EXPECT_EQ(BattleMap::CellBlocksAllClasses(cell), c.blocksAll) << int(c.terrain) << " cover " << c.cover;
    }
    EXPECT_EQ(TileMoveCost(CellOf(kDirt, 0), 3), kImpassableCost);
}

// A map of blocks x blocks terrain blocks (2 tiles each way per block) of
// dirt with its tile locations at (3, 3) in each tile.
class LinkMap : public ::testing::Test {
protected:
    explicit LinkMap(std::int32_t blocks = 3, const HeightGrid* heights = nullptr) : map(blocks, blocks, heights) {
        BuildTerrainMoveCosts();
        map.BuildTileLocations({});
    }

    std::uint32_t Tile(std::int32_t bx, std::int32_t by) const {
        return static_cast<std::uint32_t>(bx + by * map.locationGrid.tilesPerRow);
    }
    MapLocation& L(std::uint32_t i) { return map.locationGrid.locations[i]; }
    void Paint(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t type) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) map.CellAt(x, y)->terrain = type;
        }
    }
    // Every link is listed on both sides with the same bytes, and no list
    // names a location twice or itself.
    void ExpectSymmetric() {
        for (const MapLocation& l : map.locationGrid.locations) {
            for (std::int32_t i = 0; i < l.linkCount; ++i) {
                const LocationLink& link = l.links[i];
                ASSERT_LT(link.target, map.locationGrid.locations.size());
                ASSERT_NE(link.target, l.index);
                const LocationLink* back = L(link.target).LinkTo(l.index);
                ASSERT_NE(back, nullptr) << l.index << " -> " << link.target << " has no link back";
                for (std::int32_t k = 0; k < 3; ++k) EXPECT_EQ(back->cost[k], link.cost[k]);
                for (std::int32_t j = i + 1; j < l.linkCount; ++j) EXPECT_NE(l.links[j].target, link.target);
            }
        }
    }

    BattleMap map;
};

// The grid search that a link between two points should come from, run on
// its own pathfinder over the window the link pricing uses.
std::int32_t DirectGridCost(BattleMap& map, std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by,
                            std::int32_t movementClass) {
    const std::int32_t clearance[3] = {0, 3, 4};
    const std::int32_t margin = std::max(1, 3 - std::min(std::abs(ax - bx), std::abs(ay - by)));
    GridSearchParams p;
    p.x0 = std::max(0, std::min(ax, bx) - margin);
    p.x1 = std::min(map.cellGrid.width - 1, std::max(ax, bx) + margin) + 1;
    p.y0 = std::max(0, std::min(ay, by) - margin);
    p.y1 = std::min(map.cellGrid.height - 1, std::max(ay, by) + margin) + 1;
    p.goalKey = (bx << 15) | by;
    p.movementClass = movementClass;
    p.neighbourhood = 1;
    p.clearance = clearance[movementClass];
    p.heuristicWeight = 20;
    GridPathfinder search;
    std::int32_t cost = 0;
    const GridSearchData data{map.cells.data(), map.cellGrid.width, map.cellGrid.height, &map.locationGrid};
    const RouteResult r = search.Start(data, (ax << 15) | ay, p.goalKey, p, RouteWaypointForm{},
                                       RouteOutputs{nullptr, &cost, nullptr}, HeadingWordOf(0, kHeadingFree, 0));
    return r == kRouteFound ? cost : kImpassableCost;
}

TEST_F(LinkMap, LinkCostsAreTheGridSearchesInTheLinksWindow) {
    // Tile (0, 0) at (3, 3) and tile (1, 0) at (11, 3), a wall between them
    // with a gap at y = 5: inside the window (margin 3 on a straight link).
    Paint(7, 0, 7, 4, kCliff);
    // Cover at the far point that only the heavier vehicles cross.
    map.CellAt(3, 11)->SetCoverClass(4);
    struct Case {
        std::uint32_t a, b;
        std::int32_t answer;
    };
    const Case cases[] = {{Tile(0, 0), Tile(1, 0), 2}, {Tile(0, 0), Tile(0, 1), 1}, {Tile(0, 0), Tile(1, 1), 2}};
    for (const Case& c : cases) {
        std::int32_t costs[3];
        EXPECT_EQ(map.LinkCosts(c.a, c.b, costs), c.answer) << c.a << "-" << c.b;
        for (std::int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(costs[k], DirectGridCost(map, L(c.a).pointX, L(c.a).pointY, L(c.b).pointX, L(c.b).pointY, k))
                << c.a << "-" << c.b << " class " << k;
        }
    }
    std::int32_t costs[3];
    map.LinkCosts(Tile(0, 0), Tile(1, 0), costs);
    EXPECT_GT(costs[0], 8 * 5 * 15) << "the route goes round the wall";

    // Closing the gap leaves only a detour outside the window: no route.
    Paint(7, 5, 7, 6, kCliff);
    EXPECT_EQ(map.LinkCosts(Tile(0, 0), Tile(1, 0), costs), 0);
    for (std::int32_t k = 0; k < 3; ++k) EXPECT_EQ(costs[k], kImpassableCost);
    map.LinkLocations(Tile(0, 0), Tile(1, 0));
    EXPECT_EQ(L(Tile(0, 0)).linkCount, 0);
}

TEST_F(LinkMap, EndCellsThatBlockEveryClassNeverLink) {
    struct Case {
        std::uint8_t terrain;
        std::int32_t cover;
    };
    const Case cases[] = {{kWall, 0}, {kStorey, 0}, {kWater, 0}, {kDirt, 3}};
    for (const Case& c : cases) {
        for (const bool atStart : {true, false}) {
            LinkMap::SetUp();
            *map.CellAt(atStart ? 3 : 11, 3) = CellOf(c.terrain, c.cover);
            std::int32_t costs[3] = {0, 0, 0};
            EXPECT_EQ(map.LinkCosts(Tile(0, 0), Tile(1, 0), costs), 0) << int(c.terrain);
            EXPECT_EQ(costs[0], kImpassableCost);
            map.LinkLocations(Tile(0, 0), Tile(1, 0));
            EXPECT_EQ(L(Tile(0, 0)).linkCount, 0) << int(c.terrain);
            EXPECT_EQ(L(Tile(1, 0)).linkCount, 0) << int(c.terrain);
            *map.CellAt(atStart ? 3 : 11, 3) = CellOf(kDirt, 0);
        }
    }
}

TEST_F(LinkMap, CostBytesAreCostUnitsRoundedUpAndCapped) {
    struct Case {
        std::int32_t cost[3];
        std::uint8_t bytes[3];
    };
    const Case cases[] = {
        {{54, 219, 219}, {1, 1, 1}},
        {{55, 220, 438}, {2, 2, 2}},
        {{54 * 254, 219 * 254, 219 * 254 + 1}, {254, 254, 254}},
        {{54 * 300, kImpassableCost, 5}, {254, 255, 1}},
    };
    for (const Case& c : cases) {
        MapLocation::SetLink(map.locationGrid, Tile(0, 0), Tile(1, 0), c.cost);
        const LocationLink* ab = L(Tile(0, 0)).LinkTo(Tile(1, 0));
        const LocationLink* ba = L(Tile(1, 0)).LinkTo(Tile(0, 0));
        ASSERT_NE(ab, nullptr);
        ASSERT_NE(ba, nullptr);
        for (std::int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(ab->cost[k], c.bytes[k]) << c.cost[k];
            EXPECT_EQ(ba->cost[k], c.bytes[k]) << c.cost[k];
        }
        EXPECT_EQ(L(Tile(0, 0)).linkCount, 1) << "an existing link is updated, not added";
    }
}

TEST_F(LinkMap, AOneSidedLinkIsLeftAlone) {
    const std::int32_t costs[3] = {540, 2190, 2190};
    L(Tile(0, 0)).links[0].target = Tile(1, 0);
    L(Tile(0, 0)).linkCount = 1;
    MapLocation::SetLink(map.locationGrid, Tile(0, 0), Tile(1, 0), costs);
    EXPECT_EQ(L(Tile(0, 0)).links[0].cost[0], 255);
    EXPECT_EQ(L(Tile(1, 0)).linkCount, 0);
    // No link to itself, nor to a location that does not exist.
    MapLocation::SetLink(map.locationGrid, Tile(2, 0), Tile(2, 0), costs);
    MapLocation::SetLink(map.locationGrid, Tile(2, 0), 100000, costs);
    EXPECT_EQ(L(Tile(2, 0)).linkCount, 0);
}

TEST_F(LinkMap, AFullListGivesUpItsLastLinkOnBothSides) {
    const std::uint32_t hub = Tile(0, 0);
    for (std::uint32_t n = 1; n <= 17; ++n) map.SetFootLink(hub, n, 540);
    ASSERT_EQ(L(hub).linkCount, 17);
    const std::uint32_t displaced = L(hub).links[16].target;
    ASSERT_EQ(displaced, 17u);

    map.SetFootLink(hub, 18, 1080);
    EXPECT_EQ(L(hub).linkCount, 17);
    EXPECT_EQ(L(hub).links[16].target, 18u);
    EXPECT_EQ(L(hub).LinkTo(displaced), nullptr);
    EXPECT_EQ(L(displaced).LinkTo(hub), nullptr) << "the displaced location keeps no link back";
    ASSERT_NE(L(18).LinkTo(hub), nullptr);
    EXPECT_EQ(L(18).LinkTo(hub)->cost[0], 20);
    EXPECT_EQ(L(18).LinkTo(hub)->cost[1], 255);
    ExpectSymmetric();

    // A full list on the other end gives up its own last link the same way.
    const std::uint32_t other = Tile(3, 3);
    for (std::uint32_t n = 1; n < 36 && L(other).linkCount < 17; ++n) {
        if (n != other) map.SetFootLink(other, n, 540);
    }
    ASSERT_EQ(L(other).linkCount, 17);
    map.SetFootLink(hub, other, 540);
    EXPECT_NE(L(hub).LinkTo(other), nullptr);
    EXPECT_NE(L(other).LinkTo(hub), nullptr);
    ExpectSymmetric();
}

// Heights rising along x at the given angle.
HeightGrid Slope(std::int32_t blocks, float degrees) {
    HeightGrid g;
    g.Allocate(16 * blocks + 1, 16 * blocks + 1, true);
    const float rise = std::tan(degrees * 3.14159265f / 180.0f);
    for (std::int32_t y = 0; y < g.height; ++y) {
        for (std::int32_t x = 0; x < g.width; ++x) g.Set(x, y, rise * static_cast<float>(x));
    }
    return g;
}

TEST(LocationLinkSlope, ASlopeRaisesFootCostsTwofoldAndVehicleCostsTenfold) {
    BuildTerrainMoveCosts();
    // 2700 grid points are 50 bytes on foot, 2190 are 10 bytes for vehicles.
    const std::int32_t costs[3] = {2700, 2190, 2190};
    const auto bytes = [&](float degrees) {
        const HeightGrid g = Slope(2, degrees);
        BattleMap map(2, 2, &g);
        map.BuildTileLocations({});
        MapLocation::SetLink(map.locationGrid, 0, 1, costs);
        const LocationLink* link = map.locationGrid.locations[0].LinkTo(1);
        EXPECT_NE(link, nullptr);
        return std::vector<std::int32_t>{link->cost[0], link->cost[1], link->cost[2]};
    };
    const std::vector<std::int32_t> flat = bytes(0.0f);
    EXPECT_EQ(flat, (std::vector<std::int32_t>{50, 10, 10}));
    const std::vector<std::int32_t> steep = bytes(30.0f);
    EXPECT_NEAR(steep[0], 50 / 0.50, 2);   // factor about 0.50 on foot
    EXPECT_NEAR(steep[1], 10 / 0.10, 4);   // about 0.10 for vehicles
    EXPECT_EQ(steep[1], steep[2]);
    EXPECT_EQ(bytes(45.0f), steep) << "steeper ground counts as 30 degrees";
    const std::vector<std::int32_t> gentle = bytes(10.0f);
    EXPECT_GT(gentle[0], flat[0]);
    EXPECT_LT(gentle[0], steep[0]);
}

// Tile (1, 0) carries a stone wall: its tile location west of the wall and
// its alternate east of it.
class AlternateLinks : public LinkMap {
protected:
    AlternateLinks() {
        std::vector<MapTile> tiles(16);
        tiles[1].featurePiece = kStoneWall;
        map.BuildTileLocations(tiles);
        b = Tile(1, 0);
        c = static_cast<std::uint32_t>(L(b).partner);
    }
    std::uint32_t b = 0;
    std::uint32_t c = 0;
};

TEST_F(AlternateLinks, WithoutALinkBetweenTheTwoBothAreLinked) {
    ASSERT_TRUE(L(b).HasPartner());
    map.LinkWithAlternate(Tile(0, 0), b);
    EXPECT_NE(L(Tile(0, 0)).LinkTo(b), nullptr);
    EXPECT_NE(L(Tile(0, 0)).LinkTo(c), nullptr);
    ExpectSymmetric();
}

TEST_F(AlternateLinks, WithALinkBetweenTheTwoOnlyTheCheaperOnFootIsLinkedOnEqualAnswers) {
    map.SetFootLink(b, c, 540);
    map.LinkWithAlternate(Tile(0, 0), b);
    EXPECT_NE(L(Tile(0, 0)).LinkTo(b), nullptr);
    EXPECT_EQ(L(Tile(0, 0)).LinkTo(c), nullptr);
    ExpectSymmetric();
}

TEST_F(AlternateLinks, WithALinkBetweenTheTwoTheOneMoreClassesReachIsLinked) {
    map.SetFootLink(b, c, 540);
    // Only the heavier vehicles cross the cover at b's point.
    map.CellAt(L(b).pointX, L(b).pointY)->SetCoverClass(4);
    map.LinkLocationPair(Tile(0, 0), b);
    EXPECT_EQ(L(Tile(0, 0)).LinkTo(b), nullptr);
    EXPECT_NE(L(Tile(0, 0)).LinkTo(c), nullptr);
    ExpectSymmetric();
}

TEST_F(AlternateLinks, PairsLinkByWhetherEachSideIsSplit) {
    // Split on the first side: the pair is linked the other way round.
    map.LinkLocationPair(b, Tile(2, 0));
    EXPECT_NE(L(Tile(2, 0)).LinkTo(b), nullptr);
    EXPECT_NE(L(Tile(2, 0)).LinkTo(c), nullptr);
    // The partners themselves.
    map.LinkLocationWithPartner(b);
    EXPECT_NE(L(b).LinkTo(c), nullptr);
    ExpectSymmetric();
}

// Links every tile location with its neighbours in directions 0-3 (east,
// north-east, north, north-west) and every split tile with its partner, as
// the map build does.
void LinkWholeMap(BattleMap& map) {
    const LocationGrid& grid = map.locationGrid;
    const std::size_t tiles = static_cast<std::size_t>(grid.tilesPerRow) * grid.tilesPerColumn;
    for (std::size_t i = 0; i < tiles; ++i) {
        const MapLocation& l = grid.locations[i];
        if (l.HasPartner() && static_cast<std::size_t>(l.partner) > i) map.LinkLocationWithPartner(l.index);
    }
    const std::int32_t offsets[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    for (std::int32_t by = 0; by < grid.tilesPerColumn; ++by) {
        for (std::int32_t bx = 0; bx < grid.tilesPerRow; ++bx) {
            for (const auto& o : offsets) {
                const std::int32_t nx = bx + o[0];
                const std::int32_t ny = by + o[1];
                if (nx < 0 || ny < 0 || nx >= grid.tilesPerRow || ny >= grid.tilesPerColumn) continue;
                map.LinkLocationPair(static_cast<std::uint32_t>(bx + by * grid.tilesPerRow),
                                     static_cast<std::uint32_t>(nx + ny * grid.tilesPerRow));
            }
        }
    }
}

// The locations reached from `from` over links passable for the class.
std::vector<bool> Reached(const BattleMap& map, std::uint32_t from, std::int32_t movementClass) {
    std::vector<bool> seen(map.locationGrid.locations.size(), false);
    std::queue<std::uint32_t> open;
    open.push(from);
    seen[from] = true;
    while (!open.empty()) {
        const MapLocation& l = map.locationGrid.locations[open.front()];
        open.pop();
        for (std::int32_t i = 0; i < l.linkCount; ++i) {
            const LocationLink& link = l.links[i];
            if (link.cost[movementClass] == 255 || seen[link.target]) continue;
            seen[link.target] = true;
            open.push(link.target);
        }
    }
    return seen;
}

TEST(LocationGraph, AHandMadeMapGetsASymmetricGraphConnectedWhereItShouldBe) {
    BuildTerrainMoveCosts();
    // 64 x 64 m, 8 x 8 tiles: a river fills tile column 4 but for a ford of
    // dirt in the top row; a stone wall tile in the west.
    BattleMap map(4, 4, nullptr);
    std::vector<MapTile> tiles(64);
    for (std::int32_t by = 0; by < 7; ++by) tiles[4 + by * 8].groundType = 10;  // water
    for (std::int32_t y = 0; y < 56; ++y) {
        for (std::int32_t x = 32; x < 40; ++x) map.CellAt(x, y)->terrain = kWater;
    }
    const std::size_t wallTile = 1 + 2 * 8;
    tiles[wallTile].featurePiece = kStoneWall;
    for (std::int32_t y = 16; y < 24; ++y) {
        map.CellAt(8 + 3, y)->terrain = kFootOnly;
        map.CellAt(8 + 4, y)->terrain = kFootOnly;
    }
    map.BuildTileLocations(tiles);
    LinkWholeMap(map);

    const LocationGrid& grid = map.locationGrid;
    ASSERT_EQ(grid.locations.size(), 65u);
    for (const MapLocation& l : grid.locations) {
        for (std::int32_t i = 0; i < l.linkCount; ++i) {
            const LocationLink* back = grid.locations[l.links[i].target].LinkTo(l.index);
            ASSERT_NE(back, nullptr);
            for (std::int32_t k = 0; k < 3; ++k) EXPECT_EQ(back->cost[k], l.links[i].cost[k]);
        }
    }
    // Both banks and both sides of the wall are one graph for every class
    // (over the ford); the river's own tiles are linked to nothing.
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::vector<bool> seen = Reached(map, 0, k);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const bool river = i < 64 && i % 8 == 4 && i / 8 < 7;
            EXPECT_EQ(seen[i], !river) << "location " << i << " class " << k;
        }
    }
    for (std::int32_t by = 0; by < 7; ++by) EXPECT_EQ(grid.locations[4 + by * 8].linkCount, 0);
    EXPECT_NE(grid.locations[3 + 7 * 8].LinkTo(4 + 7 * 8), nullptr) << "the ford";
    EXPECT_NE(grid.locations[wallTile].LinkTo(grid.locations[wallTile].partner), nullptr);

    // A long location route from the south-west corner to the south-east
    // one crosses the river at the ford, for every class.
    map.AllocateLocations();
    ASSERT_NE(map.locationSearch, nullptr);
    EXPECT_TRUE(map.locationGrid.locations.empty()) << "a new location grid";
    map.BuildTileLocations(tiles);
    LinkWholeMap(map);
    for (std::int32_t k = 0; k < 3; ++k) {
        LocationSearchParams params;
        params.movementClass = k;
        std::vector<std::int32_t> route;
        std::int32_t cost = 0;
        RouteWaypointForm form;
        form.includeStart = true;
        ASSERT_EQ(map.locationSearch->Start(map.locationGrid, 0, 7, params, form, RouteOutputs{&route, &cost, nullptr}),
                  kRouteFound)
            << "class " << k;
        ASSERT_GE(route.size(), 8u);
        EXPECT_EQ(route.front(), 0);
        EXPECT_EQ(route.back(), 7);
        bool fords = false;
        for (std::size_t i = 0; i < route.size(); ++i) {
            EXPECT_FALSE(route[i] < 64 && route[i] % 8 == 4 && route[i] / 8 < 7) << "through the river";
            if (i > 0) {
                ASSERT_NE(map.locationGrid.locations[std::size_t(route[i - 1])].LinkTo(std::uint32_t(route[i])), nullptr);
            }
            fords = fords || route[i] == 4 + 7 * 8;
        }
        EXPECT_TRUE(fords) << "class " << k;
    }
}

}  // namespace

namespace {

std::set<std::uint32_t> LinkTargets(const MapLocation& l) {
    std::set<std::uint32_t> out;
    for (std::int32_t i = 0; i < l.linkCount; ++i) out.insert(l.links[i].target);
    return out;
}

// The tiles around tile (bx, by) that lie on the grid.
std::vector<std::uint32_t> TilesAround(const LocationGrid& grid, std::int32_t bx, std::int32_t by) {
    std::vector<std::uint32_t> out;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::int32_t x = bx + dx;
            const std::int32_t y = by + dy;
            if ((dx == 0 && dy == 0) || x < 0 || y < 0 || x >= grid.tilesPerRow || y >= grid.tilesPerColumn) continue;
            out.push_back(static_cast<std::uint32_t>(x + y * grid.tilesPerRow));
        }
    }
    return out;
}

}  // namespace

TEST_F(AlternateLinks, AMapUpdateGivesALocationAndItsAlternateTheirLinksAgain) {
    LinkWholeMap(map);
    const std::set<std::uint32_t> tileLinks = LinkTargets(L(b));
    const std::set<std::uint32_t> alternateLinks = LinkTargets(L(c));
    ASSERT_TRUE(tileLinks.count(c));
    // Links that no longer hold: both must go, on both sides.
    const std::uint32_t far = Tile(5, 5);
    map.SetFootLink(b, far, 540);
    map.SetFootLink(c, far, 540);

    const MapUpdate update = map.MakeMapUpdate(b, TilesAround(map.locationGrid, 1, 0));
    EXPECT_FALSE(update.isStorey);
    EXPECT_EQ(update.partner, static_cast<std::int32_t>(c));
    map.ApplyMapUpdate(update);

    EXPECT_EQ(LinkTargets(L(b)), tileLinks);
    EXPECT_EQ(LinkTargets(L(c)), alternateLinks);
    EXPECT_EQ(L(far).LinkTo(b), nullptr);
    EXPECT_EQ(L(far).LinkTo(c), nullptr);
    ExpectSymmetric();
}

TEST_F(AlternateLinks, AMapUpdateLinksOnlyWhatItNames) {
    LinkWholeMap(map);
    // Without further locations only the pair itself is linked again.
    map.ApplyMapUpdate(map.MakeMapUpdate(b, {}));
    EXPECT_EQ(LinkTargets(L(b)), (std::set<std::uint32_t>{c}));
    EXPECT_EQ(LinkTargets(L(c)), (std::set<std::uint32_t>{b}));
    ExpectSymmetric();

    // Indices that name no location are passed over.
    const std::uint32_t none = static_cast<std::uint32_t>(map.locationGrid.locations.size());
    map.ApplyMapUpdate(map.MakeMapUpdate(b, {none, Tile(2, 0)}));
    EXPECT_TRUE(LinkTargets(L(b)).count(Tile(2, 0)) || LinkTargets(L(c)).count(Tile(2, 0)));
    const std::set<std::uint32_t> kept = LinkTargets(L(Tile(2, 0)));
    MapUpdate stray;
    stray.location = none;
    stray.furtherLocations = {Tile(2, 0)};
    map.ApplyMapUpdate(stray);
    EXPECT_EQ(LinkTargets(L(Tile(2, 0))), kept);
    ExpectSymmetric();
}
