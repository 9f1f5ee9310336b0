// Interior routes over one storey's cells: the steps out of a cell (costs,
// turns, knight's moves, balconies), routes and their emitted form, the time
// slices, and the battle map's start, continue and restart.
#include "map/BuildingRouteState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingStepModel.h"
#include "map/MapPosition.h"
#include "map/RouteNode.h"
#include "platform/Random.h"
#include "support/FakeClock.h"

namespace {

// The map tests further down add three empty buildings first so that their house gets this index.
// Keys made with Key() then name that house.
constexpr std::int32_t kBuilding = 3;
constexpr std::int32_t kStorey = 1;

// Packs a cell of the test storey into one number. The search works with signed keys, hence the
// cast.
std::int32_t Key(std::int32_t x, std::int32_t y, std::int32_t storey = kStorey) {
    return std::int32_t(PackInteriorPosition(kBuilding, x, y, storey));
}

// Rows by row number (row 0 first), columns left to right: '.' floor, '#'
// wall (254), 'o' outside (255), '2' to '5' the strips beyond the sides.
BuildingCellGrid Storey(const std::vector<std::string>& rows) {
    const auto depth = std::int32_t(rows.size());
    // The width is taken from the first row and used for all of them, so there has to be at least
    // one row and no row may be shorter.
    const auto width = std::int32_t(rows[0].size());
    BuildingCellGrid grid(width, depth, BuildingCellGrid::kFloor);
    for (std::int32_t y = 0; y < depth; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            std::uint8_t v = BuildingCellGrid::kFloor;
            if (c == '#') v = BuildingCellGrid::kBlocked;
            if (c == 'o') v = BuildingCellGrid::kOutside;
            // The digit is the cell value itself. The strip beyond side 0 holds 2, the one beyond
            // side 1 holds 3, and so on.
            if (c >= '2' && c <= '5') v = std::uint8_t(c - '0');
            grid.Set(x, y, v);
        }
    }
    return grid;
}


// What one search gave. The starting values stay when the search does not write them.
struct Found {
    RouteResult result = kRouteNone;
    std::vector<std::int32_t> route;
    std::int32_t cost = 0;
};

Found Search(const BuildingCellGrid& cells, std::int32_t start, std::int32_t goal,
             std::optional<std::int32_t> finalKey = std::nullopt, const CellKeySet* avoid = nullptr) {
    // The state lives for this call alone, so nothing is left over from an earlier search. Without
    // a budget pointer the search runs to its end in one go. The false means that a final key is
    // added behind the goal and does not replace it.
    BuildingRouteState state;
    Found f;
    f.result = state.Start(cells, start, goal, finalKey, false, avoid, RouteOutputs{&f.route, &f.cost, nullptr});
    return f;
}

// Every cell the route passes, the start first: the emitted turning points
// joined again by the single steps of their runs.
std::vector<std::pair<std::int32_t, std::int32_t>> Walk(std::int32_t start, const std::vector<std::int32_t>& route) {
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    std::int32_t x = InteriorColumn(std::uint32_t(start));
    std::int32_t y = InteriorRow(std::uint32_t(start));
    cells.emplace_back(x, y);
    for (const std::int32_t key : route) {
        const std::int32_t tx = InteriorColumn(std::uint32_t(key));
        const std::int32_t ty = InteriorRow(std::uint32_t(key));
        // The greatest common divisor is the number of equal steps in the run. From (1, 1) to (6,
        // 1) it is 5, with steps of (1, 0); from (1, 4) to (3, 5) it is 1, a single knight's move
        // of (2, 1).
        const std::int32_t n = std::gcd(std::abs(tx - x), std::abs(ty - y));
        // Both distances are 0 when a point repeats the one before. There is no step to take then,
        // and the division below would be by zero.
        if (n == 0) continue;
        const std::int32_t sx = (tx - x) / n, sy = (ty - y) / n;
        for (std::int32_t i = 0; i < n; ++i) {
            x += sx;
            y += sy;
            // Only the cells landed on are listed. Cells that a knight's move passes between are
            // not.
            cells.emplace_back(x, y);
        }
    }
    return cells;
}

