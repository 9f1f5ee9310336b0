// The grid route search over map cells: cell costs by terrain, cover,
// clearance, other movers and the location fallback; moves without corner
// cutting; turns, the goal facing and noise; whole routes on small
// hand-made maps; and the cell costs a slice keeps, which find the routes of
// costs found afresh and are found again in the next slice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "map/GridStepModel.h"
#include "map/RouteNode.h"
#include "platform/Random.h"

namespace {

constexpr std::uint8_t kDirt = 20;        // 15 / 10 / 10
constexpr std::uint8_t kPavement = 30;    // 17 / 10 / 10
constexpr std::uint8_t kGrassTall = 28;   // 15 / 10 / 10
constexpr std::uint8_t kRough = 9;        // 10 / 205 / 105
constexpr std::uint8_t kFootOnly = 11;    // 38 / impassable / impassable
constexpr std::uint8_t kWall = 12;        // impassable for all, location fallback
constexpr std::uint8_t kStorey = 17;      // 9999 / impassable / impassable, location fallback
constexpr std::uint8_t kWater = 54;
constexpr std::uint8_t kCliff = 44;       // impassable, no fallback

std::int32_t Key(std::int32_t x, std::int32_t y) { return (x << 15) | y; }

// A 32 x 32 m map (33 x 33 cells) of dirt with its tile locations.
class GridMap : public ::testing::Test {
protected:
    GridMap() : map(2, 2, nullptr) {
        BuildTerrainMoveCosts();
        map.locationGrid.MakeTileLocations();
        ResetRandom();
    }
    ~GridMap() override { ResetRandom(); }

    MapCell& Cell(std::int32_t x, std::int32_t y) { return *map.CellAt(x, y); }
    void Paint(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t type) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (std::int32_t x = x0; x <= x1; ++x) Cell(x, y).terrain = type;
        }
    }
    GridSearchData Data() const {
        return GridSearchData{map.cells.data(), map.cellGrid.width, map.cellGrid.height, &map.locationGrid};
    }
    GridSearchParams Params(std::int32_t movementClass, std::int32_t neighbourhood = 1) const {
        GridSearchParams p;
        p.x0 = 0;
        p.y0 = 0;
        p.x1 = map.cellGrid.width;
        p.y1 = map.cellGrid.height;
        p.movementClass = movementClass;
        p.neighbourhood = neighbourhood;
        return p;
    }
    // The candidate steps of a node at (x, y) with the given heading word.
    std::vector<RouteStep> Steps(const GridSearchParams& p, std::int32_t x, std::int32_t y, std::uint16_t word,
                                 std::int32_t goal = -1) {
        GridStepModel model;
        model.Set(Data(), p, goal < 0 ? Key(0, 0) : goal);
        RouteNode node;
        node.key = Key(x, y);
        node.heading = word;
        RouteStep steps[RouteStepModel::kMaxSteps];
        const int n = model.GenerateSteps(node, node.key, steps);
        return std::vector<RouteStep>(steps, steps + n);
    }
    static std::optional<RouteStep> StepTo(const std::vector<RouteStep>& steps, std::int32_t key) {
        for (const RouteStep& s : steps) {
            if (s.key == key) return s;
        }
        return std::nullopt;
    }
    std::int32_t CellCost(const GridSearchParams& p, std::int32_t x, std::int32_t y) {
        GridStepModel model;
        model.Set(Data(), p, Key(0, 0));
        return model.CellCost(x, y);
    }
    struct Found {
        RouteResult result;
        std::vector<std::int32_t> cells;
        std::int32_t cost;
    };
    Found Route(const GridSearchParams& p, std::int32_t sx, std::int32_t sy, std::int32_t gx, std::int32_t gy,
                std::uint16_t word = HeadingWordOf(0, kHeadingFree, 255)) {
        GridPathfinder search;
        Found f{kRouteNone, {}, 0};
        RouteWaypointForm form;
        form.includeStart = true;
        GridSearchParams q = p;
        q.goalKey = Key(gx, gy);
        f.result = search.Start(Data(), Key(sx, sy), Key(gx, gy), q, form, RouteOutputs{&f.cells, &f.cost, nullptr}, word);
        return f;
    }
    static bool Visits(const Found& f, std::int32_t x, std::int32_t y) {
        for (std::int32_t k : f.cells) {
            if (k == Key(x, y)) return true;
        }
        return false;
    }

    BattleMap map;
};

