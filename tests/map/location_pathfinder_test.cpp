// Location routes over small hand-made location graphs: link bytes per
// movement class, the avoid set, minefields by mode and side, the storey term
// of the estimate, and sliced searches.
#include "map/LocationPathfinder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "combat/Minefield.h"
#include "map/Building.h"
#include "map/LocationGrid.h"
#include "support/FakeClock.h"

namespace {

// Locations at given 8 m blocks, joined by links in both directions.
struct Graph {
    LocationGrid grid;

    // Indexes follow the order of the Add calls, so a location's index is also its position in the
    // vector. The tests use these numbers as start, goal and path entries.
    std::int32_t Add(std::uint16_t bx, std::uint16_t by) {
        MapLocation l;
        l.index = static_cast<std::uint32_t>(grid.locations.size());
        l.blockX = bx;
        l.blockY = by;
        grid.locations.push_back(l);
        return static_cast<std::int32_t>(l.index);
    }
    // Both directions get the same three bytes, so a route may cross the link either way at one
    // cost. A byte of 255 closes the link to that class. The check on linkCount stops a write past
    // the fixed list, but its failure returns only from Link, not from the calling test.
    void Link(std::int32_t a, std::int32_t b, std::uint8_t foot, std::uint8_t wheels, std::uint8_t tracks) {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            MapLocation& l = grid.locations[static_cast<std::size_t>(from)];
            ASSERT_LT(l.linkCount, MapLocation::kMostLinks);
            LocationLink& link = l.links[l.linkCount++];
            link.target = static_cast<std::uint32_t>(to);
            link.cost[0] = foot;
            link.cost[1] = wheels;
            link.cost[2] = tracks;
        }
    }
};

struct Route {
    RouteResult result = kRouteNone;
    std::vector<std::int32_t> path;
    std::int32_t cost = -1;
};

// Each call searches with a pathfinder of its own, so nothing carries over between cases. The path
// includes the start location, which is why the expected paths begin with it. No time budget is
// passed, so the search runs to its end.
Route Find(const Graph& g, std::int32_t start, std::int32_t goal, const LocationSearchParams& params) {
    LocationPathfinder search(64);
    Route r;
    RouteWaypointForm form;
    form.includeStart = true;
    r.result = search.Start(g.grid, start, goal, params, form, RouteOutputs{&r.path, &r.cost, nullptr});
    return r;
}

// 0 - 1 - 2 along a row, cheap; 0 - 3 - 4 - 2 a detour one row up.
class Detour : public ::testing::Test {
protected:
    // Locations 0 to 2 form the row, 3 lies above 0 and 4 above 2. Each link byte counts 16 in the
    // route cost, so the straight way costs (10 + 10) x 16 = 320 and the detour (20 + 20 + 20) x
    // 16 = 960. The straight links are added first, so they head the lists of 0 and 2; the
    // minefield cases rely on that order.
    void SetUp() override {
        for (std::uint16_t x = 0; x < 3; ++x) g.Add(x, 0);
        g.Add(0, 1);
        g.Add(2, 1);
        g.Link(0, 1, 10, 10, 10);
        g.Link(1, 2, 10, 10, 10);
        g.Link(0, 3, 20, 20, 20);
        g.Link(3, 4, 20, 20, 20);
        g.Link(4, 2, 20, 20, 20);
    }
    Graph g;
    Minefield field;
};

TEST(LocationRoutes, ALinkClosedToVehiclesServesOnlySoldiers) {
    Graph g;
    for (std::uint16_t x = 0; x < 3; ++x) g.Add(x, 0);
    g.Add(1, 1);
    g.Link(0, 1, 10, 255, 255);  // a footpath
    g.Link(1, 2, 10, 10, 10);
    g.Link(0, 3, 30, 30, 255);
    g.Link(3, 2, 30, 30, 255);
    // Class 0 takes the footpath for 20 x 16 = 320. Class 1 finds 0 - 1 closed and pays (30 + 30)
    // x 16 = 960 by way of 3. For class 2 both links out of the start are 255, so the path stays
    // empty and the cost is the no-route value.
    const struct {
        std::int32_t movementClass;
        RouteResult result;
        std::vector<std::int32_t> path;
        std::int32_t cost;
    } cases[] = {
        {0, kRouteFound, {0, 1, 2}, 20 * 16},
        {1, kRouteFound, {0, 3, 2}, 60 * 16},
        {2, kRouteNone, {}, RouteSearch::kNoRouteCost},
    };
    for (const auto& c : cases) {
        LocationSearchParams p;
        p.movementClass = c.movementClass;
        const Route r = Find(g, 0, 2, p);
        EXPECT_EQ(r.result, c.result) << c.movementClass;
        EXPECT_EQ(r.path, c.path) << c.movementClass;
        EXPECT_EQ(r.cost, c.cost) << c.movementClass;
    }
}