class InteriorSteps : public ::testing::Test {
protected:
    // Step costs have a random part, so each test starts from the generator's start state. It is
    // put back afterwards too, so that seeds set in a test do not reach the next one.
    void SetUp() override { ResetRandom(); }
    void TearDown() override { ResetRandom(); }

    // The steps out of (x, y) reached from (fromX, fromY) (none: the start).
    std::vector<RouteStep> StepsOut(const BuildingCellGrid& cells, std::int32_t x, std::int32_t y,
                                    std::optional<std::pair<std::int32_t, std::int32_t>> from = std::nullopt,
                                    const CellKeySet* avoid = nullptr) {
        BuildingStepModel model;
        // The avoid set is handed over as a pointer and has to stay alive until the steps are
        // made; null means that no cell is avoided.
        model.Set(cells, avoid);
        RouteNode parent;
        RouteNode node;
        node.key = Key(x, y);
        if (from) {
            parent.key = Key(from->first, from->second);
            // Only a node with a parent has a direction to turn from. Both nodes are locals, which
            // is enough because the pointer is used only during this call.
            node.parent = &parent;
        }
        RouteStep steps[RouteStepModel::kMaxSteps];
        // The start has no cell it came from, so its own key is passed in that place. The return
        // value says how many entries of the fixed array were filled.
        const int n = model.GenerateSteps(node, node.parent ? parent.key : node.key, steps);
        return std::vector<RouteStep>(steps, steps + n);
    }
    // Turns the steps into offsets from (x, y) and leaves out their costs, for tests that only ask
    // which cells are offered.
    static std::set<std::pair<std::int32_t, std::int32_t>> Offsets(const std::vector<RouteStep>& steps,
                                                                   std::int32_t x, std::int32_t y) {
        std::set<std::pair<std::int32_t, std::int32_t>> out;
        for (const RouteStep& s : steps) {
            out.emplace(InteriorColumn(std::uint32_t(s.key)) - x, InteriorRow(std::uint32_t(s.key)) - y);
        }
        return out;
    }
};

TEST_F(InteriorSteps, OpenFloorGivesEightNeighboursAndEightKnightsMovesAtTheirCosts) {
    const BuildingCellGrid cells = Storey({".....", ".....", ".....", ".....", "....."});
    const std::vector<RouteStep> steps = StepsOut(cells, 2, 2, std::make_pair(1, 2));  // came east
    // Every neighbour but the one it came from, and all eight long steps.
    ASSERT_EQ(steps.size(), 15u);
    for (const RouteStep& s : steps) {
        EXPECT_NE(s.key, Key(1, 2));
        const std::int32_t dx = InteriorColumn(std::uint32_t(s.key)) - 2;
        const std::int32_t dy = InteriorRow(std::uint32_t(s.key)) - 2;
        EXPECT_EQ(InteriorStorey(std::uint32_t(s.key)), kStorey);
        EXPECT_EQ(InteriorBuildingIndex(std::uint32_t(s.key)), kBuilding);
        // A neighbour's offsets add up to 1 or 2, a knight's move's to 3.
        const bool knight = std::abs(dx) + std::abs(dy) == 3;
        const bool straightOn = dx == 1 && dy == 0;
        if (knight) {
            // 12 for the move and 2 for the turn. The exact check holds because knight's moves
            // have no random part.
            EXPECT_EQ(s.cost, 14) << dx << "," << dy;  // every knight's move turns
        } else {
            // A straight step costs 5 and a diagonal one 7, a turn adds 2, and the random part
            // adds 0 to 2. Going on east costs 5 to 7, turning north 7 to 9, and a diagonal 9 to
            // 11.
            const std::int32_t base = (dx != 0 && dy != 0) ? 7 : 5;
            const std::int32_t turn = straightOn ? 0 : 2;
            EXPECT_GE(s.cost, base + turn) << dx << "," << dy;
            EXPECT_LE(s.cost, base + turn + 2) << dx << "," << dy;
        }
    }
}