constexpr std::uint16_t kFree = HeadingWordOf(0, kHeadingFree, 255);

TEST_F(GridMap, CellsCostTheirTerrainCoverAndClearance) {
    // Open ground of concealment 0 on foot: 17, and 85 for a straight step.
    Cell(5, 5).terrain = kPavement;
    EXPECT_EQ(CellCost(Params(0), 5, 5), 17);
    const std::vector<RouteStep> steps = Steps(Params(0), 4, 5, kFree);
    ASSERT_NE(StepTo(steps, Key(5, 5)), std::nullopt);
    EXPECT_EQ(StepTo(steps, Key(5, 5))->cost, 85);
    // Cover classes add per movement class.
    struct CoverCase {
        std::int32_t cover, movementClass, cost;
    } covers[] = {
        {0, 0, 15}, {1, 0, 55}, {1, 1, 10}, {2, 0, 215}, {2, 1, 110}, {2, 2, 85}, {3, 1, 10009},
        {4, 0, kImpassableCost}, {4, 1, kImpassableCost}, {4, 2, 210}, {5, 2, kImpassableCost},
    };
    for (const CoverCase& c : covers) {
        Cell(6, 6).SetCoverClass(c.cover);
        EXPECT_EQ(CellCost(Params(c.movementClass), 6, 6), c.cost) << "cover " << c.cover;
    }
    // Clearance by obstacle distance: 2 m or nearer always dear, farther
    // ones by how much room the mover wants; a clearance above 8 counts as 8.
    struct ClearanceCase {
        std::int32_t clearance, distance, penalty;
    } clearances[] = {
        {0, 1, 0},  {3, 0, 0},     {3, 1, 6000}, {3, 2, 500},    {3, 3, 25},  {3, 4, 10}, {3, 7, 1},
        {1, 3, 4},  {8, 3, 12000}, {8, 7, 80},   {12, 3, 12000}, {40, 7, 80}, {1, 7, 0},
    };
    for (const ClearanceCase& c : clearances) {
        GridSearchParams p = Params(1);
        p.clearance = c.clearance;
        Cell(7, 7).SetObstacleDistance(c.distance);
        EXPECT_EQ(CellCost(p, 7, 7), 10 + c.penalty) << "clearance " << c.clearance << " distance " << c.distance;
    }
    // Outside the window: impassable.
    GridSearchParams window = Params(0);
    window.x0 = 3;
    window.x1 = 10;
    EXPECT_EQ(CellCost(window, 2, 5), kImpassableCost);
    EXPECT_EQ(CellCost(window, 10, 5), kImpassableCost);
    EXPECT_EQ(CellCost(window, 9, 5), 15);
}

TEST_F(GridMap, ImpassableCellsOfPassableLocationsFallBackTo9999) {
    // Tile (1, 1) holds cells 8 .. 15.
    Cell(10, 10).terrain = kStorey;
    map.locationGrid.At(10, 10)->type = kDirt;
    EXPECT_EQ(CellCost(Params(1), 10, 10), kProhibitiveCost);
    EXPECT_EQ(CellCost(Params(0), 10, 10), kProhibitiveCost);  // its own cost on foot
    map.locationGrid.At(10, 10)->type = kWater;
    EXPECT_EQ(CellCost(Params(1), 10, 10), kImpassableCost);
    // A type without the fallback stays impassable in any location.
    Cell(20, 20).terrain = kCliff;
    EXPECT_EQ(CellCost(Params(0), 20, 20), kImpassableCost);
}

