// The time-sliced route search: finding, slicing under a fake clock, resume
// and restart, no route, reopening improved nodes and reuse of the node pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "map/GridPathfinder.h"
#include "map/LocationPathfinder.h"
#include "support/FakeClock.h"
#include "support/TestRouteSteps.h"

namespace {

// The cost starts at -5 so that a search which never wrote it cannot be taken for a route of cost
// 0, the right answer when start and goal are the same cell.
struct Found {
    RouteResult result = kRouteNone;
    std::vector<std::int32_t> waypoints;
    std::int32_t cost = -5;
};

// The route of an unlimited search on a fresh pathfinder.
Found Unlimited(TestGridSteps& steps, std::int32_t start, std::int32_t goal, const RouteWaypointForm& form = {}) {
    // The null budget lets the search run to its end in one call. Expansions are still counted in
    // the caller's steps, so a test that counts its own afterwards sets steps.expansions back to 0
    // first.
    GridPathfinder search(64);
    Found f;
    f.result = search.Start(steps, start, goal, form, RouteOutputs{&f.waypoints, &f.cost, nullptr});
    return f;
}

// A spiral with a single corridor. From (4, 5) it runs east along row 6, up column 7, west along
// row 2, down column 2, east along row 8, up column 9 and west along row 0 to (0, 0). The long way
// round gives the sliced tests many expansions to cut between.
const std::vector<std::string> kMaze = {
    "..........",
    ".########.",
    ".#......#.",
    ".#.####.#.",
    ".#.#..#.#.",
    ".#.#.##.#.",
    ".#.#....#.",
    ".#.######.",
    ".#........",
    ".#########",
};

TEST(RouteSearch, StartAtTheGoalAnswersTheStartAlone) {
    struct Case {
        bool includeStart;
        std::optional<std::int32_t> finalKey;
        bool replaceLast;
        std::vector<std::int32_t> expected;
    };
    // A key holds x above bit 15 and y in the low 15 bits: (3, 4) is 3 * 32768 + 4 = 98308.
    const std::int32_t s = CellKey(3, 4);
    const Case cases[] = {
        {false, std::nullopt, false, {}},
        {true, std::nullopt, false, {s}},
        {false, 77, false, {77}},
        {false, 77, true, {77}},  // nothing to replace: appended
        {true, 77, false, {s, 77}},
        {true, 77, true, {77}},
    };
    TestGridSteps steps(8, 8);
    GridPathfinder search;
    for (const Case& c : cases) {
        RouteWaypointForm form;
        form.includeStart = c.includeStart;
        form.finalKey = c.finalKey;
        form.replaceLast = c.replaceLast;
        // Old entries show that a found route replaces the whole list, even when the route itself
        // is empty. A search without a route leaves the list as it was.
        std::vector<std::int32_t> list = {1, 2, 3};
        std::int32_t cost = -1;
        EXPECT_EQ(search.Start(steps, s, s, form, RouteOutputs{&list, &cost, nullptr}), kRouteFound);
        EXPECT_EQ(list, c.expected);
        EXPECT_EQ(cost, 0);
        EXPECT_FALSE(search.IsPending());
    }
}

TEST(RouteSearch, CostsMatchAPlainDijkstraOnRandomGrids) {
    std::mt19937 rng(4711);
    for (int trial = 0; trial < 40; ++trial) {
        TestGridSteps steps(14, 11);
        for (std::int32_t y = 0; y < steps.height; ++y) {
            for (std::int32_t x = 0; x < steps.width; ++x) {
                const int roll = int(rng() % 10);
                // Rolls 0 to 2 make a wall, since cost 0 is impassable. The others give costs 1 to
                // 4: roll 3 gives 1 + 3 = 4, roll 8 gives 1 + 0 = 1.
                steps.SetCost(x, y, roll < 3 ? 0 : 1 + roll % 4);
            }
        }
        const std::int32_t start = CellKey(std::int32_t(rng() % 14), std::int32_t(rng() % 11));
        const std::int32_t goal = CellKey(std::int32_t(rng() % 14), std::int32_t(rng() % 11));
        // Either end may have been rolled as a wall. Both are opened before the reference cost is
        // taken, so that both searches see the same grid.
        steps.SetCost(start >> 15, start & 0x7fff, 1);
        steps.SetCost(goal >> 15, goal & 0x7fff, 1);
        const std::int32_t expected = steps.ReferenceCost(start, goal);
        const Found f = Unlimited(steps, start, goal);
        if (expected < 0) {
            EXPECT_EQ(f.result, kRouteNone) << "trial " << trial;
            EXPECT_EQ(f.cost, RouteSearch::kNoRouteCost);
            continue;
        }
        // Fatal, because the checks below read the waypoints, and back() on an empty list is
        // undefined.
        ASSERT_EQ(f.result, kRouteFound) << "trial " << trial;
        EXPECT_EQ(f.cost, expected) << "trial " << trial;
        // The list is a walk of single moves from the first step to the goal.
        if (start == goal) {
            // The default form leaves out the start, so a route that goes nowhere has no entries.
            EXPECT_TRUE(f.waypoints.empty());
            continue;
        }
        ASSERT_FALSE(f.waypoints.empty());
        EXPECT_EQ(f.waypoints.back(), goal);
        std::int32_t previous = start;
        for (std::int32_t key : f.waypoints) {
            // Each coordinate may change by at most 1, so diagonal moves pass and a gap in the
            // parent chain does not.
            EXPECT_LE(std::abs((key >> 15) - (previous >> 15)), 1);
            EXPECT_LE(std::abs((key & 0x7fff) - (previous & 0x7fff)), 1);
            EXPECT_GT(steps.CostAt(key >> 15, key & 0x7fff), 0);
            previous = key;
        }
    }
}

// S -> B -> C is found first, S -> A -> C later: A's estimate is high but
// admissible, so C is closed before its cheaper path is seen. The goal's cost
// is only right when C is opened again and G's open entry is lowered.
TEST(RouteSearch, AClosedNodeReachedMoreCheaplyIsOpenedAgain) {
    enum { S = 1, A = 2, B = 3, C = 4, G = 5 };
    TestGraphSteps graph;
    graph.Link(S, A, 1);
    graph.Link(S, B, 1);
    graph.Link(A, C, 1);
    graph.Link(B, C, 5);
    graph.Link(C, G, 10);
    // The estimate puts A at 1 + 8 = 9, behind C, which is reached through B at 1 + 5 = 6 with no
    // estimate on the others. It is still admissible: from A to G really costs 1 + 10 = 11.
    graph.SetEstimate(A, 8);
    LocationPathfinder search(16);
    RouteWaypointForm form;
    form.includeStart = true;
    std::vector<std::int32_t> list;
    std::int32_t cost = 0;
    EXPECT_EQ(search.Start(graph, S, G, form, RouteOutputs{&list, &cost, nullptr}), kRouteFound);
    // 1 + 1 + 10 through A. Keeping the first path to C would give 1 + 5 + 10 = 16.
    EXPECT_EQ(cost, 12);
    EXPECT_EQ(list, (std::vector<std::int32_t>{S, A, C, G}));
}

// The clock stands still until a test sets steps.clock, so whole searches made before that take no
// time. It is declared before steps, which may point to it, and so outlives it.
class SlicedSearch : public ::testing::Test {
protected:
    SlicedSearch() : steps(kMaze) {}
    FakeClock clock;
    TestGridSteps steps;
    const std::int32_t start = CellKey(4, 5);
    const std::int32_t goal = CellKey(0, 0);
};

// A budget of 0 on entry means no limit, not a slice that is already used up. More than ten
// expansions at 50 ms each pass half a second and the search still finishes.
TEST_F(SlicedSearch, ABudgetOfZeroFinishesInOneCallAndStaysZero) {
    steps.clock = &clock;
    steps.clockStepMs = 50;
    GridPathfinder search;
    std::vector<std::int32_t> list;
    std::int32_t cost = 0;
    std::int32_t budget = 0;
    EXPECT_EQ(search.Start(steps, start, goal, {}, RouteOutputs{&list, &cost, &budget}), kRouteFound);
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(cost, steps.ReferenceCost(start, goal));
    EXPECT_GT(steps.expansions, 10);
}

TEST_F(SlicedSearch, ARouteSlicedOneExpansionAtATimeEqualsTheUnlimitedOne) {
    const Found whole = Unlimited(steps, start, goal);
    ASSERT_EQ(whole.result, kRouteFound);
    steps.expansions = 0;
    steps.clock = &clock;
    steps.clockStepMs = 5;  // every expansion overruns a 3 ms slice
    GridPathfinder search;
    std::vector<std::int32_t> list;
    std::int32_t cost = -1;
    std::int32_t budget = 3;
    RouteResult result = search.Start(steps, start, goal, {}, RouteOutputs{&list, &cost, &budget});
    // The slice is checked after an expansion, so even the shortest budget makes progress. The 2
    // ms overrun is not reported as -2: the budget comes back as 0, and list and cost stay
    // untouched until the search ends.
    EXPECT_EQ(result, kRouteOutOfTime);
    EXPECT_EQ(steps.expansions, 1);
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(search.IsPending());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(cost, -1);
    int slices = 1;
    while (result == kRouteOutOfTime) {
        // The budget must be filled again before each call. The last slice left it at 0, which
        // would make this one unlimited.
        budget = 3;
        result = search.Resume(RouteOutputs{&list, &cost, &budget});
        ++slices;
        // Each slice that runs out makes exactly one expansion, while the finishing one reaches
        // the goal without expanding anything. If 30 slices run out, the 31st finishes with the
        // count still at 30.
        EXPECT_EQ(steps.expansions, result == kRouteOutOfTime ? slices : slices - 1);
        // Ends the loop if the search stops making progress.
        ASSERT_LT(slices, 500);
    }
    EXPECT_EQ(result, kRouteFound);
    EXPECT_FALSE(search.IsPending());
    EXPECT_EQ(list, whole.waypoints);
    EXPECT_EQ(cost, whole.cost);
    // Finished on a slice whose clock did not move: the whole slice is left.
    EXPECT_EQ(budget, 3);
}

TEST_F(SlicedSearch, ABudgetComesBackAsTheMillisecondsLeft) {
    steps.clock = &clock;
    steps.clockStepMs = 1;
    GridPathfinder search;
    std::int32_t budget = 1000;
    std::int32_t cost = 0;
    EXPECT_EQ(search.Start(steps, start, goal, {}, RouteOutputs{nullptr, &cost, &budget}), kRouteFound);
    // At 1 ms per expansion the time used equals the expansion count. The null waypoint pointer
    // shows that a caller may ask for the cost alone.
    EXPECT_EQ(budget, 1000 - steps.expansions);
}

TEST_F(SlicedSearch, ARestartFollowedByAResumeEqualsAFreshStart) {
    const Found whole = Unlimited(steps, start, goal);
    steps.expansions = 0;
    steps.clock = &clock;
    steps.clockStepMs = 5;
    GridPathfinder search;
    std::vector<std::int32_t> list;
    std::int32_t cost = 0;
    std::int32_t budget = 12;
    ASSERT_EQ(search.Start(steps, start, goal, {}, RouteOutputs{&list, &cost, &budget}), kRouteOutOfTime);
    // The clock reads 5, 10 and 15 ms after the expansions, and only the third reading passes 12.
    EXPECT_EQ(steps.expansions, 3);
    EXPECT_TRUE(search.Restart());
    EXPECT_TRUE(search.IsPending());
    // Cleared after Restart, so that the count below covers only the work done by Resume.
    steps.expansions = 0;
    // The limit belongs to the call, not to the search: a null budget here lets a search that was
    // started with one run to its end.
    EXPECT_EQ(search.Resume(RouteOutputs{&list, &cost, nullptr}), kRouteFound);
    EXPECT_EQ(list, whole.waypoints);
    EXPECT_EQ(cost, whole.cost);
    // From the start again: as many expansions as a fresh search makes.
    TestGridSteps fresh(kMaze);
    Unlimited(fresh, start, goal);
    EXPECT_EQ(steps.expansions, fresh.expansions);
    // A finished search has nothing to go back to, so Restart refuses.
    EXPECT_FALSE(search.Restart());
}

TEST_F(SlicedSearch, AStartDiscardsThePendingSearch) {
    steps.clock = &clock;
    steps.clockStepMs = 5;
    GridPathfinder search;
    std::int32_t budget = 3;
    ASSERT_EQ(search.Start(steps, start, goal, {}, RouteOutputs{nullptr, nullptr, &budget}), kRouteOutOfTime);
    // (9, 1) lies on the corridor to the old goal. A search that carried on from the pending one
    // would end at (0, 0) instead.
    const std::int32_t other = CellKey(9, 1);
    std::vector<std::int32_t> list;
    std::int32_t cost = 0;
    EXPECT_EQ(search.Start(steps, start, other, {}, RouteOutputs{&list, &cost, nullptr}), kRouteFound);
    EXPECT_EQ(cost, steps.ReferenceCost(start, other));
    EXPECT_EQ(list.back(), other);
    EXPECT_FALSE(search.IsPending());
}

TEST(RouteSearch, NoRouteAnswersZeroAndLeavesTheListAlone) {
    // The wall closes all eight neighbours of (2, 2), so no diagonal step gets in either.
    TestGridSteps steps({
        ".....",
        ".###.",
        ".#.#.",
        ".###.",
        ".....",
    });
    GridPathfinder search;
    std::vector<std::int32_t> list = {42};
    std::int32_t cost = 0;
    std::int32_t budget = 20;
    // This clock is not given to steps, so no time passes and the budget comes back whole.
    FakeClock clock;
    EXPECT_EQ(search.Start(steps, CellKey(0, 0), CellKey(2, 2), {}, RouteOutputs{&list, &cost, &budget}),
              kRouteNone);
    EXPECT_EQ(list, std::vector<std::int32_t>{42});
    EXPECT_EQ(cost, RouteSearch::kNoRouteCost);
    EXPECT_EQ(budget, 20);
    EXPECT_FALSE(search.IsPending());
    // Resuming an idle search answers 0 and touches nothing.
    cost = 5;
    budget = 9;
    EXPECT_EQ(search.Resume(RouteOutputs{&list, &cost, &budget}), kRouteNone);
    EXPECT_EQ(cost, 5);
    EXPECT_EQ(budget, 9);
    EXPECT_EQ(list, std::vector<std::int32_t>{42});
}

TEST(RouteSearch, ARunOutOfTimeOnTheLastExpansionEndsWithNoRouteOnResume) {
    // The start is the only cell that can be expanded. Its 10 ms overrun the budget of 5, so the
    // call stops before it sees that the open list is empty. Resume finds that out without an
    // expansion and gives its 5 ms back unused.
    TestGridSteps steps({".#."});
    FakeClock clock;
    steps.clock = &clock;
    steps.clockStepMs = 10;
    GridPathfinder search;
    std::int32_t budget = 5;
    std::int32_t cost = 0;
    EXPECT_EQ(search.Start(steps, CellKey(0, 0), CellKey(2, 0), {}, RouteOutputs{nullptr, &cost, &budget}),
              kRouteOutOfTime);
    budget = 5;
    EXPECT_EQ(search.Resume(RouteOutputs{nullptr, &cost, &budget}), kRouteNone);
    EXPECT_EQ(cost, RouteSearch::kNoRouteCost);
    EXPECT_EQ(budget, 5);
    EXPECT_FALSE(search.IsPending());
}

TEST(RouteSearch, SearchesAfterALargeOneAllocateNoNewPages) {
    TestGridSteps big(120, 120);
    GridPathfinder search(100);
    const std::size_t pagesAtStart = search.Pool().PageCount();
    std::int32_t cost = 0;
    // The goal is walled off: the whole grid is searched.
    big.SetCost(118, 119, 0);
    big.SetCost(118, 118, 0);
    big.SetCost(119, 118, 0);
    EXPECT_EQ(search.Start(big, CellKey(0, 0), CellKey(119, 119), {}, RouteOutputs{nullptr, &cost, nullptr}),
              kRouteNone);
    // Taken after the largest search: the later ones must fit in what it left behind, adding no
    // page or bucket and giving none back.
    const std::size_t pages = search.Pool().PageCount();
    const std::size_t buckets = search.NodeMap().BucketCount();
    EXPECT_GT(pages, pagesAtStart);
    std::mt19937 rng(99);
    // Up to 116 keeps both ends clear of the walls at 118 and the corner behind them, so every
    // pair has a route.
    std::uniform_int_distribution<std::int32_t> coordinate(0, 116);
    for (int i = 0; i < 30; ++i) {
        const std::int32_t ax = coordinate(rng);
        const std::int32_t ay = coordinate(rng);
        const std::int32_t bx = coordinate(rng);
        const std::int32_t by = coordinate(rng);
        const std::int32_t a = CellKey(ax, ay);
        const std::int32_t b = CellKey(bx, by);
        EXPECT_EQ(search.Start(big, a, b, {}, RouteOutputs{nullptr, &cost, nullptr}), kRouteFound);
        EXPECT_EQ(cost, big.ReferenceCost(a, b));
        EXPECT_EQ(search.Pool().PageCount(), pages);
        EXPECT_EQ(search.NodeMap().BucketCount(), buckets);
    }
}

}  // namespace