TEST_F(InteriorSteps, WallsCostFiveHundredAndStopTheLongStepsThroughThem) {
    // The wall north-east of (1, 1) is still enterable but closes the
    // knight's moves that would pass it; (1, 1) has no parent, so nothing
    // turns.
    const BuildingCellGrid cells = Storey({"....", "....", "..#.", "...."});
    const std::vector<RouteStep> steps = StepsOut(cells, 1, 1);
    std::set<std::pair<std::int32_t, std::int32_t>> knights;
    for (const RouteStep& s : steps) {
        const std::int32_t dx = InteriorColumn(std::uint32_t(s.key)) - 1;
        const std::int32_t dy = InteriorRow(std::uint32_t(s.key)) - 1;
        // The wall at (2, 2). It is offered like any other neighbour, but at 500 plus the random
        // part, so a route enters it only when there is no cheaper way.
        if (dx == 1 && dy == 1) {
            EXPECT_GE(s.cost, 500);
            EXPECT_LE(s.cost, 502);
        } else if (std::abs(dx) + std::abs(dy) == 3) {
            knights.emplace(dx, dy);
            // Without a parent there is no turn, so the 2 of the test above is missing.
            EXPECT_EQ(s.cost, 12);
        }
    }
    // Without the wall (2, 1) and (1, 2) would stay too; the others land
    // off the grid.
    const std::set<std::pair<std::int32_t, std::int32_t>> expected = {{-1, 2}, {2, -1}};
    // A knight's move passes a straight and a diagonal neighbour. (1, 2) and (2, 1) both pass the
    // wall at (1, 1). (2, -1) passes (1, 0) and (1, -1), which are floor, and so stays.
    EXPECT_EQ(knights, expected);
}

TEST_F(InteriorSteps, AvoidedCellsAreLeftOutAndCloseTheirDirectionForLongSteps) {
    const BuildingCellGrid cells = Storey({".....", ".....", ".....", ".....", "....."});
    // The keys hold building and storey as well as the cell. Unlike a wall, an avoided cell is not
    // offered at any cost.
    const CellKeySet avoid = {Key(3, 3), Key(3, 2)};
    const auto offsets = Offsets(StepsOut(cells, 2, 2, std::nullopt, &avoid), 2, 2);
    EXPECT_EQ(offsets.count({1, 1}), 0u);
    EXPECT_EQ(offsets.count({1, 0}), 0u);
    // North-east is closed, so are (2, 1) and (1, 2); south-east via east
    // is closed too, north-west via north stays.
    EXPECT_EQ(offsets.count({2, 1}), 0u);
    EXPECT_EQ(offsets.count({1, 2}), 0u);
    EXPECT_EQ(offsets.count({2, -1}), 0u);
    // (-1, 2) passes (0, 1) and (-1, 1), and (1, -2) passes (0, -1) and (1, -1). None of these is
    // avoided.
    EXPECT_EQ(offsets.count({-1, 2}), 1u);
    EXPECT_EQ(offsets.count({1, -2}), 1u);
}

TEST_F(InteriorSteps, ABalconyCellTakesNoLongStepsAndLeadsOnlyToFloorOrItsOwnStrip) {
    // Row 0 is the strip beyond side 0 (2), column 3 the strip beyond side 1
    // (3); they meet at (3, 0).
    const BuildingCellGrid cells = Storey({"2223", "...3", "...3", "...3"});
    const auto fromBalcony = Offsets(StepsOut(cells, 2, 0), 2, 0);
    const std::set<std::pair<std::int32_t, std::int32_t>> expected = {{-1, 0}, {-1, 1}, {0, 1}};
    // From (2, 0) the neighbours (3, 0) and (3, 1) belong to strip 3 and are left out. (1, 0) is
    // its own strip, and (1, 1) and (2, 1) are floor.
    EXPECT_EQ(fromBalcony, expected);  // not onto strip 3, no knight's moves
    // Floor may step onto either strip and keeps its long steps.
    const auto fromFloor = Offsets(StepsOut(cells, 2, 1), 2, 1);
    EXPECT_EQ(fromFloor.count({0, -1}), 1u);
    EXPECT_EQ(fromFloor.count({1, -1}), 1u);
    EXPECT_EQ(fromFloor.count({1, 0}), 1u);
    EXPECT_EQ(fromFloor.count({-1, 2}), 1u);

    // A route from one strip to the next goes over the floor.
    const Found f = Search(cells, Key(2, 0), Key(3, 0));
    ASSERT_EQ(f.result, kRouteFound);
    const auto walk = Walk(Key(2, 0), f.route);
    // The two cells touch, but the step between strips is not allowed, so at least one more cell
    // has to lie between them.
    ASSERT_GE(walk.size(), 3u);
    EXPECT_EQ(walk.back(), std::make_pair(3, 0));
    EXPECT_EQ(cells.At(walk[1].first, walk[1].second), BuildingCellGrid::kFloor);
}