TEST_F(GridMap, OtherMoversCellsAreDearButCoverStillCloses) {
    CellKeySet held = {Key(4, 4), Key(5, 5)};
    GridSearchParams p = Params(0);
    p.avoid = &held;
    Cell(4, 4).SetObstacleDistance(1);
    EXPECT_EQ(CellCost(p, 4, 4), 8999);
    // A held cell whose cover class closes it for the class stays closed.
    Cell(5, 5).SetCoverClass(4);
    EXPECT_EQ(CellCost(p, 5, 5), kImpassableCost);
    p.movementClass = 2;
    EXPECT_EQ(CellCost(p, 5, 5), 8999);
    // Impassable ground is not opened by being held either.
    Cell(4, 4).terrain = kCliff;
    EXPECT_EQ(CellCost(p, 4, 4), kImpassableCost);
}

TEST_F(GridMap, LongMovesNeedEveryCrossedCell) {
    const GridSearchParams p = Params(1, 3);
    const std::vector<std::pair<int, int>> crossed = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {4, 1}, {4, 2}};
    ASSERT_NE(StepTo(Steps(p, 10, 10, kFree), Key(15, 12)), std::nullopt);
    EXPECT_EQ(StepTo(Steps(p, 10, 10, kFree), Key(15, 12))->cost, 10 * 27);
    for (const auto& [dx, dy] : crossed) {
        Cell(10 + dx, 10 + dy).terrain = kCliff;
        EXPECT_EQ(StepTo(Steps(p, 10, 10, kFree), Key(15, 12)), std::nullopt) << dx << ", " << dy;
        Cell(10 + dx, 10 + dy).terrain = kDirt;
    }
    // The dearest crossed cell prices the move.
    Cell(13, 11).terrain = kRough;
    EXPECT_EQ(StepTo(Steps(p, 10, 10, kFree), Key(15, 12))->cost, 205 * 27);
    // A diagonal between two closed orthogonal neighbours is no move.
    Cell(21, 20).terrain = kCliff;
    EXPECT_EQ(StepTo(Steps(Params(0, 1), 20, 20, kFree), Key(21, 21)), std::nullopt);
    EXPECT_NE(StepTo(Steps(Params(0, 1), 20, 20, kFree), Key(19, 21)), std::nullopt);
}

TEST_F(GridMap, TurnsCostByTheirSizeAndTheRunBeforeThem) {
    const GridSearchParams p = Params(0, 1);
    const std::int32_t straight = 15 * 5;
    // Heading free: no turn terms, and the run keeps growing.
    const std::optional<RouteStep> free = StepTo(Steps(p, 10, 10, kFree), Key(10, 11));
    EXPECT_EQ(free->cost, straight);
    EXPECT_EQ(TurnSenseOf(free->heading), kHeadingFree);
    EXPECT_EQ(RunOf(free->heading), 240);
    // A known heading east, no turn yet: a quarter turn north pays the turn
    // and the first-turn penalty 25 x 75 = 1875.
    const std::optional<RouteStep> first = StepTo(Steps(p, 10, 10, HeadingWordOf(0, kHeadingKnown, 0)), Key(10, 11));
    EXPECT_EQ(first->cost, straight + 50 * 75 + 1875);
    EXPECT_EQ(HeadingOf(first->heading), 8);
    EXPECT_EQ(TurnSenseOf(first->heading), kTurnedCounterClockwise);
    EXPECT_EQ(RunOf(first->heading), 0);
    // Going on straight adds to the run and costs nothing more.
    const std::optional<RouteStep> on = StepTo(Steps(p, 10, 10, HeadingWordOf(0, kHeadingKnown, 3)), Key(11, 10));
    EXPECT_EQ(on->cost, straight);
    EXPECT_EQ(RunOf(on->heading), 4);
    EXPECT_EQ(TurnSenseOf(on->heading), kHeadingKnown);
    // After a counter-clockwise turn and r straight moves: the same way again
    // pays kTurnRunPenalty[r + 4], the other way kTurnRunPenalty[r].
    for (std::int32_t r = 0; r <= 10; ++r) {
        const std::uint16_t word = HeadingWordOf(0, kTurnedCounterClockwise, r);
        const std::optional<RouteStep> same = StepTo(Steps(p, 10, 10, word), Key(11, 11));    // 4: left
        const std::optional<RouteStep> other = StepTo(Steps(p, 10, 10, word), Key(11, 9));    // 28: right
        const std::int32_t diagonal = 15 * 7 + 30 * 75;
        EXPECT_EQ(same->cost, diagonal + (r + 4 < 9 ? kTurnRunPenalty[r + 4] * 75 : 0)) << "run " << r;
        EXPECT_EQ(other->cost, diagonal + (r < 9 ? kTurnRunPenalty[r] * 75 : 0)) << "run " << r;
        EXPECT_EQ(TurnSenseOf(same->heading), kTurnedCounterClockwise);
        EXPECT_EQ(TurnSenseOf(other->heading), kTurnedClockwise);
    }
    // A half turn counts as counter-clockwise; vehicles pay their own row.
    const std::optional<RouteStep> back = StepTo(Steps(Params(1, 1), 10, 10, HeadingWordOf(0, kTurnedClockwise, 9)), Key(9, 10));
    EXPECT_EQ(back->cost, 10 * 5 + 4000 * 75);
    EXPECT_EQ(TurnSenseOf(back->heading), kTurnedCounterClockwise);
    // A long move's run counts its length in unit moves.
    const std::optional<RouteStep> longMove = StepTo(Steps(Params(1, 3), 10, 10, HeadingWordOf(2, kHeadingKnown, 0)), Key(15, 12));
    EXPECT_EQ(RunOf(longMove->heading), 5);
    const std::optional<RouteStep> longTurn = StepTo(Steps(Params(1, 3), 10, 10, HeadingWordOf(0, kHeadingKnown, 0)), Key(15, 12));
    EXPECT_EQ(RunOf(longTurn->heading), 4);
}