// The surcharge is in route cost units, not link bytes, so it is not multiplied by 16. At 324 the
// straight way still beats the detour's 960: an avoided location is discouraged, not closed.
TEST_F(Detour, AnAvoidedLocationCostsFourMore) {
    const std::set<std::int32_t> held = {1};
    LocationSearchParams p;
    p.avoid = &held;
    const Route r = Find(g, 0, 2, p);
    EXPECT_EQ(r.path, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(r.cost, 320 + 4);
}

TEST_F(Detour, MinefieldsArePricedByModeSideAndState) {
    g.grid.locations[1].minefield = &field;
    // The surcharge appears once per crossing: the route enters and leaves location 1, yet a
    // marked field in mode 1 gives 320 + 200 = 520, not 720.
    const struct {
        std::int32_t fieldSide;
        bool known;
        std::int32_t state;
        std::int32_t mode;
        std::int32_t cost;  // of the straight route through the field
    } cases[] = {
        {0, false, Minefield::kMarked, 0, 320},           // mode 0 ignores fields
        {0, false, Minefield::kMarked, 1, 320 + 200},     // own marked field, mode 1
        {0, false, Minefield::kMarked, 2, 320 + 10000},   // the same in mode 2
        {0, false, Minefield::kCleared, 2, 320 + 200},
        {0, false, Minefield::kActive, 1, 320 + 10000},
        {1, false, Minefield::kActive, 1, 320},           // the other side's, unknown
        {1, true, Minefield::kMarked, 1, 320 + 200},      // known to every side
    };
    for (const auto& c : cases) {
        // The locations hold a pointer to this one field, so changing it here reprices the next
        // search without rebuilding the graph.
        field.identity.side = c.fieldSide;
        field.known = c.known;
        field.state = c.state;
        // No detour: the route has to cross.
        Graph line = g;
        // Cutting both lists to one entry keeps only the link to location 1. Locations 3 and 4
        // still point at 0 and 2, but nothing reachable from the start leads to them.
        line.grid.locations[0].linkCount = 1;
        line.grid.locations[2].linkCount = 1;
        LocationSearchParams p;
        p.minefieldMode = c.mode;
        const Route r = Find(line, 0, 2, p);
        EXPECT_EQ(r.result, kRouteFound);
        EXPECT_EQ(r.cost, c.cost) << c.fieldSide << c.known << c.state << c.mode;
    }
}

// Crossing the active field would cost 320 + 10000 = 10320, so the detour at 960 wins. In mode 0
// the field adds nothing and the straight way is cheapest again.
TEST_F(Detour, AKnownFieldIsPassedByACheaperDetour) {
    g.grid.locations[1].minefield = &field;
    field.state = Minefield::kActive;
    LocationSearchParams p;
    p.minefieldMode = 1;
    const Route r = Find(g, 0, 2, p);
    EXPECT_EQ(r.path, (std::vector<std::int32_t>{0, 3, 4, 2}));
    EXPECT_EQ(r.cost, 3 * 320);
    p.minefieldMode = 0;
    EXPECT_EQ(Find(g, 0, 2, p).path, (std::vector<std::int32_t>{0, 1, 2}));
}

// The charge falls on the step out of a mined location. A field at the goal is therefore free,
// while one at the start adds 10000 to both ways out and leaves their ranking as it was.
TEST_F(Detour, OnlyLeavingAMinedLocationCosts) {
    field.state = Minefield::kActive;
    LocationSearchParams p;
    p.minefieldMode = 2;
    g.grid.locations[2].minefield = &field;  // the goal
    Route r = Find(g, 0, 2, p);
    EXPECT_EQ(r.cost, 320);
    g.grid.locations[2].minefield = nullptr;
    g.grid.locations[0].minefield = &field;  // the start: every way out pays
    r = Find(g, 0, 2, p);
    EXPECT_EQ(r.path, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(r.cost, 320 + 10000);
}

TEST(LocationRoutes, TheEstimateAddsFourPerStorey) {
    Graph g;
    const std::int32_t ground = g.Add(0, 0);
    const std::int32_t far = g.Add(7, 3);
    Building house;
    ASSERT_TRUE(house.LayOutFootprint(1, 0, 0));
    ASSERT_TRUE(house.MakeLevels(3, 0, false));
    // Taken before the loop adds any storey, so storey s of the house lies at firstLocation + s.
    // The building pointers refer to the local house, which has to outlive the searches.
    house.firstLocation = static_cast<std::int32_t>(g.grid.locations.size());
    for (std::int32_t s = 0; s < house.levelCount; ++s) {
        const std::int32_t i = g.Add(0, 0);
        g.grid.locations[static_cast<std::size_t>(i)].type = kStoreyTerrainType;
        g.grid.locations[static_cast<std::size_t>(i)].building = &house;
    }
    LocationStepModel steps;
    steps.Set(g.grid, LocationSearchParams{});
    const std::int32_t storey0 = house.firstLocation;
    // |a - b| = 4, min = 3: (20 + 21) x 0.75 = 30.75.
    EXPECT_EQ(steps.Heuristic(ground, far), 30);
    // Storey 3 adds 3 x 4 = 12 to the flat estimate of 30. Between storeys 1 and 3 of the same
    // block only the difference counts, 2 x 4 = 8, and storey 0 is level with the ground.
    EXPECT_EQ(steps.Heuristic(storey0 + 3, far), 30 + 12);
    EXPECT_EQ(steps.Heuristic(storey0 + 1, storey0 + 3), 8);
    EXPECT_EQ(steps.Heuristic(storey0, ground), 0);
    EXPECT_EQ(steps.Heuristic(far, far), 0);

    // Up the stairs: the links' bytes carry the climb.
    g.Link(ground, storey0, 5, 255, 255);
    g.Link(storey0, storey0 + 1, 8, 255, 255);
    g.Link(storey0 + 1, storey0 + 2, 8, 255, 255);
    // The default parameters search for class 0, the only one these links admit. The cost is (5 +
    // 8 + 8) x 16 = 336, with no separate storey charge.
    const Route r = Find(g, ground, storey0 + 2, LocationSearchParams{});
    EXPECT_EQ(r.path, (std::vector<std::int32_t>{ground, storey0, storey0 + 1, storey0 + 2}));
    EXPECT_EQ(r.cost, 21 * 16);
}

TEST(LocationRoutes, LinksBeyondTheGraphAreSkipped) {
    Graph g;
    g.Add(0, 0);
    g.Add(1, 0);
    g.Link(0, 1, 10, 10, 10);
    MapLocation& start = g.grid.locations[0];
    // Only the start lists this link, and no location 900 exists in a graph of two. Its foot byte
    // of 1 would make it the cheapest step, so a search that failed to skip it would try it early.
    // The right answer is the real link, 10 x 16 = 160.
    start.links[start.linkCount++].target = 900;  // gone with a rebuilt graph
    start.links[start.linkCount - 1].cost[0] = 1;
    EXPECT_EQ(Find(g, 0, 1, LocationSearchParams{}).cost, 160);
}

// The location steps with a clock that runs 5 ms per expansion.
class SlowSteps final : public RouteStepModel {
public:
    // Holds references only, so the inner model and the clock must outlive this object and any
    // search that still uses it.
    SlowSteps(LocationStepModel& inner, FakeClock& clock) : inner_(inner), clock_(clock) {}
    int GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) override {
        // Time passes only here, which ties the clock to the number of expansions and keeps the
        // slicing repeatable.
        clock_.Advance(5);
        return inner_.GenerateSteps(node, parentKey, steps);
    }
    std::int32_t Heuristic(std::int32_t key, std::int32_t goalKey) const override {
        return inner_.Heuristic(key, goalKey);
    }

private:
    LocationStepModel& inner_;
    FakeClock& clock_;
};

TEST(LocationRoutes, ResumingAfterShortBudgetsGivesTheUnlimitedRoute) {
    // A 6 x 6 grid of locations with uneven costs.
    Graph g;
    for (std::uint16_t y = 0; y < 6; ++y) {
        for (std::uint16_t x = 0; x < 6; ++x) g.Add(x, y);
    }
    for (std::int32_t y = 0; y < 6; ++y) {
        for (std::int32_t x = 0; x < 6; ++x) {
            const std::int32_t i = y * 6 + x;
            // Costs run from 5 to 15: x = 2, y = 1 gives 5 + 17 % 11 = 11. Uneven bytes make a
            // wrongly resumed search likely to show in the path or the cost.
            const auto c = static_cast<std::uint8_t>(5 + (x * 7 + y * 3) % 11);
            if (x < 5) g.Link(i, i + 1, c, c, c);
            if (y < 5) g.Link(i, i + 6, static_cast<std::uint8_t>(c + 2), c, c);
        }
    }
    const Route whole = Find(g, 0, 35, LocationSearchParams{});
    ASSERT_EQ(whole.result, kRouteFound);

    FakeClock clock;
    LocationStepModel inner;
    inner.Set(g.grid, LocationSearchParams{});
    SlowSteps steps(inner, clock);
    LocationPathfinder search(64);
    RouteWaypointForm form;
    form.includeStart = true;
    std::vector<std::int32_t> path;
    std::int32_t cost = -1;
    // Less than the 5 ms of a single expansion, so the first slice cannot reach the goal.
    std::int32_t budget = 3;
    RouteResult result = search.Start(steps, 0, 35, form, RouteOutputs{&path, &cost, &budget});
    EXPECT_EQ(result, kRouteOutOfTime);
    int slices = 1;
    // Resume takes neither keys nor step model and goes on from what Start was given. The budget
    // is passed by address and set afresh for each slice. The limit of 1000 slices ends the loop
    // if the search makes no progress.
    while (result == kRouteOutOfTime && slices < 1000) {
        budget = 3;
        result = search.Resume(RouteOutputs{&path, &cost, &budget});
        ++slices;
    }
    EXPECT_EQ(result, kRouteFound);
    // Guards against a search that ignores the budget, which would match the whole route without
    // having been interrupted often enough to prove anything.
    EXPECT_GT(slices, 5);
    EXPECT_EQ(path, whole.path);
    EXPECT_EQ(cost, whole.cost);
}

}  // namespace