TEST_F(InteriorSteps, TheEstimateIsOctileOnTheGoalsStoreyAndNinetyNineOffIt) {
    BuildingStepModel model;
    EXPECT_EQ(model.Heuristic(Key(1, 1), Key(1, 1)), 0);
    // The distance is 6 by 2: two diagonal steps cover both rows, and four straight ones the rest,
    // 14 + 20 = 34. Turns and the random part are left out, so on one storey the estimate does not
    // exceed what the steps cost.
    EXPECT_EQ(model.Heuristic(Key(1, 1), Key(7, 3)), 4 * 5 + 2 * 7);
    EXPECT_EQ(model.Heuristic(Key(1, 1), Key(1, 1, kStorey + 1)), 99);
    EXPECT_EQ(model.Heuristic(Key(1, 1), std::int32_t(PackInteriorPosition(kBuilding + 1, 1, 1, kStorey))), 99);
    // A place on open ground and not inside a building gets the same fixed value.
    EXPECT_EQ(model.Heuristic(Key(1, 1), (1 << 15) | 1), 99);
}

// Adds nothing; it gives the route tests a suite name of their own and keeps the reset of the
// random generator.
class InteriorRoutes : public InteriorSteps {};

// One way only: along row 1 from column 1 to 7, then up column 7 to row 3.
const std::vector<std::string> kCorridor = {
    "#########",
    "#.......#",
    "#######.#",
    "#######.#",
    "#########",
};

// Two rooms split by an inner wall with one door at (5, 2).
const std::vector<std::string> kTwoRooms = {
    "###########",
    "#....#....#",
    "#.........#",
    "#....#....#",
    "#....#....#",
    "#....#....#",
    "#....#....#",
    "#....#....#",
    "###########",
};

TEST_F(InteriorRoutes, TheSameCellIsFoundAtOnce) {
    const BuildingCellGrid cells = Storey(kCorridor);
    Found f = Search(cells, Key(3, 1), Key(3, 1));
    EXPECT_EQ(f.result, kRouteFound);
    EXPECT_EQ(f.cost, 0);
    EXPECT_TRUE(f.route.empty());
    // A final key is added even when there is no step to take, so the route then holds just that
    // key.
    f = Search(cells, Key(3, 1), Key(3, 1), Key(9, 9));
    EXPECT_EQ(f.result, kRouteFound);
    EXPECT_EQ(f.route, std::vector<std::int32_t>{Key(9, 9)});
}

TEST_F(InteriorRoutes, AGoalOnAnotherStoreyOrBuildingIsNeverReached) {
    const BuildingCellGrid cells = Storey(kCorridor);
    for (const std::int32_t goal :
         {Key(3, 1, kStorey + 1), std::int32_t(PackInteriorPosition(kBuilding + 1, 3, 1, kStorey))}) {
        BuildingRouteState state;
        // A marker value: a search without a result must leave the caller's route alone, while the
        // cost is set to the greatest 32-bit number.
        std::vector<std::int32_t> route = {42};
        std::int32_t cost = 0;
        // A budget that comes in as 0 sets no limit. The search below goes through the whole
        // storey in this one call.
        std::int32_t budget = 0;
        EXPECT_EQ(state.Start(cells, Key(1, 1), goal, std::nullopt, false, nullptr,
                              RouteOutputs{&route, &cost, &budget}),
                  kRouteNone);
        EXPECT_EQ(cost, 2147483647);
        EXPECT_EQ(route, std::vector<std::int32_t>{42});
        EXPECT_FALSE(state.IsPending());
        // The whole storey was searched: every cell, walls included.
        EXPECT_EQ(state.ExpandedNodes(), std::uint64_t(cells.Width() * cells.Depth()));
    }
}