TEST_F(GridMap, AnOppositeGoalFacingIsDear) {
    struct Case {
        std::int32_t movementClass, goalHeading, extra;
    } cases[] = {
        {0, 16, 90 * 1050}, {1, 16, 4000 * 1050}, {2, 16, 4000 * 1050}, {0, 0, 0}, {0, 8, 50 * 1050},
        {1, 24, 780 * 1050}, {0, -1, 0}, {0, 48, 90 * 1050},  // 48 is 16 again
    };
    for (const Case& c : cases) {
        GridSearchParams p = Params(c.movementClass, 1);
        p.goalHeading = c.goalHeading;
        const std::int32_t base = (c.movementClass == 0 ? 15 : 10) * 5;
        const std::optional<RouteStep> arrive = StepTo(Steps(p, 10, 10, kFree, Key(11, 10)), Key(11, 10));
        EXPECT_EQ(arrive->cost, base + c.extra) << "class " << c.movementClass << " facing " << c.goalHeading;
        // Only the step onto the goal pays it.
        EXPECT_EQ(StepTo(Steps(p, 10, 10, kFree, Key(11, 10)), Key(10, 11))->cost, base);
    }
}

TEST_F(GridMap, NoiseVariesRoutesAndNoNoiseRepeatsThem) {
    GridSearchParams p = Params(0, 2);
    SeedRandom(77);
    const Found a = Route(p, 2, 2, 30, 25);
    const Found b = Route(p, 2, 2, 30, 25);
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.cost, b.cost);
    // Without noise a search draws nothing from the program's generator.
    EXPECT_EQ(RandomState(), 77u);
    p.noise = 11;
    const Found c = Route(p, 2, 2, 30, 25);
    const Found d = Route(p, 2, 2, 30, 25);
    ASSERT_EQ(c.result, kRouteFound);
    ASSERT_EQ(d.result, kRouteFound);
    EXPECT_NE(c.cells, d.cells);
    EXPECT_GE(c.cost, a.cost);
}