TEST_F(InteriorRoutes, ACorridorIsEmittedAsItsTurningPoints) {
    const BuildingCellGrid cells = Storey(kCorridor);
    Found f = Search(cells, Key(1, 1), Key(7, 1));
    ASSERT_EQ(f.result, kRouteFound);
    EXPECT_EQ(f.route, std::vector<std::int32_t>{Key(7, 1)});
    // Six straight steps at 5 make 30, and each may add up to 2 at random, 12 in all. The start
    // has no direction, so no turn is counted.
    EXPECT_GE(f.cost, 30);
    EXPECT_LE(f.cost, 30 + 12);
    // Around the corner: every emitted point is a turn, and the runs
    // between them walk the corridor.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        // The random costs differ with the seed, so the shape of the route is checked for several
        // of them.
        SeedRandom(seed);
        // The final key (7, 4) is a wall in this grid. It is added behind the goal as given,
        // without being searched or checked.
        f = Search(cells, Key(1, 1), Key(7, 3), Key(7, 4));
        ASSERT_EQ(f.result, kRouteFound);
        ASSERT_GE(f.route.size(), 3u);
        EXPECT_EQ(f.route.back(), Key(7, 4));
        // The start, the turning points and the goal, without the final key. Each three neighbours
        // in this list are two runs that can be compared.
        std::vector<std::int32_t> points = {Key(1, 1)};
        points.insert(points.end(), f.route.begin(), f.route.end() - 1);
        EXPECT_EQ(points[1], Key(6, 1)) << seed;  // the straight run is one entry
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const auto a = std::uint32_t(points[i - 1]), b = std::uint32_t(points[i]), c = std::uint32_t(points[i + 1]);
            const std::int32_t ax = InteriorColumn(b) - InteriorColumn(a), ay = InteriorRow(b) - InteriorRow(a);
            const std::int32_t bx = InteriorColumn(c) - InteriorColumn(b), by = InteriorRow(c) - InteriorRow(b);
            // The cross product of two runs is 0 when they lie on one line. For (5, 0) followed by
            // (1, 1) it is 5 * 1 - 0 * 1 = 5, a turn.
            EXPECT_NE(ax * by, ay * bx) << seed << " point " << i;
        }
        // The final key is left out here as well, since its cell is a wall and would fail the
        // check for floor.
        std::vector<std::int32_t> walked(f.route.begin(), f.route.end() - 1);
        for (const auto& [x, y] : Walk(Key(1, 1), walked)) EXPECT_EQ(cells.At(x, y), BuildingCellGrid::kFloor);

        // The final key in place of the last entry.
        SeedRandom(seed);
        // The seed is set again, so this search draws the same random costs and finds the same
        // route. Only the handling of the final key can differ.
        BuildingRouteState state;
        std::vector<std::int32_t> replaced;
        ASSERT_EQ(state.Start(cells, Key(1, 1), Key(7, 3), Key(7, 4), true, nullptr, RouteOutputs{&replaced}),
                  kRouteFound);
        std::vector<std::int32_t> expected(f.route.begin(), f.route.end() - 1);
        // With the flag set, the goal (7, 3) gives way to (7, 4) and the route is one entry
        // shorter than with the key added.
        expected.back() = Key(7, 4);
        EXPECT_EQ(replaced, expected);
    }
}

TEST_F(InteriorRoutes, ARouteAroundAnInnerWallGoesThroughTheDoor) {
    const BuildingCellGrid cells = Storey(kTwoRooms);
    // Once in each direction, with the second pair also starting and ending in other rows.
    for (const auto& [from, to] : {std::make_pair(Key(2, 6), Key(8, 6)), std::make_pair(Key(9, 7), Key(1, 1))}) {
        const Found f = Search(cells, from, to);
        ASSERT_EQ(f.result, kRouteFound);
        // One wall cell costs at least 500, so a lower total means that none was entered.
        EXPECT_LT(f.cost, 500);
        const auto walk = Walk(from, f.route);
        EXPECT_EQ(walk.back(), std::make_pair(InteriorColumn(std::uint32_t(to)), InteriorRow(std::uint32_t(to))));
        bool door = false;
        for (const auto& [x, y] : walk) {
            EXPECT_EQ(cells.At(x, y), BuildingCellGrid::kFloor) << x << "," << y;
            // A route has to land on the door cell itself. A knight's move across the inner wall
            // would pass (5, 1) or (5, 3), which are walls and close it.
            door = door || (x == 5 && y == 2);
        }
        EXPECT_TRUE(door);
    }
}