TEST_F(GridMap, RoutesGoRoundWaterThroughGapsAndAlongRoads) {
    // A lake across the middle with a way round at the top; its tiles are
    // water as a whole, so no cell of it falls back to passable.
    for (std::int32_t y = 0; y <= 32; y += 8) map.locationGrid.At(10, y)->type = kWater;
    Paint(10, 0, 14, 27, kWater);
    Found f = Route(Params(0, 2), 3, 10, 25, 10);
    ASSERT_EQ(f.result, kRouteFound);
    for (std::int32_t k : f.cells) EXPECT_NE(map.CellAt(k >> 15, k & 0x7fff)->terrain, kWater);
    EXPECT_TRUE(f.cells.back() == Key(25, 10));
    bool high = false;
    for (std::int32_t k : f.cells) high = high || (k & 0x7fff) >= 28;
    EXPECT_TRUE(high);
    // Close the way round: no route, and the whole window was tried.
    Paint(10, 28, 14, 32, kWater);
    f = Route(Params(0, 2), 3, 10, 25, 10);
    EXPECT_EQ(f.result, kRouteNone);
    EXPECT_EQ(f.cost, RouteSearch::kNoRouteCost);
    // A wall with one gap: the route goes through the gap.
    Paint(10, 0, 14, 32, kDirt);
    Paint(16, 0, 16, 32, kWall);
    Cell(16, 5).terrain = kDirt;
    map.locationGrid.At(16, 20)->type = kWater;  // the wall's other tiles give no fallback
    map.locationGrid.At(16, 12)->type = kWater;
    map.locationGrid.At(16, 28)->type = kWater;
    map.locationGrid.At(16, 32)->type = kWater;
    f = Route(Params(1, 1), 8, 20, 24, 20);
    ASSERT_EQ(f.result, kRouteFound);
    EXPECT_TRUE(Visits(f, 16, 5));
    // Vehicles keep to a road through rough ground; soldiers cut across.
    Paint(16, 0, 16, 32, kDirt);
    Paint(0, 0, 32, 32, kRough);
    Paint(0, 2, 32, 3, kPavement);
    Paint(29, 0, 30, 32, kPavement);
    const Found vehicle = Route(Params(1, 1), 2, 2, 30, 30);
    ASSERT_EQ(vehicle.result, kRouteFound);
    EXPECT_TRUE(Visits(vehicle, 29, 2) || Visits(vehicle, 29, 3) || Visits(vehicle, 30, 3));
    for (std::int32_t k : vehicle.cells) EXPECT_EQ(map.CellAt(k >> 15, k & 0x7fff)->terrain, kPavement);
    const Found foot = Route(Params(0, 1), 2, 2, 30, 30);
    ASSERT_EQ(foot.result, kRouteFound);
    // Concealing rough ground costs soldiers the minimum: they keep to the
    // diagonal instead of the road.
    for (std::int32_t k : foot.cells) EXPECT_LE(std::abs((k >> 15) - (k & 0x7fff)), 2);
    EXPECT_LT(foot.cells.size(), 34u);
}