// ReachesDirectly answers without a search whether a straight line leads to the goal. Where that
// line is also a single run, the full search must give the same line, so the quick answer can
// stand in for it.
TEST_F(InteriorRoutes, AGoalReachedDirectlyIsWhatTheSearchFindsAlongOneRun) {
    const BuildingCellGrid rooms = Storey(kTwoRooms);
    const BuildingCellGrid strips = Storey({"2223", "...3", "...3", "...3"});
    struct Case {
        const char* what;
        const BuildingCellGrid* cells;
        std::int32_t from, to;
        std::vector<std::int32_t> avoid;
        bool direct;
        bool oneRun;  // a run the search emits as the goal alone
    };
    // Direct and oneRun differ for the slanting line: it is free, but the search may split it into
    // several runs. A taken goal or a taken cell on the way stops the line; a taken start does
    // not, because the walker stands there already. The strip cases keep the rule for balconies:
    // floor may lead onto a strip, but one strip not onto another.
    const Case cases[] = {
        {"the same cell", &rooms, Key(3, 4), Key(3, 4), {}, true, true},
        {"along a row", &rooms, Key(1, 4), Key(4, 4), {}, true, true},
        {"along a diagonal", &rooms, Key(1, 3), Key(3, 5), {}, true, true},
        {"a knight's move", &rooms, Key(1, 4), Key(3, 5), {}, true, true},
        {"through the door", &rooms, Key(3, 2), Key(8, 2), {}, true, true},
        {"a slanting line over open floor", &rooms, Key(1, 1), Key(4, 7), {}, true, false},
        {"through the inner wall", &rooms, Key(2, 6), Key(8, 6), {}, false, false},
        {"past a taken cell", &rooms, Key(1, 4), Key(4, 4), {Key(3, 4)}, false, false},
        {"onto a taken goal", &rooms, Key(1, 4), Key(4, 4), {Key(4, 4)}, false, false},
        {"from a taken start", &rooms, Key(1, 4), Key(4, 4), {Key(1, 4)}, true, true},
        {"to another storey", &rooms, Key(1, 4), Key(4, 4, kStorey + 1), {}, false, false},
        {"to another building", &rooms, Key(1, 4), std::int32_t(PackInteriorPosition(kBuilding + 1, 4, 4, kStorey)),
         {}, false, false},
        {"from off the grid", &rooms, Key(20, 4), Key(4, 4), {}, false, false},
        {"from floor onto a strip", &strips, Key(0, 1), Key(3, 1), {}, true, true},
        {"from one strip onto another", &strips, Key(0, 0), Key(3, 0), {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CellKeySet avoid(c.avoid.begin(), c.avoid.end());
        // An empty set is passed as null, the form used by callers that avoid nothing.
        EXPECT_EQ(BuildingStepModel::ReachesDirectly(*c.cells, std::uint32_t(c.from), std::uint32_t(c.to),
                                                     avoid.empty() ? nullptr : &avoid),
                  c.direct);
        // The rest compares emitted routes, which means something only where one run is expected.
        if (!c.oneRun) continue;
        // From the generator's start state the search walks the same line:
        // nothing but the goal (or nothing at all) to walk toward.
        ResetRandom();
        const Found f = Search(*c.cells, c.from, c.to, std::nullopt, avoid.empty() ? nullptr : &avoid);
        ASSERT_EQ(f.result, kRouteFound);
        // The start itself is never emitted. A single run is the goal alone, and staying in place
        // is an empty route.
        EXPECT_EQ(f.route, c.from == c.to ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.to});
    }
}

TEST_F(InteriorRoutes, ABudgetRunsOutAndTheContinuedSearchEndsOnTheSameRoute) {
    const BuildingCellGrid cells = Storey(kTwoRooms);
    // The whole search and the sliced one start from the same seed. They can end alike only if the
    // continued search draws its random costs in the same order and neither repeats nor skips an
    // expansion.
    SeedRandom(77);
    const Found whole = Search(cells, Key(2, 6), Key(8, 6));
    ASSERT_EQ(whole.result, kRouteFound);

    SeedRandom(77);
    FakeClock clock;
    // Each reading of the clock moves it on by 1 ms, so a budget of 3 runs out after a few
    // readings, however fast the machine is.
    clock.msPerCounterRead = 1;  // a time budget lasts a few expansions
    BuildingRouteState state;
    std::vector<std::int32_t> route;
    // -1 and the empty route show below that a slice which runs out of time writes no result.
    std::int32_t cost = -1;
    std::int32_t budget = 3;
    RouteResult result =
        state.Start(cells, Key(2, 6), Key(8, 6), std::nullopt, false, nullptr, RouteOutputs{&route, &cost, &budget});
    EXPECT_EQ(result, kRouteOutOfTime);
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(state.IsPending());
    EXPECT_TRUE(route.empty());
    EXPECT_EQ(cost, -1);
    int slices = 1;
    // The limit on slices ends the test with a failure if the search should never finish.
    while (result == kRouteOutOfTime && slices < 1000) {
        // The last slice left the budget at 0, which would mean no limit, so it is filled again
        // before each one.
        budget = 3;
        result = state.Continue(RouteOutputs{&route, &cost, &budget});
        ++slices;
    }
    // Makes sure that the search was really stopped and taken up again several times.
    EXPECT_GT(slices, 2);
    EXPECT_EQ(result, kRouteFound);
    EXPECT_FALSE(state.IsPending());
    EXPECT_EQ(route, whole.route);
    EXPECT_EQ(cost, whole.cost);
    // The slice that finds the goal leaves what it did not use, so the caller can spend it on
    // something else.
    EXPECT_GE(budget, 1);
    // Nothing pending: continuing answers 0 and leaves everything.
    budget = 7;
    // With nothing pending the call touches no output: the budget keeps its 7 and the route stays.
    EXPECT_EQ(state.Continue(RouteOutputs{&route, &cost, &budget}), kRouteNone);
    EXPECT_EQ(budget, 7);
    EXPECT_EQ(route, whole.route);
}

TEST_F(InteriorRoutes, APendingSearchKeepsItsOwnCopyOfTheStorey) {
    // Held by pointer so that the test can destroy the grid while the search still waits.
    auto cells = std::make_unique<BuildingCellGrid>(Storey(kTwoRooms));
    SeedRandom(5);
    const Found whole = Search(*cells, Key(2, 6), Key(8, 6));
    SeedRandom(5);
    FakeClock clock;
    clock.msPerCounterRead = 1;  // a time budget lasts a few expansions
    BuildingRouteState state;
    std::int32_t budget = 3;
    std::vector<std::int32_t> route;
    ASSERT_EQ(state.Start(*cells, Key(2, 6), Key(8, 6), std::nullopt, false, nullptr,
                          RouteOutputs{&route, nullptr, &budget}),
              kRouteOutOfTime);
    cells.reset();  // the storey goes while the search waits
    // No budget this time, so one call finishes. Reading the destroyed grid would fail here or
    // give another route.
    EXPECT_EQ(state.Continue(RouteOutputs{&route, nullptr, nullptr}), kRouteFound);
    EXPECT_EQ(route, whole.route);
}

// The battle map's wrappers with a battle that holds one building.
class MapInteriorRoutes : public InteriorSteps {
protected:
    void SetUp() override {
        InteriorSteps::SetUp();
        battle.map = new BattleMap(1, 1, nullptr);
        battle.map->AllocateLocations();
        // Three buildings without cells take the indexes 0 to 2. One of them serves below as a
        // building with no storey to search.
        for (std::int32_t i = 0; i < kBuilding; ++i) ASSERT_TRUE(battle.AddBuilding(new Building));
        house = new Building;
        ASSERT_TRUE(house->LayOutFootprint(1, 10, 10));
        ASSERT_TRUE(house->MakeLevels(2, 0, false));
        ASSERT_TRUE(battle.AddBuilding(house));
        ASSERT_EQ(house->index, kBuilding);
        // The levels have to exist before a grid can be put in. The test storey replaces the one
        // that MakeLevels made, so the routes are those of the tests above.
        house->storeys[kStorey].cells = std::make_unique<BuildingCellGrid>(Storey(kTwoRooms));
    }
    Battle battle{0};
    // A second pointer to the building added to the battle, for reaching its storeys.
    Building* house = nullptr;
};

TEST_F(MapInteriorRoutes, StartingMarksTheInteriorSearchAndAResetStartsItAgain) {
    FakeClock clock;
    clock.msPerCounterRead = 1;  // a time budget lasts a few expansions
    // Any mode other than the interior one, so that the change to 3 below is visible.
    battle.pathSearchMode = 1;
    std::vector<std::int32_t> route;
    std::int32_t cost = 0;
    std::int32_t budget = 3;
    EXPECT_EQ(battle.map->StartBuildingRoute(std::uint32_t(Key(2, 6)), std::uint32_t(Key(8, 6)), nullptr, false,
                                             &route, nullptr, &budget, &cost),
              kRouteOutOfTime);
    EXPECT_EQ(battle.pathSearchMode, 3);
    EXPECT_TRUE(battle.buildingRouteActive);
    // Taken after the first slice only. The finished search has to have expanded more than this.
    const std::uint64_t before = battle.map->buildingRoute->ExpandedNodes();
    // The reset does not drop the pending search but begins it again with the same start and goal,
    // so the continue call below needs neither.
    battle.ResetPathSearch();
    EXPECT_TRUE(battle.map->buildingRoute->IsPending());
    // From the start again: the node pool holds the start node only.
    EXPECT_EQ(battle.map->buildingRoute->NodeMap().Size(), 1u);
    // Without a budget this call runs to the goal. Nothing is pending after it, so the same call
    // further down answers that there is no route.
    EXPECT_EQ(battle.map->ContinueBuildingRoute(&route, nullptr, &cost), kRouteFound);
    EXPECT_GT(battle.map->buildingRoute->ExpandedNodes(), before);
    EXPECT_EQ(route.back(), Key(8, 6));
    EXPECT_LT(cost, 500);
    EXPECT_EQ(battle.map->ContinueBuildingRoute(&route, nullptr, &cost), kRouteNone);
}

TEST_F(MapInteriorRoutes, AStartThatNamesNoStoreyAnswersNoRouteAndDropsThePendingSearch) {
    FakeClock clock;
    clock.msPerCounterRead = 1;  // a time budget lasts a few expansions
    std::int32_t budget = 3;
    // Leaves a search pending on purpose: the first bad start below has to drop it and not leave
    // it to be continued with another request's goal.
    ASSERT_EQ(battle.map->StartBuildingRoute(std::uint32_t(Key(2, 6)), std::uint32_t(Key(8, 6)), nullptr, false,
                                             nullptr, nullptr, &budget),
              kRouteOutOfTime);
    const std::uint32_t badStarts[] = {
        PackInteriorPosition(kBuilding, 2, 6, 5),       // no such storey
        PackInteriorPosition(kBuilding + 7, 2, 6, 1),   // no such building
        PackInteriorPosition(0, 2, 6, 0),               // a building without cells
        (5u << 15) | 6u,                                // open ground
    };
    for (const std::uint32_t start : badStarts) {
        // Marker values again: the cost must become the greatest 32-bit number, while route and
        // budget stay as they are, since no search is run.
        std::vector<std::int32_t> route = {1};
        std::int32_t cost = 0;
        budget = 9;
        EXPECT_EQ(battle.map->StartBuildingRoute(start, std::uint32_t(Key(8, 6)), nullptr, false, &route, nullptr,
                                                 &budget, &cost),
                  kRouteNone);
        EXPECT_EQ(cost, 2147483647);
        EXPECT_EQ(route, std::vector<std::int32_t>{1});
        EXPECT_EQ(budget, 9);
        // Otherwise a later continue call would bring up a route that nobody has asked for any
        // more.
        EXPECT_FALSE(battle.map->buildingRoute->IsPending());
    }
    battle.ResetPathSearch();  // nothing pending: nothing happens
    EXPECT_FALSE(battle.map->buildingRoute->IsPending());
}

}  // namespace