// Costs kept for the rest of a slice change nothing: on mixed ground with
// other movers' cells, every neighbourhood and movement class, with noise
// (the same draws) and clearance, the routes, their costs and the
// generator's state are those of finding every cost afresh.
TEST_F(GridMap, KeptCellCostsFindTheRoutesOfCostsFoundAfresh) {
    const std::uint8_t kinds[] = {kDirt, kPavement, kGrassTall, kRough, kFootOnly, kWall, kWater, kCliff};
    for (std::int32_t y = 0; y <= 32; ++y) {
        for (std::int32_t x = 0; x <= 32; ++x) {
            const std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
            MapCell& cell = Cell(x, y);
            cell.terrain = (h % 7) < 4 ? kDirt : kinds[(h >> 3) % 8];
            cell.SetCoverClass(std::int32_t((h >> 7) % 3));
            cell.SetObstacleDistance(std::int32_t((h >> 9) % 8));
        }
    }
    // A cell shut in by cliffs: the searches to it try the whole window.
    Paint(3, 26, 7, 30, kCliff);
    Paint(4, 27, 6, 29, kDirt);
    map.locationGrid.At(5, 28)->type = kCliff;
    CellKeySet movers;
    for (std::int32_t i = 0; i < 30; ++i) movers.insert(Key((i * 7) % 33, (i * 11) % 33));
    const auto routes = [&](bool keep) {
        GridStepModel::KeepSliceCosts(keep);
        SeedRandom(9);
        std::vector<std::string> out;
        for (std::int32_t kind = 0; kind < 4; ++kind) {
            for (std::int32_t c = 0; c < 3; ++c) {
                GridSearchParams p = Params(c, kind);
                p.noise = kind == 2 ? 7 : 0;
                p.clearance = c == 0 ? 0 : 3 + c;
                p.avoid = c == 1 ? nullptr : &movers;
                p.heuristicWeight = 10;
                for (std::int32_t n = 0; n < 7; ++n) {
                    const Found f = n == 6 ? Route(p, 20, 5, 5, 28)
                                           : Route(p, 1 + n * 5, 1 + (n * 13) % 31, 31 - n * 4, 2 + (n * 7) % 20);
                    std::string line = std::to_string(f.result) + " " + std::to_string(f.cost) + ":";
                    for (const std::int32_t k : f.cells) line += " " + std::to_string(k);
                    out.push_back(line);
                }
            }
        }
        out.push_back("state " + std::to_string(RandomState()));
        GridStepModel::KeepSliceCosts(true);
        return out;
    };
    const std::vector<std::string> afresh = routes(false);
    const std::vector<std::string> kept = routes(true);
    EXPECT_EQ(kept, afresh);
    std::size_t found = 0;
    for (const std::string& line : afresh) found += line[0] == '2' ? 1 : 0;
    EXPECT_GT(found, 20u) << "most searches found a route";
    EXPECT_LT(found, afresh.size() - 1) << "and some found none";
}

// A slice begun after the ground changed reads the changed cells.
TEST_F(GridMap, ANewSliceFindsTheCellCostsAgain) {
    GridStepModel model;
    model.Set(Data(), Params(0, 1), Key(30, 30));
    RouteNode node;
    node.key = Key(10, 10);
    node.heading = kFree;
    RouteStep steps[RouteStepModel::kMaxSteps];
    ASSERT_TRUE(StepTo(std::vector<RouteStep>(steps, steps + model.GenerateSteps(node, node.key, steps)), Key(11, 10)));
    Cell(11, 10).terrain = kCliff;
    model.BeginSlice();
    const int n = model.GenerateSteps(node, node.key, steps);
    EXPECT_FALSE(StepTo(std::vector<RouteStep>(steps, steps + n), Key(11, 10)));
}

TEST_F(GridMap, TheEstimateOfAMoveIsItsCostOnTheCheapestGround) {
    // The least a cell costs is 10, so a move of length l costs at least
    // 10 l; the estimate of its target (weight 10) must not be more. The
    // 16- and 32-move neighbourhoods' long moves cost less than the octile
    // distance of their targets.
    for (std::int32_t kind = 0; kind < kGridNeighbourhoodKinds; ++kind) {
        GridSearchParams p = Params(0, kind);
        p.heuristicWeight = 10;
        GridStepModel model;
        model.Set(Data(), p, Key(0, 0));
        for (std::int32_t m = 0; m < kGridNeighbourhoods[kind].moves; ++m) {
            const GridMove& move = kGridMoves[m];
            const std::int32_t from = Key(16, 16);
            const std::int32_t to = Key(16 + move.target.dx, 16 + move.target.dy);
            EXPECT_LE(model.Heuristic(from, to), 10 * move.length) << "kind " << kind << " move " << m;
            EXPECT_LE(model.Heuristic(to, from), 10 * move.length) << "kind " << kind << " move " << m;
        }
    }
    // Two moves in a row: (5, 2) and (5, 1) cost 52 lengths, which is also
    // the cheapest way to (10, 3) with 32 moves.
    GridSearchParams p = Params(1, 3);
    p.heuristicWeight = 10;
    GridStepModel model;
    model.Set(Data(), p, Key(0, 0));
    EXPECT_EQ(model.Heuristic(Key(2, 2), Key(12, 5)), 520);
    EXPECT_EQ(model.Heuristic(Key(12, 5), Key(2, 2)), 520);
}

TEST_F(GridMap, RoutesOverLongMovesAreTheCheapest) {
    // A patchwork of ground that each class finds cheap or dear, searched
    // with the estimate and without it (weight 0: every cheaper node first);
    // both must find routes of the same cost.
    SeedRandom(4242);
    const std::uint8_t patches[] = {kDirt, kRough, kGrassTall, kPavement};
    for (std::int32_t y = 0; y < 33; y += 3) {
        for (std::int32_t x = 0; x < 33; x += 3) {
            Paint(x, y, std::min(x + 2, 32), std::min(y + 2, 32), patches[RandomDraw() % 4]);
        }
    }
    ResetRandom();
    struct Case {
        std::int32_t movementClass, neighbourhood, sx, sy, gx, gy;
    };
    const Case cases[] = {
        {0, 2, 1, 1, 31, 30}, {0, 2, 2, 30, 29, 3}, {0, 3, 1, 1, 31, 30}, {1, 3, 1, 1, 31, 30},
        {1, 3, 2, 30, 29, 3}, {1, 3, 16, 0, 17, 32}, {2, 3, 0, 12, 32, 19}, {1, 2, 1, 1, 31, 30},
    };
    for (const Case& c : cases) {
        GridSearchParams p = Params(c.movementClass, c.neighbourhood);
        p.heuristicWeight = 10;
        const Found estimated = Route(p, c.sx, c.sy, c.gx, c.gy);
        p.heuristicWeight = 0;
        const Found exhaustive = Route(p, c.sx, c.sy, c.gx, c.gy);
        ASSERT_EQ(exhaustive.result, kRouteFound);
        EXPECT_EQ(estimated.result, kRouteFound);
        EXPECT_EQ(estimated.cost, exhaustive.cost)
            << "class " << c.movementClass << ", " << c.neighbourhood << ": (" << c.sx << ", " << c.sy << ") to ("
            << c.gx << ", " << c.gy << ")";
    }
}

TEST_F(GridMap, EachMovementClassRefusesWhatItMust) {
    struct Case {
        std::uint8_t type;
        std::int32_t cover;
        bool foot, vehicle1, vehicle2;
    } cases[] = {
        {kDirt, 0, true, true, true},      {kFootOnly, 0, true, false, false}, {kWater, 0, false, false, false},
        {kDirt, 4, false, false, true},    {kCliff, 0, false, false, false},   {kGrassTall, 3, true, true, true},
    };
    // The column's tiles are water as a whole: nothing falls back to 9999.
    for (std::int32_t y = 0; y <= 32; y += 8) map.locationGrid.At(16, y)->type = kWater;
    for (const Case& c : cases) {
        Paint(0, 0, 32, 32, kDirt);
        for (std::int32_t y = 0; y <= 32; ++y) {
            Cell(16, y).terrain = c.type;
            Cell(16, y).SetCoverClass(c.cover);
        }
        const bool results[3] = {Route(Params(0, 2), 5, 16, 27, 16).result == kRouteFound,
                                 Route(Params(1, 3), 5, 16, 27, 16).result == kRouteFound,
                                 Route(Params(2, 3), 5, 16, 27, 16).result == kRouteFound};
        EXPECT_EQ(results[0], c.foot) << int(c.type) << " cover " << c.cover;
        EXPECT_EQ(results[1], c.vehicle1) << int(c.type) << " cover " << c.cover;
        EXPECT_EQ(results[2], c.vehicle2) << int(c.type) << " cover " << c.cover;
        for (std::int32_t y = 0; y <= 32; ++y) Cell(16, y).SetCoverClass(0);
    }
}

TEST_F(GridMap, TheStartUpTablesAreBuiltWithTheMapsTables) {
    for (auto& row : kTerrainMoveCosts) row[0] = row[1] = row[2] = 0;
    ResetBattleMapTables();
    BattleMap::PrepareStaticTables();
    EXPECT_EQ(kTerrainMoveCosts[0][0], 15);
    EXPECT_EQ(kTerrainMoveCosts[54][1], kImpassableCost);
}

}  // namespace
